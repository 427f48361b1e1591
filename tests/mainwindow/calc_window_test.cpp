// The price calculation through the real main window (German locale): the
// worked example, enabling, the line-break selection, colours, the coupling
// of the surcharge fields, the fixed combos with their pick list, the
// calculator list, the piece count and the letter-height list.
#include "TestEnv.h"
#include "core/foundation/AppState.h"
#include "core/foundation/ErrorHandling.h"
#include "core/mainwindow/Calc.h"
#include "core/platform/Dialogs.h"
#include "foundation/CommonControls.h"
#include "foundation/ModalRun.h"
#include "mainwindow/NumberEdit.h"
#include "mainwindow/frmAuswahlAR.h"
#include "mainwindow/frmMain.h"
#include "support/MainWindowProbe.h"
#include "support/MainWindowTest.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <memory>

using namespace brivex;

namespace {

// A double click on a row as the user gives it (the first click selects it).
void doubleClickRow(QListWidget *l, int row) {
    const QPoint p = l->visualItemRect(l->item(row)).center();
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, p);
}

class CalcWindow : public test::MainWindowTest {
  protected:
    void SetUp() override {
        state::VatPercent = 19;
        state::HeightUnit = QStringLiteral("mm");
        state::CountBlanks = 0;
        auto &s = state::SurchargeTable;
        s.values[1] = QStringLiteral("10 %");
        s.remarks[1] = QStringLiteral("Eilzuschlag");
        s.values[2] = QStringLiteral("15.00 EUR");
        s.remarks[2] = QString();
        s.values[3] = QStringLiteral("20 %");
        s.remarks[3] = QStringLiteral("Sonntag");
        s.count = 4;
        auto &d = state::DiscountTable;
        d.values[1] = QStringLiteral("2.50 EUR");
        d.remarks[1] = QStringLiteral("Stammkunde");
        d.values[2] = QStringLiteral("10 %");
        d.remarks[2] = QStringLiteral("Messe");
        d.count = 3;
        test::writeBytes(env.file(QStringLiteral("Brivex.pdb")),
                         "[Versalien]\r\n0=50\r\n1=Frei\r\n2=Riesig\r\n"
                         "[Preise]\r\n0=1.40 EUR\r\n1=<FREI>\r\n2=999999999.00 EUR\r\n");
        createMain();
        ASSERT_TRUE(probe(w).LoadLetterHeights(QStringLiteral("TEST")));
        probe(w).FillFixedCombos();
        showMain();
        dlg::shownBoxes().clear();
    }

    QString cap(QLabel *l) const { return l->text(); }
    void pickHeight(int row) {
        QListWidget *l = probe(w).cboBuchstabenhöhe;
        const QRect r = l->visualItemRect(l->item(row));
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, r.center());
    }
    void typeInto(QLineEdit *f, const QString &text) {
        f->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        f->selectAll();
        typeText(text, f);
    }
    void leave(QLineEdit *) {
        probe(w).rtfText->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    // Opens a pick list; `inside` runs while it is shown.
    void withPickList(QPushButton *button, std::function<void(frmAuswahlAR *)> inside) {
        bool ran = false;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            frmAuswahlAR *p = frmAuswahlAR::current();
            if (!p || !p->isVisible() || ran)
                return;
            ran = true;
            poll.stop();
            QApplication::processEvents();
            inside(p);
            if (frmAuswahlAR::current())
                frmAuswahlAR::current()->close(); // never left open
        });
        poll.start();
        // The keyboard, so that no mouse button counts as held inside the list.
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, Qt::Key_Space);
        EXPECT_TRUE(ran);
    }
    // The worked example's inputs up to the fixed combos.
    void enterExample() {
        probe(w).rtfText->setFocus();
        typeText(QStringLiteral("Müller G"));
        pickHeight(0);
        typeInto(probe(w).txtStück, QStringLiteral("3"));
        typeInto(probe(w).txtProzentDM, QStringLiteral("5.00"));
        leave(probe(w).txtProzentDM);
    }
};

} // namespace

TEST_F(CalcWindow, WorkedExampleEveryLabelAndTooltip) {
    enterExample();
    probe(w).cboAufpreis->setCurrentIndex(1); // 10 %
    withPickList(probe(w).cmdRabatteListe, [](frmAuswahlAR *p) {
        EXPECT_EQ(p->windowTitle(), QStringLiteral("Auswahl Rabatte"));
        QListWidget *l = p->lstAuswahl;
        ASSERT_EQ(l->count(), 3);
        EXPECT_EQ(l->item(1)->text(), QStringLiteral("2.50 EUR -> Stammkunde"));
        doubleClickRow(l, 1);
    });

    EXPECT_EQ(state::TextLength, 7);
    EXPECT_EQ(state::NetPrice, Currency::fromRaw(294000));
    EXPECT_EQ(state::AdjustmentSum, Currency::fromRaw(54400));
    const std::vector<std::tuple<QLabel *, const char *, const char *>> expected = {
        {probe(w).lblTextlenBox, "7", "Textlänge in Zeichen: 7"},
        {probe(w).lblTH, "Texthöhe in mm:", nullptr},
        {probe(w).lblPreisNetto, "29,40 EUR", "Nettopreis: 29,40 EUR"},
        {probe(w).lblStückp, "9,80 EUR", "Preis pro Stück: 9,80 EUR"},
        {probe(w).lblPNettoAuf, "34,84 EUR", "Nettopreis Gesamt:34,84 EUR"},
        {probe(w).lblPreisNettoGesamt, "34,84 EUR", nullptr},
        {probe(w).lblBruttoGesamt, "41,46 EUR", nullptr},
        {probe(w).lblEURO, "68,14 DM", "Nettopreis in DM: 68,14 DM"},
        {probe(w).lblEURObrutto, "81,09 DM", "Bruttopreis in DM: 81,09 DM"},
        {probe(w).lblMwstAnteil, "6,62 EUR", "Mwst. Anteil: 6,62 EUR"},
        {probe(w).lblMwstG, "6,62 EUR", nullptr},
        {probe(w).lblMwstSatz, "19 %", "19 % Mwst."},
        {probe(w).lblMwstG1, "Mwst. 19 %", nullptr},
        {probe(w).lblAufpreisSolo, "5,44 EUR", "Aufpreis/Rabatt: 5,44 EUR"},
        {probe(w).lblEinzelpreisZeichen, "1,40 EUR", "Einzelpreis pro Zeichen netto: 1,40 EUR"},
        {probe(w).lblEinzelBrutto, "1,67 EUR", "Einzelpreis pro Zeichen brutto: 1,67 EUR"},
        {probe(w).lbltexthöhe, "50", "Texthöhe in mm: 50"},
    };
    for (const auto &[l, c, t] : expected) {
        SCOPED_TRACE(l->objectName().toStdString());
        EXPECT_EQ(l->text(), QString::fromUtf8(c));
        if (t) {
            EXPECT_EQ(l->toolTip(), QString::fromUtf8(t));
        }
    }
    // The coupled percentage of the typed 5.00 EUR, and the combos.
    EXPECT_EQ(probe(w).txtProzent->text(), QStringLiteral("17.01"));
    EXPECT_EQ(probe(w).cboRabatt->currentIndex(), 1);
    EXPECT_EQ(probe(w).cboAufpreis->toolTip(), QStringLiteral("10 % (Eilzuschlag)"));
    EXPECT_EQ(probe(w).cboRabatt->toolTip(), QStringLiteral("2.50 EUR (Stammkunde)"));
    EXPECT_EQ(probe(w).lblcboChange1->text(), QStringLiteral("2")); // the discount was chosen last
    EXPECT_EQ(probe(w).lblcboChange2->text(), QStringLiteral("1"));
    EXPECT_EQ(probe(w).lblPreisNettoGesamt->palette().color(QPalette::WindowText),
              programColor(CalcGreen));
    // Status bar: font, caret line and position.
    EXPECT_EQ(probe(w).StatusBar1->panelText(2),
              probe(w).rtfText->SelFontName() + QStringLiteral(" / Ze, Pos: 0, 8"));
    EXPECT_TRUE(dlg::shownBoxes().empty());
}

