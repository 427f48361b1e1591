// The text container window driven through its menus, keys and buttons:
// hiding instead of unloading, open and save, find, editing, printing.
#include "TestEnv.h"
#include "core/foundation/AppState.h"
#include "core/foundation/ErrorHandling.h"
#include "core/platform/Clock.h"
#include "core/platform/Dialogs.h"
#include "editor/frmContainer.h"
#include "foundation/CommonControls.h"
#include "mainwindow/frmMain.h"
#include "platform/DesktopOpen.h"
#include "platform/ModalRun.h"
#include "platform/Printer.h"
#include "platform/RichBox.h"
#include "support/CupsQueue.h"
#include "support/PdfTools.h"
#include "support/UserInput.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <QTimer>

#include <functional>

using namespace brivex;

namespace {

// Every test works on the one container window the program keeps, reached through
// frmContainer::get(), so text, menu states and the print buffer carry over from earlier tests
// unless a test sets them. SetUp and the helpers bring it to a known start: shown, active, the
// focus in the text and an empty log of message boxes.
class ContainerWindow : public test::BrivexTest {
  protected:
    // The editor state is handed over before the window is fetched, so find in every test reads
    // and writes this fixture's editorState. The log of shown boxes is cleared last, after show(),
    // so nothing raised while the window appears counts against a test.
    void SetUp() override {
        frmContainer::setEditorState(&editorState);
        c = frmContainer::get();
        box = c->rtfTextC();
        show();
        dlg::shownBoxes().clear();
    }
    // Key clicks go to the active window, so the helper waits up to 30 seconds for the window to
    // be exposed and then again for it to be active. It then puts the focus into the text. A
    // failed ASSERT here ends only this helper, as gtest does for void helpers, and the test goes
    // on. processEvents lets the window handle its activation before the next step.
    void show() {
        c->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(c, 30000));
        QApplication::setActiveWindow(c);
        ASSERT_TRUE(QTest::qWaitForWindowActive(c, 30000));
        box->setFocus();
        QApplication::processEvents();
    }
    // Hiding and showing again takes the window through activation anew, and activation is when
    // its print commands are set from the text.
    void reshow() {
        c->hide();
        show();
    }
    QAction *action(const char *name) { return test::child<QAction>(c, name); }
    // Bold "Kunde" then plain text, as a loaded document might be.
    void formattedText() {
        box->setText(QStringLiteral("Kunde Meier\r\nSchild 12,50 EUR"));
        box->select(0, 5);
        box->setSelBold(true);
        box->setSelStart(0);
    }
    // The file name is resolved in the test environment's file area.
    QString path(const char *name) { return env.file(QString::fromUtf8(name)); }

    // editorState is a member and ends with the fixture, while the container lives on into the
    // next test, so the state is taken back from it here.
    void TearDown() override { frmContainer::dropEditorState(&editorState); }

    EditorState editorState; // the main window's, whose search text find shares
    frmContainer *c = nullptr;
    RichBox *box = nullptr;
};

TEST_F(ContainerWindow, HidesInsteadOfUnloadingKeepingTextAndFindState) {
    ASSERT_EQ(c->windowTitle(), QStringLiteral("Text Container"));
    box->setText(QStringLiteral("Notiz"));
    // Find again is switched on by hand, so that each way of leaving can be seen to keep it.
    c->mnuFindNext()->setEnabled(true);
    // Four ways to leave the window. Each must only hide it: the same object still loaded, its
    // text and its find state kept.
    const std::function<void()> ways[] = {
        [&] { test::child<QPushButton>(c, "Command1")->click(); },
        [&] { action("mnuExit")->trigger(); },
        [&] { c->close(); }, // the close box and Alt+F4
        [&] {
            // The focus goes to the OK button first, because Return inside the text makes a new
            // line instead, as the end of this test shows.
            test::child<QPushButton>(c, "Command1")->setFocus();
            QTest::keyClick(test::child<QPushButton>(c, "Command1"),
                            Qt::Key_Return); // OK is the default button outside the text
        },
    };
    // The window is shown again after each way, so every way starts from the visible, active
    // window.
    for (size_t i = 0; i < std::size(ways); ++i) {
        SCOPED_TRACE(i);
        ways[i]();
        // The hide runs through events, so they are handled before the window is checked.
        QApplication::processEvents();
        EXPECT_FALSE(c->isVisible());
        EXPECT_TRUE(frmContainer::isLoaded());
        EXPECT_EQ(frmContainer::get(), c);
        EXPECT_EQ(box->Text(), QStringLiteral("Notiz"));
        EXPECT_TRUE(c->mnuFindNext()->isEnabled());
        show();
    }
    // Enter inside the text makes a new line and leaves the window open.
    box->setSelStart(5);
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_TRUE(c->isVisible());
    EXPECT_EQ(box->Text(), QStringLiteral("Notiz\r\n"));
}

