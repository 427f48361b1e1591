// The main window's container commands: "Text in Container" (button and F5),
// "Container einsehen" (F4) and "Container löschen" (Ctrl+F11).
#include "RecordExample.h"
#include "TestEnv.h"
#include "core/foundation/AppState.h"
#include "core/foundation/ErrorHandling.h"
#include "core/platform/Dialogs.h"
#include "editor/frmContainer.h"
#include "foundation/frmWait.h"
#include "mainwindow/frmMain.h"
#include "platform/ModalRun.h"
#include "platform/RichBox.h"
#include "support/MainWindowTest.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace brivex;

namespace {

class ContainerCommands : public test::MainWindowTest {
  protected:
    void SetUp() override {
        createMain();
        // Fixture for the worked example: VAT 19 %, heights in mm and blanks not counted, with the
        // fixed surcharge "10 %" and fixed discount "2.50 EUR" as entry 1 of their tables. A count
        // of 2 keeps entry 1 inside each table, so FillFixedCombos can offer them to
        // enterExample's findText.
        settings().VatPercent = 19;
        settings().HeightUnit = QStringLiteral("mm");
        settings().CountBlanks = 0;
        settings().SurchargeTable.values[1] = QStringLiteral("10 %");
        settings().SurchargeTable.count = 2;
        settings().DiscountTable.values[1] = QStringLiteral("2.50 EUR");
        settings().DiscountTable.count = 2;
        // One letter height, 50, at 1.40 EUR per character; LoadLetterHeights must succeed, so row
        // 0 of the height list is that height for enterExample.
        test::writeBytes(env.file(QStringLiteral("Brivex.pdb")),
                         "[Versalien]\r\n0=50\r\n[Preise]\r\n0=1.40 EUR\r\n");
        ASSERT_TRUE(probe(w).LoadLetterHeights(QStringLiteral("TEST")));
        probe(w).FillFixedCombos();
        // commandsOn expects the button and both actions to agree, so these must start disabled
        // like the button.
        test::child<QAction>(w, "mnuContainerLook")
            ->setEnabled(false); // as the start-up leaves them
        test::child<QAction>(w, "mnuContainerClear")->setEnabled(false);
        showMain();
        // Only the boxes shown by a test's own steps are then in the list the tests check.
        dlg::shownBoxes().clear();
    }
    // The worked example in the main window's fields, put in place and priced
    // once: the state the container commands start from.
    void enterExample() {
        RichBox *e = test::child<RichBox>(w, "rtfText");
        e->setText(QStringLiteral("Werbung"));
        e->select(0, 7);
        // The font is set on the text itself, so the record's font line reads Arial.
        e->setSelFontName(QStringLiteral("Arial"));
        // Caret at the end with nothing selected: the whole text is quoted (a selection would
        // quote only itself).
        e->setSelStart(7);
        test::child<LetterHeightList>(w, "cboBuchstabenhöhe")->setCurrentRow(0);
        test::child<NumberEdit>(w, "txtStück")->setText(QStringLiteral("3"));
        // The free surcharge of 5.00 EUR; the fixed surcharge and discount come from the combos
        // below.
        test::child<NumberEdit>(w, "txtProzentDM")->setText(QStringLiteral("5.00"));
        test::child<QComboBox>(w, "cboAufpreis")
            ->setCurrentIndex(
                test::child<QComboBox>(w, "cboAufpreis")->findText(QStringLiteral("10 %")));
        test::child<QComboBox>(w, "cboRabatt")
            ->setCurrentIndex(
                test::child<QComboBox>(w, "cboRabatt")->findText(QStringLiteral("2.50 EUR")));
        probe(w).Calc();
        // The same gross total as the worked record, so the record the commands write can be
        // compared with it byte for byte.
        ASSERT_EQ(test::child<QLabel>(w, "lblBruttoGesamt")->text(), QStringLiteral("41,46 EUR"));
        // Tests check that the commands hand the focus back to the editor, so it starts there.
        e->setFocus();
        QApplication::processEvents();
    }
    QString containerText() const { return frmContainer::get()->rtfTextC()->Text(); }
    // Reads the button's state and checks both menu actions against it, so one call covers all
    // three commands.
    bool commandsOn() const {
        const bool look = test::child<QPushButton>(w, "cmdContainerLook")->isEnabled();
        EXPECT_EQ(test::child<QAction>(w, "mnuContainerLook")->isEnabled(), look);
        EXPECT_EQ(test::child<QAction>(w, "mnuContainerClear")->isEnabled(), look);
        return look;
    }
};

// F5 and the button each append one record; the first one switches the look and clear commands on
// without showing the container. Afterwards the wait window is hidden, the cursor is normal, the
// editor has the focus and no box was shown.
TEST_F(ContainerCommands, TwoRecordsInARowFromF5AndTheButton) {
    enterExample();
    EXPECT_FALSE(commandsOn());
    QTest::keyClick(test::child<RichBox>(w, "rtfText"), Qt::Key_F5);
    // Compared as UTF-8 bytes, so a difference in tabs, line ends or umlauts shows in the failure
    // output.
    EXPECT_EQ(containerText().toUtf8(), test::workedExampleRecord().toUtf8());
    EXPECT_TRUE(commandsOn());
    EXPECT_FALSE(frmContainer::get()->isVisible()); // not brought up

    test::child<QPushButton>(w, "cmdNotiz")->click();
    // The second record follows the first with nothing in between.
    EXPECT_EQ(containerText(), test::workedExampleRecord() + test::workedExampleRecord());
    // The rule line, two empty lines, the next header.
    EXPECT_TRUE(containerText().contains(QString(125, QLatin1Char('-')) +
                                         QStringLiteral("\r\n\r\n\r\nZu Kalkulierender Text: ")));
    EXPECT_FALSE(frmWait::instance()->isVisible());
    EXPECT_NE(w->cursor().shape(), Qt::WaitCursor);
    EXPECT_EQ(QApplication::focusWidget(), test::child<RichBox>(w, "rtfText"));
    EXPECT_TRUE(dlg::shownBoxes().empty());
}

// The container already holds a bold "Kunde". After Ctrl+Home and six Right keys the caret stands
// after "Zeile ". Shift+Ctrl+End then selects "eins\r\nzwei", and only that is quoted.
TEST_F(ContainerCommands, ASelectionQuotesOnlyItselfAndAFormattedContainerBecomesPlain) {
    enterExample();
    RichBox *box = frmContainer::get()->rtfTextC();
    box->setText(QStringLiteral("Kunde"));
    box->select(0, 5);
    box->setSelBold(true);
    test::child<RichBox>(w, "rtfText")->setText(QStringLiteral("Zeile eins\r\nzwei"));
    // "eins", CR LF, "zwei" selected by the keys; each key's release prices it.
    test::child<RichBox>(w, "rtfText")->setFocus();
    key(Qt::Key_Home, Qt::ControlModifier);
    for (int i = 0; i < 6; ++i)
        key(Qt::Key_Right);
    key(Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(test::child<RichBox>(w, "rtfText")->SelText(), QStringLiteral("eins\r\nzwei"));
    test::child<QAction>(w, "mnuNotiz")->trigger();
    EXPECT_TRUE(containerText().startsWith(
        QStringLiteral("Kunde\r\nZu Kalkulierender Text: \r\n\r\n\"eins\r\nzwei\"")));
    // 8 is "eins" plus "zwei": the CR LF of the selection is not counted as characters.
    EXPECT_TRUE(containerText().contains(QStringLiteral("Textlänge in Zeichen: \t\t8\r\n")));
    box->select(0, 5);
    // After the record is appended, the earlier bold "Kunde" is no longer bold.
    EXPECT_EQ(box->SelBold(), false);
}

TEST_F(ContainerCommands, RecordAfterRecordGivesWhatWritingTheWholeTextGives) {
    // Records go on at the end; the container must end as the whole text
    // written back as plain text would leave it, also when the user moved
    // the caret, formatted or typed in it between two records.
    enterExample();
    RichBox *box = frmContainer::get()->rtfTextC();
    // Twelve records, alternating: even i by the button, odd i by F5. Between records the
    // container gets a bare selection (i 3), bold red formatting over its first 60 characters (i
    // 6), and typed text at its end (i 8).
    for (int i = 0; i < 12; ++i) {
        if (i % 2)
            QTest::keyClick(test::child<RichBox>(w, "rtfText"), Qt::Key_F5);
        else
            test::child<QPushButton>(w, "cmdNotiz")->click();
        if (i == 3)
            box->select(40, 30); // a selection only
        if (i == 6) {
            box->select(0, 60);
            box->setSelBold(true);
            box->setSelColor(255);
        }
        if (i == 8) {
            box->setSelStart(box->textLength());
            box->setSelText(QStringLiteral("von Hand\r\n"));
        }
    }
    // After the last record the caret is at the start, with no selection and no undo history.
    EXPECT_EQ(box->SelStart(), 0);
    EXPECT_EQ(box->SelLength(), 0);
    EXPECT_FALSE(box->CanUndo());
    const QTextCharFormat caret = box->currentCharFormat();
    const QString text = box->Text();
    EXPECT_EQ(text.count(QStringLiteral("Zu Kalkulierender Text: ")), 12);
    // The record's leading CR LF puts an empty line between the typed text and the next header.
    EXPECT_TRUE(text.contains(QStringLiteral("von Hand\r\n\r\nZu Kalkulierender Text: ")));
    const QString appended = box->TextRTF();

    // The container filled the old way: the whole text, caret format plain.
    frmContainer::get()->setText(text);
    EXPECT_EQ(box->TextRTF(), appended);
    EXPECT_EQ(box->currentCharFormat(), caret);
    box->selectAll();
    EXPECT_EQ(box->SelBold(), false);
    EXPECT_EQ(box->SelColor(), 0);
}

// Each of the two commands is run with the next append made to fail. The container must keep
// "vorher", one "Fehler" box must be shown, and ErrorLabel must equal the case's label. The
// commands stay off, the wait window is not left visible and the wait cursor is gone.
TEST_F(ContainerCommands, AFailedRecordLeavesTheContainerAndClosesTheWaitWindow) {
    enterExample();
    frmContainer::get()->rtfTextC()->setText(QStringLiteral("vorher"));
    struct Case {
        const char *label;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"MAIN-cmdNotiz_Click", [&] { test::child<QPushButton>(w, "cmdNotiz")->click(); }},
        {"MAIN-mnuNptiz_Click", [&] { test::child<QAction>(w, "mnuNotiz")->trigger(); }}};
    for (const Case &k : cases) {
        SCOPED_TRACE(k.label);
        dlg::shownBoxes().clear();
        // Armed again for each case, since it concerns only the next append.
        frmContainer::failNextAppend(7);
        k.run();
        EXPECT_EQ(containerText(), QStringLiteral("vorher"));
        ASSERT_EQ(dlg::shownBoxes().size(), 1u);
        EXPECT_EQ(dlg::shownBoxes()[0].title, QStringLiteral("Fehler"));
        EXPECT_EQ(ErrorLabel, QString::fromUtf8(k.label));
        EXPECT_FALSE(commandsOn());
        EXPECT_FALSE(frmWait::isLoaded() && frmWait::instance()->isVisible());
        EXPECT_NE(w->cursor().shape(), Qt::WaitCursor);
    }
}

// F4 shows the container modally; Ctrl+F11 and the menu action ask Yes/No before they empty it.
TEST_F(ContainerCommands, LookShowsTheContainerAndClearAsksFirst) {
    enterExample();
    test::child<QAction>(w, "mnuNotiz")->trigger();
    const QString text = containerText();
    // F4 shows the container modally, then the focus is back in the editor.
    bool shown = false;
    // The hook receives the window being run modally; shown becomes true only for the container
    // window.
    modal::hook() = [&](QWidget *win) { shown = win == frmContainer::get(); };
    QTest::keyClick(test::child<RichBox>(w, "rtfText"), Qt::Key_F4);
    EXPECT_TRUE(shown);
    EXPECT_EQ(QApplication::focusWidget(), test::child<RichBox>(w, "rtfText"));

    // No keeps everything.
    dlg::scriptAnswer(dlg::No);
    QTest::keyClick(test::child<RichBox>(w, "rtfText"), Qt::Key_F11, Qt::ControlModifier);
    ASSERT_EQ(dlg::shownBoxes().size(), 1u);
    EXPECT_EQ(dlg::shownBoxes()[0].prompt,
              QStringLiteral("Sind Sie sicher das Sie den Text-Container löschen möchten?"));
    EXPECT_EQ(dlg::shownBoxes()[0].style, dlg::YesNo);
    EXPECT_EQ(dlg::shownBoxes()[0].title, QStringLiteral("Container löschen"));
    EXPECT_EQ(containerText(), text);
    EXPECT_TRUE(commandsOn());

    // Emptying it by hand changes nothing; Yes empties it and disables all three.
    frmContainer::get()->rtfTextC()->clear();
    EXPECT_TRUE(commandsOn());
    frmContainer::get()->rtfTextC()->setText(text);
    dlg::scriptAnswer(dlg::Yes);
    test::child<QAction>(w, "mnuContainerClear")->trigger();
    EXPECT_TRUE(containerText().isEmpty());
    EXPECT_FALSE(commandsOn());
    EXPECT_EQ(QApplication::focusWidget(), test::child<RichBox>(w, "rtfText"));
}

} // namespace
