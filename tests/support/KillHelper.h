#pragma once
// The inside of a helper program that a test starts as a process of its own
// and that ends abruptly, as if killed, right after a chosen file
// replacement. What it says goes to stdout line by line, flushed at once, so
// the test reads it also after a kill.
#include "core/platform/Dialogs.h"
#include "core/platform/SafeWrite.h"
#include "mainwindow/frmMain.h"
#include "support/MainWindowProbe.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <cstdio>
#include <unistd.h>

namespace brivex::test {

// The application of a helper: the offscreen platform unless one is given,
// German number formats and the program's name.
class HelperApp {
  public:
    HelperApp(int &argc, char **argv) : m_prepared(prepare()), m_app(argc, argv) {
        QApplication::setApplicationName(QStringLiteral("Brivex"));
    }

  private:
    static bool prepare() {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        return true;
    }
    bool m_prepared;
    QApplication m_app;
};

inline void say(const QString &line) {
    std::fprintf(stdout, "%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

// Says every message box the program showed so far, each as "box <text>".
inline void sayBoxes() {
    for (const dlg::ShownBox &b : dlg::shownBoxes())
        say(QStringLiteral("box ") + b.prompt);
}

// From now on every file replacement is counted in *count and said as
// "replaced <path>"; after the killAfter-th (0: never) the process ends at
// once with exit code 9.
inline void killAfterReplacement(int killAfter, int *count) {
    setReplacementHook([killAfter, count](const QString &path) {
        ++*count;
        say(QStringLiteral("replaced ") + path);
        if (*count == killAfter)
            ::_exit(9); // no clean-up of any kind
    });
}

// Starts the main window as the program does and lets the events run until
// the start is done (at most 20 seconds). 0 when it is; 1 when StartUp
// refused; 2 when the start did not get done (or the program ended).
inline int startMainWindow(frmMain *main) {
    static bool ended = false;
    MainWindowProbe::endProgramHook() = [] { ended = true; };
    if (!main->StartUp()) {
        sayBoxes(); // what the start said before it ended
        return 1;
    }
    QElapsedTimer t;
    t.start();
    while (!main->startFinished() && !ended && t.elapsed() < 20000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    if (!main->startFinished() || ended)
        return 2;
    QApplication::processEvents();
    return 0;
}

} // namespace brivex::test
