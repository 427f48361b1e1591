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
#include "mainwindow/NumberEdit.h"
#include "mainwindow/frmAuswahlAR.h"
#include "mainwindow/frmMain.h"
#include "platform/ModalRun.h"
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
        createMain();
        settings().VatPercent = 19;
        settings().HeightUnit = QStringLiteral("mm");
        settings().CountBlanks = 0;
        auto &s = settings().SurchargeTable;
        s.values[1] = QStringLiteral("10 %");
        s.remarks[1] = QStringLiteral("Eilzuschlag");
        s.values[2] = QStringLiteral("15.00 EUR");
        s.remarks[2] = QString();
        s.values[3] = QStringLiteral("20 %");
        s.remarks[3] = QStringLiteral("Sonntag");
        s.count = 4;
        auto &d = settings().DiscountTable;
        d.values[1] = QStringLiteral("2.50 EUR");
        d.remarks[1] = QStringLiteral("Stammkunde");
        d.values[2] = QStringLiteral("10 %");
        d.remarks[2] = QStringLiteral("Messe");
        d.count = 3;
        test::writeBytes(env.file(QStringLiteral("Brivex.pdb")),
                         "[Versalien]\r\n0=50\r\n1=Frei\r\n2=Riesig\r\n"
                         "[Preise]\r\n0=1.40 EUR\r\n1=<FREI>\r\n2=999999999.00 EUR\r\n");
        ASSERT_TRUE(probe(w).LoadLetterHeights(QStringLiteral("TEST")));
        probe(w).FillFixedCombos();
        showMain();
        dlg::shownBoxes().clear();
    }

    QString cap(QLabel *l) const { return l->text(); }
    void pickHeight(int row) {
        QListWidget *l = test::child<LetterHeightList>(w, "cboBuchstabenhöhe");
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
        test::child<RichBox>(w, "rtfText")->setFocus(Qt::TabFocusReason);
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
        test::child<RichBox>(w, "rtfText")->setFocus();
        typeText(QStringLiteral("Müller G"));
        pickHeight(0);
        typeInto(test::child<NumberEdit>(w, "txtStück"), QStringLiteral("3"));
        typeInto(test::child<NumberEdit>(w, "txtProzentDM"), QStringLiteral("5.00"));
        leave(test::child<NumberEdit>(w, "txtProzentDM"));
    }
};

} // namespace

TEST_F(CalcWindow, WorkedExampleEveryLabelAndTooltip) {
    enterExample();
    test::child<QComboBox>(w, "cboAufpreis")->setCurrentIndex(1); // 10 %
    withPickList(test::child<QPushButton>(w, "cmdRabatteListe"), [](frmAuswahlAR *p) {
        EXPECT_EQ(p->windowTitle(), QStringLiteral("Auswahl Rabatte"));
        QListWidget *l = test::child<QListWidget>(p, "lstAuswahl");
        ASSERT_EQ(l->count(), 3);
        EXPECT_EQ(l->item(1)->text(), QStringLiteral("2.50 EUR -> Stammkunde"));
        doubleClickRow(l, 1);
    });

    EXPECT_EQ(lastCalculation().TextLength, 7);
    EXPECT_EQ(lastCalculation().NetPrice, Currency::fromRaw(294000));
    EXPECT_EQ(lastCalculation().AdjustmentSum, Currency::fromRaw(54400));
    const std::vector<std::tuple<QLabel *, const char *, const char *>> expected = {
        {test::child<QLabel>(w, "lblTextlenBox"), "7", "Textlänge in Zeichen: 7"},
        {test::child<QLabel>(w, "lblTH"), "Texthöhe in mm:", nullptr},
        {test::child<QLabel>(w, "lblPreisNetto"), "29,40 EUR", "Nettopreis: 29,40 EUR"},
        {test::child<QLabel>(w, "lblStückp"), "9,80 EUR", "Preis pro Stück: 9,80 EUR"},
        {test::child<QLabel>(w, "lblPNettoAuf"), "34,84 EUR", "Nettopreis Gesamt:34,84 EUR"},
        {test::child<QLabel>(w, "lblPreisNettoGesamt"), "34,84 EUR", nullptr},
        {test::child<QLabel>(w, "lblBruttoGesamt"), "41,46 EUR", nullptr},
        {test::child<QLabel>(w, "lblEURO"), "68,14 DM", "Nettopreis in DM: 68,14 DM"},
        {test::child<QLabel>(w, "lblEURObrutto"), "81,09 DM", "Bruttopreis in DM: 81,09 DM"},
        {test::child<QLabel>(w, "lblMwstAnteil"), "6,62 EUR", "Mwst. Anteil: 6,62 EUR"},
        {test::child<QLabel>(w, "lblMwstG"), "6,62 EUR", nullptr},
        {test::child<QLabel>(w, "lblMwstSatz"), "19 %", "19 % Mwst."},
        {test::child<QLabel>(w, "lblMwstG1"), "Mwst. 19 %", nullptr},
        {test::child<QLabel>(w, "lblAufpreisSolo"), "5,44 EUR", "Aufpreis/Rabatt: 5,44 EUR"},
        {test::child<QLabel>(w, "lblEinzelpreisZeichen"), "1,40 EUR",
         "Einzelpreis pro Zeichen netto: 1,40 EUR"},
        {test::child<QLabel>(w, "lblEinzelBrutto"), "1,67 EUR",
         "Einzelpreis pro Zeichen brutto: 1,67 EUR"},
        {test::child<QLabel>(w, "lbltexthöhe"), "50", "Texthöhe in mm: 50"},
    };
    for (const auto &[l, c, t] : expected) {
        SCOPED_TRACE(l->objectName().toStdString());
        EXPECT_EQ(l->text(), QString::fromUtf8(c));
        if (t) {
            EXPECT_EQ(l->toolTip(), QString::fromUtf8(t));
        }
    }
    // The coupled percentage of the typed 5.00 EUR, and the combos.
    EXPECT_EQ(test::child<NumberEdit>(w, "txtProzent")->text(), QStringLiteral("17.01"));
    EXPECT_EQ(test::child<QComboBox>(w, "cboRabatt")->currentIndex(), 1);
    EXPECT_EQ(test::child<QComboBox>(w, "cboAufpreis")->toolTip(),
              QStringLiteral("10 % (Eilzuschlag)"));
    EXPECT_EQ(test::child<QComboBox>(w, "cboRabatt")->toolTip(),
              QStringLiteral("2.50 EUR (Stammkunde)"));
    EXPECT_EQ(test::child<QLabel>(w, "lblcboChange1")->text(),
              QStringLiteral("2")); // the discount was chosen last
    EXPECT_EQ(test::child<QLabel>(w, "lblcboChange2")->text(), QStringLiteral("1"));
    EXPECT_EQ(test::child<QLabel>(w, "lblPreisNettoGesamt")->palette().color(QPalette::WindowText),
              programColor(CalcGreen));
    // Status bar: font, caret line and position.
    EXPECT_EQ(test::child<StatusBar>(w, "StatusBar1")->panelText(2),
              test::child<RichBox>(w, "rtfText")->SelFontName() +
                  QStringLiteral(" / Ze, Pos: 0, 8"));
    EXPECT_TRUE(dlg::shownBoxes().empty());
}