TEST_F(ContainerWindow, SaveAndReopenGiveTheSameDocument) {
    formattedText();
    // The RTF of the bold and plain text, to be compared with what the reopened file gives.
    const QString rtfBefore = box->TextRTF();
    // The name is chosen without an extension. The save appends ".rtf", while dialogFileName keeps
    // the name as it was chosen.
    dlg::scriptFileName(path("Liste"));
    action("mnuSave")->trigger();
    ASSERT_TRUE(QFile::exists(path("Liste.rtf")));
    EXPECT_TRUE(test::readBytes(path("Liste.rtf")).startsWith("{\\rtf"));
    EXPECT_EQ(c->dialogFileName(), path("Liste")); // the name as chosen

    // The changed text is unsaved, so Open first asks whether to save it. The scripted No lets the
    // file replace the text without a save.
    box->setText(QStringLiteral("anders"));
    dlg::scriptAnswer(dlg::No);
    dlg::scriptFileName(path("Liste.rtf"));
    action("mnuOpen")->trigger();
    EXPECT_EQ(box->Text(), QStringLiteral("Kunde Meier\r\nSchild 12,50 EUR"));
    box->select(0, 5);
    EXPECT_EQ(box->SelBold(), true);
    EXPECT_EQ(box->TextRTF(), rtfBefore);
    // Only one box appears in all: the save question of Open, in the Yes/No/Cancel question style.
    // The save itself shows none.
    ASSERT_EQ(dlg::shownBoxes().size(), 1u);
    EXPECT_EQ(dlg::shownBoxes()[0].prompt, QStringLiteral("Möchten Sie die Änderungen speichern?"));
    EXPECT_EQ(dlg::shownBoxes()[0].style, dlg::YesNoCancel + dlg::Question);
}

TEST_F(ContainerWindow, SaveNamesAndAskingBeforeReplacingTheFileWritten) {
    box->setText(QStringLiteral("neu"));
    struct Case {
        const char *chosen, *written;
    };
    // The extension check goes by exact case. "Liste.RTF" does not end in ".rtf", so
    // "Liste.RTF.rtf" is written, while "A.rtf" is written as chosen.
    for (const Case &k : {Case{"Liste.RTF", "Liste.RTF.rtf"}, Case{"A.rtf", "A.rtf"}}) {
        dlg::scriptFileName(path(k.chosen));
        c->SaveNow();
        EXPECT_TRUE(QFile::exists(path(k.written))) << k.written;
    }
    // When ".rtf" was appended, the name as chosen is never written.
    EXPECT_FALSE(QFile::exists(path("Liste.RTF")));

    // "Liste" writes the existing Liste.rtf: asked first; No keeps the old file.
    test::writeBytes(path("Liste.rtf"), "{\\rtf1 alt}");
    dlg::shownBoxes().clear();
    dlg::scriptFileName(path("Liste"));
    dlg::scriptAnswer(dlg::No);
    // With No, the old bytes stay as they were. Yes then writes the new text over them.
    c->SaveNow();
    ASSERT_EQ(dlg::shownBoxes().size(), 1u);
    EXPECT_TRUE(
        dlg::shownBoxes()[0].prompt.contains(QStringLiteral("Liste.rtf\" existiert bereits")));
    EXPECT_EQ(test::readBytes(path("Liste.rtf")), QByteArray("{\\rtf1 alt}"));
    dlg::scriptFileName(path("Liste"));
    dlg::scriptAnswer(dlg::Yes);
    c->SaveNow();
    EXPECT_TRUE(test::readBytes(path("Liste.rtf")).contains("neu"));

    // A folder that cannot be written: the error convention, nothing written.
    dlg::shownBoxes().clear();
    // "fehlt" is a folder that does not exist, so the write cannot be made. The result is one
    // error box titled "Fehler", with ErrorLabel naming the container's save routine.
    dlg::scriptFileName(path("fehlt/Liste"));
    c->SaveNow();
    ASSERT_EQ(dlg::shownBoxes().size(), 1u);
    EXPECT_EQ(dlg::shownBoxes()[0].title, QStringLiteral("Fehler"));
    EXPECT_EQ(ErrorLabel, QStringLiteral("CONTAINER-SaveNow"));
    EXPECT_FALSE(QFile::exists(path("fehlt/Liste.rtf")));
}

