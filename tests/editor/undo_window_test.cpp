// Undo and redo through the real main window, keys sent to rtfText: one
// change per step both ways, the commands' states, the snapshot files, the
// caret after the toolbar undo, and the store kept by a cancelled exit.
#include "EditorWindow.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>

using namespace brivex;

namespace {

class UndoWindow : public test::EditorWindow {
  protected:
    void undoByKey() { key(Qt::Key_U, Qt::ControlModifier); }
    void redoByKey() { key(Qt::Key_F2); }
};

TEST_F(UndoWindow, EachUndoAndRedoIsOneTypedCharacter) {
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

TEST_F(UndoWindow, OneUndoTakesBackAPaste) {
    typeText(QStringLiteral("ABC"));
    auto *mime = new QMimeData;
    mime->setText(QStringLiteral("DE"));
    QApplication::clipboard()->setMimeData(mime);
    // The paste command's steps: snapshot, paste, prices.
    w->Backup();
    box->Paste();
    w->Calc();
    ASSERT_EQ(box->Text(), "ABCDE");
    undoByKey();
    EXPECT_EQ(box->Text(), "ABC");
    EXPECT_EQ(box->SelStart(), 3);
    redoByKey();
    EXPECT_EQ(box->Text(), "ABCDE");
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

TEST_F(UndoWindow, ClearUndoDeletesEverySnapshotFile) {
    typeText(QStringLiteral("0123456789012345678901234"));
    EXPECT_EQ(store().count(), 25);
    EXPECT_EQ(snapshotFiles().size(), 25);
    w->ClearUndo();
    EXPECT_TRUE(snapshotFiles().isEmpty());
    EXPECT_FALSE(w->mnuUndo->isEnabled());
    EXPECT_FALSE(w->mnuRedo->isEnabled());
    // An undo on the empty store changes nothing.
    const QString before = box->Text();
    w->Undo(false);
    EXPECT_EQ(box->Text(), before);
    typeText(QStringLiteral("x"));
    EXPECT_EQ(store().index(), 1);
}

TEST_F(UndoWindow, WithoutATemporaryFolderUndoChangesNothing) {
    qputenv("TMPDIR", (env.temp() + QStringLiteral("/nicht-da")).toLocal8Bit());
    typeText(QStringLiteral("AB"));
    undoByKey();
    w->Undo(true);
    redoByKey();
    EXPECT_EQ(box->Text(), "AB");
    EXPECT_EQ(store().count(), 2);
}

TEST_F(UndoWindow, ToolbarUndoPutsTheCaretBackWhereItWas) {
    typeText(QStringLiteral("ABCD"));
    box->setSelStart(1);
    // The menu's undo leaves the caret at the snapshot's place ...
    w->mnuUndo->trigger();
    EXPECT_EQ(box->Text(), "ABC");
    EXPECT_EQ(box->SelStart(), 3);
    // ... the toolbar's at the place it had before the click.
    box->setSelStart(1);
    QTest::mouseClick(w->cmdUndo, Qt::LeftButton);
    EXPECT_EQ(box->Text(), "AB");
    EXPECT_EQ(box->SelStart(), 1);
    EXPECT_TRUE(box->hasFocus());
    // At most at the end of the text it loaded.
    box->setSelStart(2);
    w->mnuRedo->trigger();
    box->setSelStart(3);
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