TEST_F(CalcWindow, EnablingFollowsTextAndPrice) {
    QWidget *inputs[] = {test::child<NumberEdit>(w, "txtProzent"),
                         test::child<NumberEdit>(w, "txtRabatt"),
                         test::child<NumberEdit>(w, "txtProzentDM"),
                         test::child<NumberEdit>(w, "txtRabattDM"),
                         test::child<QComboBox>(w, "cboAufpreis"),
                         test::child<QComboBox>(w, "cboRabatt"),
                         test::child<QPushButton>(w, "cmdAufpreisListe"),
                         test::child<QPushButton>(w, "cmdRabatteListe")};
    QAction *docActions[] = {
        test::child<QAction>(w, "mnuSave"),   test::child<QAction>(w, "mnuMarkAll"),
        test::child<QAction>(w, "mnuCut"),    test::child<QAction>(w, "mnuCopy"),
        test::child<QAction>(w, "mnuDelete"), test::child<QAction>(w, "mnuPrint"),
        test::child<QAction>(w, "mnuUndo"),   test::child<QAction>(w, "mnuFind"),
        test::child<QAction>(w, "mnuSort"),   test::child<QAction>(w, "mnuSpelling"),
        test::child<QAction>(w, "mnuNotiz")};
    QWidget *docButtons[] = {test::child<QPushButton>(w, "cmdSave"),
                             test::child<QPushButton>(w, "cmdCopyAllToClipboard"),
                             test::child<QPushButton>(w, "cmdCut"),
                             test::child<QPushButton>(w, "cmdCopy"),
                             test::child<QPushButton>(w, "cmdPrint"),
                             test::child<QPushButton>(w, "cmdUndo"),
                             test::child<QPushButton>(w, "cmdSpellcheck"),
                             test::child<QPushButton>(w, "cmdNotiz")};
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
    test::child<RichBox>(w, "rtfText")->setText(QStringLiteral("AB"));
    test::child<RichBox>(w, "rtfText")->setFocus();
    key(Qt::Key_End);
    expectState(true, true);
    pickHeight(1); // "<FREI>": no price
    expectState(false, true);
    EXPECT_EQ(test::child<QLabel>(w, "lbltexthöhe")->text(), QStringLiteral("0"));
    test::child<RichBox>(w, "rtfText")->setText(QStringLiteral("   "));
    test::child<RichBox>(w, "rtfText")->setFocus();
    key(Qt::Key_End);
    expectState(false, false); // blanks only, not counted
}

TEST_F(CalcWindow, LineBreakSelectionChangesNothing) {
    test::child<RichBox>(w, "rtfText")->setFocus();
    typeText(QStringLiteral("AB"));
    QTest::keyClick(test::child<RichBox>(w, "rtfText"), Qt::Key_Return);
    typeText(QStringLiteral("C"));
    pickHeight(0);
    EXPECT_EQ(test::child<QLabel>(w, "lblTextlenBox")->text(), QStringLiteral("3"));
    // The line break selected by the keys, each key priced as it is let go.
    test::child<RichBox>(w, "rtfText")->setFocus();
    key(Qt::Key_Home, Qt::ControlModifier);
    key(Qt::Key_Right);
    key(Qt::Key_Right);
    key(Qt::Key_Right, Qt::ShiftModifier);
    ASSERT_EQ(test::child<RichBox>(w, "rtfText")->SelText(), QStringLiteral("\r\n"));
    EXPECT_EQ(test::child<QLabel>(w, "lblTextlenBox")->text(), QStringLiteral("3"));
    EXPECT_EQ(lastCalculation().TextLength, 3);
    // "B", CR LF, "C": the pair never counts.
    key(Qt::Key_Left);
    key(Qt::Key_Left);
    for (int i = 0; i < 3; ++i)
        key(Qt::Key_Right, Qt::ShiftModifier);
    ASSERT_EQ(test::child<RichBox>(w, "rtfText")->SelText(), QStringLiteral("B\r\nC"));
    EXPECT_EQ(test::child<QLabel>(w, "lblTextlenBox")->text(), QStringLiteral("2"));
}

TEST_F(CalcWindow, TotalsTurnRedBelowZero) {
    test::child<RichBox>(w, "rtfText")->setText(QStringLiteral("A"));
    pickHeight(0);
    typeInto(test::child<NumberEdit>(w, "txtRabattDM"), QStringLiteral("2"));
    leave(test::child<NumberEdit>(w, "txtRabattDM"));
    EXPECT_EQ(test::child<QLabel>(w, "lblPreisNettoGesamt")->text(), QStringLiteral("-0,60 EUR"));
    for (QLabel *l :
         {test::child<QLabel>(w, "lblPreisNettoGesamt"), test::child<QLabel>(w, "lblMwstG"),
          test::child<QLabel>(w, "lblBruttoGesamt"), test::child<QLabel>(w, "lblNettoDM"),
          test::child<QLabel>(w, "lblMwstG1"), test::child<QLabel>(w, "lblBruttoDM")})
        EXPECT_EQ(l->palette().color(QPalette::WindowText), programColor(CalcRed))
            << l->objectName().toStdString();
    EXPECT_EQ(test::child<QLabel>(w, "lblAufpreisSolo")->text(), QStringLiteral("2,00 EUR"));
    typeInto(test::child<NumberEdit>(w, "txtRabattDM"), QStringLiteral("1.40"));
    leave(test::child<NumberEdit>(w, "txtRabattDM"));
    EXPECT_EQ(test::child<QLabel>(w, "lblPreisNettoGesamt")->text(), QStringLiteral("0,00 EUR"));
    EXPECT_EQ(test::child<QLabel>(w, "lblBruttoDM")->palette().color(QPalette::WindowText),
              programColor(CalcGreen));
}

TEST_F(CalcWindow, CouplingConvertsAtEveryLeaving) {
    enterExample(); // NetPrice 29.40; 5.00 EUR typed gives 17.01 %
    typeInto(test::child<NumberEdit>(w, "txtProzent"), QStringLiteral("10"));
    leave(test::child<NumberEdit>(w, "txtProzent"));
    EXPECT_EQ(test::child<NumberEdit>(w, "txtProzentDM")->text(), QStringLiteral("2.94"));
    // The user types an amount; passing through the percent field converts
    // its percentage back to the same amount.
    typeInto(test::child<NumberEdit>(w, "txtProzentDM"), QStringLiteral("1.23"));
    leave(test::child<NumberEdit>(w, "txtProzentDM"));
    EXPECT_EQ(test::child<NumberEdit>(w, "txtProzent")->text(), QStringLiteral("4.18"));
    test::child<NumberEdit>(w, "txtProzent")->setFocus(Qt::TabFocusReason);
    leave(test::child<NumberEdit>(w, "txtProzent"));
    EXPECT_EQ(test::child<NumberEdit>(w, "txtProzentDM")->text(), QStringLiteral("1.23"));
    // An empty or zero percentage becomes "0.00"; its euro field follows.
    typeInto(test::child<NumberEdit>(w, "txtRabatt"), QStringLiteral("0.0"));
    leave(test::child<NumberEdit>(w, "txtRabatt"));
    EXPECT_EQ(test::child<NumberEdit>(w, "txtRabatt")->text(), QStringLiteral("0.00"));
    EXPECT_EQ(test::child<NumberEdit>(w, "txtRabattDM")->text(), QStringLiteral("0.00"));

    // Net price 0 (no pieces): an amount cannot be turned into a percentage,
    // and passing through the percent field must not wipe the amount. A
    // state the user cannot leave the piece count in (leaving it puts back
    // 1), so it is set and priced here directly.
    test::child<NumberEdit>(w, "txtStück")->setText(QStringLiteral("0"));
    probe(w).Calc();
    ASSERT_EQ(lastCalculation().NetPrice, Currency());
    typeInto(test::child<NumberEdit>(w, "txtProzentDM"), QStringLiteral("5"));
    leave(test::child<NumberEdit>(w, "txtProzentDM"));
    EXPECT_EQ(test::child<NumberEdit>(w, "txtProzent")->text(), QString());
    test::child<NumberEdit>(w, "txtProzent")->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    test::child<NumberEdit>(w, "txtProzentDM")
        ->setFocus(Qt::TabFocusReason); // through the percent field
    QApplication::processEvents();
    EXPECT_EQ(test::child<NumberEdit>(w, "txtProzentDM")->text(), QStringLiteral("5"));
}

