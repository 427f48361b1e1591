// The editors opened from the main window: the settings reach the next
// calculation and the files written at exit; the price-list editor's rows
// reach the letter-height list.
#include "TestEnv.h"
#include "core/foundation/AppState.h"
#include "core/foundation/Settings.h"
#include "core/platform/Dialogs.h"
#include "core/pricelists/PriceList.h"
#include "editor/frmContainer.h"
#include "mainwindow/frmMain.h"
#include "platform/ModalRun.h"
#include "platform/RichBox.h"
#include "pricelists/AdjustmentTableEditor.h"
#include "pricelists/PriceListEditor.h"
#include "pricelists/frmData.h"
#include "pricelists/frmOptions.h"
#include "pricelists/frmVoll.h"
#include "support/MainWindowTest.h"
#include "support/RealModals.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace brivex;
using namespace brivex::test;

namespace {

// SetUp fixes the settings to VAT 19, unit mm, blanks counted, and one-count surcharge and
// discount tables. It then writes a price-list file with one height row, loads that file into the
// window, fills the combos and shows the window.
class EditorsFromMainWindow : public MainWindowTest {
  protected:
    void SetUp() override {
        createMain();
        settings().VatPercent = 19;
        settings().HeightUnit = QStringLiteral("mm");
        settings().CountBlanks = 1;
        // Each table is reset to its defaults before count is set, so no row from an earlier test
        // carries over.
        settings().SurchargeTable = AdjustmentTable{};
        settings().SurchargeTable.count = 1;
        settings().DiscountTable = AdjustmentTable{};
        settings().DiscountTable.count = 1;
        // One height row "50" at 1.00 EUR, so the letter-height list starts with a single row at
        // index 0.
        writeBytes(env.file(QStringLiteral("Brivex.pdb")),
                   "[Versalien]\r\n0=50\r\n[Preise]\r\n0=1.00 EUR\r\n");
        // An ASSERT in SetUp ends the test at once if the file cannot be loaded.
        ASSERT_TRUE(probe(w).LoadLetterHeights(QStringLiteral("TEST")));
        probe(w).FillFixedCombos();
        showMain(false);
    }
};

} // namespace

TEST_F(EditorsFromMainWindow, SettingsReachTheNextCalcAndTheFiles) {
    test::child<RichBox>(w, "rtfText")->setFocus();
    typeText(QStringLiteral("A B"));
    // With "A B" typed and blanks counted, the length label reads 3 (A, blank, B), and the VAT
    // label shows the 19 set in SetUp.
    test::child<LetterHeightList>(w, "cboBuchstabenhöhe")->setCurrentRow(0);
    EXPECT_EQ(test::child<QLabel>(w, "lblTextlenBox")->text(), QStringLiteral("3"));
    EXPECT_EQ(test::child<QLabel>(w, "lblMwstSatz")->text(), QStringLiteral("19 %"));

    bool opened = false;
    // The hook receives the window that would run modally. An ASSERT inside the lambda returns
    // only from the lambda, so `opened` is set after it and checked once trigger() returns.
    modal::hook() = [&](QWidget *win) {
        auto *o = qobject_cast<frmOptions *>(win);
        ASSERT_NE(o, nullptr);
        opened = true;
        o->show();
        o->findChild<QLineEdit *>(QStringLiteral("txtMwst"))->setText(QStringLiteral("7"));
        auto *unit = o->findChild<QComboBox *>(QStringLiteral("cboMaßeinheit"));
        unit->setCurrentIndex(unit->findText(QStringLiteral("cm")));
        // Checking optNo2 is what turns CountBlanks to 0 below, so the length drops from 3 to 2.
        o->findChild<QRadioButton *>(QStringLiteral("optNo2"))->setChecked(true);
        // A row of 10 with the percent option, added by cmdAHin, shows up as "10 %" at index 1 of
        // cboAufpreis and under [Rabatte] in Brivex.ini.
        o->findChild<QLineEdit *>(QStringLiteral("txtEingabeAR"))->setText(QStringLiteral("10"));
        o->findChild<QRadioButton *>(QStringLiteral("optAPro"))->setChecked(true);
        o->findChild<QPushButton *>(QStringLiteral("cmdAHin"))->click();
        o->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
    };
    test::child<QAction>(w, "mnuEinstellungen")->trigger();
    ASSERT_TRUE(opened);
    EXPECT_EQ(settings().VatPercent, 7);
    EXPECT_EQ(settings().HeightUnit, QStringLiteral("cm"));
    EXPECT_EQ(settings().CountBlanks, 0);
    // The combo was refilled with the new row.
    EXPECT_EQ(test::child<QComboBox>(w, "cboAufpreis")->count(), 3);
    EXPECT_EQ(test::child<QComboBox>(w, "cboAufpreis")->itemText(1), QStringLiteral("10 %"));
    // The refill priced the text anew with the new settings.
    EXPECT_EQ(test::child<QLabel>(w, "lblMwstSatz")->text(), QStringLiteral("7 %"));
    EXPECT_EQ(test::child<QLabel>(w, "lblTextlenBox")->text(),
              QStringLiteral("2")); // blanks no longer counted
    EXPECT_EQ(test::child<QLabel>(w, "lblTH")->text(), QStringLiteral("Texthöhe in cm:"));

    // The user ends the program without saving the text: its exit writes the
    // settings.
    bool ended = false;
    // The hook lambda captures nothing, so it reaches the local flag through this static pointer,
    // which is set just before.
    static bool *endedFlag = nullptr;
    endedFlag = &ended;
    MainWindowProbe::endProgramHook() = [] { *endedFlag = true; };
    {
        // Within this scope, message boxes are answered from the queue: "&Nein" declines saving
        // the text. settle() runs before the checks; unexpected() lists boxes that had no queued
        // answer, and allAnswered() confirms the queued answer was used.
        RealModals modals;
        modals.thenClick(QStringLiteral("&Nein"));
        triggerAction("mnuEnd");
        modals.settle();
        EXPECT_TRUE(modals.unexpected().isEmpty()) << modals.unexpected().join(u',').toStdString();
        EXPECT_TRUE(modals.allAnswered());
    }
    EXPECT_TRUE(ended);
    EXPECT_FALSE(w->isVisible());
    // The settings land in Tandrel.ini (Mwst, Maßeinheit, LZ with 0 for blanks not counted), while
    // the new adjustment row lands in Brivex.ini. Both files use CR LF line ends.
    const QString sf = env.file(QStringLiteral("Tandrel.ini"));
    const QString af = env.file(QStringLiteral("Brivex.ini"));
    const QString s = readAnsi(sf);
    EXPECT_TRUE(s.contains(QStringLiteral("Mwst=7\r\n"))) << s.toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral("Maßeinheit=cm\r\n")));
    EXPECT_TRUE(s.contains(QStringLiteral("LZ=0\r\n")));
    EXPECT_TRUE(s.contains(QStringLiteral("Index1=2\r\n")));
    const QString a = readAnsi(af);
    EXPECT_TRUE(a.contains(QStringLiteral("[Rabatte]\r\n10 %\r\n"))) << a.toStdString();
    EXPECT_TRUE(a.contains(QStringLiteral("[RabatteTip]\r\nk.A.\r\n")));
}

