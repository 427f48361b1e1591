// Brivex: creates the application and starts the main window.
#include "core/foundation/AppState.h"
#include "mainwindow/frmMain.h"
#include "platform/ClassicFont.h"
#include "platform/DesktopUi.h"
#include "platform/EarlyStart.h"
#include "platform/FirstPaint.h"
#include "platform/ProgramStyle.h"
#include "platform/StartupMarks.h"
#include "platform/StartupWarmUp.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>
#include <cstring>

namespace {

// "--help" and "--version" answer on the terminal and end, as desktop programs
// do; the program takes no other argument and ignores any it is given.
bool answeredOnTheTerminal(int argc, char **argv) {
    using namespace brivex;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("Brivex %d.%d.%d\n", VersionMajor, VersionMinor, VersionRevision);
            return true;
        }
        if (std::strcmp(argv[i], "--help") == 0) {
            std::printf(
                "Aufruf: brivex [--help | --version]\n"
                "\n"
                "Brivex berechnet Beschriftungen für Schilder- und Werbetechniker: Text "
                "eingeben,\nBuchstabenhöhe wählen, und der Preis folgt jeder Taste.\n"
                "Das Programm wird ohne Argumente gestartet und öffnet sein Hauptfenster.\n"
                "\n"
                "  --help     zeigt diese Hilfe und endet\n"
                "  --version  zeigt die Version und endet\n"
                "\n"
                "Daten: im Ordner aus BRIVEX_HOME; sonst im Ordner des Programms, wenn dort "
                "eine\nDatei brivex.portable liegt; sonst in $XDG_DATA_HOME/Brivex "
                "(~/.local/share/Brivex).\n");
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char **argv) {
    if (answeredOnTheTerminal(argc, argv))
        return 0;
    namespace marks = brivex::startupmarks;
    marks::mark("main_entered");
    // What must come before the application connects to the display.
    const brivex::EarlyStart early;
    QApplication app(argc, argv);
    marks::mark("qapplication_made");
    // The session bus gets ready while the windows are built (where there is
    // one to get ready).
    const brivex::StartupWarmUp warmUp(!early.busUnreachable());
    QApplication::setApplicationName(QStringLiteral("Brivex"));
    // The desktop entry the windows belong to (its icon and name in task bars).
    QGuiApplication::setDesktopFileName(QStringLiteral("example.tandrel.Brivex"));
    // The default style, with the menu bars' pictures from the icon cache.
    QApplication::setStyle(new brivex::ProgramStyle);
    brivex::installDesktopUi();
    // Numbers follow the user's regional settings.
    QLocale::setDefault(QLocale::system());
    // The windows ask for "MS Sans Serif"; Liberation Sans has its metrics.
    brivex::substituteClassicFonts();
    brivex::presentApplicationFont();
    // The program speaks German, and so do Qt's own dialogs and buttons.
    QTranslator qtGerman;
    if (qtGerman.load(QStringLiteral("qtbase_de"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtGerman);
    marks::mark("application_set_up");

    brivex::frmMain w(nullptr, brivex::frmMain::Build::InTheWait);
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
