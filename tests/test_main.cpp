// The entry point of every test program, built in three kinds (CMake sets
// the define):
// - the core's tests (BRIVEX_TEST_CORE): a QCoreApplication and nothing above
//   Qt Core linked, so they show that the core runs without a display;
// - the tests of the windows and the platform stand-ins: a QApplication on
//   the offscreen platform, the desktop's user interface installed, the
//   windows' seams reset with the others, the sound server of
//   scripts/start-sound.sh also when a test runs on its own;
// - the tests against a real X server (BRIVEX_TEST_X11): the same on an Xvfb
//   of their own when Xvfb is installed (see ownXServer), else offscreen.
// Every kind: German locale, dialogs in test mode, every seam reset before and
// after each test.
#include "TestEnv.h"
#include "TestMain.h"
#include "core/platform/Dialogs.h"

#include <QLocale>
#include <gtest/gtest.h>

#ifdef BRIVEX_TEST_CORE
#include <QCoreApplication>
#else
#include "platform/DesktopUi.h"
#include "support/WindowSeams.h"

#include <QApplication>
#include <QFileInfo>
#endif

#ifdef BRIVEX_TEST_X11
#include <QStandardPaths>

#include <csignal>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

bool g_ownXServer = false;

#ifdef BRIVEX_TEST_X11
// An Xvfb on a display number it picks itself, DISPLAY set to it while it
// answers; stopped when the tests are done.
class XServer {
  public:
    explicit XServer(const QString &xvfb) {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        m_pid = fork();
        if (m_pid < 0) {
            close(fds[0]);
            close(fds[1]);
            return;
        }
        if (m_pid == 0) {
            close(fds[0]);
            const QByteArray exe = xvfb.toLocal8Bit();
            const QByteArray fd = QByteArray::number(fds[1]);
            execl(exe.constData(), "Xvfb", "-displayfd", fd.constData(), "-screen", "0",
                  "1024x768x24", "-nolisten", "tcp", static_cast<char *>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        QByteArray number;
        char ch;
        while (read(fds[0], &ch, 1) == 1 && ch != '\n')
            number += ch;
        close(fds[0]);
        if (number.isEmpty())
            return;
        qputenv("DISPLAY", ":" + number);
        m_running = true;
    }
    ~XServer() {
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
    XServer(const XServer &) = delete;
    XServer &operator=(const XServer &) = delete;
    bool running() const { return m_running; }

  private:
    pid_t m_pid = -1;
    bool m_running = false;
};

// Not started when CTest only lists the tests.
bool listingOnly(int argc, char **argv) {
    for (int i = 1; i < argc; ++i)
        if (QByteArray(argv[i]).startsWith("--gtest_list_tests"))
            return true;
    return false;
}
#endif

} // namespace

bool brivex::test::ownXServer() { return g_ownXServer; }

int main(int argc, char **argv) {
#ifdef BRIVEX_TEST_X11
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    std::optional<XServer> xserver;
    if (!listingOnly(argc, argv) && !xvfb.isEmpty())
        g_ownXServer = xserver.emplace(xvfb).running();
    qputenv("QT_QPA_PLATFORM", g_ownXServer ? "xcb" : "offscreen");
#elif !defined(BRIVEX_TEST_CORE)
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
#ifndef BRIVEX_TEST_CORE
    const char *soundSocket = "/tmp/brivex-pulse/native";
    if (qEnvironmentVariableIsEmpty("PULSE_SERVER") &&
        QFileInfo::exists(QString::fromLatin1(soundSocket)))
        qputenv("PULSE_SERVER", QByteArray("unix:") + soundSocket);
#endif
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
#ifdef BRIVEX_TEST_CORE
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Brivex"));
#else
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Brivex"));
    brivex::installDesktopUi();
    brivex::test::registerWindowSeamResets();
#endif
    brivex::dlg::setTestMode(true);
    ::testing::InitGoogleTest(&argc, argv);
    brivex::test::resetSeamsAroundEveryTest();
    return RUN_ALL_TESTS();
}
