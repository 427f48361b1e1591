// A whole start and exit of the program that ends abruptly (as if killed)
// right after its N-th file replacement. Argument: N (0 runs to the end and
// prints the number of replacements made). The program folder and the config
// folder come from BRIVEX_HOME and XDG_CONFIG_HOME.
#include "platform/Dialogs.h"
#include "support/KillHelper.h"

#include <cstdlib>

int main(int argc, char **argv) {
    brivex::test::HelperApp app(argc, argv);
    brivex::dlg::setTestMode(true);
    const int killAfter = argc > 1 ? std::atoi(argv[1]) : 0;
    int replaced = 0;
    brivex::test::killAfterReplacement(killAfter, &replaced);
    brivex::frmMain::setTestScreenWidth(1024);
    auto *main = new brivex::frmMain;
    if (const int failed = brivex::test::startMainWindow(main))
        return 1 + failed;
    main->close();
    brivex::test::say(QStringLiteral("count %1").arg(replaced));
    ::_exit(0);
}
