#include "core/platform/SafeWrite.h"

#include "core/platform/AppError.h"
#include "core/platform/FileNames.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <system_error>

#if defined(Q_OS_UNIX)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace brivex {

namespace {

ReplacementHook g_hook;

// When this copy of the program started (the file system's clock).
const qint64 g_startedMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::system_clock::now().time_since_epoch())
                               .count();

// The folders written to in this run whose old leftovers are gone.
QSet<QString> &cleanedFolders() {
    static QSet<QString> folders;
    return folders;
}

QString temporaryName(const QString &path) {
    static const char alnum[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString name = path + QLatin1Char('.');
    for (int i = 0; i < 6; ++i)
        name += QLatin1Char(alnum[QRandomGenerator::global()->bounded(int(sizeof(alnum) - 1))]);
    return name;
}

} // namespace

std::filesystem::path fsPath(const QString &p) {
#if defined(Q_OS_WIN)
    return std::filesystem::path(p.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(p).toStdString());
#endif
}

bool isPlainFile(const QString &path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(std::filesystem::symlink_status(fsPath(path), ec));
}

int createUserOnlyFile(const QString &path) {
#if defined(Q_OS_UNIX)
    return ::open(QFile::encodeName(path).constData(),
                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
#else
    (void)path;
    errno = ENOSYS;
    return -1;
#endif
}

int writeThrowAwayFile(int fd, const QByteArray &bytes) {
#if defined(Q_OS_UNIX)
    int e = 0;
    qsizetype done = 0;
    while (done < bytes.size()) {
        errno = 0;
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            e = n < 0 && errno ? errno : ENOSPC;
            break;
        }
        done += n;
    }
    if (::close(fd) != 0 && e == 0 && errno != EINTR)
        e = errno ? errno : EIO;
    return e;
#else
    (void)fd;
    (void)bytes;
    return ENOSYS;
#endif
}

bool createUserOnlyFile(QFile &file) {
    return file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered,
                     QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

QString writeFailureText(const QString &path, int e) {
    QString cause;
    switch (e) {
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        cause = QStringLiteral("Auf dem Datenträger ist kein Platz mehr frei.");
        break;
    case EFBIG:
        cause = QStringLiteral("Die Datei wäre zu groß.");
        break;
    case EACCES:
    case EPERM:
    case EROFS:
        cause = QStringLiteral("Zugriff verweigert.");
        break;
    case ENOENT:
    case ENOTDIR:
        cause = QStringLiteral("Der Ordner ist nicht vorhanden.");
        break;
    case EISDIR:
        cause = QStringLiteral("An ihrer Stelle steht ein Ordner.");
        break;
    case ESPIPE:
        cause = QStringLiteral("An ihrer Stelle steht keine gewöhnliche Datei.");
        break;
    default:
        cause = QStringLiteral("Schreibfehler.");
        break;
    }
    return QStringLiteral("Die Datei \"%1\" konnte nicht gespeichert werden. %2 "
                          "Der bisherige Inhalt der Datei ist erhalten geblieben.")
        .arg(QDir::toNativeSeparators(path), cause);
}

int writeFailureNumber(int e) {
    switch (e) {
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
    case EFBIG:
        return err::DiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ESPIPE:
        return err::PermissionDenied;
    case ENOENT:
    case ENOTDIR:
        return err::PathNotFound;
    default:
        return 75; // path/file access error
    }
}

namespace {

// The file a replacement of pathIn replaces in path and info; 0 when it may
// be replaced, else the errno of why not. What stands at the path itself is
// replaced: a link there is replaced by the new file, and whatever it points
// to is never written (nor looked at).
int replaceable(const QString &pathIn, QString &path, QFileInfo &info) {
    path = pathIn;
    info = QFileInfo(path);
    if (info.isSymLink()) {
        if (!info.dir().exists())
            return ENOENT;
        return 0;
    }
    if (info.exists() && !info.isFile())
        return info.isDir() ? EISDIR : ESPIPE; // a pipe, a device, a socket
    // A read-only file stays as it is (also for a user who could replace it).
    if (info.exists() && (!info.isWritable() || !(info.permissions() & QFileDevice::WriteOwner)))
        return EACCES;
    if (!info.dir().exists())
        return ENOENT;
    return 0;
}

// 0 when path now holds bytes, else the errno of the failure.
int replaceFile(const QString &pathIn, const QByteArray &bytes) {
    auto fail = [](int e) { return e ? e : EIO; };
    QString path;
    QFileInfo info;
    if (const int refused = replaceable(pathIn, path, info))
        return refused;
    const bool existed = info.exists();

    QFile tmp;
    bool opened = false;
    int openErrno = 0;
    for (int attempt = 0; attempt < 20 && !opened; ++attempt) {
        tmp.setFileName(temporaryName(path));
        errno = 0;
        // Unbuffered: a failed write is seen here, not lost in a buffer. For
        // the user only from the first byte; the mode the file is to have is
        // set once it is complete.
        opened = createUserOnlyFile(tmp);
        openErrno = errno;
        if (!opened && openErrno != EEXIST)
            break;
    }
    if (!opened)
        return fail(openErrno ? openErrno : EACCES);
    auto abandon = [&](int e) {
        tmp.close();
        tmp.remove();
        return fail(e);
    };

    qint64 done = 0;
    while (done < bytes.size()) {
        errno = 0;
        const qint64 n = tmp.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0 || tmp.error() != QFileDevice::NoError)
            return abandon(errno ? errno : ENOSPC);
        done += n;
    }
    errno = 0;
    if (!tmp.flush() || tmp.error() != QFileDevice::NoError)
        return abandon(errno ? errno : ENOSPC);
#if defined(Q_OS_UNIX)
    // The data must be on the disk before the name points at it.
    if (::fsync(tmp.handle()) != 0 && errno != EINVAL && errno != EROFS)
        return abandon(errno);
#endif
    tmp.close();
    if (tmp.error() != QFileDevice::NoError)
        return abandon(errno ? errno : EIO);
    if (QFileInfo(tmp.fileName()).size() != bytes.size())
        return abandon(ENOSPC);
    // A link at the path is replaced by a file of its own, with a new file's
    // permissions; a file keeps its own.
    tmp.setPermissions(existed && !info.isSymLink() ? info.permissions() : newFilePermissions());

    std::error_code ec;
    std::filesystem::rename(fsPath(tmp.fileName()), fsPath(path), ec);
    if (ec) {
        QFile::remove(tmp.fileName());
        return fail(ec.value() ? ec.value() : EIO);
    }
    if (g_hook)
        g_hook(path);
    // Saves cut short by an earlier run (a kill, a power cut) leave their
    // temporary files: wherever the program writes, the first write of a run
    // removes them.
    const QString folder = QFileInfo(path).absolutePath();
    if (!cleanedFolders().contains(folder)) {
        cleanedFolders().insert(folder);
        removeWriteLeftovers(folder);
    }
    return 0;
}

} // namespace

