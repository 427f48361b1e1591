// A whole start and exit of the program that ends abruptly (as if killed)
// right after its N-th file replacement. Argument: N (0 runs to the end and
// prints the number of replacements made), or "hold": the start, "started",
// then the program runs until its standard input ends, and exits; or "save"
// and a path: the start, then a document saved under that path by the menu,
// which the system cuts short in the middle of its write (a file may grow to
// a few kilobytes only: the process is killed by SIGXFSZ); "save", a path
// and "inplace": the same as a user without privileges (the document's
// folder takes no new files, or the document has a second name, so it is
// written in place), killed once the new bytes are in the document, before
// they are cut to length and synced; a fourth argument names another step
// to be killed at: "kept" (the copy of the old content kept, the document
// not yet changed) or "synced" (the new content cut to length and synced,
// the copy not yet removed); or "putback": the start, killed once it has
// written the old content back into a document a write in place cut short
// left, before that is cut to length and synced. A start
// that ends early prints the boxes it showed ("box ...") and returns 2. The
// program folder and the config folder come from BRIVEX_HOME and
// XDG_CONFIG_HOME.
#include "core/platform/Dialogs.h"
#include "support/KillHelper.h"
#include "support/MainWindowProbe.h"
#include "support/PlainUser.h"

#include <QAction>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

int main(int argc, char **argv) {
    brivex::test::HelperApp app(argc, argv);
    brivex::dlg::setTestMode(true);
    const bool hold = argc > 1 && std::strcmp(argv[1], "hold") == 0;
    const bool save = argc > 2 && std::strcmp(argv[1], "save") == 0;
    const bool putBack = argc > 1 && std::strcmp(argv[1], "putback") == 0;
    const int killAfter = argc > 1 && !hold && !save && !putBack ? std::atoi(argv[1]) : 0;
    if (putBack)
        brivex::setInPlaceStepHook([](const QString &, brivex::InPlaceStep step) {
            if (step != brivex::InPlaceStep::OldPutBack)
                return;
            brivex::test::say(QStringLiteral("put back in part"));
            ::_exit(9);
        });
    int replaced = 0;
    brivex::test::killAfterReplacement(killAfter, &replaced);
    brivex::MainWindowProbe::setTestScreenWidth(1024);
    auto *main = new brivex::frmMain;
    if (const int failed = brivex::test::startMainWindow(main))
        return 1 + failed;
    if (save) {
        main->findChild<brivex::RichBox *>(QStringLiteral("rtfText"))
            ->setText(QString(50000, QLatin1Char('x')));
        brivex::probe(main).Calc(); // priced: the state the save starts from
        const bool inPlace = argc > 3 && std::strcmp(argv[3], "inplace") == 0;
        static brivex::test::AsPlainUser *plain = nullptr;
        if (inPlace) {
            plain = new brivex::test::AsPlainUser;
            if (!plain->ok())
                return 3;
            static brivex::InPlaceStep killAt = brivex::InPlaceStep::NewWritten;
            if (argc > 4 && std::strcmp(argv[4], "kept") == 0)
                killAt = brivex::InPlaceStep::OldKept;
            else if (argc > 4 && std::strcmp(argv[4], "synced") == 0)
                killAt = brivex::InPlaceStep::NewSynced;
            brivex::setInPlaceStepHook([](const QString &, brivex::InPlaceStep step) {
                if (step != killAt)
                    return;
                brivex::test::say(QStringLiteral("written in place"));
                ::_exit(9);
            });
        } else {
            std::signal(SIGXFSZ, SIG_DFL);
            rlimit small{};
            ::getrlimit(RLIMIT_FSIZE, &small);
            small.rlim_cur = 8192;
            ::setrlimit(RLIMIT_FSIZE, &small);
        }
        brivex::dlg::scriptFileName(QString::fromLocal8Bit(argv[2]));
        brivex::dlg::scriptAnswer(brivex::dlg::Yes); // the file is to be replaced
        brivex::test::say(QStringLiteral("saving"));
        main->findChild<QAction *>(QStringLiteral("mnuSave"))->trigger();
        brivex::test::say(QStringLiteral("saved"));
        ::_exit(0);
    }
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