TEST_F(CalcWindow, FieldKeysAndReadOnlyAfterMousePress) {
    test::child<RichBox>(w, "rtfText")->setText(QStringLiteral("AB"));
    pickHeight(0);
    QLineEdit *f = test::child<NumberEdit>(w, "txtProzentDM");
    typeInto(f, QStringLiteral("12,5a -+"));
    EXPECT_EQ(f->text(), QStringLiteral("12.5"));
    // Enter moves on in the cycle.
    QTest::keyClick(f, Qt::Key_Return);
    EXPECT_TRUE(test::child<NumberEdit>(w, "txtRabattDM")->hasFocus());
    QTest::keyClick(test::child<NumberEdit>(w, "txtRabattDM"), Qt::Key_Return);
    EXPECT_TRUE(test::child<NumberEdit>(w, "txtProzent")->hasFocus());
    QTest::keyClick(test::child<NumberEdit>(w, "txtProzent"),
                    Qt::Key_Tab); // Tab still moves the focus
    EXPECT_FALSE(test::child<NumberEdit>(w, "txtProzent")->hasFocus());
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
    test::child<RichBox>(w, "rtfText")->setText(QStringLiteral("AB"));
    pickHeight(0);
    // Items: "0.00 EUR", the values, and one empty item at the end.
    ASSERT_EQ(test::child<QComboBox>(w, "cboAufpreis")->count(), 5);
    EXPECT_EQ(test::child<QComboBox>(w, "cboAufpreis")->itemText(0), QStringLiteral("0.00 EUR"));
    EXPECT_EQ(test::child<QComboBox>(w, "cboAufpreis")->itemText(4), QString());
    // Picking row 3 of the surcharge list chooses the table's third row.
    withPickList(test::child<QPushButton>(w, "cmdAufpreisListe"), [](frmAuswahlAR *p) {
        QListWidget *l = test::child<QListWidget>(p, "lstAuswahl");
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
    EXPECT_EQ(test::child<QComboBox>(w, "cboAufpreis")->currentIndex(), 3);
    EXPECT_EQ(test::child<QComboBox>(w, "cboAufpreis")->toolTip(),
              QStringLiteral("20 % (Sonntag)"));
    EXPECT_EQ(test::child<QLabel>(w, "lblPreisNettoGesamt")->text(),
              QStringLiteral("3,36 EUR")); // 2.80 + 20 %
    // Esc in the discount list changes nothing.
    int picked = 0;
    withPickList(test::child<QPushButton>(w, "cmdRabatteListe"), [&picked](frmAuswahlAR *p) {
        QTest::keyClick(test::child<QListWidget>(p, "lstAuswahl"), Qt::Key_Escape);
        picked = p->PickedIndex();
    });
    EXPECT_EQ(test::child<QComboBox>(w, "cboRabatt")->currentIndex(), 0);
    EXPECT_EQ(picked, -1);
    // Item 0 keeps the entry's tooltip; the empty item returns to item 0.
    test::child<QComboBox>(w, "cboAufpreis")->setCurrentIndex(0);
    EXPECT_EQ(test::child<QComboBox>(w, "cboAufpreis")->toolTip(),
              QStringLiteral("20 % (Sonntag)"));
    test::child<QComboBox>(w, "cboAufpreis")->setCurrentIndex(4);
    EXPECT_EQ(test::child<QComboBox>(w, "cboAufpreis")->currentIndex(), 0);
    EXPECT_EQ(test::child<QComboBox>(w, "cboAufpreis")->toolTip(), QStringLiteral(" ()"));
    EXPECT_EQ(test::child<QLabel>(w, "lblcboChange1")->text(), QStringLiteral("1"));
    // A table without rows: one fixed pick row.
    EXPECT_EQ(frmAuswahlAR::PickRows(AdjustmentTable{}),
              QStringList{QStringLiteral("0.00 EUR -> FEST")});
}

TEST_F(CalcWindow, RefillOfTheCombosRecalculates) {
    test::child<RichBox>(w, "rtfText")->setText(QStringLiteral("AB"));
    pickHeight(0);
    test::child<QComboBox>(w, "cboAufpreis")->setCurrentIndex(2); // 15.00 EUR
    EXPECT_EQ(test::child<QLabel>(w, "lblPreisNettoGesamt")->text(), QStringLiteral("17,80 EUR"));
    settings().SurchargeTable.values[2] = QStringLiteral("30.00 EUR");
    probe(w).FillFixedCombos();
    EXPECT_EQ(test::child<QComboBox>(w, "cboAufpreis")->currentIndex(), 0);
    EXPECT_EQ(test::child<QComboBox>(w, "cboAufpreis")->itemText(2), QStringLiteral("30.00 EUR"));
    EXPECT_EQ(test::child<QLabel>(w, "lblPreisNettoGesamt")->text(), QStringLiteral("2,80 EUR"));
}

TEST_F(CalcWindow, OverflowIsReportedOnceUntilTheInputsChange) {
    test::child<RichBox>(w, "rtfText")->setText(QString(2000, QLatin1Char('X')));
    pickHeight(2); // 999999999.00 per character
    // The piece count put in place without a key (typed, every digit on the
    // way to it would be priced and reported), then priced: the state under test.
    test::child<NumberEdit>(w, "txtStück")->setText(QStringLiteral("99999"));
    probe(w).Calc();
    ASSERT_EQ(dlg::shownBoxes().size(), 1u);
    EXPECT_EQ(dlg::shownBoxes()[0].title, QStringLiteral("Fehler"));
    EXPECT_EQ(test::child<QLabel>(w, "lblPreisNettoGesamt")->text(), CalcOverflowText);
    EXPECT_EQ(test::child<QLabel>(w, "lblBruttoGesamt")->text(), CalcOverflowText);
    EXPECT_EQ(lastCalculation().NetPrice, Currency());
    EXPECT_EQ(ErrorLabel, QStringLiteral("MAIN-Calc"));
    // Mouse movements over the letter heights recalculate, each one, without
    // a new box.
    QWidget *heights = test::child<LetterHeightList>(w, "cboBuchstabenhöhe")->viewport();
    const int runs = MainWindowProbe::calcRuns();
    for (int i = 0; i < 3; ++i)
        QTest::mouseMove(heights, QPoint(5, 5 + i));
    EXPECT_EQ(MainWindowProbe::calcRuns(), runs + 3);
    EXPECT_EQ(dlg::shownBoxes().size(), 1u);
    // Changed inputs: the next movement prices them and reports again.
    test::child<NumberEdit>(w, "txtStück")->setText(QStringLiteral("99998"));
    QTest::mouseMove(heights, QPoint(6, 6));
    EXPECT_EQ(dlg::shownBoxes().size(), 2u);
    typeInto(test::child<NumberEdit>(w, "txtStück"), QStringLiteral("1")); // fits again
    EXPECT_EQ(test::child<QLabel>(w, "lblPreisNetto")->text(),
              QStringLiteral("1999999998000,00 EUR"));
    EXPECT_EQ(dlg::shownBoxes().size(), 2u);
}

TEST_F(CalcWindow, PieceCountBox) {
    test::child<RichBox>(w, "rtfText")->setText(QStringLiteral("AB"));
    pickHeight(0);
    typeInto(test::child<NumberEdit>(w, "txtStück"), QStringLiteral("2x,"));
    EXPECT_EQ(test::child<NumberEdit>(w, "txtStück")->text(), QStringLiteral("2"));
    EXPECT_EQ(test::child<QLabel>(w, "lblPreisNetto")->text(), QStringLiteral("5,60 EUR"));
    typeInto(test::child<NumberEdit>(w, "txtStück"), QStringLiteral("0"));
    EXPECT_EQ(test::child<QLabel>(w, "lblPreisNetto")->text(), QStringLiteral("0,00 EUR"));
    leave(test::child<NumberEdit>(w, "txtStück")); // back to "1", and the labels follow
    EXPECT_EQ(test::child<NumberEdit>(w, "txtStück")->text(), QStringLiteral("1"));
    EXPECT_EQ(test::child<QLabel>(w, "lblPreisNetto")->text(), QStringLiteral("2,80 EUR"));
    const int beeps = dlg::beepCount();
    typeInto(test::child<NumberEdit>(w, "txtStück"), QStringLiteral("1000001"));
    EXPECT_EQ(dlg::beepCount(), beeps + 1);
    EXPECT_EQ(test::child<NumberEdit>(w, "txtStück")->text(), QStringLiteral("1"));
}

// Enter in the piece count prices at once, before the key is released.
TEST_F(CalcWindow, EnterInThePieceCountPrices) {
    test::child<RichBox>(w, "rtfText")->setText(QStringLiteral("AB"));
    pickHeight(0);
    ASSERT_EQ(test::child<QLabel>(w, "lblPreisNetto")->text(), QStringLiteral("2,80 EUR"));
    test::child<NumberEdit>(w, "txtStück")->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QTest::keyPress(test::child<NumberEdit>(w, "txtStück"),
                    Qt::Key_2); // held: no release prices it yet
    ASSERT_EQ(test::child<NumberEdit>(w, "txtStück")->text(), QStringLiteral("2"));
    ASSERT_EQ(test::child<QLabel>(w, "lblPreisNetto")->text(), QStringLiteral("2,80 EUR"));
    QTest::keyPress(test::child<NumberEdit>(w, "txtStück"), Qt::Key_Return);
    EXPECT_EQ(test::child<QLabel>(w, "lblPreisNetto")->text(), QStringLiteral("5,60 EUR"));
    EXPECT_TRUE(test::child<NumberEdit>(w, "txtStück")->hasFocus());
    QTest::keyRelease(test::child<NumberEdit>(w, "txtStück"), Qt::Key_Return);
    QTest::keyRelease(test::child<NumberEdit>(w, "txtStück"), Qt::Key_2);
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
    const QString euro = test::child<NumberEdit>(w, "txtProzentDM")->text();
    typeInto(test::child<NumberEdit>(w, "txtProzent"), QStringLiteral("10"));
    switchAwayAndBack();
    EXPECT_TRUE(test::child<NumberEdit>(w, "txtProzent")->hasFocus());
    EXPECT_EQ(test::child<NumberEdit>(w, "txtProzentDM")->text(), euro);
    leave(test::child<NumberEdit>(w, "txtProzent"));
    EXPECT_EQ(test::child<NumberEdit>(w, "txtProzentDM")->text(), QStringLiteral("2.94"));

    typeInto(test::child<NumberEdit>(w, "txtStück"), QStringLiteral("0"));
    switchAwayAndBack();
    EXPECT_EQ(test::child<NumberEdit>(w, "txtStück")->text(), QStringLiteral("0"));
    leave(test::child<NumberEdit>(w, "txtStück"));
    EXPECT_EQ(test::child<NumberEdit>(w, "txtStück")->text(), QStringLiteral("1"));
}

TEST_F(CalcWindow, CalculatorList) {
    enterExample();
    test::child<QComboBox>(w, "cboAufpreis")->setCurrentIndex(1);
    test::child<QComboBox>(w, "cboRabatt")->setCurrentIndex(1); // T = 34.84
    QTest::mouseClick(test::child<QPushButton>(w, "cmdAdd"), Qt::LeftButton);
    ASSERT_EQ(test::child<QListWidget>(w, "cboCalc")->count(), 1);
    EXPECT_EQ(test::child<QListWidget>(w, "cboCalc")->item(0)->text(), QStringLiteral("34.84 EUR"));
    EXPECT_EQ(test::child<QListWidget>(w, "cboCalc")->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(test::child<QLabel>(w, "lblRCalc")->text(), QStringLiteral("34,84 EUR"));
    // A hand-typed 12,5 (the dot typed becomes a comma).
    typeInto(test::child<NumberEdit>(w, "txtAddPerHand"), QStringLiteral("12.5"));
    EXPECT_EQ(test::child<NumberEdit>(w, "txtAddPerHand")->text(), QStringLiteral("12,5"));
    QTest::mouseClick(test::child<QPushButton>(w, "cmdAddPerHand"), Qt::LeftButton);
    EXPECT_EQ(test::child<QListWidget>(w, "cboCalc")->item(1)->text(), QStringLiteral("12.50 EUR"));
    EXPECT_EQ(test::child<QLabel>(w, "lblRCalc")->text(), QStringLiteral("47,34 EUR"));
    QTest::mouseMove(test::child<QLabel>(w, "lblRCalc"), QPoint(3, 3));
    EXPECT_EQ(test::child<QLabel>(w, "lblRCalc")->toolTip(),
              QStringLiteral("Gesamtsumme des Rechners: 47,34 EUR"));
    test::child<QListWidget>(w, "cboCalc")->setCurrentRow(1);
    EXPECT_EQ(test::child<QListWidget>(w, "cboCalc")->toolTip(), QStringLiteral("12.50 EUR"));
    // Only the checked rows go into the price, for one piece.
    test::child<QListWidget>(w, "cboCalc")->item(1)->setCheckState(Qt::Unchecked);
    QTest::mouseClick(test::child<QPushButton>(w, "cmdClear"), Qt::LeftButton);
    EXPECT_EQ(test::child<NumberEdit>(w, "txtStück")->text(), QStringLiteral("1"));
    EXPECT_EQ(lastCalculation().AddOnPerPiece, Currency::fromRaw(348400));
    EXPECT_EQ(test::child<QLabel>(w, "lblPreisNetto")->text(),
              QStringLiteral("44,64 EUR")); // 9.80 + 34.84
    // Clearing asks; No keeps the rows. Yes clears, the add-on stays.
    dlg::scriptAnswer(dlg::No);
    QTest::mouseClick(test::child<QPushButton>(w, "cmdDestroy"), Qt::LeftButton);
    EXPECT_EQ(test::child<QListWidget>(w, "cboCalc")->count(), 2);
    dlg::scriptAnswer(dlg::Yes);
    QTest::mouseClick(test::child<QPushButton>(w, "cmdDestroy"), Qt::LeftButton);
    EXPECT_EQ(test::child<QListWidget>(w, "cboCalc")->count(), 0);
    EXPECT_EQ(test::child<QLabel>(w, "lblRCalc")->text(), QStringLiteral("0,00 EUR"));
    EXPECT_EQ(dlg::shownBoxes().back().title, QStringLiteral("Rechner löschen"));
    const int runs = MainWindowProbe::calcRuns();
    pickHeight(0); // priced anew
    EXPECT_GT(MainWindowProbe::calcRuns(), runs);
    EXPECT_EQ(test::child<QLabel>(w, "lblPreisNetto")->text(), QStringLiteral("44,64 EUR"));
    QTest::mouseClick(test::child<QPushButton>(w, "cmdLöschen"), Qt::LeftButton); // "Alter Preis"
    EXPECT_EQ(test::child<QLabel>(w, "lblPreisNetto")->text(), QStringLiteral("9,80 EUR"));
}

TEST_F(CalcWindow, LetterHeightListTooltipAndKeys) {
    QListWidget *l = test::child<LetterHeightList>(w, "cboBuchstabenhöhe");
    ASSERT_EQ(l->count(), 3);
    EXPECT_EQ(test::child<QListWidget>(w, "List1")->item(1)->text(),
              QStringLiteral("          <FREI>"));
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
    ASSERT_EQ(test::child<LetterHeightList>(w, "cboBuchstabenhöhe")->count(), 2);
    ASSERT_EQ(test::child<QListWidget>(w, "List1")->count(), 2);
    EXPECT_EQ(test::child<LetterHeightList>(w, "cboBuchstabenhöhe")->item(1)->text(),
              QStringLiteral("30"));
    EXPECT_EQ(test::child<QListWidget>(w, "List1")->item(0)->text(),
              QStringLiteral("        1.50 EUR")); // first comma -> point
    EXPECT_EQ(test::child<QListWidget>(w, "List1")->item(1)->text(),
              QStringLiteral("        3.00 EUR"));
    EXPECT_EQ(test::child<LetterHeightList>(w, "cboBuchstabenhöhe")->currentRow(), -1);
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
            test::child<LetterHeightList>(w, "cboBuchstabenhöhe")->viewport(),
            test::child<LetterHeightList>(w, "cboBuchstabenhöhe")
                    ->visualItemRect(test::child<LetterHeightList>(w, "cboBuchstabenhöhe")->item(0))
                    .center() +
                QPoint(i, 0));
        QApplication::processEvents();
    }
    EXPECT_EQ(MainWindowProbe::calcRuns(), runs + 5);
    EXPECT_EQ(counter.count, 0);
    // A change does reach the labels.
    typeInto(test::child<NumberEdit>(w, "txtStück"), QStringLiteral("4"));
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
            settings().SurchargeTable.values[1] = QStringLiteral("5 %");
    };
    modal::shownWindows().clear();
    pickHeight(0);
    QTest::keyClick(test::child<LetterHeightList>(w, "cboBuchstabenhöhe"), Qt::Key_Insert);
    EXPECT_EQ(modal::shownWindows(), QStringList{QStringLiteral("frmData")});
    ASSERT_EQ(test::child<LetterHeightList>(w, "cboBuchstabenhöhe")->count(), 1);
    EXPECT_EQ(test::child<LetterHeightList>(w, "cboBuchstabenhöhe")->item(0)->text(),
              QStringLiteral("80"));
    EXPECT_EQ(test::child<QListWidget>(w, "List1")->item(0)->text(),
              QStringLiteral("        2.00 EUR"));
    EXPECT_EQ(test::child<LetterHeightList>(w, "cboBuchstabenhöhe")->currentRow(), -1);
    EXPECT_TRUE(test::child<RichBox>(w, "rtfText")->hasFocus());

    // The settings dialog: the combos are refilled afterwards.
    QTest::mouseClick(test::child<QPushButton>(w, "cmdOptions"), Qt::LeftButton);
    EXPECT_EQ(modal::shownWindows().back(), QStringLiteral("frmOptions"));
    EXPECT_EQ(test::child<QComboBox>(w, "cboAufpreis")->itemText(1), QStringLiteral("5 %"));
    EXPECT_EQ(test::child<QComboBox>(w, "cboAufpreis")->currentIndex(), 0);
    EXPECT_TRUE(test::child<RichBox>(w, "rtfText")->hasFocus());
    modal::hook() = nullptr;
}