TEST_F(CalcWindow, EnablingFollowsTextAndPrice) {
    QWidget *inputs[] = {probe(w).txtProzent,       probe(w).txtRabatt,      probe(w).txtProzentDM,
                         probe(w).txtRabattDM,      probe(w).cboAufpreis,    probe(w).cboRabatt,
                         probe(w).cmdAufpreisListe, probe(w).cmdRabatteListe};
    QAction *docActions[] = {probe(w).mnuSave,     probe(w).mnuMarkAll, probe(w).mnuCut,
                             probe(w).mnuCopy,     probe(w).mnuDelete,  probe(w).mnuPrint,
                             probe(w).mnuUndo,     probe(w).mnuFind,    probe(w).mnuSort,
                             probe(w).mnuSpelling, probe(w).mnuNotiz};
    QWidget *docButtons[] = {probe(w).cmdSave,       probe(w).cmdCopyAllToClipboard,
                             probe(w).cmdCut,        probe(w).cmdCopy,
                             probe(w).cmdPrint,      probe(w).cmdUndo,
                             probe(w).cmdSpellcheck, probe(w).cmdNotiz};
    auto expectState = [&](bool in, bool docs) {
        for (QWidget *c : inputs)
            EXPECT_EQ(c->isEnabled(), in) << c->objectName().toStdString();
        for (QAction *a : docActions)
            EXPECT_EQ(a->isEnabled(), docs) << a->objectName().toStdString();
        for (QWidget *b : docButtons)
            EXPECT_EQ(b->isEnabled(), docs) << b->objectName().toStdString();
    };
    pickHeight(0);
    expectState(false, false); // empty editor
    // Texts put in place (typed, they would leave an undo step); the next key
    // the user lets go prices them.
    probe(w).rtfText->setText(QStringLiteral("AB"));
    probe(w).rtfText->setFocus();
    key(Qt::Key_End);
    expectState(true, true);
    pickHeight(1); // "<FREI>": no price
    expectState(false, true);
    EXPECT_EQ(probe(w).lbltexthöhe->text(), QStringLiteral("0"));
    probe(w).rtfText->setText(QStringLiteral("   "));
    probe(w).rtfText->setFocus();
    key(Qt::Key_End);
    expectState(false, false); // blanks only, not counted
}

TEST_F(CalcWindow, LineBreakSelectionChangesNothing) {
    probe(w).rtfText->setFocus();
    typeText(QStringLiteral("AB"));
    QTest::keyClick(probe(w).rtfText, Qt::Key_Return);
    typeText(QStringLiteral("C"));
    pickHeight(0);
    EXPECT_EQ(probe(w).lblTextlenBox->text(), QStringLiteral("3"));
    // The line break selected by the keys, each key priced as it is let go.
    probe(w).rtfText->setFocus();
    key(Qt::Key_Home, Qt::ControlModifier);
    key(Qt::Key_Right);
    key(Qt::Key_Right);
    key(Qt::Key_Right, Qt::ShiftModifier);
    ASSERT_EQ(probe(w).rtfText->SelText(), QStringLiteral("\r\n"));
    EXPECT_EQ(probe(w).lblTextlenBox->text(), QStringLiteral("3"));
    EXPECT_EQ(state::TextLength, 3);
    // "B", CR LF, "C": the pair never counts.
    key(Qt::Key_Left);
    key(Qt::Key_Left);
    for (int i = 0; i < 3; ++i)
        key(Qt::Key_Right, Qt::ShiftModifier);
    ASSERT_EQ(probe(w).rtfText->SelText(), QStringLiteral("B\r\nC"));
    EXPECT_EQ(probe(w).lblTextlenBox->text(), QStringLiteral("2"));
}

TEST_F(CalcWindow, TotalsTurnRedBelowZero) {
    probe(w).rtfText->setText(QStringLiteral("A"));
    pickHeight(0);
    typeInto(probe(w).txtRabattDM, QStringLiteral("2"));
    leave(probe(w).txtRabattDM);
    EXPECT_EQ(probe(w).lblPreisNettoGesamt->text(), QStringLiteral("-0,60 EUR"));
    for (QLabel *l : {probe(w).lblPreisNettoGesamt, probe(w).lblMwstG, probe(w).lblBruttoGesamt,
                      probe(w).lblNettoDM, probe(w).lblMwstG1, probe(w).lblBruttoDM})
        EXPECT_EQ(l->palette().color(QPalette::WindowText), programColor(CalcRed))
            << l->objectName().toStdString();
    EXPECT_EQ(probe(w).lblAufpreisSolo->text(), QStringLiteral("2,00 EUR"));
    typeInto(probe(w).txtRabattDM, QStringLiteral("1.40"));
    leave(probe(w).txtRabattDM);
    EXPECT_EQ(probe(w).lblPreisNettoGesamt->text(), QStringLiteral("0,00 EUR"));
    EXPECT_EQ(probe(w).lblBruttoDM->palette().color(QPalette::WindowText), programColor(CalcGreen));
}

TEST_F(CalcWindow, CouplingConvertsAtEveryLeaving) {
    enterExample(); // NetPrice 29.40; 5.00 EUR typed gives 17.01 %
    typeInto(probe(w).txtProzent, QStringLiteral("10"));
    leave(probe(w).txtProzent);
    EXPECT_EQ(probe(w).txtProzentDM->text(), QStringLiteral("2.94"));
    // The user types an amount; passing through the percent field converts
    // its percentage back to the same amount.
    typeInto(probe(w).txtProzentDM, QStringLiteral("1.23"));
    leave(probe(w).txtProzentDM);
    EXPECT_EQ(probe(w).txtProzent->text(), QStringLiteral("4.18"));
    probe(w).txtProzent->setFocus(Qt::TabFocusReason);
    leave(probe(w).txtProzent);
    EXPECT_EQ(probe(w).txtProzentDM->text(), QStringLiteral("1.23"));
    // An empty or zero percentage becomes "0.00"; its euro field follows.
    typeInto(probe(w).txtRabatt, QStringLiteral("0.0"));
    leave(probe(w).txtRabatt);
    EXPECT_EQ(probe(w).txtRabatt->text(), QStringLiteral("0.00"));
    EXPECT_EQ(probe(w).txtRabattDM->text(), QStringLiteral("0.00"));

    // Net price 0 (no pieces): an amount cannot be turned into a percentage,
    // and passing through the percent field must not wipe the amount. A
    // state the user cannot leave the piece count in (leaving it puts back
    // 1), so it is set and priced here directly.
    probe(w).txtStück->setText(QStringLiteral("0"));
    probe(w).Calc();
    ASSERT_EQ(state::NetPrice, Currency());
    typeInto(probe(w).txtProzentDM, QStringLiteral("5"));
    leave(probe(w).txtProzentDM);
    EXPECT_EQ(probe(w).txtProzent->text(), QString());
    probe(w).txtProzent->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    probe(w).txtProzentDM->setFocus(Qt::TabFocusReason); // through the percent field
    QApplication::processEvents();
    EXPECT_EQ(probe(w).txtProzentDM->text(), QStringLiteral("5"));
}

