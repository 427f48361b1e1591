// The roll-goods window: the foil editor and the calculator with its record.
#include "core/platform/Clock.h"
#include "pricelists/frmVoll.h"

#include "TestEnv.h"
#include "core/foundation/AppState.h"
#include "core/platform/Dialogs.h"
#include "core/pricelists/PriceList.h"
#include "editor/frmContainer.h"
#include "platform/Printer.h"
#include "platform/RichBox.h"
#include "pricelists/PriceListEditor.h"

#include <QDate>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStringEncoder>
#include <QTest>
#include <gtest/gtest.h>

using namespace brivex;
using namespace brivex::test;

namespace {

// Fixture for the roll-goods window: SetUp writes a foil price list of two entries, with prices
// padded to 18 columns, and empties the container's text box so each test starts without records.
// open() builds the window on the fixture's settings and caches its controls by name.
class FrmVollTest : public BrivexTest {
  protected:
    void SetUp() override {
        // At 16 % the gross price is the net price times 1.16, as in the 75,00 to 87,00 EUR case
        // below.
        settings.VatPercent = 16;
        PriceList foils;
        foils.append(QStringLiteral("Oracal weiß"), QStringLiteral("         12.50 EUR"));
        foils.append(QStringLiteral("Folie billig"), QStringLiteral("         10.00 EUR"));
        WritePriceList(FoilPriceList, foils);
        // Records are appended to this text box, so it is emptied before each test.
        frmContainer::get()->rtfTextC()->setText(QString());
    }
    // When a test calls it a second time, it replaces the window, and the new window loads the
    // price list from the file again.
    void open() {
        win = std::make_unique<frmVoll>(settings);
        win->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(win.get(), 30000));
        List1 = child<QListWidget>(win.get(), "List1");
        txtHöhe = child<QLineEdit>(win.get(), "txtHöhe");
        txtBreite = child<QLineEdit>(win.get(), "txtBreite");
        txtStück = child<QLineEdit>(win.get(), "txtStück");
        lblPreis = child<QLabel>(win.get(), "lblPreis");
        lblPBrutto = child<QLabel>(win.get(), "lblPBrutto");
        cmdNotiz = child<QPushButton>(win.get(), "cmdNotiz");
    }
    ProgramSettings settings;
    std::unique_ptr<frmVoll> win;
    QListWidget *List1 = nullptr;
    QLineEdit *txtHöhe = nullptr, *txtBreite = nullptr, *txtStück = nullptr;
    QLabel *lblPreis = nullptr, *lblPBrutto = nullptr;
    QPushButton *cmdNotiz = nullptr;
};

} // namespace

TEST_F(FrmVollTest, OpensWithDesignValues) {
    open();
    EXPECT_EQ(win->windowTitle(), QStringLiteral("Rollenware kalkulieren"));
    EXPECT_EQ(List1->count(), 2);
    // List2 holds the prices as right-aligned 18-character strings, at the same indexes as the
    // names in List1.
    EXPECT_EQ(child<QListWidget>(win.get(), "List2")->item(0)->text().size(), 18);
    EXPECT_EQ(txtHöhe->text(), QStringLiteral("1.00"));
    EXPECT_EQ(txtStück->text(), QStringLiteral("1"));
    // The labels use a decimal comma, while the lists use a dot.
    EXPECT_EQ(lblPreis->text(), QStringLiteral("0,00 EUR"));
    EXPECT_TRUE(child<QRadioButton>(win.get(), "Option3")->isChecked());
    // Option3 is the choice that makes sm() return "m".
    EXPECT_EQ(win->sm(), QStringLiteral("m"));
    // The record button stays disabled until a calculation has run and Timer1_Timer has updated
    // the buttons.
    EXPECT_FALSE(cmdNotiz->isEnabled());
    EXPECT_FALSE(child<QPushButton>(win.get(), "cmdContainerLook")->isEnabled());
    EXPECT_TRUE(child<QPushButton>(win.get(), "Command3")->isEnabled()); // one row is enough here
    EXPECT_EQ(child<QPushButton>(win.get(), "cmdAdd")->toolTip(),
              QStringLiteral("Eintrag hinzufügen"));
}