// After a reload no row is chosen, and none is priced when the list then gets
// the focus by Tab or after its pop-up menu: the priced row is always the one
// the list highlights.
TEST_F(CalcWindow, AfterAReloadOnlyAPickedRowIsPriced) {
    test::child<RichBox>(w, "rtfText")->setText(QStringLiteral("ABC"));
    pickHeight(0);
    ASSERT_EQ(cap(test::child<QLabel>(w, "lblEinzelpreisZeichen")), QStringLiteral("1,40 EUR"));
    modal::hook() = [](QWidget *) {}; // the editor closes without saving
    QTest::keyClick(test::child<LetterHeightList>(w, "cboBuchstabenhöhe"), Qt::Key_Insert);
    modal::hook() = nullptr;
    ASSERT_EQ(test::child<LetterHeightList>(w, "cboBuchstabenhöhe")->currentRow(), -1);
    ASSERT_TRUE(test::child<RichBox>(w, "rtfText")->hasFocus());

    // Tab from the editor's neighbour into the list, as the user's keys go.
    test::child<LetterHeightList>(w, "cboBuchstabenhöhe")->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_TRUE(test::child<LetterHeightList>(w, "cboBuchstabenhöhe")->selectedItems().isEmpty());
    EXPECT_EQ(test::child<LetterHeightList>(w, "cboBuchstabenhöhe")->currentRow(), -1);
    EXPECT_EQ(cap(test::child<QLabel>(w, "lblEinzelpreisZeichen")), QStringLiteral("0,00 EUR"));
    // The pointer over the list recalculates: still no row priced.
    const int runs = MainWindowProbe::calcRuns();
    QTest::mouseMove(test::child<LetterHeightList>(w, "cboBuchstabenhöhe")->viewport(),
                     QPoint(5, 5));
    EXPECT_EQ(MainWindowProbe::calcRuns(), runs + 1);
    EXPECT_EQ(cap(test::child<QLabel>(w, "lblEinzelpreisZeichen")), QStringLiteral("0,00 EUR"));

    // Its right-button menu, closed without a choice, then the list again.
    EXPECT_NE(test::popupMenuOf([&] {
                  QTest::mouseClick(
                      test::child<LetterHeightList>(w, "cboBuchstabenhöhe")->viewport(),
                      Qt::RightButton, {}, QPoint(5, 5));
              }),
              nullptr);
    test::child<LetterHeightList>(w, "cboBuchstabenhöhe")->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    const int runsBefore = MainWindowProbe::calcRuns();
    QTest::mouseMove(test::child<LetterHeightList>(w, "cboBuchstabenhöhe")->viewport(),
                     QPoint(6, 6)); // recalculates
    EXPECT_EQ(MainWindowProbe::calcRuns(), runsBefore + 1);
    EXPECT_EQ(test::child<LetterHeightList>(w, "cboBuchstabenhöhe")->currentRow(), -1);
    EXPECT_EQ(cap(test::child<QLabel>(w, "lblEinzelpreisZeichen")), QStringLiteral("0,00 EUR"));

    // A picked row is highlighted and priced.
    pickHeight(0);
    EXPECT_TRUE(test::child<LetterHeightList>(w, "cboBuchstabenhöhe")->item(0)->isSelected());
    EXPECT_EQ(cap(test::child<QLabel>(w, "lblEinzelpreisZeichen")), QStringLiteral("1,40 EUR"));
}

