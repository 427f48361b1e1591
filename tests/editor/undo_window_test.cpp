// Undo and redo through the real main window, keys sent to rtfText: one
// change per step both ways, the commands' states, the snapshot files, the
// caret after the toolbar undo, and the store kept by a cancelled exit.
#include "EditorWindow.h"

#include <QAction>
#include <QClipboard>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>

#include <functional>

using namespace brivex;

namespace {

class UndoWindow : public test::EditorWindow {
  protected:
    void undoByKey() { key(Qt::Key_U, Qt::ControlModifier); }
    void redoByKey() { key(Qt::Key_F2); }
};

TEST_F(UndoWindow, EachUndoAndRedoIsOneTypedCharacter) {
    // Nothing to redo at the start.
    EXPECT_FALSE(w->mnuRedo->isEnabled());
    redoByKey();
    EXPECT_EQ(box->Text(), "");
    typeText(QStringLiteral("XY"));
    ASSERT_EQ(box->Text(), "XY");
    EXPECT_TRUE(w->mnuUndo->isEnabled());
    EXPECT_FALSE(w->mnuRedo->isEnabled());

    undoByKey();
    EXPECT_EQ(box->Text(), "X");
    EXPECT_EQ(box->SelStart(), 1);
    EXPECT_TRUE(w->mnuUndo->isEnabled());
    EXPECT_TRUE(w->mnuRedo->isEnabled());
    EXPECT_EQ(w->lblTextlenBox->text(), "1");

    undoByKey();
    EXPECT_EQ(box->Text(), "");
    EXPECT_FALSE(w->mnuUndo->isEnabled());
    EXPECT_FALSE(w->cmdUndo->isEnabled());
    EXPECT_TRUE(w->mnuRedo->isEnabled());

    redoByKey();
    EXPECT_EQ(box->Text(), "X");
    EXPECT_TRUE(w->mnuRedo->isEnabled());
    // Redo prices the text it shows.
    EXPECT_EQ(w->lblTextlenBox->text(), "1");

    redoByKey();
    EXPECT_EQ(box->Text(), "XY");
    EXPECT_EQ(box->SelStart(), 2);
    EXPECT_FALSE(w->mnuRedo->isEnabled());
    EXPECT_EQ(w->lblTextlenBox->text(), "2");
    // Loading a snapshot is a change of the text like any other.
    EXPECT_EQ(state::DocumentSaved, 0);
}

// Every way an edit command reaches the editor stores the document before
// the change: one undo takes back exactly that change, redo brings it again.
TEST_F(UndoWindow, EveryWayOfCuttingPastingAndDeletingIsUndoneInOneStep) {
    state::CountBlanks = 1;
    const auto selectLastWord = [this] {
        key(Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
    };
    const auto nothing = [] {};
    const struct {
        const char *way, *typed;
        std::function<void()> select, command;
        const char *after;
    } cases[] = {
        {"Ctrl+X", "Hallo Welt", selectLastWord, [this] { key(Qt::Key_X, Qt::ControlModifier); },
         "Hallo "},
        {"Menü Ausschneiden", "Hallo Welt", selectLastWord, [this] { triggerAction("mnuCut"); },
         "Hallo "},
        {"Knopf Ausschneiden", "Hallo Welt", selectLastWord, [this] { click("cmdCut"); }, "Hallo "},
        {"Shift+Entf", "Hallo Welt", selectLastWord,
         [this] { key(Qt::Key_Delete, Qt::ShiftModifier); }, "Hallo "},
        {"Menü Löschen", "Hallo Welt", selectLastWord, [this] { triggerAction("mnuDelete"); },
         "Hallo "},
        {"Entf", "Hallo Welt", selectLastWord, [this] { key(Qt::Key_Delete); }, "Hallo "},
        {"Ctrl+V", "ABC", nothing, [this] { key(Qt::Key_V, Qt::ControlModifier); }, "ABCDE"},
        {"Shift+Einfg", "ABC", nothing, [this] { key(Qt::Key_Insert, Qt::ShiftModifier); },
         "ABCDE"},
        {"Menü Einfügen", "ABC", nothing, [this] { triggerAction("mnuPaste"); }, "ABCDE"},
        {"Knopf Einfügen", "ABC", nothing, [this] { click("cmdPaste"); }, "ABCDE"},
        {"Ctrl+Einfg, dann Shift+Einfg", "ABC",
         [this] {
             key(Qt::Key_Home, Qt::ShiftModifier);
             key(Qt::Key_Insert, Qt::ControlModifier); // copy: no change
             key(Qt::Key_End);
         },
         [this] { key(Qt::Key_Insert, Qt::ShiftModifier); }, "ABCABC"},
        {"Ctrl+C, dann Ctrl+V", "ABC",
         [this] {
             key(Qt::Key_Left, Qt::ShiftModifier);
             key(Qt::Key_C, Qt::ControlModifier); // copy: no change
             key(Qt::Key_End);
         },
         [this] { key(Qt::Key_V, Qt::ControlModifier); }, "ABCC"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.way);
        triggerAction("mnuNeu");
        QApplication::clipboard()->setText(QStringLiteral("DE")); // from another program
        typeText(QString::fromUtf8(c.typed));
        c.select();
        const int caret = box->SelStart();
        c.command();
        QApplication::processEvents();
        ASSERT_EQ(box->Text(), QString::fromUtf8(c.after));
        EXPECT_EQ(w->lblTextlenBox->text(), QString::number(box->Text().size()));
        EXPECT_EQ(state::DocumentSaved, 0);
        undoByKey();
        EXPECT_EQ(box->Text(), QString::fromUtf8(c.typed));
        EXPECT_EQ(box->SelStart(), caret);
        EXPECT_TRUE(w->mnuRedo->isEnabled());
        redoByKey();
        EXPECT_EQ(box->Text(), QString::fromUtf8(c.after));
        // And the typing before it is one character per step, as ever.
        undoByKey();
        undoByKey();
        EXPECT_EQ(box->Text(), QString::fromUtf8(c.typed).chopped(1));
        state::DocumentSaved = 1; // the next round's New asks nothing
    }
}

// Text dropped from another program is one undo step too, and is priced.
TEST_F(UndoWindow, ADropIsUndoneInOneStep) {
    typeText(QStringLiteral("ABC"));
    QMimeData mime;
    mime.setText(QStringLiteral("DE"));
    const QPoint at = box->cursorRect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box->viewport(), &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box->viewport(), &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box->viewport(), &drop);
    QApplication::processEvents();
    ASSERT_EQ(box->Text(), "ABCDE");
    EXPECT_EQ(w->lblTextlenBox->text(), "5");
    undoByKey();
    EXPECT_EQ(box->Text(), "ABC");
    redoByKey();
    EXPECT_EQ(box->Text(), "ABCDE");
}

// All text selected and deleted: nothing is left to count, yet the old text
// is one undo away.
TEST_F(UndoWindow, UndoStaysAvailableWhenTheWholeTextIsDeleted) {
    typeText(QStringLiteral("Hallo"));
    key(Qt::Key_A, Qt::ControlModifier);
    key(Qt::Key_Backspace);
    ASSERT_EQ(box->Text(), "");
    EXPECT_EQ(w->lblTextlenBox->text(), "0");
    EXPECT_TRUE(w->mnuUndo->isEnabled());
    EXPECT_TRUE(w->cmdUndo->isEnabled());
    undoByKey();
    EXPECT_EQ(box->Text(), "Hallo");
}

TEST_F(UndoWindow, TheDeleteKeyIsAStepAndKeysThatChangeNothingKeepRedo) {
    typeText(QStringLiteral("ABC"));
    key(Qt::Key_Home);
    key(Qt::Key_Delete);
    typeText(QStringLiteral("X"));
    ASSERT_EQ(box->Text(), "XBC");
    undoByKey();
    EXPECT_EQ(box->Text(), "BC");
    undoByKey();
    EXPECT_EQ(box->Text(), "ABC");

    // Backspace at the start and Delete at the end change nothing: what
    // redo brings back stays.
    key(Qt::Key_Home);
    key(Qt::Key_Backspace);
    key(Qt::Key_End);
    key(Qt::Key_Delete);
    EXPECT_EQ(box->Text(), "ABC");
    EXPECT_TRUE(w->mnuRedo->isEnabled());
    redoByKey();
    EXPECT_EQ(box->Text(), "BC");
    redoByKey();
    EXPECT_EQ(box->Text(), "XBC");
}

TEST_F(UndoWindow, TypingAfterAnUndoDiscardsTheNewerSlotsAndTheirFiles) {
    typeText(QStringLiteral("XY"));
    undoByKey();
    undoByKey();
    ASSERT_EQ(box->Text(), "");
    ASSERT_EQ(store().count(), 3);
    const QString newer2 = store().file(2), newer3 = store().file(3);
    typeText(QStringLiteral("Z"));
    EXPECT_FALSE(QFile::exists(newer2));
    EXPECT_FALSE(QFile::exists(newer3));
    EXPECT_EQ(snapshotFiles().size(), 1);
    EXPECT_FALSE(w->mnuRedo->isEnabled());
    redoByKey();
    EXPECT_EQ(box->Text(), "Z");
    undoByKey();
    EXPECT_EQ(box->Text(), "");
}

TEST_F(UndoWindow, TheEleventhSnapshotGrowsTheListsWithNothingLost) {
    typeText(QStringLiteral("abcdefghij"));
    EXPECT_EQ(store().capacity(), 10);
    typeText(QStringLiteral("k"));
    EXPECT_EQ(store().capacity(), 20);
    EXPECT_EQ(snapshotFiles().size(), 11);
    for (int i = 10; i >= 0; --i) {
        undoByKey();
        EXPECT_EQ(box->Text(), QStringLiteral("abcdefghijk").left(i));
    }
}

TEST_F(UndoWindow, SavingDeletesEverySnapshotFile) {
    typeText(QStringLiteral("0123456789012345678901234"));
    EXPECT_EQ(store().count(), 25);
    EXPECT_EQ(snapshotFiles().size(), 25);
    undoByKey();
    dlg::scriptFileName(env.file(QStringLiteral("Zahlen")));
    key(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(state::DocumentSaved, 1);
    EXPECT_TRUE(snapshotFiles().isEmpty());
    EXPECT_FALSE(w->mnuRedo->isEnabled());
    // An undo on the empty store changes nothing.
    const QString before = box->Text();
    undoByKey();
    QTest::mouseClick(w->cmdUndo, Qt::LeftButton);
    EXPECT_EQ(box->Text(), before);
    typeText(QStringLiteral("x"));
    EXPECT_EQ(store().index(), 1);
}

TEST_F(UndoWindow, WithoutATemporaryFolderUndoChangesNothing) {
    qputenv("TMPDIR", (env.temp() + QStringLiteral("/nicht-da")).toLocal8Bit());
    typeText(QStringLiteral("AB"));
    undoByKey();
    QTest::mouseClick(w->cmdUndo, Qt::LeftButton);
    redoByKey();
    EXPECT_EQ(box->Text(), "AB");
    EXPECT_EQ(store().count(), 2);
}

TEST_F(UndoWindow, ToolbarUndoPutsTheCaretBackWhereItWas) {
    typeText(QStringLiteral("ABCD"));
    key(Qt::Key_Home);
    key(Qt::Key_Right);
    // The menu's undo leaves the caret at the snapshot's place ...
    w->mnuUndo->trigger();
    EXPECT_EQ(box->Text(), "ABC");
    EXPECT_EQ(box->SelStart(), 3);
    // ... the toolbar's at the place it had before the click.
    key(Qt::Key_Home);
    key(Qt::Key_Right);
    QTest::mouseClick(w->cmdUndo, Qt::LeftButton);
    EXPECT_EQ(box->Text(), "AB");
    EXPECT_EQ(box->SelStart(), 1);
    EXPECT_TRUE(box->hasFocus());
    // At most at the end of the text it loaded.
    key(Qt::Key_Right);
    w->mnuRedo->trigger();
    key(Qt::Key_End);
    QTest::mouseClick(w->cmdUndo, Qt::LeftButton);
    EXPECT_EQ(box->Text(), "AB");
    EXPECT_EQ(box->SelStart(), 2);
}

TEST_F(UndoWindow, CancelAtTheExitQuestionKeepsTheUndoHistory) {
    static int ended = 0;
    ended = 0;
    frmMain::endProgramHook() = [] { ++ended; };
    typeText(QStringLiteral("AB"));
    dlg::scriptAnswer(dlg::Cancel);
    EXPECT_FALSE(w->close());
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(snapshotFiles().size(), 2);
    undoByKey();
    EXPECT_EQ(box->Text(), "A");
    // No: the program ends and the store is emptied.
    dlg::scriptAnswer(dlg::No);
    EXPECT_TRUE(w->close());
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(snapshotFiles().isEmpty());
}

} // namespace
