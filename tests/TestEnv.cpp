/*
 * Test support shared by every test main: a registry of seam resets run before and after each
 * test, TempHome pointing the program's folder variables at fresh temporary folders and restoring
 * them, and LocalZone doing the same for TZ. Small helpers read and write files and turn a missing
 * child control or a thrown AppError into a checkable value.
 */
#include "TestEnv.h"
#include "core/platform/UserStore.h"

#include "core/foundation/Settings.h"
#include "core/foundation/modGlobal.h"
#include "core/platform/AppError.h"
#include "core/platform/Clock.h"
#include "core/platform/Dialogs.h"
#include "core/platform/SafeWrite.h"

#include <QFile>
#include <QObject>
#include <QStringDecoder>

#include <ctime>
#include <vector>

namespace brivex::test {

namespace {

// A function-local static, built on first use, so addSeamReset works whenever it is called.
std::vector<void (*)()> &seamResets() {
    static std::vector<void (*)()> resets;
    return resets;
}

} // namespace

void addSeamReset(void (*reset)()) { seamResets().push_back(reset); }

namespace {

class SeamResetListener : public ::testing::EmptyTestEventListener {
    // Resetting at both ends keeps a test that skips TempHome from inheriting or leaving seam
    // state; gtest owns the listener once appended.
    void OnTestStart(const ::testing::TestInfo &) override { resetAllSeams(); }
    void OnTestEnd(const ::testing::TestInfo &) override { resetAllSeams(); }
};

} // namespace

void resetSeamsAroundEveryTest() {
    ::testing::UnitTest::GetInstance()->listeners().Append(new SeamResetListener);
}

void resetAllSeams() {
    resetStoreWriteFailure();
    dlg::resetSeams();
    clock::reset();
    modGlobalSeams::setFailingIniWrites(0);
    setReplacementHook(nullptr);
    // The registered resets run after the core ones, in registration order; one registered twice
    // runs twice.
    for (auto reset : seamResets())
        reset();
}

// The variables a test points at its own folders, and how they were before.
const char *const kOwnVariables[] = {"BRIVEX_HOME", "XDG_CONFIG_HOME", "TMPDIR", "BRIVEX_PRINT_PDF",
                                     "XDG_CACHE_HOME"};

TempHome::TempHome() {
    for (const char *name : kOwnVariables)
        m_saved.push_back({qEnvironmentVariableIsSet(name), qgetenv(name)});
    qputenv("BRIVEX_HOME", m_home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
    qputenv("TMPDIR", m_temp.path().toLocal8Bit());
    qputenv("XDG_CACHE_HOME", m_cache.path().toLocal8Bit());
    resetAllSeams();
}

TempHome::~TempHome() {
    // Seams are reset while the folders still exist, since the members are destroyed only after
    // this body; a variable that was unset before is unset again, not set empty.
    resetAllSeams();
    for (size_t i = 0; i < m_saved.size(); ++i) {
        if (m_saved[i].set)
            qputenv(kOwnVariables[i], m_saved[i].value);
        else
            qunsetenv(kOwnVariables[i]);
    }
}

QByteArray readBytes(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void writeBytes(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

QString readAnsi(const QString &path) {
    QStringDecoder dec("windows-1252");
    return dec(readBytes(path));
}

LocalZone::LocalZone(const char *zone)
    : m_had(qEnvironmentVariableIsSet("TZ")), m_old(qgetenv("TZ")) {
    qputenv("TZ", zone);
    // tzset makes the C library's local-time functions pick up the changed TZ at once.
    tzset();
}

LocalZone::~LocalZone() {
    if (m_had)
        qputenv("TZ", m_old);
    else
        qunsetenv("TZ");
    tzset();
}

std::string missingChild(const QObject *w, const char *name, const char *wanted) {
    if (!w)
        return std::string("no window to look for ") + wanted + " " + name + " in";
    const QString where =
        QStringLiteral("%1 \"%2\"")
            .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName());
    const QObject *other = w->findChild<QObject *>(QString::fromUtf8(name));
    if (other)
        return QStringLiteral("%1 has \"%2\", but as %3, not as %4")
            .arg(where, QString::fromUtf8(name),
                 QString::fromLatin1(other->metaObject()->className()), QString::fromLatin1(wanted))
            .toStdString();
    return QStringLiteral("%1 has no %2 named \"%3\"")
        .arg(where, QString::fromLatin1(wanted), QString::fromUtf8(name))
        .toStdString();
}

// Only AppError is caught; any other exception passes on, and an AppError numbered 0 reads like no
// error.
int errorOf(const std::function<void()> &f) {
    try {
        f();
    } catch (const AppError &e) {
        return e.number;
    }
    return 0;
}

} // namespace brivex::test
