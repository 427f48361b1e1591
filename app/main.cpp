#include "mainwindow/frmMain.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brivex"));
    QLocale::setDefault(QLocale::system());
    brivex::frmMain w;
    w.show();
    return app.exec();
}