TEST_F(CalcWindow, FieldKeysAndReadOnlyAfterMousePress) {
    probe(w).rtfText->setText(QStringLiteral("AB"));
    pickHeight(0);
    QLineEdit *f = probe(w).txtProzentDM;
    typeInto(f, QStringLiteral("12,5a -+"));
    EXPECT_EQ(f->text(), QStringLiteral("12.5"));
    // Enter moves on in the cycle.
    QTest::keyClick(f, Qt::Key_Return);
    EXPECT_TRUE(probe(w).txtRabattDM->hasFocus());
    QTest::keyClick(probe(w).txtRabattDM, Qt::Key_Return);
    EXPECT_TRUE(probe(w).txtProzent->hasFocus());
    QTest::keyClick(probe(w).txtProzent, Qt::Key_Tab); // Tab still moves the focus
    EXPECT_FALSE(probe(w).txtProzent->hasFocus());
    // Leaving the percent field wrote the amount of its percentage back.
    EXPECT_EQ(f->text(), QStringLiteral("12.50"));
    // A mouse press locks the field until a character is typed.
    f->setFocus(Qt::TabFocusReason);
    QTest::mouseClick(f, Qt::LeftButton);
    EXPECT_TRUE(f->isReadOnly());
    QTest::keyClick(f, Qt::Key_End);
    QTest::keyClick(f, Qt::Key_Backspace);
    EXPECT_FALSE(f->isReadOnly());
    EXPECT_EQ(f->text(), QStringLiteral("12.5"));
    // The clipboard shortcuts are discarded like every other control character.
    QApplication::clipboard()->setText(QStringLiteral("99"));
    QTest::keyClick(f, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(f, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(f->text(), QStringLiteral("12.5"));
}

TEST_F(CalcWindow, FixedCombosAndPickList) {
    probe(w).rtfText->setText(QStringLiteral("AB"));
    pickHeight(0);
    // Items: "0.00 EUR", the values, and one empty item at the end.
    ASSERT_EQ(probe(w).cboAufpreis->count(), 5);
    EXPECT_EQ(probe(w).cboAufpreis->itemText(0), QStringLiteral("0.00 EUR"));
    EXPECT_EQ(probe(w).cboAufpreis->itemText(4), QString());
    // Picking row 3 of the surcharge list chooses the table's third row.
    withPickList(probe(w).cmdAufpreisListe, [](frmAuswahlAR *p) {
        QListWidget *l = p->lstAuswahl;
        EXPECT_EQ(p->windowTitle(), QStringLiteral("Auswahl Aufpreise"));
        EXPECT_EQ(l->item(0)->text(), QStringLiteral("0.00 EUR -> FEST"));
        EXPECT_EQ(l->item(2)->text(), QStringLiteral("15.00 EUR")); // no remark
        // The row under the pointer as tooltip; none for the fixed row.
        // (sent straight to the list: the offscreen platform hands pointer
        // moves to the window below the modal one)
        auto moveTo = [l](int row) {
            const QPointF p = l->visualItemRect(l->item(row)).center();
            QMouseEvent move(QEvent::MouseMove, p, l->viewport()->mapToGlobal(p), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(l->viewport(), &move);
        };
        moveTo(1);
        EXPECT_EQ(l->toolTip(), QStringLiteral("10 % -> Eilzuschlag"));
        moveTo(0);
        EXPECT_EQ(l->toolTip(), QString());
        doubleClickRow(l, 3);
    });
    EXPECT_EQ(probe(w).cboAufpreis->currentIndex(), 3);
    EXPECT_EQ(probe(w).cboAufpreis->toolTip(), QStringLiteral("20 % (Sonntag)"));
    EXPECT_EQ(probe(w).lblPreisNettoGesamt->text(), QStringLiteral("3,36 EUR")); // 2.80 + 20 %
    // Esc in the discount list changes nothing.
    withPickList(probe(w).cmdRabatteListe,
                 [](frmAuswahlAR *p) { QTest::keyClick(p->lstAuswahl, Qt::Key_Escape); });
    EXPECT_EQ(probe(w).cboRabatt->currentIndex(), 0);
    EXPECT_EQ(state::PickedIndex, -1);
    // Item 0 keeps the entry's tooltip; the empty item returns to item 0.
    probe(w).cboAufpreis->setCurrentIndex(0);
    EXPECT_EQ(probe(w).cboAufpreis->toolTip(), QStringLiteral("20 % (Sonntag)"));
    probe(w).cboAufpreis->setCurrentIndex(4);
    EXPECT_EQ(probe(w).cboAufpreis->currentIndex(), 0);
    EXPECT_EQ(probe(w).cboAufpreis->toolTip(), QStringLiteral(" ()"));
    EXPECT_EQ(probe(w).lblcboChange1->text(), QStringLiteral("1"));
    // A table without rows: one fixed pick row.
    EXPECT_EQ(frmAuswahlAR::PickRows(AdjustmentTable{}),
              QStringList{QStringLiteral("0.00 EUR -> FEST")});
}

TEST_F(CalcWindow, RefillOfTheCombosRecalculates) {
    probe(w).rtfText->setText(QStringLiteral("AB"));
    pickHeight(0);
    probe(w).cboAufpreis->setCurrentIndex(2); // 15.00 EUR
    EXPECT_EQ(probe(w).lblPreisNettoGesamt->text(), QStringLiteral("17,80 EUR"));
    state::SurchargeTable.values[2] = QStringLiteral("30.00 EUR");
    probe(w).FillFixedCombos();
    EXPECT_EQ(probe(w).cboAufpreis->currentIndex(), 0);
    EXPECT_EQ(probe(w).cboAufpreis->itemText(2), QStringLiteral("30.00 EUR"));
    EXPECT_EQ(probe(w).lblPreisNettoGesamt->text(), QStringLiteral("2,80 EUR"));
}

TEST_F(CalcWindow, OverflowIsReportedOnceUntilTheInputsChange) {
    probe(w).rtfText->setText(QString(2000, QLatin1Char('X')));
    pickHeight(2); // 999999999.00 per character
    // The piece count put in place without a key (typed, every digit on the
    // way to it would be priced and reported), then priced: the state under test.
    probe(w).txtStück->setText(QStringLiteral("99999"));
    probe(w).Calc();
    ASSERT_EQ(dlg::shownBoxes().size(), 1u);
    EXPECT_EQ(dlg::shownBoxes()[0].title, QStringLiteral("Fehler"));
    EXPECT_EQ(probe(w).lblPreisNettoGesamt->text(), CalcOverflowText);
    EXPECT_EQ(probe(w).lblBruttoGesamt->text(), CalcOverflowText);
    EXPECT_EQ(state::NetPrice, Currency());
    EXPECT_EQ(ErrorLabel, QStringLiteral("MAIN-Calc"));
    // Mouse movements over the letter heights recalculate, each one, without
    // a new box.
    QWidget *heights = probe(w).cboBuchstabenhöhe->viewport();
    const int runs = MainWindowProbe::calcRuns();
    for (int i = 0; i < 3; ++i)
        QTest::mouseMove(heights, QPoint(5, 5 + i));
    EXPECT_EQ(MainWindowProbe::calcRuns(), runs + 3);
    EXPECT_EQ(dlg::shownBoxes().size(), 1u);
    // Changed inputs: the next movement prices them and reports again.
    probe(w).txtStück->setText(QStringLiteral("99998"));
    QTest::mouseMove(heights, QPoint(6, 6));
    EXPECT_EQ(dlg::shownBoxes().size(), 2u);
    typeInto(probe(w).txtStück, QStringLiteral("1")); // fits again
    EXPECT_EQ(probe(w).lblPreisNetto->text(), QStringLiteral("1999999998000,00 EUR"));
    EXPECT_EQ(dlg::shownBoxes().size(), 2u);
}

TEST_F(CalcWindow, PieceCountBox) {
    probe(w).rtfText->setText(QStringLiteral("AB"));
    pickHeight(0);
    typeInto(probe(w).txtStück, QStringLiteral("2x,"));
    EXPECT_EQ(probe(w).txtStück->text(), QStringLiteral("2"));
    EXPECT_EQ(probe(w).lblPreisNetto->text(), QStringLiteral("5,60 EUR"));
    typeInto(probe(w).txtStück, QStringLiteral("0"));
    EXPECT_EQ(probe(w).lblPreisNetto->text(), QStringLiteral("0,00 EUR"));
    leave(probe(w).txtStück); // back to "1", and the labels follow
    EXPECT_EQ(probe(w).txtStück->text(), QStringLiteral("1"));
    EXPECT_EQ(probe(w).lblPreisNetto->text(), QStringLiteral("2,80 EUR"));
    const int beeps = dlg::beepCount();
    typeInto(probe(w).txtStück, QStringLiteral("1000001"));
    EXPECT_EQ(dlg::beepCount(), beeps + 1);
    EXPECT_EQ(probe(w).txtStück->text(), QStringLiteral("1"));
}

// Enter in the piece count prices at once, before the key is released.
TEST_F(CalcWindow, EnterInThePieceCountPrices) {
    probe(w).rtfText->setText(QStringLiteral("AB"));
    pickHeight(0);
    ASSERT_EQ(probe(w).lblPreisNetto->text(), QStringLiteral("2,80 EUR"));
    probe(w).txtStück->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QTest::keyPress(probe(w).txtStück, Qt::Key_2); // held: no release prices it yet
    ASSERT_EQ(probe(w).txtStück->text(), QStringLiteral("2"));
    ASSERT_EQ(probe(w).lblPreisNetto->text(), QStringLiteral("2,80 EUR"));
    QTest::keyPress(probe(w).txtStück, Qt::Key_Return);
    EXPECT_EQ(probe(w).lblPreisNetto->text(), QStringLiteral("5,60 EUR"));
    EXPECT_TRUE(probe(w).txtStück->hasFocus());
    QTest::keyRelease(probe(w).txtStück, Qt::Key_Return);
    QTest::keyRelease(probe(w).txtStück, Qt::Key_2);
}

// A switch to another window and back is no leaving of a number field: the
// piece count is not reset and a percent field does not couple until the
// user moves on, and then it still knows that it was edited.
TEST_F(CalcWindow, AWindowSwitchIsNoLeavingOfANumberField) {
    QWidget other;
    other.setWindowTitle(QStringLiteral("other"));
    other.resize(120, 80);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other, 30000));
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get(), 30000));
    enterExample(); // NetPrice 29.40
    auto switchAwayAndBack = [&] {
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other, 30000));
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get(), 30000));
    };
    const QString euro = probe(w).txtProzentDM->text();
    typeInto(probe(w).txtProzent, QStringLiteral("10"));
    switchAwayAndBack();
    EXPECT_TRUE(probe(w).txtProzent->hasFocus());
    EXPECT_EQ(probe(w).txtProzentDM->text(), euro);
    leave(probe(w).txtProzent);
    EXPECT_EQ(probe(w).txtProzentDM->text(), QStringLiteral("2.94"));

    typeInto(probe(w).txtStück, QStringLiteral("0"));
    switchAwayAndBack();
    EXPECT_EQ(probe(w).txtStück->text(), QStringLiteral("0"));
    leave(probe(w).txtStück);
    EXPECT_EQ(probe(w).txtStück->text(), QStringLiteral("1"));
}