TEST_F(CalcWindow, PopUpMenusGiveTheFocusBackToTheEditor) {
    for (QListWidget *list :
         std::initializer_list<QListWidget *>{test::child<LetterHeightList>(w, "cboBuchstabenhöhe"),
                                              test::child<QListWidget>(w, "cboCalc")}) {
        QMenu *shown = test::popupMenuOf(
            [&] { QTest::mouseClick(list->viewport(), Qt::RightButton, {}, QPoint(5, 5)); });
        ASSERT_NE(shown, nullptr) << list->objectName().toStdString();
        EXPECT_EQ(shown, list == test::child<QListWidget>(w, "cboCalc")
                             ? test::child<QMenu>(w, "mnuEditCalc")
                             : test::child<QMenu>(w, "mnuEdit"));
        EXPECT_TRUE(test::child<RichBox>(w, "rtfText")->hasFocus());
    }
    EXPECT_EQ(test::child<QAction>(w, "mnuEditDatabase")->text(), QStringLiteral("Bearbeiten"));
}

TEST_F(CalcWindow, MouseOverTheEditorPricesTheSelection) {
    test::child<RichBox>(w, "rtfText")->setText(QStringLiteral("ABCDEF"));
    pickHeight(0);
    EXPECT_EQ(test::child<QLabel>(w, "lblTextlenBox")->text(), QStringLiteral("6"));
    test::child<RichBox>(w, "rtfText")->select(0, 2);
    QTest::mouseMove(test::child<RichBox>(w, "rtfText")->viewport(), QPoint(10, 10));
    EXPECT_EQ(test::child<QLabel>(w, "lblTextlenBox")->text(), QStringLiteral("2"));
    EXPECT_EQ(test::child<QLabel>(w, "lblPreisNetto")->text(), QStringLiteral("2,80 EUR"));
}

