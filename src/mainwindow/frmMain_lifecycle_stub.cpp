// Placeholder of the start-up and shut-down until frmMain_lifecycle.cpp
// takes over.
#include "mainwindow/frmMain.h"

namespace brivex {

void frmMain::wireLifecycle() {}
void frmMain::Form_Unload(int &Cancel) { Cancel = 0; }
void frmMain::Form_Shown() {}
void frmMain::Form_WindowStateChanged() {}

} // namespace brivex
