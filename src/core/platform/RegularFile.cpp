/*
 * Checks what stands at a path before anything opens it, and reads only regular files, so no call
 * waits on a pipe or a device. readRegularFile classifies the path with fileKind, then on Unix
 * opens it without waiting and checks the opened descriptor once more, since the entry may change
 * between the two steps. setAside renames other entries out of the way, and notRegularText words
 * the message.
 */
#include "core/platform/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#if defined(Q_OS_UNIX)
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace brivex {

FileKind fileKind(const QString &path) {
#if defined(Q_OS_UNIX)
    struct stat sb {};
    // stat follows links, so a link that leads nowhere counts as Missing and a link to a folder as
    // Folder.
    if (::stat(QFile::encodeName(path).constData(), &sb) != 0)
        return FileKind::Missing;
    if (S_ISREG(sb.st_mode))
        return FileKind::Regular;
    if (S_ISDIR(sb.st_mode))
        return FileKind::Folder;
    return FileKind::Other;
#else
    const QFileInfo info(path);
    if (!info.exists())
        return FileKind::Missing;
    if (info.isDir())
        return FileKind::Folder;
    return info.isFile() ? FileKind::Regular : FileKind::Other;
#endif
}

ReadResult readRegularFile(const QString &path, QByteArray &bytes) {
    // Emptied first so that a refused read never leaves earlier bytes for the caller.
    bytes.clear();
    const FileKind kind = fileKind(path);
    if (kind == FileKind::Missing)
        return ReadResult::Missing;
    if (kind != FileKind::Regular)
        return ReadResult::NotRegular;
#if defined(Q_OS_UNIX)
    // Never waits: a pipe put in the file's place after the check above opens
    // at once, and the check on the opened file turns it away.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
    struct stat sb {};
    if (::fstat(fd, &sb) != 0 || !S_ISREG(sb.st_mode)) {
        ::close(fd);
        return ReadResult::NotRegular;
    }
    QFile f;
    // With AutoCloseHandle f owns fd from here on; only a failed open has to close it by hand.
    if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return ReadResult::Failed;
    }
#else
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return ReadResult::Failed;
#endif
    bytes = f.readAll();
    // A read error reports Failed even when part of the file already stands in bytes.
    return f.error() == QFileDevice::NoError ? ReadResult::Ok : ReadResult::Failed;
}

QString setAside(const QString &path) {
    const FileKind kind = fileKind(path);
    if (kind == FileKind::Missing || kind == FileKind::Regular)
        return QString();
    const QString stem =
        kind == FileKind::Folder ? QStringLiteral(".Ordner") : QStringLiteral(".defekt");
    // Tries path.defekt, then path.defekt2 and so on up to 999, skipping names that exist or are
    // links leading nowhere.
    for (int n = 1; n < 1000; ++n) {
        const QString aside = path + stem + (n == 1 ? QString() : QString::number(n));
        if (QFileInfo(aside).exists() || QFileInfo(aside).isSymLink())
            continue;
        // The entry itself is renamed (a link as the link).
        if (QDir().rename(path, aside))
            return aside;
        // A failed rename ends the search rather than trying the next number.
        return QString();
    }
    return QString();
}

QString notRegularText(const QString &path, const QString &movedTo) {
    QString s = QStringLiteral("An der Stelle der Datei \"%1\" stand keine gewöhnliche Datei "
                               "(sondern zum Beispiel eine benannte Pipe oder ein Gerät).")
                    .arg(QDir::toNativeSeparators(path));
    // movedTo is empty when setAside moved nothing, and then only the first sentence is given;
    // otherwise just the new file name is named, without its folder.
    if (!movedTo.isEmpty())
        s += QStringLiteral(
                 " Der Eintrag wurde in \"%1\" umbenannt, damit Brivex die Datei neu anlegen kann.")
                 .arg(QDir::toNativeSeparators(QFileInfo(movedTo).fileName()));
    return s;
}

} // namespace brivex
