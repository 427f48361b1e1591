// A start of the program that makes a backup or a restore through its dialog
// (F12, the dialog's modal loop running) and ends abruptly, as if killed,
// right after the N-th file write or rename of that step. Arguments: what
// to do, the backup folder, N (0 runs to the end and prints the number of
// writes made). What to do: "backup" (answers Yes to the overwrite
// question), "backup-no" (answers No), "restore", "start" (a start alone,
// no exit), "start-real" (a start in the application's own event loop with
// the program's real message boxes, each answered with Enter; exit code 0
// once the main window is up, 5 when the loop ended before), "exit" (a start
// and a normal exit). Every message box is printed as "box <title>: <text>". The program folder and
// the config folder come from BRIVEX_HOME and XDG_CONFIG_HOME.
#include "core/platform/Dialogs.h"
#include "extras/frmBackup.h"
#include "platform/DesktopUi.h"
#include "support/KillHelper.h"
#include "support/MainWindowProbe.h"

#include <QAction>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <cstdlib>

using namespace brivex;
using test::say;

int main(int argc, char **argv) {
    test::HelperApp app(argc, argv);
    if (argc < 4)
        return 2;
    const QString mode = QString::fromLocal8Bit(argv[1]);
    const QString folder = QString::fromLocal8Bit(argv[2]);
    const int killAfter = std::atoi(argv[3]);

    // The boxes really answer (no test mode), so the dialog runs its own
    // modal loop as it does for the user.
    dlg::setTestMode(false);
    dlg::Presenter p;
    p.msgBox = [&](const QString &prompt, int style, const QString &title) {
        QString text = prompt;
        text.replace(QStringLiteral("\r\n"), QStringLiteral("|")).replace(QLatin1Char('\r'), '|');
        say(QStringLiteral("box %1: %2").arg(title, text));
        if ((style & 7) == dlg::YesNo)
            return mode == QLatin1String("backup-no") ? int(dlg::No) : int(dlg::Yes);
        return int(dlg::Ok);
    };
    p.beep = [] {};
    dlg::setPresenter(p);

    MainWindowProbe::setTestScreenWidth(1024);
    if (mode == QLatin1String("start-real")) {
        // As the program itself starts: the start runs inside the event loop,
        // and a box that ends the loop when it closes ends the program.
        installDesktopUi();
        auto *main = new frmMain;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                say(QStringLiteral("box %1: %2")
                        .arg(box->windowTitle(), box->text().replace(QLatin1Char('\n'), '|')));
                QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                QApplication::sendEvent(box, &press);
            } else if (main->startFinished() && main->isVisible()) {
                say(QStringLiteral("started"));
                ::_exit(0);
            }
        });
        poll.start(20);
        QMetaObject::invokeMethod(
            qApp, [main] { main->StartUp(); }, Qt::QueuedConnection);
        QApplication::exec();
        say(QStringLiteral("the program ended before its window was up"));
        ::_exit(5);
    }
    auto *main = new frmMain;
    if (const int failed = test::startMainWindow(main))
        return 2 + failed;
    if (mode == QLatin1String("start"))
        ::_exit(0);
    if (mode == QLatin1String("exit")) {
        main->close();
        ::_exit(0);
    }

    int writes = 0;
    test::killAfterReplacement(killAfter, &writes);
    // The dialog, once its modal loop runs: the mode, the folder, the button.
    std::function<void()> drive = [&] {
        auto *d = qobject_cast<frmBackup *>(QApplication::activeModalWidget());
        if (!d) {
            QTimer::singleShot(10, drive);
            return;
        }
        if (mode == QLatin1String("restore"))
            d->findChild<QRadioButton *>(QStringLiteral("optRestore"))->click();
        d->Dir1_Change(folder);
        d->findChild<QPushButton *>(QStringLiteral("cmdBackup"))->click();
        if (d->isVisible())
            d->findChild<QPushButton *>(QStringLiteral("cmdCancel"))->click();
    };
    QTimer::singleShot(0, drive);
    main->findChild<QAction *>(QStringLiteral("mnuBackup"))->trigger();
    say(QStringLiteral("count %1").arg(writes));
    ::_exit(0);
}