// Pressing Insert on the height list opens frmData. The hook types height 100 and a comma price,
// adds the row with cmdAdd and clicks Command2; the new row then follows the setup's single row at
// index 1.
TEST_F(EditorsFromMainWindow, PriceListEditorRowsReachTheLetterHeights) {
    modal::hook() = [&](QWidget *win) {
        auto *d = qobject_cast<frmData *>(win);
        ASSERT_NE(d, nullptr);
        d->show();
        d->findChild<QLineEdit *>(QStringLiteral("txtVersalie"))->setText(QStringLiteral("100"));
        d->findChild<QLineEdit *>(QStringLiteral("txtpreis"))->setText(QStringLiteral("2,5"));
        d->findChild<QPushButton *>(QStringLiteral("cmdAdd"))->click();
        d->findChild<QPushButton *>(QStringLiteral("Command2"))->click();
    };
    test::child<LetterHeightList>(w, "cboBuchstabenhöhe")->setFocus();
    QTest::keyClick(test::child<LetterHeightList>(w, "cboBuchstabenhöhe"), Qt::Key_Insert);
    ASSERT_EQ(test::child<LetterHeightList>(w, "cboBuchstabenhöhe")->count(), 2);
    EXPECT_EQ(test::child<LetterHeightList>(w, "cboBuchstabenhöhe")->item(1)->text(),
              QStringLiteral("100"));
}

// The foil list gets one row priced 5.00 EUR (10 blanks plus 8 characters fill 18). The container
// text is emptied and the three container commands are disabled, so only the record can enable
// them again.
TEST_F(EditorsFromMainWindow, RollGoodsRecordEnablesTheContainerCommands) {
    PriceList foils;
    foils.append(QStringLiteral("Folie"), QStringLiteral("          5.00 EUR"));
    WritePriceList(FoilPriceList, foils);
    frmContainer::get()->rtfTextC()->setText(QString());
    test::child<QPushButton>(w, "cmdContainerLook")->setEnabled(false);
    test::child<QAction>(w, "mnuContainerClear")->setEnabled(false);
    test::child<QAction>(w, "mnuContainerLook")->setEnabled(false);
    bool opened = false;
    modal::hook() = [&](QWidget *win) {
        auto *v = qobject_cast<frmVoll *>(win);
        ASSERT_NE(v, nullptr);
        opened = true;
        v->show();
        v->findChild<QListWidget *>(QStringLiteral("List1"))->setCurrentRow(0);
        // cmdNotiz_Click is called directly with row 0 selected, and the container then holds a
        // net total of "5,00 EUR" with a comma.
        v->cmdNotiz_Click();
    };
    test::child<QAction>(w, "mnuVollCalc")->trigger();
    ASSERT_TRUE(opened);
    EXPECT_TRUE(frmContainer::get()->rtfTextC()->Text().contains(
        QStringLiteral("Gesamtpreis Netto:   \t\t5,00 EUR")));
    EXPECT_TRUE(test::child<QPushButton>(w, "cmdContainerLook")->isEnabled());
    EXPECT_TRUE(test::child<QAction>(w, "mnuContainerClear")->isEnabled());
    // A roll-goods record opens the container to F4 as a lettering record does.
    EXPECT_TRUE(test::child<QAction>(w, "mnuContainerLook")->isEnabled());
    bool shown = false;
    // This hook only records whether the window run modally is the container form.
    modal::hook() = [&](QWidget *win) { shown = win == frmContainer::get(); };
    test::child<QAction>(w, "mnuContainerLook")->trigger();
    EXPECT_TRUE(shown);
}