TEST_F(CalcWindow, KeyPressedInTheEditorPricesTheSelection) {
    test::child<RichBox>(w, "rtfText")->setText(QStringLiteral("ABCDEF"));
    pickHeight(0);
    test::child<RichBox>(w, "rtfText")->setFocus();
    test::child<RichBox>(w, "rtfText")->select(0, 3);
    // Only the press of a key (no release yet): the editor's own key-down
    // handling recalculates.
    QTest::sendKeyEvent(QTest::Press, test::child<RichBox>(w, "rtfText"), Qt::Key_Shift, QString(),
                        Qt::ShiftModifier);
    EXPECT_EQ(test::child<QLabel>(w, "lblTextlenBox")->text(), QStringLiteral("3"));
    QTest::sendKeyEvent(QTest::Release, test::child<RichBox>(w, "rtfText"), Qt::Key_Shift,
                        QString(), Qt::NoModifier);
}

TEST_F(CalcWindow, CalculatorListAddAndRemoveFollowTheNetPrice) {
    // No net price: "+" adds nothing, "-" removes nothing.
    typeInto(test::child<NumberEdit>(w, "txtAddPerHand"), QStringLiteral("0,50"));
    leave(test::child<NumberEdit>(w, "txtAddPerHand"));
    EXPECT_EQ(test::child<NumberEdit>(w, "txtAddPerHand")->text(), QStringLiteral("0,50"));
    QTest::mouseClick(test::child<QPushButton>(w, "cmdAddPerHand"), Qt::LeftButton);
    ASSERT_EQ(test::child<QListWidget>(w, "cboCalc")->count(), 1);
    EXPECT_EQ(test::child<QListWidget>(w, "cboCalc")->item(0)->text(), QStringLiteral("0.50 EUR"));
    QTest::mouseClick(test::child<QPushButton>(w, "cmdAdd"), Qt::LeftButton);
    EXPECT_EQ(test::child<QListWidget>(w, "cboCalc")->count(), 1);
    test::child<QListWidget>(w, "cboCalc")->setCurrentRow(0);
    QTest::mouseClick(test::child<QPushButton>(w, "cmdSub"), Qt::LeftButton);
    EXPECT_EQ(test::child<QListWidget>(w, "cboCalc")->count(), 1);

    // With a price: the menu's "Hinzufügen" adds the net total after the
    // adjustments; more discount than price gives a negative row.
    test::child<RichBox>(w, "rtfText")->setText(QStringLiteral("AB"));
    pickHeight(0); // 2.80
    typeInto(test::child<NumberEdit>(w, "txtRabattDM"), QStringLiteral("3"));
    leave(test::child<NumberEdit>(w, "txtRabattDM"));
    test::child<QAction>(w, "mnuCalcAdd")->trigger();
    ASSERT_EQ(test::child<QListWidget>(w, "cboCalc")->count(), 2);
    EXPECT_EQ(test::child<QListWidget>(w, "cboCalc")->item(1)->text(), QStringLiteral("-0.20 EUR"));
    EXPECT_EQ(test::child<QLabel>(w, "lblRCalc")->text(), QStringLiteral("0,30 EUR"));
    // The menu's "Entfernen" removes the current row.
    test::child<QListWidget>(w, "cboCalc")->setCurrentRow(0);
    test::child<QAction>(w, "mnuCalcSub")->trigger();
    ASSERT_EQ(test::child<QListWidget>(w, "cboCalc")->count(), 1);
    EXPECT_EQ(test::child<QListWidget>(w, "cboCalc")->item(0)->text(), QStringLiteral("-0.20 EUR"));
    EXPECT_EQ(test::child<QLabel>(w, "lblRCalc")->text(), QStringLiteral("-0,20 EUR"));
}