bool writeFileSafely(const QString &path, const QByteArray &bytes, QString *error,
                     int *errorNumber) {
    const int e = replaceFile(path, bytes);
    if (e && error)
        *error = writeFailureText(path, e);
    if (e && errorNumber)
        *errorNumber = writeFailureNumber(e);
    return e == 0;
}

bool writeFileUnlessSame(const QString &path, const QByteArray &bytes, const QByteArray &current,
                         QString *error, int *errorNumber) {
    QString target;
    QFileInfo info;
    if (bytes == current && replaceable(path, target, info) == 0 && info.exists())
        return true;
    return writeFileSafely(path, bytes, error, errorNumber);
}

namespace {

bool isWriteLeftover(const QFileInfo &e) {
    // A name of one line, then ".ini", ".pdb", ".log", ".rtf", ".dic" or
    // ".cache" in any case, then the temporary end.
    const QString name = e.fileName();
    if (!filenames::hasTemporaryEnd(name) || name.contains(QLatin1Char('\n')))
        return false;
    const QStringView stem = filenames::withoutTemporaryEnd(name);
    bool dataFile = false;
    for (const char *ext : {".ini", ".pdb", ".log", ".rtf", ".dic", ".cache"}) {
        const QLatin1String end(ext);
        if (stem.size() > end.size() && stem.endsWith(end, Qt::CaseInsensitive))
            dataFile = true;
    }
    if (!dataFile || e.isSymLink() || !e.isFile())
        return false;
#if defined(Q_OS_UNIX)
    // Only the user's own files (a shared folder may hold another user's).
    if (e.ownerId() != ::getuid())
        return false;
#endif
    // Older than this copy of the program: a file of a save that another copy
    // is making right now is newer.
    return e.lastModified().toMSecsSinceEpoch() < g_startedMs;
}

} // namespace

int removeWriteLeftovers(const QString &folder) {
    int removed = 0;
    const QDir dir(folder);
    const QFileInfoList entries =
        dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &e : entries)
        if (isWriteLeftover(e) && QFile::remove(e.absoluteFilePath()))
            ++removed;
    return removed;
}

void setReplacementHook(ReplacementHook hook) { g_hook = std::move(hook); }

void reportReplacement(const QString &path) {
    if (g_hook)
        g_hook(path);
}

QFileDevice::Permissions newFilePermissions() {
    static const QFileDevice::Permissions perms = [] {
        unsigned mask = 022;
#if defined(Q_OS_LINUX)
        QFile status(QStringLiteral("/proc/self/status"));
        if (status.open(QIODevice::ReadOnly))
            for (const QByteArray &line : status.readAll().split('\n'))
                if (line.startsWith("Umask:"))
                    mask = line.mid(6).trimmed().toUInt(nullptr, 8);
#endif
        QFileDevice::Permissions p;
        const std::pair<unsigned, QFileDevice::Permissions> bits[] = {
            {0400, QFileDevice::ReadOwner | QFileDevice::ReadUser},
            {0200, QFileDevice::WriteOwner | QFileDevice::WriteUser},
            {0040, QFileDevice::ReadGroup},
            {0020, QFileDevice::WriteGroup},
            {0004, QFileDevice::ReadOther},
            {0002, QFileDevice::WriteOther}};
        for (const auto &[bit, perm] : bits)
            if (!(mask & bit))
                p |= perm;
        return p;
    }();
    return perms;
}

} // namespace brivex
