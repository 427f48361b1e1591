// When the start gives up on the session bus before the bus library forks to
// look for one.
#include "TestEnv.h"
#include "platform/EarlyStart.h"

#include <QDir>
#include <QFile>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace brivex {
namespace {

class EarlyStartTest : public test::BrivexTest {
  protected:
    // A folder holding an executable dbus-launch.
    QString launcherFolder() {
        const QString dir = env.file(QStringLiteral("bin"));
        QDir().mkpath(dir);
        const QString exe = dir + QStringLiteral("/dbus-launch");
        test::writeBytes(exe, "#!/bin/sh\n");
        QFile::setPermissions(exe, QFile::permissions(exe) | QFileDevice::ExeOwner);
        return dir;
    }
};

TEST_F(EarlyStartTest, TheBusCountsAsUnreachableOnlyWithoutAddressSocketAndLauncher) {
    const QByteArray empty = env.file(QStringLiteral("leer")).toLocal8Bit();
    QDir().mkpath(QString::fromLocal8Bit(empty));
    const QByteArray launcher = launcherFolder().toLocal8Bit();
    const QByteArray notExecutable = env.file(QStringLiteral("plain")).toLocal8Bit();
    QDir().mkpath(QString::fromLocal8Bit(notExecutable));
    test::writeBytes(QString::fromLocal8Bit(notExecutable) + QStringLiteral("/dbus-launch"), "x");

    struct Case {
        const char *address, *runtimeDir;
        QByteArray path;
        bool unreachable;
    } cases[] = {
        {nullptr, nullptr, empty, true},
        {"", "", empty + ":" + notExecutable, true}, // a plain file is no launcher
        {"unix:path=/run/user/1000/bus", nullptr, empty, false},
        {nullptr, nullptr, empty + ":" + launcher, false},
        {nullptr, nullptr, "", true}, // no path at all: the current folder only
    };
    for (const Case &c : cases)
        EXPECT_EQ(EarlyStart::sessionBusUnreachable(c.address, c.runtimeDir, c.path.constData()),
                  c.unreachable)
            << (c.address ? c.address : "(none)") << " " << c.path.constData();
}

TEST_F(EarlyStartTest, ABusSocketInTheRuntimeFolderIsABus) {
    const QByteArray runtime = env.file(QStringLiteral("run")).toLocal8Bit();
    QDir().mkpath(QString::fromLocal8Bit(runtime));
    const QByteArray empty = env.file(QStringLiteral("leer")).toLocal8Bit();
    EXPECT_TRUE(EarlyStart::sessionBusUnreachable(nullptr, runtime.constData(), empty.constData()));
    // A file called bus is not a socket.
    test::writeBytes(QString::fromLocal8Bit(runtime) + QStringLiteral("/bus"), "");
    EXPECT_TRUE(EarlyStart::sessionBusUnreachable(nullptr, runtime.constData(), empty.constData()));
    QFile::remove(QString::fromLocal8Bit(runtime) + QStringLiteral("/bus"));

    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const QByteArray socketPath = runtime + "/bus";
    ASSERT_LT(size_t(socketPath.size()), sizeof addr.sun_path);
    std::memcpy(addr.sun_path, socketPath.constData(), size_t(socketPath.size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
    EXPECT_FALSE(
        EarlyStart::sessionBusUnreachable(nullptr, runtime.constData(), empty.constData()));
    ::close(fd);
}

} // namespace
} // namespace brivex