// The container's document reached through a link is written where the
// link points; the link stays, and nothing is left beside either.
TEST_F(ContainerWindow, SaveThroughALinkWritesTheFileItNames) {
    // data/Liste.rtf is the real file. Liste.rtf beside data is a link to it, whose relative
    // target is resolved from the link's own folder.
    QDir().mkpath(path("data"));
    test::writeBytes(path("data/Liste.rtf"), "{\\rtf1 alt}");
    ASSERT_TRUE(QFile::link(QStringLiteral("data/Liste.rtf"), path("Liste.rtf")));
    box->setText(QStringLiteral("neu"));
    dlg::scriptFileName(path("Liste.rtf"));
    action("mnuSave")->trigger();
    // No box at all: neither a question nor an error.
    EXPECT_TRUE(dlg::shownBoxes().empty());
    EXPECT_TRUE(QFileInfo(path("Liste.rtf")).isSymLink());
    EXPECT_TRUE(test::readBytes(path("data/Liste.rtf")).contains("neu"));
    // One file in data, hidden files counted, means no temporary or backup copy was left beside
    // the target.
    EXPECT_EQ(QDir(path("data")).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(ContainerWindow, OpenAsksEveryTimeAndAFailedOpenLeavesTheText) {
    formattedText();
    const QString rtfBefore = box->TextRTF();
    // Cancel: nothing; Yes then Cancel in the save dialog: no open dialog.
    dlg::scriptAnswer(dlg::Cancel);
    c->LoadNow();
    // Yes opens the save dialog, and the empty name cancels it. No open dialog follows, so the
    // second scripted name stays unused. nie.rtf exists with other content, so an open that did
    // run would change the text.
    dlg::scriptAnswer(dlg::Yes);
    dlg::scriptFileName(QString());
    dlg::scriptFileName(path("nie.rtf")); // would be the open dialog's answer
    test::writeBytes(path("nie.rtf"), "nie");
    c->LoadNow();
    EXPECT_EQ(box->TextRTF(), rtfBefore);
    // No, then Cancel in the open dialog (the unused answer above is used up first).
    dlg::resetSeams();
    dlg::scriptAnswer(dlg::No);
    dlg::scriptFileName(QString());
    c->LoadNow();
    EXPECT_EQ(box->TextRTF(), rtfBefore);

    // A missing file, a picture: a message, the container as it was.
    test::writeBytes(path("bild.png"), QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    struct Case {
        const char *file, *title, *says;
    };
    // Each failing open shows two boxes: the save question first and the failure second. A missing
    // file gets the title "Fehler", a file that is no text gets "Öffnen". The empty expectation of
    // the first case matches any prompt, since every QString contains the empty string.
    for (const Case &k : {Case{"weg.rtf", "Fehler", ""},
                          Case{"bild.png", "Öffnen", "kein Text- oder RTF-Dokument"}}) {
        SCOPED_TRACE(k.file);
        dlg::shownBoxes().clear();
        dlg::scriptAnswer(dlg::No);
        dlg::scriptFileName(path(k.file));
        c->LoadNow();
        ASSERT_EQ(dlg::shownBoxes().size(), 2u);
        EXPECT_EQ(dlg::shownBoxes()[1].title, QString::fromUtf8(k.title));
        EXPECT_TRUE(dlg::shownBoxes()[1].prompt.contains(QString::fromUtf8(k.says)));
        // The text and its formats stay as they were before the failed open.
        EXPECT_EQ(box->TextRTF(), rtfBefore);
    }
    // A plain text file loads as text.
    test::writeBytes(path("n.txt"), "Zeile 1\r\nZeile 2");
    // No to the question, and the text file replaces the text, CR LF and all.
    dlg::scriptAnswer(dlg::No);
    dlg::scriptFileName(path("n.txt"));
    c->LoadNow();
    EXPECT_EQ(box->Text(), QStringLiteral("Zeile 1\r\nZeile 2"));
}

TEST_F(ContainerWindow, FindAndFindAgainShareTheSearchTextWithTheEditor) {
    box->setText(QStringLiteral("aaa Muster"));
    box->setSelStart(0);
    // Find again is off before any search.
    EXPECT_FALSE(c->mnuFindNext()->isEnabled());
    dlg::scriptInput(QStringLiteral("aa"));
    // Ctrl+F takes the scripted "aa" as the search text. The container searches from one character
    // after the caret: from caret 0 the search starts at 1 and finds "aa" at 1, not at 0.
    QTest::keyClick(box, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(editorState.LastSearchText, QStringLiteral("aa"));
    EXPECT_EQ(box->SelStart(), 1);
    EXPECT_EQ(box->SelLength(), 2);
    EXPECT_TRUE(c->mnuFindNext()->isEnabled());
    // F3 searches again from one after the match, at 2, where "a Muster" holds no "aa". The caret
    // goes to 0 with nothing selected, a plain OK message names the text, and Find again is
    // switched off.
    QTest::keyClick(box, Qt::Key_F3);
    EXPECT_EQ(box->SelStart(), 0);
    EXPECT_EQ(box->SelLength(), 0);
    ASSERT_FALSE(dlg::shownBoxes().empty());
    EXPECT_EQ(dlg::shownBoxes().back().prompt, QStringLiteral("Suchtext \"aa\" nicht gefunden!"));
    EXPECT_EQ(dlg::shownBoxes().back().style, dlg::OkOnly);
    EXPECT_FALSE(c->mnuFindNext()->isEnabled());

    // The main editor's find writes the same text; "Weitersuchen" looks for it.
    editorState.LastSearchText = QStringLiteral("MUSTER");
    c->mnuFindNext()->setEnabled(true);
    QTest::keyClick(box, Qt::Key_F3);
    EXPECT_EQ(box->SelStart(), 4);
    EXPECT_EQ(box->SelText(), QStringLiteral("Muster"));

    // Cancel stores an empty text, a hit one character on.
    box->setSelStart(2);
    dlg::scriptInput(QString());
    action("mnuSearch")->trigger();
    EXPECT_TRUE(editorState.LastSearchText.isEmpty());
    EXPECT_EQ(box->SelStart(), 3);
    EXPECT_EQ(box->SelLength(), 0);
    EXPECT_TRUE(c->mnuFindNext()->isEnabled());
}

TEST_F(ContainerWindow, EditingCommandsThroughTheirKeys) {
    box->setText(QStringLiteral("abc"));
    // Delete runs "Löschen": with nothing selected it removes nothing.
    box->setSelStart(1);
    QTest::keyClick(box, Qt::Key_Delete);
    EXPECT_EQ(box->Text(), QStringLiteral("abc"));
    // select(1, 1) is the "b".
    box->select(1, 1);
    QTest::keyClick(box, Qt::Key_Delete);
    EXPECT_EQ(box->Text(), QStringLiteral("ac"));
    // Undo once through the box's own buffer, then a beep.
    const int beeps = dlg::beepCount();
    QTest::keyClick(box, Qt::Key_U, Qt::ControlModifier);
    EXPECT_EQ(box->Text(), QStringLiteral("abc"));
    QTest::keyClick(box, Qt::Key_U, Qt::ControlModifier);
    EXPECT_EQ(box->Text(), QStringLiteral("abc"));
    EXPECT_EQ(dlg::beepCount(), beeps + 1);
    // Select all, copy, paste at the end.
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(box->SelLength(), 3);
    action("mnuCopy")->trigger();
    box->setSelStart(3);
    action("mnuPaste")->trigger();
    EXPECT_EQ(box->Text(), QStringLiteral("abcabc"));
    // The right button opens the edit menu, the left one does not.
    for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton}) {
        QMenu *opened = test::popupMenuOf([&] {
            QTest::mousePress(box->viewport(), b, {}, QPoint(10, 10));
            QTest::mouseRelease(box->viewport(), b, {}, QPoint(10, 10));
        });
        EXPECT_EQ(opened, b == Qt::RightButton ? test::child<QMenu>(c, "mnuBearbeiten") : nullptr);
    }
}

// A move of the caret or the selection by the user ends the undo step: the
// undo takes back only what was typed since.
TEST_F(ContainerWindow, AMoveOfTheCaretEndsTheUndoStep) {
    const struct {
        const char *how;
        std::function<void()> move;
    } cases[] = {
        {"Ctrl+Pos1, Ctrl+Ende",
         [this] {
             QTest::keyClick(box, Qt::Key_Home, Qt::ControlModifier);
             QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
         }},
        {"Pfeil links und rechts",
         [this] {
             QTest::keyClick(box, Qt::Key_Left);
             QTest::keyClick(box, Qt::Key_Right);
         }},
        {"Auswahl mit Shift und zurück",
         [this] {
             // Shift+Left selects the last character, and End drops the selection with the caret
             // at the end.
             QTest::keyClick(box, Qt::Key_Left, Qt::ShiftModifier);
             QTest::keyClick(box, Qt::Key_End);
         }},
        {"Klick an den Anfang und ans Ende",
         [this] {
             // The first click lands near the top left corner, at the start of the text. The
             // second lands 20 pixels right of the caret rectangle at the document's end, past the
             // last character, so the caret goes to the end.
             QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, QPoint(2, 4));
             QTextCursor end(box->document());
             end.movePosition(QTextCursor::End);
             QTest::mouseClick(box->viewport(), Qt::LeftButton, {},
                               box->cursorRect(end).center() + QPoint(20, 0));
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        box->setText(QString());
        QTest::keyClicks(box, QStringLiteral("eins "));
        c.move();
        // The move must leave the caret at 5 again, or "zwei" would not follow "eins ".
        ASSERT_EQ(box->SelStart(), 5);
        QTest::keyClicks(box, QStringLiteral("zwei"));
        ASSERT_EQ(box->Text(), QStringLiteral("eins zwei"));
        QTest::keyClick(box, Qt::Key_U, Qt::ControlModifier);
        EXPECT_EQ(box->Text(), QStringLiteral("eins "));
    }
    // Typing without a move stays one step.
    box->setText(QString());
    QTest::keyClicks(box, QStringLiteral("eins zwei"));
    // Without a move, "eins zwei" is a single step, and one undo empties the text.
    QTest::keyClick(box, Qt::Key_U, Qt::ControlModifier);
    EXPECT_EQ(box->Text(), QString());
}

TEST_F(ContainerWindow, HelpAboutAndPrinterSetupReturnToTheText) {
    // Ctrl+H opens the manual through the desktop, by an absolute path ending in "/Anleitung.mht".
    QTest::keyClick(box, Qt::Key_H, Qt::ControlModifier);
    ASSERT_EQ(desktop::openedUrls().size(), 1);
    EXPECT_TRUE(desktop::openedUrls()[0].endsWith(QStringLiteral("/Anleitung.mht")));
    EXPECT_TRUE(QFileInfo(desktop::openedUrls()[0]).isAbsolute());

    QString shown;
    // The modal hook is handed the window about to run modally, and here it only records its class
    // name. It is reset right after, because the lambda holds shown, a local of this test, by
    // reference.
    modal::hook() = [&](QWidget *win) { shown = win->metaObject()->className(); };
    QTest::keyClick(box, Qt::Key_F12, Qt::ControlModifier);
    modal::hook() = nullptr;
    EXPECT_EQ(shown, QStringLiteral("brivex::frmAbout"));

    // The printer set-up, cancelled: silent, the focus back in the text.
    CommonDialog::printerDialogCalls().clear();
    // An empty string scripts the setup dialog as cancelled. A cancelled setup shows no message,
    // and the focus returns to the text.
    Printer::scriptSetupDialog(QString());
    action("mnuPrinterConfig")->trigger();
    EXPECT_EQ(CommonDialog::printerDialogCalls().size(), 1u);
    EXPECT_TRUE(dlg::shownBoxes().empty());
    EXPECT_EQ(QApplication::focusWidget(), box);
}

TEST_F(ContainerWindow, PrintCommandsFollowTheTextBeforeTheKey) {
    // The text is emptied before the window is hidden and shown again, so activation sees an empty
    // text and switches both print commands off.
    box->clear();
    c->hide();
    show();
    EXPECT_FALSE(test::child<QPushButton>(c, "Command2")->isEnabled());
    EXPECT_FALSE(action("mnuPrint")->isEnabled());
    // The print state is set from the text as it stood when a key arrived. At X the text was still
    // empty, so printing stays off; at Y the text is "X", so printing comes on.
    QTest::keyClick(box, Qt::Key_X);
    EXPECT_FALSE(
        test::child<QPushButton>(c, "Command2")->isEnabled()); // empty when the key arrived
    QTest::keyClick(box, Qt::Key_Y);
    EXPECT_TRUE(test::child<QPushButton>(c, "Command2")->isEnabled());
    EXPECT_TRUE(action("mnuPrint")->isEnabled());
    // Likewise, the second Backspace arrives while "X" is still there, so the print button stays
    // on over an empty text.
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_TRUE(test::child<QPushButton>(c, "Command2")->isEnabled());
    EXPECT_TRUE(box->Text().isEmpty());
    // Text set while the window is hidden is picked up when it is shown again.
    c->hide();
    box->setText(QStringLiteral("Text"));
    show();
    EXPECT_TRUE(test::child<QPushButton>(c, "Command2")->isEnabled());
}

TEST_F(ContainerWindow, PrintsTheFramedSelectionAndLeavesTheContainerAsItWas) {
    // The clock is fixed, so the heading of the printout holds a known date and time.
    clock::setNow(QDateTime(QDate(2026, 12, 16), QTime(9, 5, 7)));
    formattedText();
    reshow();            // the print commands follow the text on activation
    // The first line and its CR LF are 11 + 2 = 13 characters, so 13 is where the second line
    // starts, and that line is 16 characters long.
    box->select(13, 16); // "Schild 12,50 EUR"
    const QString rtfBefore = box->TextRTF();
    const QString pdf = path("c.pdf");
    // The printout goes to a PDF file, whose page text is read back.
    Printer::setOutputPdf(pdf);
    test::child<QPushButton>(c, "Command2")->click();
    EXPECT_TRUE(dlg::shownBoxes().empty());
    const QStringList pages = test::pdfPages(pdf);
    ASSERT_EQ(pages.size(), 1);
    const QString &page = pages[0];
    EXPECT_TRUE(page.contains(QStringLiteral("Container - Ausdruck vom 16.12.2026 um 09:05:07")));
    EXPECT_TRUE(page.contains(QStringLiteral("Schild 12,50 EUR")));
    EXPECT_FALSE(page.contains(QStringLiteral("Kunde Meier")));
    // A rule of 125 dashes frames a printed selection. The whole-text printout below has none.
    EXPECT_TRUE(page.contains(QString(125, QLatin1Char('-'))));
    EXPECT_TRUE(page.contains(QStringLiteral("Brivex 1.4")));
    EXPECT_TRUE(page.contains(QStringLiteral("Seite: 1")));
    // The container keeps its text, formats and selection; print is back.
    EXPECT_EQ(box->TextRTF(), rtfBefore);
    EXPECT_EQ(box->SelText(), QStringLiteral("Schild 12,50 EUR"));
    EXPECT_TRUE(test::child<QPushButton>(c, "Command2")->isEnabled());
    EXPECT_TRUE(action("mnuPrint")->isEnabled());
    // The print buffer is Arial 9.75 regular.
    test::child<RichBox>(c, "rtfMem1")->select(2, 3);
    EXPECT_EQ(test::child<RichBox>(c, "rtfMem1")->SelFontName(), QStringLiteral("Arial"));
    EXPECT_EQ(test::child<RichBox>(c, "rtfMem1")->SelFontSize(), 9.75);
    EXPECT_EQ(test::child<RichBox>(c, "rtfMem1")->SelBold(), false);

    // No selection: the whole text, no rule, as the run's second printout.
    box->setSelStart(0);
    action("mnuPrint")->trigger();
    EXPECT_EQ(Printer::lastPdf(), path("c-2.pdf"));
    EXPECT_EQ(test::pdfPages(pdf), pages) << "the first printout is kept";
    const QString whole = test::pdfPages(path("c-2.pdf")).join(QString());
    EXPECT_TRUE(whole.contains(QStringLiteral("Kunde Meier")));
    EXPECT_FALSE(whole.contains(QString(125, QLatin1Char('-'))));
}

TEST_F(ContainerWindow, PrintCommandsComeBackAfterAPrinterError) {
    box->setText(QStringLiteral("Text"));
    reshow();
    // With no printer found there is one message, and the print commands and the text come back as
    // they were.
    Printer::setPretendNoPrinter(true);
    test::child<QPushButton>(c, "Command2")->click();
    ASSERT_EQ(dlg::shownBoxes().size(), 1u);
    EXPECT_EQ(dlg::shownBoxes()[0].prompt, QStringLiteral("Fehler: Kein Drucker installiert!"));
    EXPECT_TRUE(test::child<QPushButton>(c, "Command2")->isEnabled());
    EXPECT_TRUE(action("mnuPrint")->isEnabled());
    EXPECT_EQ(box->Text(), QStringLiteral("Text"));
}

TEST_F(ContainerWindow, PrintsThroughTheCupsQueue) {
    QString why;
    // A CUPS queue that writes PDF files. Without one the test is skipped, with the reason given.
    const QString queue = test::cupsPdfQueue(&why);
    if (queue.isEmpty())
        GTEST_SKIP() << "Skipped: " << why.toStdString();
    Printer::setCurrent(queue);
    // An empty output path sends the print to the queue rather than to a file.
    Printer::setOutputPdf(QString()); // the queue, whatever BRIVEX_PRINT_PDF says
    // The token is made unique by the current time in milliseconds, so this print's PDF can be
    // told from older ones in the queue's output.
    const QString token = QStringLiteral("Container%1").arg(QDateTime::currentMSecsSinceEpoch());
    box->setText(QStringLiteral("Kopf\r\n") + token + QStringLiteral(" 41,46 EUR\r\nRest"));
    reshow();
    // "Kopf\r\n" is 6 characters, and the token plus " 41,46 EUR" is token.size() + 10. The
    // selection is therefore the second line alone, without "Rest".
    box->select(6, int(token.size()) + 10);
    // The search for the new PDF starts two seconds back, so a file stamped just before the click
    // still counts.
    const QDateTime since = brivex::clock::now().addSecs(-2);
    test::child<QPushButton>(c, "Command2")->click();
    ASSERT_TRUE(dlg::shownBoxes().empty()) << dlg::shownBoxes().front().prompt.toStdString();
    int unreadable = 0;
    // waitForCupsPdf gives the new PDF that holds the token, or an empty string. unreadable counts
    // the new PDFs without it, for the failure message.
    const QString found = test::waitForCupsPdf(queue, since, token, &unreadable);
    ASSERT_FALSE(found.isEmpty()) << "no PDF from queue " << queue.toStdString() << " ("
                                  << unreadable << " new PDF files without the text)";
    const QStringList pages = test::pdfPages(found);
    ASSERT_EQ(pages.size(), 1);
    const QString &page = pages[0];
    std::cout << "[ CUPS     ] " << found.toStdString() << ":\n" << page.toStdString() << std::endl;
    EXPECT_TRUE(page.contains(QStringLiteral("Container - Ausdruck vom ")));
    EXPECT_TRUE(page.contains(token + QStringLiteral(" 41,46 EUR")));
    EXPECT_FALSE(page.contains(QStringLiteral("Rest")));
    EXPECT_TRUE(page.contains(QString(125, QLatin1Char('-'))));
    EXPECT_TRUE(page.contains(QStringLiteral("Brivex 1.4")));
    // The found PDF is removed once checked.
    QFile::remove(found);
}

} // namespace
