#include "core/platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace brivex {

namespace {
QString ensure(const QString &path) {
    QDir().mkpath(path);
    return QDir::cleanPath(path);
}
// name in a per-user base folder: the one its XDG variable names (value, ""
// when unset), else its default below the home folder.
QString inBaseFolder(const QString &value, const char *homeDefault, const char *name) {
    const QString base = value.isEmpty() ? QDir::homePath() + QLatin1String(homeDefault) : value;
    return QDir::cleanPath(base + QLatin1Char('/') + QLatin1String(name));
}

} // namespace

QString programFolder() {
    const QString folder = programFolderFrom(qEnvironmentVariable("BRIVEX_HOME"),
                                             QCoreApplication::applicationDirPath(),
                                             qEnvironmentVariable("XDG_DATA_HOME"));
    return ensure(folder);
}

QString programFolderFrom(const QString &brivexHome, const QString &exeDir,
                          const QString &xdgDataHome) {
    if (!brivexHome.isEmpty())
        return QDir::cleanPath(brivexHome);
    // A portable copy says so by a marker file beside the executable; any
    // other folder of the executable (an installation, a build tree) is left
    // alone, writable or not.
    if (!exeDir.isEmpty() && QFileInfo(exeDir + QStringLiteral("/brivex.portable")).isFile())
        return QDir::cleanPath(exeDir);
    return inBaseFolder(xdgDataHome, "/.local/share", "Brivex");
}

QString programFolderChosenBy(const QString &brivexHome, const QString &exeDir) {
    if (!brivexHome.isEmpty())
        return QStringLiteral("die Umgebungsvariable BRIVEX_HOME");
    if (!exeDir.isEmpty() && QFileInfo(exeDir + QStringLiteral("/brivex.portable")).isFile())
        return QStringLiteral("die Datei \"%1\" neben dem Programm")
            .arg(QDir::toNativeSeparators(
                QDir::cleanPath(exeDir + QStringLiteral("/brivex.portable"))));
    return QString();
}

QString programFolderChosenBy() {
    return programFolderChosenBy(qEnvironmentVariable("BRIVEX_HOME"),
                                 QCoreApplication::applicationDirPath());
}

QString userDataFolder() {
    return programFolderFrom(QString(), QString(), qEnvironmentVariable("XDG_DATA_HOME"));
}

bool folderWritable(const QString &folder) {
    if (!QFileInfo(folder).isDir())
        return false;
    QTemporaryFile probe(folder + QStringLiteral("/.brivex-probe-XXXXXX"));
    return probe.open();
}

QString programFile(const QString &name) { return programFolder() + QLatin1Char('/') + name; }

QString resourceFolder() {
    const QString env = qEnvironmentVariable("BRIVEX_RESOURCES");
    if (!env.isEmpty())
        return QDir::cleanPath(env);
    // Found from the executable: an installation keeps them in
    // <prefix>/share/brivex beside <prefix>/bin, a portable copy and the
    // build tree in the folder "resources" beside the executable.
    const QString exeDir = QCoreApplication::applicationDirPath();
    const QString candidates[] = {exeDir + QStringLiteral("/../share/brivex"),
                                  exeDir + QStringLiteral("/resources")};
    for (const QString &c : candidates) {
        if (QFileInfo(c).isDir())
            return QDir::cleanPath(c);
    }
    return QDir::cleanPath(candidates[0]);
}

QString userCacheFolderPath() {
    return inBaseFolder(qEnvironmentVariable("XDG_CACHE_HOME"), "/.cache", "brivex");
}

QString userConfigFolder() { return ensure(userConfigFolderPath()); }

QString userConfigFolderPath() {
    return inBaseFolder(qEnvironmentVariable("XDG_CONFIG_HOME"), "/.config", "Brivex");
}

QString tempFolder() {
    QString t = QDir::tempPath();
    if (!t.endsWith(QLatin1Char('/')))
        t += QLatin1Char('/');
    return t;
}

} // namespace brivex
