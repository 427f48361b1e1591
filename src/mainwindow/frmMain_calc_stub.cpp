// Placeholder of the price calculation until frmMain_calc.cpp takes over.
#include "mainwindow/frmMain.h"

namespace brivex {

void frmMain::Calc() {}
void frmMain::wireCalc() {}

} // namespace brivex
