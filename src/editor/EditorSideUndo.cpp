// The editor side's undo and redo: whole-document snapshots of rtfText in
// the undo store, the enabling of the undo commands, the redraw lock while a
// snapshot is loaded; and the selection the editor keeps across a focus
// change, which undo from the button puts back.
#include "core/foundation/AppState.h"
#include "core/foundation/ErrorHandling.h"
#include "editor/EditorSide.h"
#include "platform/PaintHold.h"
#include "platform/RichBox.h"

#include <QAction>
#include <QDir>
#include <QPushButton>
#include <QTextCursor>

namespace brivex {

void EditorSide::removeSnapshotLeftovers() {
    // This run's own snapshots are locked and stay.
    tryStep([] { UndoStore::removeLeftovers(QDir::tempPath()); });
}

// ---------------------------------------------------------------------------
// Focus: the selection is remembered on the way out and put back on the way
// in, with its direction.

void EditorSide::lostFocus() {
    RichBox *box = ui.rtfText;
    editorState.EditorSelStart = box->SelStart();
    editorState.EditorSelLength = box->SelLength();
    const QTextCursor c = box->textCursor();
    rememberedStart = editorState.EditorSelStart;
    rememberedLength = editorState.EditorSelLength;
    rememberedBackward = c.position() < c.anchor();
}

void EditorSide::gotFocus() {
    RichBox *box = ui.rtfText;
    const int start = editorState.EditorSelStart, length = editorState.EditorSelLength;
    // A backward selection keeps its anchor where the user started it, as
    // long as nothing else has set the remembered selection since.
    const bool backward =
        rememberedBackward && length > 0 && start == rememberedStart && length == rememberedLength;
    QTextCursor c = box->textCursor();
    if (box->SelStart() == start && box->SelLength() == length &&
        (c.position() < c.anchor()) == backward)
        return; // already so: the caret's typing format stays
    box->select(start, length);
    if (backward) {
        c = box->textCursor();
        const int a = c.anchor(), p = c.position();
        if (a < p) {
            c.setPosition(p);
            c.setPosition(a, QTextCursor::KeepAnchor);
            box->setTextCursor(c);
        }
    }
}

// ---------------------------------------------------------------------------
// Undo and redo

void EditorSide::backup() { backupWith(document); }

void EditorSide::backupBeforeReplace() {
    // The paragraphs written go with the text: nothing is kept for a next
    // snapshot of them.
    UndoDocument once = document;
    once.save = [box = ui.rtfText] { return box->TextRTFBytesOnce(); };
    backupWith(once);
}

void EditorSide::backupWith(const UndoDocument &doc) {
    tryStep([&] { store.backup(doc); });
    tryStep([&] { ui.mnuUndo->setEnabled(true); });
    tryStep([&] { refreshRedo(); });
}

void EditorSide::clearUndo() {
    tryStep([&] { ui.mnuUndo->setEnabled(false); });
    tryStep([&] { ui.mnuRedo->setEnabled(false); });
    tryStep([&] { store.clear(); });
}

void EditorSide::refreshRedo() { ui.mnuRedo->setEnabled(store.canRedo(ui.rtfText->revision())); }

void EditorSide::undo(bool fromButton) {
    EditorSide &s = *this;
    RichBox *rtfText = ui.rtfText;
    // The click on the button takes the focus from the editor: the
    // selection it had is remembered and put back afterwards.
    if (fromButton && rtfText->hasFocus())
        tryStep([&] { s.lostFocus(); });
    {
        const PaintHold held({rtfText}, PaintHold::Then::Repaint);
        tryStep([&] { s.store.undo(s.document); });
        tryStep([&] {
            if (!s.store.canUndo(rtfText->revision())) {
                ui.mnuUndo->setEnabled(false);
                ui.cmdUndo->setEnabled(false);
            }
        });
        tryStep([&] {
            if (s.store.canRedo(rtfText->revision()))
                ui.mnuRedo->setEnabled(true);
        });
    }
    tryStep([&] { ui.calc(); });
    tryStep([&] {
        rtfText->setFocus();
        if (fromButton)
            s.gotFocus();
    });
}

void EditorSide::redo() {
    EditorSide &s = *this;
    RichBox *rtfText = ui.rtfText;
    {
        const PaintHold held({rtfText}, PaintHold::Then::Repaint);
        tryStep([&] {
            ui.mnuUndo->setEnabled(true);
            ui.cmdUndo->setEnabled(true);
        });
        tryStep([&] { s.store.redo(s.document); });
        tryStep([&] {
            if (!s.store.canRedo(rtfText->revision()))
                ui.mnuRedo->setEnabled(false);
        });
    }
    // The prices follow the text now shown.
    tryStep([&] { ui.calc(); });
    tryStep([&] { rtfText->setFocus(); });
}

} // namespace brivex
