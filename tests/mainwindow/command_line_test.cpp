// The program has no command line: --help and --version answer on the
// terminal in German and end at once, without a display.
#include "TestEnv.h"

#include <QProcess>
#include <QProcessEnvironment>

namespace brivex {
namespace {

QString run(const QStringList &args, int *exitCode) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")); // no display to reach
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(BRIVEX_EXE), args);
    if (!p.waitForFinished(10000)) {
        p.kill();
        p.waitForFinished();
        *exitCode = -1;
        return {};
    }
    *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST(CommandLine, HelpAndVersionAnswerAndEnd) {
    int code = 0;
    EXPECT_EQ(run({QStringLiteral("--version")}, &code), QStringLiteral("Brivex 1.4.321\n"));
    EXPECT_EQ(code, 0);
    const QString help = run({QStringLiteral("--help")}, &code);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(help.startsWith(QStringLiteral("Aufruf: brivex [--help | --version]")))
        << help.toStdString();
    EXPECT_TRUE(help.contains(QStringLiteral("zeigt die Version und endet")));
    EXPECT_TRUE(help.contains(QStringLiteral("brivex.portable")));
}

} // namespace
} // namespace brivex