// The box labels show their whole text, colon included; the price label stays
// clear of its field.
TEST_F(FrmVollTest, BoxLabelsShowTheirWholeText) {
    open();
    auto *name = child<QLabel>(win.get(), "lblLabels(0)");
    auto *price = child<QLabel>(win.get(), "lblLabels(1)");
    EXPECT_EQ(price->text(), QStringLiteral("Nettopreis p. qm:"));
    for (QLabel *l : {name, price}) {
        SCOPED_TRACE(l->text().toStdString());
        // Each label's contents width must be at least the width its font needs for the text, so
        // none of it is cut off.
        EXPECT_GE(l->contentsRect().width(), l->fontMetrics().horizontalAdvance(l->text()));
    }
    // The price label's right edge lies left of the price field.
    EXPECT_LT(price->geometry().right(), child<QLineEdit>(win.get(), "txtpreis")->x());
}

TEST_F(FrmVollTest, PricesTheSelectedFoilAndAppendsTheRecord) {
    open();
    List1->setCurrentRow(0);
    EXPECT_EQ(lblPreis->text(), QStringLiteral("12,50 EUR"));
    // Option2 selects centimetres: 250 cm by 120 cm is 3 square metres, and 3 * 12.50 gives 37.50
    // EUR for one piece and 75.00 EUR for two.
    child<QRadioButton>(win.get(), "Option2")->click();
    txtHöhe->setText(QStringLiteral("250"));
    txtBreite->setText(QStringLiteral("120"));
    txtStück->setText(QStringLiteral("2"));
    win->calc();
    // Temp and Temp2 hold four decimal places in raw form: 375000 is 37.50 EUR and 750000 is 75.00
    // EUR.
    EXPECT_EQ(win->Temp().raw(), 375000);
    EXPECT_EQ(win->Temp2().raw(), 750000);
    EXPECT_EQ(lblPreis->text(), QStringLiteral("75,00 EUR"));
    // The gross price is 75.00 * 1.16 = 87.00 EUR.
    EXPECT_EQ(lblPBrutto->text(), QStringLiteral("87,00 EUR"));
    // The button states follow a calculation only after Timer1_Timer runs, so it is called
    // directly here.
    win->editor()->Timer1_Timer();
    EXPECT_TRUE(cmdNotiz->isEnabled());

    // The record is appended to the container text: foil name, price per square metre, count and
    // lengths in the chosen unit, then the totals.
    cmdNotiz->click();
    const QString text = frmContainer::get()->rtfTextC()->Text();
    EXPECT_TRUE(text.startsWith(
        QStringLiteral("\r\nFolien-Rollenware: \r\n\r\nFolie: \t\t\t\tOracal weiß\r\n"
                       "Preis pro qm: \t\t\t12.50 EUR\r\n\r\nStückzahl: \t\t\t2\r\n"
                       "Länge * Breite in cm:   \t\t250 * 120 cm\r\n")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Gesamtpreis Brutto: \t\t87,00 EUR\r\n")));
    EXPECT_TRUE(child<QPushButton>(win.get(), "cmdContainerLook")->isEnabled());
    // A second click appends a second record, so two lines of 125 dashes are found.
    cmdNotiz->click();
    EXPECT_EQ(frmContainer::get()->rtfTextC()->Text().count(QString(125, QLatin1Char('-'))), 2);
}

TEST_F(FrmVollTest, TheRecordComesFromAFreshCalculation) {
    open();
    List1->setCurrentRow(1);               // 10.00 EUR at 1 m x 1 m
    txtHöhe->setText(QStringLiteral("3")); // typed, never left: no calculation yet
    // The height field was set without being left, so the shown price is still the one for 1 m by
    // 1 m.
    EXPECT_EQ(lblPreis->text(), QStringLiteral("10,00 EUR"));
    win->editor()->Timer1_Timer();
    // The record click calculates again: 3 m * 1.00 m * 10.00 EUR = 30,00 EUR.
    cmdNotiz->click();
    const QString text = frmContainer::get()->rtfTextC()->Text();
    EXPECT_TRUE(text.contains(QStringLiteral("Gesamtpreis Netto:   \t\t30,00 EUR")))
        << text.toUtf8().constData();
    EXPECT_TRUE(text.contains(QStringLiteral("Länge * Breite in m:   \t\t3 * 1.00 m")));
}

TEST_F(FrmVollTest, OverflowLeavesZeroResultsAndNoRecordButton) {
    open();
    List1->setCurrentRow(0);
    win->editor()->Timer1_Timer();
    EXPECT_TRUE(cmdNotiz->isEnabled());
    // Two 15-digit lengths overflow the calculation. calc() returns false, an error box appears,
    // both labels read zero and the record button is disabled.
    txtHöhe->setText(QStringLiteral("999999999999999"));
    txtBreite->setText(QStringLiteral("999999999999999"));
    dlg::shownBoxes().clear();
    EXPECT_FALSE(win->calc());
    ASSERT_FALSE(dlg::shownBoxes().empty());
    EXPECT_EQ(dlg::shownBoxes().back().title, QStringLiteral("Fehler"));
    EXPECT_EQ(lblPreis->text(), QStringLiteral("0,00 EUR"));
    EXPECT_EQ(lblPBrutto->text(), QStringLiteral("0,00 EUR"));
    EXPECT_EQ(win->Temp2().raw(), 0);
    EXPECT_FALSE(cmdNotiz->isEnabled());
    // The timer update must not turn the button back on, and calling cmdNotiz_Click directly must
    // write no record.
    win->editor()->Timer1_Timer();
    EXPECT_FALSE(cmdNotiz->isEnabled());
    win->cmdNotiz_Click();
    EXPECT_TRUE(frmContainer::get()->rtfTextC()->Text().isEmpty());
}

// A total that rounds to "0,00 EUR" gives no record, however it was reached.
TEST_F(FrmVollTest, ATotalShownAsZeroGivesNoRecord) {
    open();
    List1->setCurrentRow(1);                            // 10.00 EUR per square metre
    child<QRadioButton>(win.get(), "Option1")->click(); // mm
    for (QLineEdit *box : {txtHöhe, txtBreite}) {       // 10 mm x 10 mm: 0,001 EUR
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, "10");
        // Return confirms each length and the price is worked out: 0.01 m * 0.01 m * 10.00 EUR is
        // 0.001 EUR, which is 10 in raw form with four decimals.
        QTest::keyClick(box, Qt::Key_Return);
    }
    EXPECT_EQ(lblPreis->text(), QStringLiteral("0,00 EUR"));
    EXPECT_NE(win->Temp2().raw(), 0); // not zero unrounded
    win->editor()->Timer1_Timer();
    // Because the total shows as zero, the record button stays off after the timer update, and a
    // direct click writes nothing.
    EXPECT_FALSE(cmdNotiz->isEnabled());
    win->cmdNotiz_Click();
    EXPECT_TRUE(frmContainer::get()->rtfTextC()->Text().isEmpty());
}

// Enter in an over-long length reports the overflow once, not once for the
// leave and once more for the Enter.
TEST_F(FrmVollTest, EnterWithAnOverlongLengthReportsTheOverflowOnce) {
    open();
    List1->setCurrentRow(0);
    for (QLineEdit *box : {txtHöhe, txtBreite}) {
        box->setFocus();
        box->selectAll();
        // Both boxes get fifteen nines, and the focus ends in the width box.
        QTest::keyClicks(box, "999999999999999");
    }
    dlg::shownBoxes().clear();
    // Return in the width box moves the focus to the height box and calculates once, so exactly
    // one "Überlauf" box appears.
    QTest::keyClick(txtBreite, Qt::Key_Return);
    EXPECT_TRUE(txtHöhe->hasFocus());
    ASSERT_EQ(dlg::shownBoxes().size(), 1u);
    EXPECT_EQ(dlg::shownBoxes()[0].prompt, QStringLiteral("Überlauf"));
    dlg::shownBoxes().clear();
    // Return in the height box also gives a single box.
    QTest::keyClick(txtHöhe, Qt::Key_Return);
    EXPECT_EQ(dlg::shownBoxes().size(), 1u);
    // Leaving by Tab calculates once as well.
    dlg::shownBoxes().clear();
    QTest::keyClick(txtBreite, Qt::Key_Tab);
    EXPECT_EQ(dlg::shownBoxes().size(), 1u);
}

TEST_F(FrmVollTest, FieldKeysAndFallbacks) {
    open();
    QApplication::setActiveWindow(win.get());
    txtHöhe->setFocus();
    txtHöhe->clear();
    // In "2,5x" the comma is turned into a dot and the letter is dropped.
    QTest::keyClicks(txtHöhe, "2,5x");
    EXPECT_EQ(txtHöhe->text(), QStringLiteral("2.5"));
    txtHöhe->clear();
    QTest::keyClick(txtHöhe, Qt::Key_Return); // confirmed empty: falls back, focus to the width
    EXPECT_EQ(txtHöhe->text(), QStringLiteral("1.00"));
    EXPECT_TRUE(txtBreite->hasFocus());
    txtStück->setFocus();
    txtStück->setText(QStringLiteral("3"));
    txtStück->setCursorPosition(1);
    // Backspace removes the only digit, and the field is left holding "1".
    QTest::keyClick(txtStück, Qt::Key_Backspace);
    EXPECT_EQ(txtStück->text(), QStringLiteral("1"));
    QTest::keyClick(txtStück, Qt::Key_Tab); // Tab moves on, it is no typed character
    EXPECT_FALSE(txtStück->hasFocus());
    txtHöhe->setFocus();
    txtHöhe->setText(QStringLiteral("2.5"));
    txtHöhe->setCursorPosition(0);
    QTest::sendKeyEvent(QTest::Click, txtHöhe, Qt::Key_Delete, QString(QChar(0x7f)),
                        Qt::NoModifier);
    EXPECT_EQ(txtHöhe->text(), QStringLiteral(".5")); // Delete deletes, though X11 gives it a text
    QTest::keyClick(txtHöhe, Qt::Key_Tab);
    EXPECT_FALSE(txtHöhe->hasFocus());
}

TEST_F(FrmVollTest, EmptyListDisablesTheCalculatorAndOkWritesTheFoils) {
    // An empty foil list disables the calculator frame once the timer update has run.
    WritePriceList(FoilPriceList, PriceList{});
    open();
    win->editor()->Timer1_Timer();
    EXPECT_FALSE(child<QGroupBox>(win.get(), "fraCalc")->isEnabled());
    auto *name = child<QLineEdit>(win.get(), "txtVersalie");
    auto *price = child<QLineEdit>(win.get(), "txtpreis");
    name->setText(QStringLiteral("Folie grün"));
    price->setText(QStringLiteral("1234567890")); // fits the 18 columns of the foil list
    // After the add and the timer update, the calculator frame is enabled again.
    child<QPushButton>(win.get(), "cmdAdd")->click();
    win->editor()->Timer1_Timer();
    EXPECT_TRUE(child<QGroupBox>(win.get(), "fraCalc")->isEnabled());
    EXPECT_EQ(lblPreis->text(),
              QStringLiteral("1234567890,00 EUR")); // the new row is selected and priced
    // Command2 is OK: it clears the name field and writes the file in Windows-1252, with names
    // under [Folien] and prices under [FPreise], each price without its padding.
    child<QPushButton>(win.get(), "Command2")->click();
    EXPECT_TRUE(name->text().isEmpty());
    const QByteArray file = readBytes(PriceListFilePath());
    const QByteArray expected =
        QStringEncoder("windows-1252")
            .encode(
                QStringLiteral("[Folien]\r\n0=Folie grün\r\n[FPreise]\r\n0=1234567890.00 EUR\r\n"));
    EXPECT_TRUE(file.contains(expected)) << file.constData();
}

TEST_F(FrmVollTest, FoilEditorInsertChangeDeleteClearAndOk) {
    open();
    auto *name = child<QLineEdit>(win.get(), "txtVersalie");
    auto *price = child<QLineEdit>(win.get(), "txtpreis");
    auto *List2 = child<QListWidget>(win.get(), "List2");
    auto *Command1 = child<QPushButton>(win.get(), "Command1");
    List1->setCurrentRow(1);
    name->setText(QStringLiteral("Milchglas"));
    price->setText(QStringLiteral("22,9"));
    Command1->click(); // insert before "Folie billig"
    EXPECT_EQ(List1->item(1)->text(), QStringLiteral("Milchglas"));
    // The price "22,9" is stored with a dot, two decimals and padding to 18 columns.
    EXPECT_EQ(List2->item(1)->text(), QStringLiteral("         22.90 EUR"));
    // Change mode keeps OK enabled in this window.
    List1->setCurrentRow(0);
    // The double-click enters change mode: OK stays enabled, cmdAdd is disabled, and Command1 then
    // changes row 0 instead of inserting.
    emit List1->itemDoubleClicked(List1->item(0));
    EXPECT_TRUE(child<QPushButton>(win.get(), "Command2")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(win.get(), "cmdAdd")->isEnabled());
    price->setText(QStringLiteral("13"));
    Command1->click();
    EXPECT_EQ(List2->item(0)->text(), QStringLiteral("         13.00 EUR"));
    EXPECT_EQ(lblPreis->text(),
              QStringLiteral("13,00 EUR")); // the changed price is calculated at once
    List1->setCurrentRow(2);
    // After the insert, row 2 holds "Folie billig". Deleting it selects the row before it,
    // "Milchglas".
    child<QPushButton>(win.get(), "cmdDelete")->click();
    EXPECT_EQ(List1->count(), 2);
    EXPECT_EQ(lblPreis->text(),
              QStringLiteral("22,90 EUR")); // the row before is selected and priced
    child<QPushButton>(win.get(), "Command2")->click();
    const QByteArray expected =
        QStringEncoder("windows-1252")
            .encode(
                QStringLiteral("[Folien]\r\n0=Oracal weiß\r\n1=Milchglas\r\n[FPreise]\r\n0=13.00 "
                               "EUR\r\n1=22.90 EUR\r\n"));
    EXPECT_TRUE(readBytes(PriceListFilePath()).contains(expected))
        << readBytes(PriceListFilePath()).constData();

    // Clear all and OK: the foil sections go, the letter heights stay.
    writeBytes(PriceListFilePath(), readBytes(PriceListFilePath()) +
                                        "[Versalien]\r\n0=50\r\n[Preise]\r\n0=1.00 EUR\r\n");
    // Letter-height sections were appended to the file before this second window reads it, so the
    // next OK can be seen to keep them.
    open();
    dlg::scriptAnswer(dlg::Yes);
    // cmdUpdate empties the foil list once the scripted Yes is given.
    child<QPushButton>(win.get(), "cmdUpdate")->click();
    EXPECT_EQ(List1->count(), 0);
    child<QPushButton>(win.get(), "Command2")->click();
    const QByteArray after = readBytes(PriceListFilePath());
    EXPECT_FALSE(after.contains("[Folien]"));
    EXPECT_TRUE(after.contains("[Versalien]\r\n0=50\r\n"));
}

TEST_F(FrmVollTest, FoilPrintoutAsPdfTextHasAlignedColumns) {
    const QString pdf = env.file(QStringLiteral("folien.pdf"));
    // Printer output goes to this PDF file until clearOutputPdf() is called.
    Printer::setOutputPdf(pdf);
    open();
    auto *Command5 = child<QPushButton>(win.get(), "Command5");
    Command5->click();
    Printer::clearOutputPdf();
    EXPECT_TRUE(Command5->isEnabled());
    ASSERT_TRUE(QFile::exists(pdf));
    QProcess p;
    // pdftotext with -layout keeps the column positions, and the text is read from its standard
    // output. The tool must be found on the path.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(20000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    // The heading carries today's date from brivex::clock in dd.MM.yyyy form.
    EXPECT_TRUE(text.contains(QStringLiteral("Preisliste Folien - Stand: ") +
                              brivex::clock::today().toString(QStringLiteral("dd.MM.yyyy"))))
        << text.toStdString();
    // For each price found, the column just after its last character is recorded. Equal end
    // columns for both prices mean the price column is right-aligned.
    QList<int> ends;
    for (const QString &line : text.split(QLatin1Char('\n')))
        for (const char *price : {"12.50 EUR", "10.00 EUR"}) {
            const int at = int(line.indexOf(QString::fromLatin1(price)));
            if (at >= 0)
                ends << at + int(qstrlen(price));
        }
    ASSERT_EQ(ends.size(), 2) << text.toStdString();
    EXPECT_EQ(ends[0], ends[1]);
}
