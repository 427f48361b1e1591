#include "platform/DesktopOpen.h"

#include "core/foundation/ErrorHandling.h"
#include "core/platform/Dialogs.h"
#include "core/platform/ProgramFolder.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

namespace brivex::desktop {

namespace {
QStringList g_openedUrls;
bool g_noViewer = false;

// What xdg-mime answers (trimmed), or a null string when it cannot be run.
QString xdgMime(const QStringList &args) {
    QProcess p;
    p.start(QStringLiteral("xdg-mime"), args);
    if (!p.waitForStarted(10000))
        return QString();
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit) {
        p.kill();
        p.waitForFinished(5000);
        return QString();
    }
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

// The folders the desktop looks for applications in, in its order.
QStringList applicationFolders() {
    QStringList folders;
    QString home = qEnvironmentVariable("XDG_DATA_HOME");
    if (home.isEmpty())
        home = QDir::homePath() + QStringLiteral("/.local/share");
    folders << home;
    QString dirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dirs.isEmpty())
        dirs = QStringLiteral("/usr/local/share:/usr/share");
    folders << dirs.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (QString &f : folders)
        f += QStringLiteral("/applications");
    return folders;
}

// The desktop entry of that id ("vendor-app.desktop" may stand in
// "vendor/app.desktop"), "" when none is installed.
QString desktopEntry(const QString &id) {
    QStringList names{id};
    if (id.contains(QLatin1Char('-')))
        names << QString(id).replace(QLatin1Char('-'), QLatin1Char('/'));
    for (const QString &folder : applicationFolders())
        for (const QString &name : names)
            if (QFileInfo(folder + QLatin1Char('/') + name).isFile())
                return folder + QLatin1Char('/') + name;
    return QString();
}

// The program a command line starts (its first word, quotes taken off).
QString programOf(const QString &commandLine) {
    const QString line = commandLine.trimmed();
    if (line.startsWith(QLatin1Char('"'))) {
        const qsizetype end = line.indexOf(QLatin1Char('"'), 1);
        return end < 0 ? line.mid(1) : line.mid(1, end - 1);
    }
    return line.section(QLatin1Char(' '), 0, 0);
}

bool runnable(const QString &program) {
    if (program.isEmpty())
        return false;
    if (program.contains(QLatin1Char('/'))) {
        const QFileInfo f(program);
        return f.isFile() && f.isExecutable();
    }
    return !QStandardPaths::findExecutable(program).isEmpty();
}

// Whether the desktop entry starts a program that is there: its TryExec and
// its Exec (of the [Desktop Entry] group).
bool entryRuns(const QString &entry) {
    QFile f(entry);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    bool inEntry = false;
    QString exec, tryExec;
    for (const QByteArray &raw : f.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inEntry = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inEntry)
            continue;
        if (line.startsWith(QLatin1String("Exec=")))
            exec = line.mid(5);
        else if (line.startsWith(QLatin1String("TryExec=")))
            tryExec = line.mid(8);
    }
    if (!tryExec.isEmpty() && !runnable(tryExec.trimmed()))
        return false;
    return runnable(programOf(exec));
}

// True when the desktop has a viewer for the file: a default application
// for its type (as xdg-open finds it) whose desktop entry is installed and
// whose program is there. xdg-open itself only fails after it has started.
bool hasViewer(const QString &path) {
    QString type = xdgMime({QStringLiteral("query"), QStringLiteral("filetype"), path});
    if (type.isNull())
        return false; // no xdg-utils: nothing opens a file
    if (type.isEmpty())
        type = QMimeDatabase().mimeTypeForFile(path).name();
    const QString id = xdgMime({QStringLiteral("query"), QStringLiteral("default"), type});
    if (id.isEmpty())
        return false;
    const QString entry = desktopEntry(id.section(QLatin1Char(';'), 0, 0).trimmed());
    return !entry.isEmpty() && entryRuns(entry);
}

// Puts the shipped copy of a document into the program folder when the
// folder lacks it or holds another version of it (an older program's), the
// old copy replaced only once the new one is written whole. Returns the path
// in the program folder.
QString documentInProgramFolder(const QString &name) {
    const QString target = QFileInfo(programFolder() + QDir::separator() + name).absoluteFilePath();
    const QString shipped = resourceFolder() + QDir::separator() + name;
    QFile source(shipped);
    if (!source.open(QIODevice::ReadOnly))
        return target;
    const QByteArray bytes = source.readAll();
    QFile current(target);
    if (current.open(QIODevice::ReadOnly) && current.size() == bytes.size() &&
        current.readAll() == bytes)
        return target;
    current.close();
    QSaveFile out(target);
    if (out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size())
        out.commit();
    return target;
}
} // namespace

QStringList &openedUrls() { return g_openedUrls; }
bool &noViewer() { return g_noViewer; }

bool open(const QString &target) {
    g_openedUrls.append(target);
    if (dlg::testMode())
        return !g_noViewer;
    if (!target.contains(QStringLiteral("://"))) {
        // A file: opened by the viewer the desktop names for its type, when
        // it has one that is installed.
        const QString path = QFileInfo(target).absoluteFilePath();
        return hasViewer(path) &&
               QProcess::startDetached(QStringLiteral("xdg-open"), {path}, QDir::homePath());
    }
    const QUrl url(target);
    return url.isValid() && QDesktopServices::openUrl(url);
}

void openHelp() {
    // A document that cannot be copied or opened ends this silently; a
    // desktop without a viewer for it is told.
    tryStep([&] {
        QString path = documentInProgramFolder(QStringLiteral("Anleitung.mht"));
        // No viewer for web archives here: the same guide as a web page.
        if (!dlg::testMode() && !hasViewer(path))
            path = documentInProgramFolder(QStringLiteral("Anleitung.html"));
        if (!open(path))
            dlg::MsgBox(QStringLiteral("Für die Hilfedatei \"%1\" ist kein Anzeigeprogramm "
                                       "eingerichtet.\rBitte öffnen Sie die Datei mit einem "
                                       "Webbrowser.")
                            .arg(QDir::toNativeSeparators(path)),
                        dlg::Exclamation, QStringLiteral("Hilfe"));
    });
}

} // namespace brivex::desktop