TEST_F(CalcWindow, CalculatorList) {
    enterExample();
    probe(w).cboAufpreis->setCurrentIndex(1);
    probe(w).cboRabatt->setCurrentIndex(1); // T = 34.84
    QTest::mouseClick(probe(w).cmdAdd, Qt::LeftButton);
    ASSERT_EQ(probe(w).cboCalc->count(), 1);
    EXPECT_EQ(probe(w).cboCalc->item(0)->text(), QStringLiteral("34.84 EUR"));
    EXPECT_EQ(probe(w).cboCalc->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(probe(w).lblRCalc->text(), QStringLiteral("34,84 EUR"));
    // A hand-typed 12,5 (the dot typed becomes a comma).
    typeInto(probe(w).txtAddPerHand, QStringLiteral("12.5"));
    EXPECT_EQ(probe(w).txtAddPerHand->text(), QStringLiteral("12,5"));
    QTest::mouseClick(probe(w).cmdAddPerHand, Qt::LeftButton);
    EXPECT_EQ(probe(w).cboCalc->item(1)->text(), QStringLiteral("12.50 EUR"));
    EXPECT_EQ(probe(w).lblRCalc->text(), QStringLiteral("47,34 EUR"));
    QTest::mouseMove(probe(w).lblRCalc, QPoint(3, 3));
    EXPECT_EQ(probe(w).lblRCalc->toolTip(), QStringLiteral("Gesamtsumme des Rechners: 47,34 EUR"));
    probe(w).cboCalc->setCurrentRow(1);
    EXPECT_EQ(probe(w).cboCalc->toolTip(), QStringLiteral("12.50 EUR"));
    // Only the checked rows go into the price, for one piece.
    probe(w).cboCalc->item(1)->setCheckState(Qt::Unchecked);
    QTest::mouseClick(probe(w).cmdClear, Qt::LeftButton);
    EXPECT_EQ(probe(w).txtStück->text(), QStringLiteral("1"));
    EXPECT_EQ(state::AddOnPerPiece, Currency::fromRaw(348400));
    EXPECT_EQ(probe(w).lblPreisNetto->text(), QStringLiteral("44,64 EUR")); // 9.80 + 34.84
    // Clearing asks; No keeps the rows. Yes clears, the add-on stays.
    dlg::scriptAnswer(dlg::No);
    QTest::mouseClick(probe(w).cmdDestroy, Qt::LeftButton);
    EXPECT_EQ(probe(w).cboCalc->count(), 2);
    dlg::scriptAnswer(dlg::Yes);
    QTest::mouseClick(probe(w).cmdDestroy, Qt::LeftButton);
    EXPECT_EQ(probe(w).cboCalc->count(), 0);
    EXPECT_EQ(probe(w).lblRCalc->text(), QStringLiteral("0,00 EUR"));
    EXPECT_EQ(dlg::shownBoxes().back().title, QStringLiteral("Rechner löschen"));
    const int runs = MainWindowProbe::calcRuns();
    pickHeight(0); // priced anew
    EXPECT_GT(MainWindowProbe::calcRuns(), runs);
    EXPECT_EQ(probe(w).lblPreisNetto->text(), QStringLiteral("44,64 EUR"));
    QTest::mouseClick(probe(w).cmdLöschen, Qt::LeftButton); // "Alter Preis"
    EXPECT_EQ(probe(w).lblPreisNetto->text(), QStringLiteral("9,80 EUR"));
}

TEST_F(CalcWindow, LetterHeightListTooltipAndKeys) {
    QListWidget *l = probe(w).cboBuchstabenhöhe;
    ASSERT_EQ(l->count(), 3);
    EXPECT_EQ(probe(w).List1->item(1)->text(), QStringLiteral("          <FREI>"));
    QTest::mouseMove(l->viewport(), l->visualItemRect(l->item(0)).center());
    EXPECT_EQ(l->toolTip(), QStringLiteral("50 mm Höhe = 1,40 EUR"));
    // Below the last row: the last row.
    QTest::mouseMove(l->viewport(), QPoint(5, l->viewport()->height() - 3));
    EXPECT_EQ(l->toolTip(), QStringLiteral("Riesig mm Höhe = 999999999,00 EUR"));
    // The pointer resting there shows that text (not an item's own tooltip).
    QHelpEvent rest(QEvent::ToolTip, QPoint(5, l->viewport()->height() - 3),
                    l->viewport()->mapToGlobal(QPoint(5, l->viewport()->height() - 3)));
    QApplication::sendEvent(l->viewport(), &rest);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Riesig mm Höhe = 999999999,00 EUR"));
    QToolTip::hideText();
    // A row named with the unit shows it once.
    l->item(0)->setText(QStringLiteral("50 mm"));
    QTest::mouseMove(l->viewport(), l->visualItemRect(l->item(0)).center() + QPoint(1, 0));
    EXPECT_EQ(l->toolTip(), QStringLiteral("50 mm Höhe = 1,40 EUR"));
    // Keys other than Insert and Delete do nothing.
    pickHeight(0);
    QTest::keyClick(l, Qt::Key_Down);
    QTest::keyClick(l, Qt::Key_End);
    EXPECT_EQ(l->currentRow(), 0);
}

TEST_F(CalcWindow, OverlongPriceLeavesOutOnlyThatRow) {
    test::writeBytes(env.file(QStringLiteral("Brivex.pdb")),
                     "[Versalien]\r\n0=10\r\n1=20\r\n2=30\r\n"
                     "[Preise]\r\n0=1,50 EUR\r\n1=12345678901.00 EUR\r\n2=3.00 EUR\r\n");
    probe(w).EditDatabase();
    ASSERT_EQ(dlg::shownBoxes().size(), 1u);
    EXPECT_TRUE(dlg::shownBoxes()[0].prompt.contains(QStringLiteral("Zeile 1")));
    EXPECT_EQ(ErrorLabel, QStringLiteral("MAIN-EditDatabase"));
    ASSERT_EQ(probe(w).cboBuchstabenhöhe->count(), 2);
    ASSERT_EQ(probe(w).List1->count(), 2);
    EXPECT_EQ(probe(w).cboBuchstabenhöhe->item(1)->text(), QStringLiteral("30"));
    EXPECT_EQ(probe(w).List1->item(0)->text(),
              QStringLiteral("        1.50 EUR")); // first comma -> point
    EXPECT_EQ(probe(w).List1->item(1)->text(), QStringLiteral("        3.00 EUR"));
    EXPECT_EQ(probe(w).cboBuchstabenhöhe->currentRow(), -1);
}

namespace {
// Counts relayouts and repaints caused on the result labels.
class RelayoutCounter : public QObject {
  public:
    int count = 0;
    bool eventFilter(QObject *, QEvent *e) override {
        if (e->type() == QEvent::LayoutRequest || e->type() == QEvent::PaletteChange ||
            e->type() == QEvent::Paint)
            ++count;
        return false;
    }
};
} // namespace

TEST_F(CalcWindow, RecalculationThatChangesNothingLaysNothingOut) {
    enterExample();
    RelayoutCounter counter;
    QList<QWidget *> watched;
    for (QLabel *l : w->findChildren<QLabel *>()) {
        l->installEventFilter(&counter);
        if (l->parentWidget())
            l->parentWidget()->installEventFilter(&counter);
    }
    QApplication::processEvents();
    counter.count = 0;
    // Each movement over the letter heights recalculates.
    const int runs = MainWindowProbe::calcRuns();
    for (int i = 0; i < 5; ++i) {
        QTest::mouseMove(
            probe(w).cboBuchstabenhöhe->viewport(),
            probe(w).cboBuchstabenhöhe->visualItemRect(probe(w).cboBuchstabenhöhe->item(0))
                    .center() +
                QPoint(i, 0));
        QApplication::processEvents();
    }
    EXPECT_EQ(MainWindowProbe::calcRuns(), runs + 5);
    EXPECT_EQ(counter.count, 0);
    // A change does reach the labels.
    typeInto(probe(w).txtStück, QStringLiteral("4"));
    QApplication::processEvents();
    EXPECT_GT(counter.count, 0);
}

TEST_F(CalcWindow, PriceListEditorAndSettingsReturnToTheMainWindow) {
    // Insert in the list opens the editor; the list is reloaded from the file
    // afterwards, saved or not, with no row selected.
    modal::hook() = [this](QWidget *win) {
        if (win->objectName() == QStringLiteral("frmData"))
            test::writeBytes(env.file(QStringLiteral("Brivex.pdb")),
                             "[Versalien]\r\n0=80\r\n[Preise]\r\n0=2.00 EUR\r\n");
        if (win->objectName() == QStringLiteral("frmOptions"))
            state::SurchargeTable.values[1] = QStringLiteral("5 %");
    };
    modal::shownWindows().clear();
    pickHeight(0);
    QTest::keyClick(probe(w).cboBuchstabenhöhe, Qt::Key_Insert);
    EXPECT_EQ(modal::shownWindows(), QStringList{QStringLiteral("frmData")});
    ASSERT_EQ(probe(w).cboBuchstabenhöhe->count(), 1);
    EXPECT_EQ(probe(w).cboBuchstabenhöhe->item(0)->text(), QStringLiteral("80"));
    EXPECT_EQ(probe(w).List1->item(0)->text(), QStringLiteral("        2.00 EUR"));
    EXPECT_EQ(probe(w).cboBuchstabenhöhe->currentRow(), -1);
    EXPECT_TRUE(probe(w).rtfText->hasFocus());

    // The settings dialog: the combos are refilled afterwards.
    QTest::mouseClick(probe(w).cmdOptions, Qt::LeftButton);
    EXPECT_EQ(modal::shownWindows().back(), QStringLiteral("frmOptions"));
    EXPECT_EQ(probe(w).cboAufpreis->itemText(1), QStringLiteral("5 %"));
    EXPECT_EQ(probe(w).cboAufpreis->currentIndex(), 0);
    EXPECT_TRUE(probe(w).rtfText->hasFocus());
    modal::hook() = nullptr;
}

// After a reload no row is chosen, and none is priced when the list then gets
// the focus by Tab or after its pop-up menu: the priced row is always the one
// the list highlights.
TEST_F(CalcWindow, AfterAReloadOnlyAPickedRowIsPriced) {
    probe(w).rtfText->setText(QStringLiteral("ABC"));
    pickHeight(0);
    ASSERT_EQ(cap(probe(w).lblEinzelpreisZeichen), QStringLiteral("1,40 EUR"));
    modal::hook() = [](QWidget *) {}; // the editor closes without saving
    QTest::keyClick(probe(w).cboBuchstabenhöhe, Qt::Key_Insert);
    modal::hook() = nullptr;
    ASSERT_EQ(probe(w).cboBuchstabenhöhe->currentRow(), -1);
    ASSERT_TRUE(probe(w).rtfText->hasFocus());

    // Tab from the editor's neighbour into the list, as the user's keys go.
    probe(w).cboBuchstabenhöhe->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_TRUE(probe(w).cboBuchstabenhöhe->selectedItems().isEmpty());
    EXPECT_EQ(probe(w).cboBuchstabenhöhe->currentRow(), -1);
    EXPECT_EQ(cap(probe(w).lblEinzelpreisZeichen), QStringLiteral("0,00 EUR"));
    // The pointer over the list recalculates: still no row priced.
    const int runs = MainWindowProbe::calcRuns();
    QTest::mouseMove(probe(w).cboBuchstabenhöhe->viewport(), QPoint(5, 5));
    EXPECT_EQ(MainWindowProbe::calcRuns(), runs + 1);
    EXPECT_EQ(cap(probe(w).lblEinzelpreisZeichen), QStringLiteral("0,00 EUR"));

    // Its right-button menu, closed without a choice, then the list again.
    EXPECT_NE(test::popupMenuOf([&] {
                  QTest::mouseClick(probe(w).cboBuchstabenhöhe->viewport(), Qt::RightButton, {},
                                    QPoint(5, 5));
              }),
              nullptr);
    probe(w).cboBuchstabenhöhe->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    const int runsBefore = MainWindowProbe::calcRuns();
    QTest::mouseMove(probe(w).cboBuchstabenhöhe->viewport(), QPoint(6, 6)); // recalculates
    EXPECT_EQ(MainWindowProbe::calcRuns(), runsBefore + 1);
    EXPECT_EQ(probe(w).cboBuchstabenhöhe->currentRow(), -1);
    EXPECT_EQ(cap(probe(w).lblEinzelpreisZeichen), QStringLiteral("0,00 EUR"));

    // A picked row is highlighted and priced.
    pickHeight(0);
    EXPECT_TRUE(probe(w).cboBuchstabenhöhe->item(0)->isSelected());
    EXPECT_EQ(cap(probe(w).lblEinzelpreisZeichen), QStringLiteral("1,40 EUR"));
}

TEST_F(CalcWindow, PopUpMenusGiveTheFocusBackToTheEditor) {
    for (QListWidget *list :
         std::initializer_list<QListWidget *>{probe(w).cboBuchstabenhöhe, probe(w).cboCalc}) {
        QMenu *shown = test::popupMenuOf(
            [&] { QTest::mouseClick(list->viewport(), Qt::RightButton, {}, QPoint(5, 5)); });
        ASSERT_NE(shown, nullptr) << list->objectName().toStdString();
        EXPECT_EQ(shown, list == probe(w).cboCalc ? probe(w).mnuEditCalc : probe(w).mnuEdit);
        EXPECT_TRUE(probe(w).rtfText->hasFocus());
    }
    EXPECT_EQ(probe(w).mnuEditDatabase->text(), QStringLiteral("Bearbeiten"));
}

TEST_F(CalcWindow, MouseOverTheEditorPricesTheSelection) {
    probe(w).rtfText->setText(QStringLiteral("ABCDEF"));
    pickHeight(0);
    EXPECT_EQ(probe(w).lblTextlenBox->text(), QStringLiteral("6"));
    probe(w).rtfText->select(0, 2);
    QTest::mouseMove(probe(w).rtfText->viewport(), QPoint(10, 10));
    EXPECT_EQ(probe(w).lblTextlenBox->text(), QStringLiteral("2"));
    EXPECT_EQ(probe(w).lblPreisNetto->text(), QStringLiteral("2,80 EUR"));
}

TEST_F(CalcWindow, KeyPressedInTheEditorPricesTheSelection) {
    probe(w).rtfText->setText(QStringLiteral("ABCDEF"));
    pickHeight(0);
    probe(w).rtfText->setFocus();
    probe(w).rtfText->select(0, 3);
    // Only the press of a key (no release yet): the editor's own key-down
    // handling recalculates.
    QTest::sendKeyEvent(QTest::Press, probe(w).rtfText, Qt::Key_Shift, QString(),
                        Qt::ShiftModifier);
    EXPECT_EQ(probe(w).lblTextlenBox->text(), QStringLiteral("3"));
    QTest::sendKeyEvent(QTest::Release, probe(w).rtfText, Qt::Key_Shift, QString(), Qt::NoModifier);
}

TEST_F(CalcWindow, CalculatorListAddAndRemoveFollowTheNetPrice) {
    // No net price: "+" adds nothing, "-" removes nothing.
    typeInto(probe(w).txtAddPerHand, QStringLiteral("0,50"));
    leave(probe(w).txtAddPerHand);
    EXPECT_EQ(probe(w).txtAddPerHand->text(), QStringLiteral("0,50"));
    QTest::mouseClick(probe(w).cmdAddPerHand, Qt::LeftButton);
    ASSERT_EQ(probe(w).cboCalc->count(), 1);
    EXPECT_EQ(probe(w).cboCalc->item(0)->text(), QStringLiteral("0.50 EUR"));
    QTest::mouseClick(probe(w).cmdAdd, Qt::LeftButton);
    EXPECT_EQ(probe(w).cboCalc->count(), 1);
    probe(w).cboCalc->setCurrentRow(0);
    QTest::mouseClick(probe(w).cmdSub, Qt::LeftButton);
    EXPECT_EQ(probe(w).cboCalc->count(), 1);

    // With a price: the menu's "Hinzufügen" adds the net total after the
    // adjustments; more discount than price gives a negative row.
    probe(w).rtfText->setText(QStringLiteral("AB"));
    pickHeight(0); // 2.80
    typeInto(probe(w).txtRabattDM, QStringLiteral("3"));
    leave(probe(w).txtRabattDM);
    probe(w).mnuCalcAdd->trigger();
    ASSERT_EQ(probe(w).cboCalc->count(), 2);
    EXPECT_EQ(probe(w).cboCalc->item(1)->text(), QStringLiteral("-0.20 EUR"));
    EXPECT_EQ(probe(w).lblRCalc->text(), QStringLiteral("0,30 EUR"));
    // The menu's "Entfernen" removes the current row.
    probe(w).cboCalc->setCurrentRow(0);
    probe(w).mnuCalcSub->trigger();
    ASSERT_EQ(probe(w).cboCalc->count(), 1);
    EXPECT_EQ(probe(w).cboCalc->item(0)->text(), QStringLiteral("-0.20 EUR"));
    EXPECT_EQ(probe(w).lblRCalc->text(), QStringLiteral("-0,20 EUR"));
}

// Text that reaches a number field by the clipboard (the context menu's
// paste, Shift+Insert), by the middle button or by a drop passes the same
// filter as typed keys: a sign, a letter or a second separator refuses the
// whole text with a beep; German grouping is read as the number it writes.
TEST_F(CalcWindow, EveryWayTextEntersANumberFieldPassesTheFilter) {
    probe(w).rtfText->setText(QStringLiteral("AB"));
    pickHeight(0);
    struct Case {
        QLineEdit *field;
        const char *in;
        const char *taken; // nullptr: refused
    };
    const Case cases[] = {
        {probe(w).txtProzent, "-5", nullptr},     {probe(w).txtRabatt, "5 %", nullptr},
        {probe(w).txtProzentDM, "12,5", "12.5"},  {probe(w).txtProzentDM, "1.000,50", "1000.50"},
        {probe(w).txtRabattDM, "1.2.3", nullptr}, {probe(w).txtProzent, "1.000.000", "1000000"},
        {probe(w).txtStück, "12,5", nullptr},     {probe(w).txtStück, "1.000", "1000"},
        {probe(w).txtStück, "-3", nullptr},       {probe(w).txtAddPerHand, "1.000,50", "1000,50"},
        {probe(w).txtAddPerHand, "2.5", "2,5"},
    };
    enum Way { ContextMenuPaste, ShiftInsert, Drop, MiddleButton };
    for (Way way : {ContextMenuPaste, ShiftInsert, Drop, MiddleButton}) {
        if (way == MiddleButton && !QApplication::clipboard()->supportsSelection())
            continue;
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message()
                         << "way " << way << ", " << c.field->objectName().toStdString() << " <- "
                         << c.in);
            QLineEdit *f = c.field;
            f->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            f->setReadOnly(false);
            // A drop inserts where it lands: into an empty field here.
            const QString before = way == Drop ? QString() : QStringLiteral("7");
            f->setText(before);
            f->selectAll();
            const int beeps = dlg::beepCount();
            const QString in = QString::fromUtf8(c.in);
            switch (way) {
            case ContextMenuPaste:
                QApplication::clipboard()->setText(in);
                f->paste(); // what the menu's "Einfügen" runs
                break;
            case ShiftInsert:
                QApplication::clipboard()->setText(in);
                QTest::keyClick(f, Qt::Key_Insert, Qt::ShiftModifier);
                break;
            case Drop: {
                QMimeData data;
                data.setText(in);
                const QPointF at(2, f->height() / 2);
                QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, {});
                QApplication::sendEvent(f, &enter);
                QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
                QApplication::sendEvent(f, &drop);
                break;
            }
            case MiddleButton:
                QApplication::clipboard()->setText(in, QClipboard::Selection);
                QTest::mouseClick(f, Qt::MiddleButton);
                break;
            }
            if (c.taken) {
                EXPECT_EQ(f->text(), QString::fromUtf8(c.taken));
                EXPECT_EQ(dlg::beepCount(), beeps);
            } else {
                EXPECT_EQ(f->text(), before);
                EXPECT_EQ(dlg::beepCount(), beeps + 1);
            }
        }
    }
}

