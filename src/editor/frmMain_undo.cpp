// The main window's undo and redo: whole-document snapshots of rtfText in
// the undo store, the enabling of the undo commands, the redraw lock while a
// snapshot is loaded.
#include "editor/EditorSide.h"
#include "foundation/ErrorHandling.h"
#include "foundation/PaintHold.h"
#include "mainwindow/frmMain.h"

#include <QAction>
#include <QPushButton>

namespace brivex {

void frmMain::Backup() {
    if (!m_editorSide)
        return;
    EditorSide &s = *m_editorSide;
    tryStep([&] { s.store.backup(s.document); });
    tryStep([&] {
        if (mnuUndo)
            mnuUndo->setEnabled(true);
    });
    tryStep([&] { s.refreshRedo(); });
}

void frmMain::ClearUndo() {
    tryStep([&] {
        if (mnuUndo)
            mnuUndo->setEnabled(false);
    });
    tryStep([&] {
        if (mnuRedo)
            mnuRedo->setEnabled(false);
    });
    if (m_editorSide)
        tryStep([&] { m_editorSide->store.clear(); });
}

void frmMain::Undo(bool fromButton) {
    if (!m_editorSide || !rtfText)
        return;
    EditorSide &s = *m_editorSide;
    // The click on the button takes the focus from the editor: the
    // selection it had is remembered and put back afterwards.
    if (fromButton && rtfText->hasFocus())
        tryStep([&] { s.lostFocus(); });
    {
        const PaintHold held({rtfText}, PaintHold::Then::Repaint);
        tryStep([&] { s.store.undo(s.document); });
        tryStep([&] {
            if (!s.store.canUndo(rtfText->revision())) {
                if (mnuUndo)
                    mnuUndo->setEnabled(false);
                if (cmdUndo)
                    cmdUndo->setEnabled(false);
            }
        });
        tryStep([&] {
            if (mnuRedo && s.store.canRedo(rtfText->revision()))
                mnuRedo->setEnabled(true);
        });
    }
    tryStep([&] { Calc(); });
    tryStep([&] {
        rtfText->setFocus();
        if (fromButton)
            s.gotFocus();
    });
}

void frmMain::Redo() {
    if (!m_editorSide || !rtfText)
        return;
    EditorSide &s = *m_editorSide;
    {
        const PaintHold held({rtfText}, PaintHold::Then::Repaint);
        tryStep([&] {
            if (mnuUndo)
                mnuUndo->setEnabled(true);
            if (cmdUndo)
                cmdUndo->setEnabled(true);
        });
        tryStep([&] { s.store.redo(s.document); });
        tryStep([&] {
            if (mnuRedo && !s.store.canRedo(rtfText->revision()))
                mnuRedo->setEnabled(false);
        });
    }
    // The prices follow the text now shown.
    tryStep([&] { Calc(); });
    tryStep([&] { rtfText->setFocus(); });
}

} // namespace brivex
