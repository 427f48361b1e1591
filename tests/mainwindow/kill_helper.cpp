// A whole start and exit of the program that ends abruptly (as if killed)
// right after its N-th file replacement. Argument: N (0 runs to the end and
// prints the number of replacements made), or "hold": the start, "started",
// then the program runs until its standard input ends, and exits. A start
// that ends early prints the boxes it showed ("box ...") and returns 2. The
// program folder and the config folder come from BRIVEX_HOME and
// XDG_CONFIG_HOME.
#include "core/platform/Dialogs.h"
#include "support/KillHelper.h"
#include "support/MainWindowProbe.h"

#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <unistd.h>

int main(int argc, char **argv) {
    brivex::test::HelperApp app(argc, argv);
    brivex::dlg::setTestMode(true);
    const bool hold = argc > 1 && std::strcmp(argv[1], "hold") == 0;
    const int killAfter = argc > 1 && !hold ? std::atoi(argv[1]) : 0;
    int replaced = 0;
    brivex::test::killAfterReplacement(killAfter, &replaced);
    brivex::MainWindowProbe::setTestScreenWidth(1024);
    auto *main = new brivex::frmMain;
    if (const int failed = brivex::test::startMainWindow(main))
        return 1 + failed;
    if (hold) {
        brivex::test::say(QStringLiteral("started"));
        for (;;) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
            pollfd in{0, POLLIN, 0};
            char c;
            if (::poll(&in, 1, 20) > 0 && ::read(0, &c, 1) <= 0)
                break;
        }
    }
    main->close();
    brivex::test::sayBoxes();
    brivex::test::say(QStringLiteral("count %1").arg(replaced));
    ::_exit(0);
}