// A percentage whose euro amount does not fit the euro field takes the
// overflow path instead of being cut to its first digits and priced so.
TEST_F(CalcWindow, HugePercentageTakesTheOverflowPath) {
    probe(w).rtfText->setText(QStringLiteral("AB"));
    pickHeight(0);
    typeInto(probe(w).txtProzent, QStringLiteral("99999999999999999999"));
    leave(probe(w).txtProzent);
    EXPECT_EQ(probe(w).lblPreisNettoGesamt->text(), CalcOverflowText);
    EXPECT_EQ(probe(w).lblBruttoGesamt->text(), CalcOverflowText);
    // Once the euro amount is mended, a percentage that fits is priced as
    // before.
    dlg::shownBoxes().clear();
    typeInto(probe(w).txtProzentDM, QStringLiteral("0"));
    leave(probe(w).txtProzentDM);
    typeInto(probe(w).txtProzent, QStringLiteral("10"));
    leave(probe(w).txtProzent);
    EXPECT_EQ(probe(w).txtProzentDM->text(), QStringLiteral("0.28"));
    EXPECT_EQ(probe(w).lblPreisNettoGesamt->text(), QStringLiteral("3,08 EUR"));
}

// A click in the list below its last row picks the last row, as the list's
// hit test names it: the highlighted row is the priced one, and a surcharge
// typed next goes into its field.
TEST_F(CalcWindow, ClickBelowTheRowsPricesTheRowItHighlights) {
    probe(w).rtfText->setText(QStringLiteral("ABC"));
    pickHeight(0);
    QListWidget *l = probe(w).cboBuchstabenhöhe;
    const QPoint below(5, l->viewport()->height() - 3);
    ASSERT_EQ(l->itemAt(below), nullptr);
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, below);
    EXPECT_EQ(l->selectedItems(), QList<QListWidgetItem *>{l->item(2)});
    EXPECT_EQ(cap(probe(w).lbltexthöhe), QStringLiteral("Riesig"));
    EXPECT_EQ(cap(probe(w).lblEinzelpreisZeichen), QStringLiteral("999999999,00 EUR"));

    // Into the surcharge field, each key to whatever holds the focus then.
    QTest::mouseClick(probe(w).txtProzentDM, Qt::LeftButton);
    ASSERT_TRUE(probe(w).txtProzentDM->hasFocus());
    probe(w).txtProzentDM->selectAll();
    for (char c : {'1', '.', '4', '0'})
        QTest::keyClick(QApplication::focusWidget(), c);
    EXPECT_TRUE(probe(w).txtProzentDM->isEnabled());
    EXPECT_EQ(probe(w).txtProzentDM->text(), QStringLiteral("1.40"));
    EXPECT_EQ(probe(w).txtStück->text(), QStringLiteral("1"));
    EXPECT_EQ(cap(probe(w).lblPreisNettoGesamt), QStringLiteral("2999999998,40 EUR"));
    if (testing::Test::HasFailure())
        return;

    // A double click there and a drag from a row into that space keep a
    // highlighted, priced row too.
    QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, below);
    EXPECT_EQ(l->selectedItems(), QList<QListWidgetItem *>{l->item(2)});
    const QPoint row0 = l->visualItemRect(l->item(0)).center();
    QTest::mousePress(l->viewport(), Qt::LeftButton, {}, row0);
    QMouseEvent drag(QEvent::MouseMove, QPointF(below), l->viewport()->mapToGlobal(QPointF(below)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(l->viewport(), &drag);
    QTest::mouseRelease(l->viewport(), Qt::LeftButton, {}, below);
    ASSERT_EQ(l->selectedItems().size(), 1);
    EXPECT_EQ(cap(probe(w).lbltexthöhe), l->selectedItems().first()->text());

    // A reload from the menu takes the highlighted row away, and its price.
    pickHeight(0);
    ASSERT_EQ(cap(probe(w).lblEinzelpreisZeichen), QStringLiteral("1,40 EUR"));
    modal::hook() = [](QWidget *) {}; // the editor closes without saving
    triggerAction("mnuDatabase");
    modal::hook() = nullptr;
    EXPECT_TRUE(l->selectedItems().isEmpty());
    EXPECT_EQ(cap(probe(w).lblEinzelpreisZeichen), QStringLiteral("0,00 EUR"));
    EXPECT_EQ(cap(probe(w).lbltexthöhe), QStringLiteral("0"));
}

// Leaving a percent field writes the euro amount with the "0.00" pattern from
// the floating-point product: 9.80 x 3.01 % = 0.29498 gives 0.29.
TEST_F(CalcWindow, PercentFieldGivesTheEuroAmountRoundedOnce) {
    probe(w).rtfText->setFocus();
    typeText(QStringLiteral("Müller G"));
    pickHeight(0);
    ASSERT_EQ(state::NetPrice, Currency::fromRaw(98000));
    typeInto(probe(w).txtProzent, QStringLiteral("3.01"));
    QTest::keyClick(probe(w).txtProzent, Qt::Key_Tab);
    EXPECT_EQ(probe(w).txtProzentDM->text(), QStringLiteral("0.29"));
    EXPECT_EQ(cap(probe(w).lblPreisNettoGesamt), QStringLiteral("10,09 EUR"));
}

// Big jobs are priced: the euro amount that leaving a percent field writes
// is the whole amount, however long, and the totals follow it; no error.
TEST_F(CalcWindow, BigJobsArePricedWithTheWholeCoupledAmount) {
    struct Job {
        const char *name;
        const char *text, *pieces;
        bool discount;
        const char *percent;
        const char *euro, *total;
    };
    test::writeBytes(env.file(QStringLiteral("Brivex.pdb")),
                     "[Versalien]\r\n0=50\r\n1=80\r\n"
                     "[Preise]\r\n0=9.90 EUR\r\n1=123456.78 EUR\r\n");
    ASSERT_TRUE(probe(w).LoadLetterHeights(QStringLiteral("TEST")));
    const Job jobs[] = {
        // 29699970.30 x 15 % = 4454995.545
        {"three characters, 999999 pieces, 15 % discount", "ABC", "999999", true, "15",
         "4454995.55", "25244974,75 EUR"},
        {"one piece at 123456.78, 99.99 % surcharge", "A", "1", false, "99.99", "123444.43",
         "246901,21 EUR"},
    };
    int row = 0;
    for (const Job &j : jobs) {
        SCOPED_TRACE(j.name);
        dlg::shownBoxes().clear();
        ErrorLabel.clear();
        probe(w).rtfText->setFocus();
        probe(w).rtfText->selectAll();
        typeText(QString::fromLatin1(j.text));
        pickHeight(row++);
        typeInto(probe(w).txtStück, QString::fromLatin1(j.pieces));
        QTest::keyClick(probe(w).txtStück, Qt::Key_Tab);
        NumberEdit *pct = j.discount ? probe(w).txtRabatt : probe(w).txtProzent;
        NumberEdit *euro = j.discount ? probe(w).txtRabattDM : probe(w).txtProzentDM;
        typeInto(pct, QString::fromLatin1(j.percent));
        QTest::keyClick(pct, Qt::Key_Tab);
        EXPECT_EQ(euro->text(), QString::fromLatin1(j.euro));
        EXPECT_EQ(cap(probe(w).lblPreisNettoGesamt), QString::fromLatin1(j.total));
        EXPECT_NE(cap(probe(w).lblBruttoGesamt), CalcOverflowText);
        EXPECT_TRUE(dlg::shownBoxes().empty());
        EXPECT_NE(ErrorLabel, QStringLiteral("MAIN-Calc"));
        EXPECT_FALSE(QFileInfo::exists(env.file(QStringLiteral("Error.log"))));
        // Typing still stops at the field's 8 characters.
        typeInto(euro, QStringLiteral("1234567890"));
        EXPECT_EQ(euro->text(), QStringLiteral("12345678"));
        typeInto(euro, QStringLiteral("0"));
        QTest::keyClick(euro, Qt::Key_Tab);
        typeInto(pct, QStringLiteral("0"));
        QTest::keyClick(pct, Qt::Key_Tab);
    }
}

// Leaving a percent field couples again, edited or not: the euro amount
// follows the piece count typed in the meantime.
TEST_F(CalcWindow, LeavingAPercentFieldRecomputesItsEuroAmount) {
    probe(w).rtfText->setFocus();
    typeText(QStringLiteral("ABC"));
    pickHeight(0); // 3 x 1.40 = 4.20
    typeInto(probe(w).txtProzent, QStringLiteral("10"));
    QTest::keyClick(probe(w).txtProzent, Qt::Key_Tab);
    ASSERT_EQ(probe(w).txtProzentDM->text(), QStringLiteral("0.42"));
    typeInto(probe(w).txtStück, QStringLiteral("2"));
    QTest::keyClick(probe(w).txtStück, Qt::Key_Tab);
    ASSERT_EQ(cap(probe(w).lblPreisNetto), QStringLiteral("8,40 EUR"));
    // Through the percent field without typing.
    QTest::mouseClick(probe(w).txtProzent, Qt::LeftButton);
    ASSERT_TRUE(probe(w).txtProzent->hasFocus());
    QTest::keyClick(probe(w).txtProzent, Qt::Key_Tab);
    EXPECT_EQ(probe(w).txtProzent->text(), QStringLiteral("10"));
    EXPECT_EQ(probe(w).txtProzentDM->text(), QStringLiteral("0.84"));
    EXPECT_EQ(cap(probe(w).lblPreisNettoGesamt), QStringLiteral("9,24 EUR"));
}

// A character outside the Basic Multilingual Plane is one character: counted
// and priced once. Line breaks still do not count.
TEST_F(CalcWindow, CharactersOutsideTheBmpCountOnce) {
    probe(w).rtfText->setFocus();
    auto typeChar = [&](const QString &ch) {
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, ch,
                            Qt::NoModifier);
    };
    typeText(QStringLiteral("A"));
    typeChar(QString::fromUtf8("\xF0\x9F\x98\x80")); // U+1F600
    QTest::keyClick(probe(w).rtfText, Qt::Key_Return);
    typeChar(QString::fromUtf8("\xF0\x9D\x84\x9E")); // U+1D11E
    typeText(QStringLiteral("B"));
    pickHeight(0);
    EXPECT_EQ(cap(probe(w).lblTextlenBox), QStringLiteral("4"));
    EXPECT_EQ(probe(w).lblTextlenBox->toolTip(), QStringLiteral("Textlänge in Zeichen: 4"));
    EXPECT_EQ(cap(probe(w).lblPreisNetto), QStringLiteral("5,60 EUR"));
    // A selection of the emoji alone, made with the keys in the editor
    // the click gave the focus back to.
    QTest::mouseClick(probe(w).rtfText->viewport(), Qt::LeftButton, {},
                      probe(w).rtfText->viewport()->rect().bottomRight() - QPoint(5, 5));
    ASSERT_EQ(QApplication::focusWidget(), probe(w).rtfText);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(probe(w).rtfText->SelLength(), 2);
    EXPECT_EQ(cap(probe(w).lblTextlenBox), QStringLiteral("1"));
    EXPECT_EQ(cap(probe(w).lblPreisNetto), QStringLiteral("1,40 EUR"));
}

// The letter-height list has one choice: a click on a row, with or without
// Ctrl, leaves exactly that row chosen and priced.
TEST_F(CalcWindow, CtrlClickKeepsOneLetterHeightChosen) {
    probe(w).rtfText->setText(QStringLiteral("AB"));
    pickHeight(0);
    QListWidget *l = probe(w).cboBuchstabenhöhe;
    QTest::mouseClick(l->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      l->visualItemRect(l->item(0)).center());
    EXPECT_EQ(l->selectedItems(), QList<QListWidgetItem *>{l->item(0)});
    EXPECT_EQ(cap(probe(w).lblEinzelpreisZeichen), QStringLiteral("1,40 EUR"));
    EXPECT_EQ(cap(probe(w).lblPreisNetto), QStringLiteral("2,80 EUR"));
    EXPECT_TRUE(probe(w).txtProzentDM->isEnabled());
    QTest::mouseClick(l->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      l->visualItemRect(l->item(2)).center());
    EXPECT_EQ(l->selectedItems(), QList<QListWidgetItem *>{l->item(2)});
    EXPECT_EQ(cap(probe(w).lbltexthöhe), QStringLiteral("Riesig"));
}