// Text that reaches a number field by the clipboard (the context menu's
// paste, Shift+Insert), by the middle button or by a drop passes the same
// filter as typed keys: a sign, a letter or a second separator refuses the
// whole text with a beep; German grouping is read as the number it writes.
TEST_F(CalcWindow, EveryWayTextEntersANumberFieldPassesTheFilter) {
    test::child<RichBox>(w, "rtfText")->setText(QStringLiteral("AB"));
    pickHeight(0);
    struct Case {
        QLineEdit *field;
        const char *in;
        const char *taken; // nullptr: refused
    };
    const Case cases[] = {
        {test::child<NumberEdit>(w, "txtProzent"), "-5", nullptr},
        {test::child<NumberEdit>(w, "txtRabatt"), "5 %", nullptr},
        {test::child<NumberEdit>(w, "txtProzentDM"), "12,5", "12.5"},
        {test::child<NumberEdit>(w, "txtProzentDM"), "1.000,50", "1000.50"},
        {test::child<NumberEdit>(w, "txtRabattDM"), "1.2.3", nullptr},
        {test::child<NumberEdit>(w, "txtProzent"), "1.000.000", "1000000"},
        {test::child<NumberEdit>(w, "txtStück"), "12,5", nullptr},
        {test::child<NumberEdit>(w, "txtStück"), "1.000", "1000"},
        {test::child<NumberEdit>(w, "txtStück"), "-3", nullptr},
        {test::child<NumberEdit>(w, "txtAddPerHand"), "1.000,50", "1000,50"},
        {test::child<NumberEdit>(w, "txtAddPerHand"), "2.5", "2,5"},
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
    test::child<RichBox>(w, "rtfText")->setText(QStringLiteral("AB"));
    pickHeight(0);
    typeInto(test::child<NumberEdit>(w, "txtProzent"), QStringLiteral("99999999999999999999"));
    leave(test::child<NumberEdit>(w, "txtProzent"));
    EXPECT_EQ(test::child<QLabel>(w, "lblPreisNettoGesamt")->text(), CalcOverflowText);
    EXPECT_EQ(test::child<QLabel>(w, "lblBruttoGesamt")->text(), CalcOverflowText);
    // Once the euro amount is mended, a percentage that fits is priced as
    // before.
    dlg::shownBoxes().clear();
    typeInto(test::child<NumberEdit>(w, "txtProzentDM"), QStringLiteral("0"));
    leave(test::child<NumberEdit>(w, "txtProzentDM"));
    typeInto(test::child<NumberEdit>(w, "txtProzent"), QStringLiteral("10"));
    leave(test::child<NumberEdit>(w, "txtProzent"));
    EXPECT_EQ(test::child<NumberEdit>(w, "txtProzentDM")->text(), QStringLiteral("0.28"));
    EXPECT_EQ(test::child<QLabel>(w, "lblPreisNettoGesamt")->text(), QStringLiteral("3,08 EUR"));
}

// A click in the list below its last row picks the last row, as the list's
// hit test names it: the highlighted row is the priced one, and a surcharge
// typed next goes into its field.
TEST_F(CalcWindow, ClickBelowTheRowsPricesTheRowItHighlights) {
    test::child<RichBox>(w, "rtfText")->setText(QStringLiteral("ABC"));
    pickHeight(0);
    QListWidget *l = test::child<LetterHeightList>(w, "cboBuchstabenhöhe");
    const QPoint below(5, l->viewport()->height() - 3);
    ASSERT_EQ(l->itemAt(below), nullptr);
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, below);
    EXPECT_EQ(l->selectedItems(), QList<QListWidgetItem *>{l->item(2)});
    EXPECT_EQ(cap(test::child<QLabel>(w, "lbltexthöhe")), QStringLiteral("Riesig"));
    EXPECT_EQ(cap(test::child<QLabel>(w, "lblEinzelpreisZeichen")),
              QStringLiteral("999999999,00 EUR"));

    // Into the surcharge field, each key to whatever holds the focus then.
    QTest::mouseClick(test::child<NumberEdit>(w, "txtProzentDM"), Qt::LeftButton);
    ASSERT_TRUE(test::child<NumberEdit>(w, "txtProzentDM")->hasFocus());
    test::child<NumberEdit>(w, "txtProzentDM")->selectAll();
    for (char c : {'1', '.', '4', '0'})
        QTest::keyClick(QApplication::focusWidget(), c);
    EXPECT_TRUE(test::child<NumberEdit>(w, "txtProzentDM")->isEnabled());
    EXPECT_EQ(test::child<NumberEdit>(w, "txtProzentDM")->text(), QStringLiteral("1.40"));
    EXPECT_EQ(test::child<NumberEdit>(w, "txtStück")->text(), QStringLiteral("1"));
    EXPECT_EQ(cap(test::child<QLabel>(w, "lblPreisNettoGesamt")),
              QStringLiteral("2999999998,40 EUR"));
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
    EXPECT_EQ(cap(test::child<QLabel>(w, "lbltexthöhe")), l->selectedItems().first()->text());

    // A reload from the menu takes the highlighted row away, and its price.
    pickHeight(0);
    ASSERT_EQ(cap(test::child<QLabel>(w, "lblEinzelpreisZeichen")), QStringLiteral("1,40 EUR"));
    modal::hook() = [](QWidget *) {}; // the editor closes without saving
    triggerAction("mnuDatabase");
    modal::hook() = nullptr;
    EXPECT_TRUE(l->selectedItems().isEmpty());
    EXPECT_EQ(cap(test::child<QLabel>(w, "lblEinzelpreisZeichen")), QStringLiteral("0,00 EUR"));
    EXPECT_EQ(cap(test::child<QLabel>(w, "lbltexthöhe")), QStringLiteral("0"));
}

