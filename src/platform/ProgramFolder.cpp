/*
 * Works out the program's folders from environment variables, falling back to the executable's
 * folder and the XDG user folders. Every call reads the environment anew and returns a path
 * cleaned by QDir::cleanPath; programFolder and userConfigFolder also create their folder.
 */
#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace brivex {

namespace {
QString ensure(const QString &path) {
    // mkpath's result is not checked: the path is returned even when it could not be created.
    QDir().mkpath(path);
    return QDir::cleanPath(path);
}
} // namespace

QString programFolder() {
    const QString env = qEnvironmentVariable("BRIVEX_HOME");
    if (!env.isEmpty())
        return ensure(env);
    const QString exeDir = QCoreApplication::applicationDirPath();
    // The executable's folder is judged by its permission bits here, not by the file probe of
    // folderWritable.
    if (!exeDir.isEmpty() && QFileInfo(exeDir).isWritable())
        return QDir::cleanPath(exeDir);
    return ensure(userDataFolder());
}

QString userDataFolder() {
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (data.isEmpty())
        data = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(data + QStringLiteral("/Brivex"));
}

bool folderWritable(const QString &folder) {
    if (!QFileInfo(folder).isDir())
        return false;
    // QTemporaryFile replaces the Xs with a unique name and removes the file when probe goes out
    // of scope.
    QTemporaryFile probe(folder + QStringLiteral("/.brivex-probe-XXXXXX"));
    return probe.open();
}

QString programFile(const QString &name) { return programFolder() + QLatin1Char('/') + name; }

QString resourceFolder() {
    const QString env = qEnvironmentVariable("BRIVEX_RESOURCES");
    if (!env.isEmpty())
        return QDir::cleanPath(env);
    const QString exeDir = QCoreApplication::applicationDirPath();
    // Tried in this order; the source-tree entry is a path fixed when the program is built.
    for (const QString &c :
         {exeDir + QStringLiteral("/resources"), exeDir + QStringLiteral("/../share/brivex"),
          QStringLiteral(BRIVEX_SOURCE_DIR "/resources")}) {
        if (QFileInfo(c).isDir())
            return QDir::cleanPath(c);
    }
    // When no candidate exists, the folder beside the executable is returned anyway.
    return QDir::cleanPath(exeDir + QStringLiteral("/resources"));
}

QString userConfigFolder() { return ensure(userConfigFolderPath()); }

QString userConfigFolderPath() {
    QString cfg = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (cfg.isEmpty())
        cfg = QDir::homePath() + QStringLiteral("/.config");
    return QDir::cleanPath(cfg + QStringLiteral("/Brivex"));
}

QString tempFolder() {
    QString t = QDir::tempPath();
    if (!t.endsWith(QLatin1Char('/')))
        t += QLatin1Char('/');
    return t;
}

} // namespace brivex
