// Document side of the main window: what the other areas call before the
// editor commands are in place.
#include "mainwindow/frmMain.h"

#include <QAction>

namespace brivex {

void frmMain::ClearUndo() {
    if (mnuUndo) mnuUndo->setEnabled(false);
    if (mnuRedo) mnuRedo->setEnabled(false);
}

void frmMain::Backup() {}

void frmMain::wireDocument() {}

} // namespace brivex
