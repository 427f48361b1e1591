// Document side of the main window: what the other areas call before the
// editor commands are in place.
#include "mainwindow/frmMain.h"

namespace brivex {

void frmMain::wireDocument() {}

} // namespace brivex
