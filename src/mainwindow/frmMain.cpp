#include "mainwindow/frmMain.h"

namespace brivex {

frmMain::frmMain(QWidget *parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Brivex v1.4"));
}

} // namespace brivex