// Leaving a percent field writes the euro amount with the "0.00" pattern from
// the floating-point product: 9.80 x 3.01 % = 0.29498 gives 0.29.
TEST_F(CalcWindow, PercentFieldGivesTheEuroAmountRoundedOnce) {
    test::child<RichBox>(w, "rtfText")->setFocus();
    typeText(QStringLiteral("Müller G"));
    pickHeight(0);
    ASSERT_EQ(lastCalculation().NetPrice, Currency::fromRaw(98000));
    typeInto(test::child<NumberEdit>(w, "txtProzent"), QStringLiteral("3.01"));
    QTest::keyClick(test::child<NumberEdit>(w, "txtProzent"), Qt::Key_Tab);
    EXPECT_EQ(test::child<NumberEdit>(w, "txtProzentDM")->text(), QStringLiteral("0.29"));
    EXPECT_EQ(cap(test::child<QLabel>(w, "lblPreisNettoGesamt")), QStringLiteral("10,09 EUR"));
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
        test::child<RichBox>(w, "rtfText")->setFocus();
        test::child<RichBox>(w, "rtfText")->selectAll();
        typeText(QString::fromLatin1(j.text));
        pickHeight(row++);
        typeInto(test::child<NumberEdit>(w, "txtStück"), QString::fromLatin1(j.pieces));
        QTest::keyClick(test::child<NumberEdit>(w, "txtStück"), Qt::Key_Tab);
        NumberEdit *pct = j.discount ? test::child<NumberEdit>(w, "txtRabatt")
                                     : test::child<NumberEdit>(w, "txtProzent");
        NumberEdit *euro = j.discount ? test::child<NumberEdit>(w, "txtRabattDM")
                                      : test::child<NumberEdit>(w, "txtProzentDM");
        typeInto(pct, QString::fromLatin1(j.percent));
        QTest::keyClick(pct, Qt::Key_Tab);
        EXPECT_EQ(euro->text(), QString::fromLatin1(j.euro));
        EXPECT_EQ(cap(test::child<QLabel>(w, "lblPreisNettoGesamt")), QString::fromLatin1(j.total));
        EXPECT_NE(cap(test::child<QLabel>(w, "lblBruttoGesamt")), CalcOverflowText);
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

// A long amount that leaving the percent field wrote into the euro field
// (longer than the 8 characters the user may type there) is the user's to
// edit with undo: shortening it, or typing over it, and Ctrl+Z brings it
// back; typing still cannot make it longer.
TEST_F(CalcWindow, UndoInANumberFieldWorksAfterItsLongAmountIsShortened) {
    test::writeBytes(env.file(QStringLiteral("Brivex.pdb")),
                     "[Versalien]\r\n0=50\r\n[Preise]\r\n0=9.90 EUR\r\n");
    ASSERT_TRUE(probe(w).LoadLetterHeights(QStringLiteral("TEST")));
    probe(w).rtfText->setFocus();
    probe(w).rtfText->selectAll();
    typeText(QStringLiteral("ABC"));
    pickHeight(0);
    typeInto(test::child<NumberEdit>(w, "txtStück"), QStringLiteral("999999"));
    QTest::keyClick(test::child<NumberEdit>(w, "txtStück"), Qt::Key_Tab);
    NumberEdit *pct = test::child<NumberEdit>(w, "txtRabatt");
    NumberEdit *euro = test::child<NumberEdit>(w, "txtRabattDM");
    const QString amount = QStringLiteral("4454995.55");
    struct Edit {
        const char *name;
        std::function<void()> keys;
        QString after;
    };
    const Edit edits[] = {
        {"two Backspaces at the end",
         [&] {
             QTest::keyClick(euro, Qt::Key_End);
             QTest::keyClick(euro, Qt::Key_Backspace);
             QTest::keyClick(euro, Qt::Key_Backspace);
         },
         QStringLiteral("4454995.")},
        {"typed over", [&] { typeText(QStringLiteral("7"), euro); }, QStringLiteral("7")},
    };
    for (const Edit &e : edits) {
        SCOPED_TRACE(e.name);
        typeInto(pct, QStringLiteral("15"));
        QTest::keyClick(pct, Qt::Key_Tab);
        ASSERT_EQ(euro->text(), amount);
        // Into the field as the user gets there: Tab selects all of it.
        euro->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        ASSERT_TRUE(euro->hasFocus());
        e.keys();
        ASSERT_EQ(euro->text(), e.after);
        QTest::keyClick(euro, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(euro->text(), amount);
        // Whole again, and typing cannot make it longer.
        QTest::keyClick(euro, Qt::Key_End);
        typeText(QStringLiteral("123"), euro);
        EXPECT_EQ(euro->text(), amount);
        typeInto(euro, QStringLiteral("0"));
        QTest::keyClick(euro, Qt::Key_Tab);
    }
}

// Leaving a percent field couples again, edited or not: the euro amount
// follows the piece count typed in the meantime.
TEST_F(CalcWindow, LeavingAPercentFieldRecomputesItsEuroAmount) {
    test::child<RichBox>(w, "rtfText")->setFocus();
    typeText(QStringLiteral("ABC"));
    pickHeight(0); // 3 x 1.40 = 4.20
    typeInto(test::child<NumberEdit>(w, "txtProzent"), QStringLiteral("10"));
    QTest::keyClick(test::child<NumberEdit>(w, "txtProzent"), Qt::Key_Tab);
    ASSERT_EQ(test::child<NumberEdit>(w, "txtProzentDM")->text(), QStringLiteral("0.42"));
    typeInto(test::child<NumberEdit>(w, "txtStück"), QStringLiteral("2"));
    QTest::keyClick(test::child<NumberEdit>(w, "txtStück"), Qt::Key_Tab);
    ASSERT_EQ(cap(test::child<QLabel>(w, "lblPreisNetto")), QStringLiteral("8,40 EUR"));
    // Through the percent field without typing.
    QTest::mouseClick(test::child<NumberEdit>(w, "txtProzent"), Qt::LeftButton);
    ASSERT_TRUE(test::child<NumberEdit>(w, "txtProzent")->hasFocus());
    QTest::keyClick(test::child<NumberEdit>(w, "txtProzent"), Qt::Key_Tab);
    EXPECT_EQ(test::child<NumberEdit>(w, "txtProzent")->text(), QStringLiteral("10"));
    EXPECT_EQ(test::child<NumberEdit>(w, "txtProzentDM")->text(), QStringLiteral("0.84"));
    EXPECT_EQ(cap(test::child<QLabel>(w, "lblPreisNettoGesamt")), QStringLiteral("9,24 EUR"));
}

// A character outside the Basic Multilingual Plane is one character: counted
// and priced once. Line breaks still do not count.
TEST_F(CalcWindow, CharactersOutsideTheBmpCountOnce) {
    test::child<RichBox>(w, "rtfText")->setFocus();
    auto typeChar = [&](const QString &ch) {
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, ch,
                            Qt::NoModifier);
    };
    typeText(QStringLiteral("A"));
    typeChar(QString::fromUtf8("\xF0\x9F\x98\x80")); // U+1F600
    QTest::keyClick(test::child<RichBox>(w, "rtfText"), Qt::Key_Return);
    typeChar(QString::fromUtf8("\xF0\x9D\x84\x9E")); // U+1D11E
    typeText(QStringLiteral("B"));
    pickHeight(0);
    EXPECT_EQ(cap(test::child<QLabel>(w, "lblTextlenBox")), QStringLiteral("4"));
    EXPECT_EQ(test::child<QLabel>(w, "lblTextlenBox")->toolTip(),
              QStringLiteral("Textlänge in Zeichen: 4"));
    EXPECT_EQ(cap(test::child<QLabel>(w, "lblPreisNetto")), QStringLiteral("5,60 EUR"));
    // A selection of the emoji alone, made with the keys in the editor
    // the click gave the focus back to.
    QTest::mouseClick(test::child<RichBox>(w, "rtfText")->viewport(), Qt::LeftButton, {},
                      test::child<RichBox>(w, "rtfText")->viewport()->rect().bottomRight() -
                          QPoint(5, 5));
    ASSERT_EQ(QApplication::focusWidget(), test::child<RichBox>(w, "rtfText"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(test::child<RichBox>(w, "rtfText")->SelLength(), 2);
    EXPECT_EQ(cap(test::child<QLabel>(w, "lblTextlenBox")), QStringLiteral("1"));
    EXPECT_EQ(cap(test::child<QLabel>(w, "lblPreisNetto")), QStringLiteral("1,40 EUR"));
}

// The letter-height list has one choice: a click on a row, with or without
// Ctrl, leaves exactly that row chosen and priced.
TEST_F(CalcWindow, CtrlClickKeepsOneLetterHeightChosen) {
    test::child<RichBox>(w, "rtfText")->setText(QStringLiteral("AB"));
    pickHeight(0);
    QListWidget *l = test::child<LetterHeightList>(w, "cboBuchstabenhöhe");
    QTest::mouseClick(l->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      l->visualItemRect(l->item(0)).center());
    EXPECT_EQ(l->selectedItems(), QList<QListWidgetItem *>{l->item(0)});
    EXPECT_EQ(cap(test::child<QLabel>(w, "lblEinzelpreisZeichen")), QStringLiteral("1,40 EUR"));
    EXPECT_EQ(cap(test::child<QLabel>(w, "lblPreisNetto")), QStringLiteral("2,80 EUR"));
    EXPECT_TRUE(test::child<NumberEdit>(w, "txtProzentDM")->isEnabled());
    QTest::mouseClick(l->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      l->visualItemRect(l->item(2)).center());
    EXPECT_EQ(l->selectedItems(), QList<QListWidgetItem *>{l->item(2)});
    EXPECT_EQ(cap(test::child<QLabel>(w, "lbltexthöhe")), QStringLiteral("Riesig"));
}
