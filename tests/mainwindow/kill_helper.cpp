// A whole start and exit of the program that ends abruptly (as if killed)
// right after its N-th file replacement. Argument: N (0 runs to the end and
// prints the number of replacements made), or "hold": the start, "started",
// then the program runs until its standard input ends, and exits. A start
// that ends early prints the boxes it showed ("box ...") and returns 2. The
// program folder and the config folder come from BRIVEX_HOME and
// XDG_CONFIG_HOME.
#include "mainwindow/frmMain.h"
#include "platform/Dialogs.h"
#include "platform/SafeWrite.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <unistd.h>

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brivex"));
    brivex::dlg::setTestMode(true);
    const bool hold = argc > 1 && std::strcmp(argv[1], "hold") == 0;
    const int killAfter = argc > 1 && !hold ? std::atoi(argv[1]) : 0;
    int replaced = 0;
    brivex::setReplacementHook([&](const QString &path) {
        ++replaced;
        std::fprintf(stdout, "replaced %s\n", qPrintable(path));
        std::fflush(stdout);
        if (replaced == killAfter)
            ::_exit(9); // no clean-up of any kind
    });
    static bool ended = false;
    brivex::frmMain::endProgramHook() = [] { ended = true; };
    brivex::frmMain::setTestScreenWidth(1024);
    auto *main = new brivex::frmMain;
    if (!main->StartUp()) {
        // What the start said before it ended.
        for (const brivex::dlg::ShownBox &b : brivex::dlg::shownBoxes())
            std::fprintf(stdout, "box %s\n", qPrintable(b.prompt));
        std::fflush(stdout);
        return 2;
    }
    QElapsedTimer t;
    t.start();
    while (!main->StartupDone && !ended && t.elapsed() < 20000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    if (!main->StartupDone)
        return 3;
    QApplication::processEvents();
    if (hold) {
        std::fprintf(stdout, "started\n");
        std::fflush(stdout);
        for (;;) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
            pollfd in{0, POLLIN, 0};
            char c;
            if (::poll(&in, 1, 20) > 0 && ::read(0, &c, 1) <= 0)
                break;
        }
    }
    main->close();
    for (const brivex::dlg::ShownBox &b : brivex::dlg::shownBoxes())
        std::fprintf(stdout, "box %s\n", qPrintable(b.prompt));
    std::fprintf(stdout, "count %d\n", replaced);
    std::fflush(stdout);
    ::_exit(0);
}
