// Brivex: creates the application and starts the main window.
#include "foundation/ClassicFont.h"
#include "foundation/ProgramStyle.h"
#include "mainwindow/frmMain.h"
#include "platform/DesktopUi.h"
#include "platform/EarlyStart.h"
#include "platform/FirstPaint.h"
#include "platform/StartupMarks.h"
#include "platform/StartupWarmUp.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char **argv) {
    namespace marks = brivex::startupmarks;
    marks::mark("main_entered");
    // The font configuration is read while the application connects to the
    // display.
    brivex::EarlyStart early;
    QApplication app(argc, argv);
    early.waitForFonts();
    marks::mark("qapplication_made");
    // The session bus gets ready while the windows are built (where there is
    // one to get ready).
    const brivex::StartupWarmUp warmUp(!early.busUnreachable());
    QApplication::setApplicationName(QStringLiteral("Brivex"));
    // The default style, with the menu bars' pictures from the icon cache.
    QApplication::setStyle(new brivex::ProgramStyle);
    brivex::installDesktopUi();
    // Numbers follow the user's regional settings.
    QLocale::setDefault(QLocale::system());
    // The windows ask for "MS Sans Serif"; Liberation Sans has its metrics.
    brivex::substituteClassicFonts();
    // The program speaks German, and so do Qt's own dialogs and buttons.
    QTranslator qtGerman;
    if (qtGerman.load(QStringLiteral("qtbase_de"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtGerman);
    marks::mark("application_set_up");

    brivex::frmMain w;
    brivex::firstpaint::watch(&w); // the start-up benchmark's measurement
    // The start runs as the event loop's first event. Shown from there, the
    // splash is drawn once the first stage hands back to the loop, while the
    // start-up timer waits, instead of Qt drawing it on the spot (which it
    // does for a splash window shown before the loop runs).
    QMetaObject::invokeMethod(
        &app,
        [&w] {
            if (!w.StartUp())
                QCoreApplication::exit(0); // the start ended early (screen too small, a
                                           // prompt answered No, ...)
        },
        Qt::QueuedConnection);
    return app.exec();
}
