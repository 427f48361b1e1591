#include "core/platform/SafeWrite.h"

#include "core/platform/AppError.h"
#include "core/platform/FileNames.h"
#include "core/platform/ProgramFolder.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>
#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

#if defined(Q_OS_UNIX)
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace brivex {

namespace {

// What a replacement does with a link at the path: replaces the link itself
// (the program's own files), or writes the file it names (a document).
enum class Links { Replace, Follow };

ReplacementHook g_hook;
InPlaceHook g_inPlaceHook;

// When this copy of the program started (the file system's clock).
const qint64 g_startedMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::system_clock::now().time_since_epoch())
                               .count();

// The folders written to in this run whose old leftovers are gone.
QSet<QString> &cleanedFolders() {
    static QSet<QString> folders;
    return folders;
}

QString randomLetters(int n) {
    static const char alnum[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString letters;
    for (int i = 0; i < n; ++i)
        letters += QLatin1Char(alnum[QRandomGenerator::global()->bounded(int(sizeof(alnum) - 1))]);
    return letters;
}

// The longest name (in the file system's bytes) folder takes.
int longestName(const QString &folder) {
#if defined(Q_OS_UNIX)
    const long n = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    if (n > 0)
        return int(std::min<long>(n, 4096));
#else
    (void)folder;
#endif
    return NAME_MAX;
}

// name cut at a character's end to at most maxBytes in the file system's
// bytes.
QString shortenedName(const QString &name, int maxBytes) {
    QString out = name;
    while (!out.isEmpty() && QFile::encodeName(out).size() > maxBytes) {
        out.chop(1);
        if (!out.isEmpty() && out.back().isHighSurrogate())
            out.chop(1);
    }
    return out;
}

// A new name with the program's mark beside path for its temporary file:
// ".<name>.~brivex-XXXXXXXX.tmp", the name shortened as far as the folder's
// longest name needs (the mark is always kept whole).
QString temporaryName(const QString &path) {
    const QFileInfo info(path);
    const int room = longestName(info.absolutePath()) - filenames::TemporaryExtraBytes;
    const QString stem = shortenedName(info.fileName(), std::max(room, 0));
    const QString name = QLatin1Char('.') + stem + QLatin1String(filenames::TemporaryMark) +
                         randomLetters(filenames::TemporaryRandomLength) +
                         QLatin1String(filenames::TemporaryEnd);
    const QString folder = info.path();
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

// Holds fd's file for this copy of the program: the clean-up of another
// copy leaves a file alone while it is held.
void hold(int fd) {
#if defined(Q_OS_UNIX)
    if (fd >= 0)
        (void)::flock(fd, LOCK_EX | LOCK_NB);
#else
    (void)fd;
#endif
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

namespace {

// The German sentence for the cause of a failed write (from errno).
QString failureCause(int e) {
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
    case ENAMETOOLONG:
        cause = QStringLiteral("Der Name oder der Pfad ist länger, als das Dateisystem erlaubt.");
        break;
    case ELOOP:
        cause = QStringLiteral("Die Verknüpfung führt im Kreis oder über zu viele weitere "
                               "Verknüpfungen.");
        break;
    case EIO:
        cause = QStringLiteral("Der Datenträger meldet einen Ein-/Ausgabefehler.");
        break;
    case ETXTBSY:
    case EBUSY:
        cause = QStringLiteral("Die Datei wird gerade von einem anderen Programm benutzt.");
        break;
    case EXDEV:
        cause = QStringLiteral("Die Verknüpfung führt auf einen anderen Datenträger, auf dem "
                               "keine neue Datei angelegt werden kann.");
        break;
    case EMLINK:
        cause = QStringLiteral("Die Datei hat zu viele Verknüpfungen.");
        break;
    default:
        cause = e ? QStringLiteral("Das System meldet den Fehler %1 (%2).")
                        .arg(e)
                        .arg(QString::fromLocal8Bit(std::strerror(e)))
                  : QStringLiteral("Das System meldet keinen Grund.");
        break;
    }
    return cause;
}

} // namespace

QString writeFailureText(const QString &path, int e) {
    const QString cause = failureCause(e);
    QString text = QStringLiteral("Die Datei \"%1\" konnte nicht gespeichert werden. %2")
                       .arg(QDir::toNativeSeparators(path), cause);
    // A failed write leaves what stood there before: said only where a file
    // stood there.
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::status(fsPath(path), ec)))
        text += QStringLiteral(" Der bisherige Inhalt der Datei ist erhalten geblieben.");
    return text;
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
// be replaced, else the errno of why not. With Links::Replace what stands at
// the path itself is replaced: a link there is replaced by the new file, and
// whatever it points to is never written (nor looked at). With
// Links::Follow the file a link names is the one written.
int replaceable(const QString &pathIn, QString &path, QFileInfo &info, Links links) {
    path = pathIn;
    if (links == Links::Follow) {
        // Each link in turn, as the system follows them (40 at most).
        std::error_code ec;
        std::filesystem::path p = fsPath(pathIn);
        int hops = 0;
        while (std::filesystem::is_symlink(std::filesystem::symlink_status(p, ec))) {
            if (++hops > 40)
                return ELOOP;
            const std::filesystem::path to = std::filesystem::read_symlink(p, ec);
            if (ec)
                return ec.value();
            p = to.is_absolute() ? to : p.parent_path() / to;
        }
        path = QFile::decodeName(QByteArray::fromStdString(p.string()));
    }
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

// Notes of saves under way, in the per-user settings folder, each held by
// the copy of the program that makes it while its save runs (a note no copy
// holds is of a save cut short):
// - ".~brivex-XXXXXXXX.ort" names the folder a document is saved in: a save
//   cut short leaves its temporary file beside the document, and the next
//   start finds it there through the note;
// - ".~brivex-XXXXXXXX.alt" holds what a write in place of a document is
//   about (see InPlaceNote below) with the document's old content, synced
//   before the first byte of the document changes: the next start puts that
//   content back into a document that a write cut short left half written,
//   and into no other.
constexpr char FolderNoteEnd[] = ".ort";
constexpr char CopyNoteEnd[] = ".alt";

// True when name is that of a note with that end: the mark, eight letters
// or digits and the end.
bool isNote(const QString &name, const char *endText) {
    const QLatin1String mark(filenames::TemporaryMark);
    const QLatin1String end(endText);
    if (name.size() != mark.size() + filenames::TemporaryRandomLength + end.size() ||
        !name.startsWith(mark) || !name.endsWith(end))
        return false;
    for (qsizetype i = mark.size(); i < mark.size() + filenames::TemporaryRandomLength; ++i)
        if (!filenames::isAsciiLetterOrDigit(name.at(i)))
            return false;
    return true;
}

#if defined(Q_OS_UNIX)
int writeAllAt(int fd, const QByteArray &bytes);
#endif

class SaveNote {
  public:
    // A note with that end and content; synced to the disk when told.
    SaveNote(const char *end, const QByteArray &content, bool synced) {
#if defined(Q_OS_UNIX)
        const QString notes = userConfigFolder();
        if (notes.isEmpty()) {
            m_error = ENOENT;
            return;
        }
        for (int attempt = 0; attempt < 20 && m_fd < 0; ++attempt) {
            m_path = notes + QLatin1Char('/') + QLatin1String(filenames::TemporaryMark) +
                     randomLetters(filenames::TemporaryRandomLength) + QLatin1String(end);
            errno = 0;
            m_fd = createUserOnlyFile(m_path);
            m_error = m_fd < 0 ? (errno ? errno : EACCES) : 0;
            if (m_fd < 0 && m_error != EEXIST)
                break;
        }
        if (m_fd < 0)
            return;
        hold(m_fd);
        m_error = writeAllAt(m_fd, content);
        if (m_error == 0 && synced && ::fsync(m_fd) != 0 && errno != EINVAL && errno != EROFS)
            m_error = errno ? errno : EIO;
        // A synced note is found after a power cut too: its name in the
        // folder is synced as well (where the folder can be).
        if (m_error == 0 && synced) {
            const int folder =
                ::open(QFile::encodeName(notes).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (folder >= 0) {
                (void)::fsync(folder);
                ::close(folder);
            }
        }
        if (m_error != 0) {
            QFile::remove(m_path);
            ::close(m_fd);
            m_fd = -1;
        }
#else
        (void)end;
        (void)content;
        (void)synced;
        m_error = ENOSYS;
#endif
    }
    ~SaveNote() {
#if defined(Q_OS_UNIX)
        if (m_fd >= 0) {
            if (!m_kept)
                QFile::remove(m_path);
            ::close(m_fd);
        }
#endif
    }
    SaveNote(const SaveNote &) = delete;
    SaveNote &operator=(const SaveNote &) = delete;

    // 0 when the note is there, else the errno of why not.
    int error() const { return m_error; }
    // The note stays for the next start.
    void keep() { m_kept = true; }

  private:
    QString m_path;
    int m_fd = -1;
    int m_error = 0;
    bool m_kept = false;
};

// True when a new file in its place would lose what the file at path has:
// a second name (a hard link), or an owner or group other than those a file
// made by this program gets (a document of another user in a shared folder).
bool keptOnlyInPlace(const QString &path) {
#if defined(Q_OS_UNIX)
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    return st.st_nlink > 1 || st.st_uid != ::geteuid() || st.st_gid != ::getegid();
#else
    (void)path;
    return false;
#endif
}

#if defined(Q_OS_UNIX)
// Every byte of bytes written into fd from offset at; 0 or the errno.
int writeAllAt(int fd, QByteArrayView bytes, qsizetype at) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        errno = 0;
        const ssize_t n =
            ::pwrite(fd, bytes.data() + done, size_t(bytes.size() - done), off_t(at + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 && errno ? errno : ENOSPC;
        done += n;
    }
    return 0;
}

// Every byte of bytes written into fd from offset 0; 0 or the errno.
int writeAllAt(int fd, const QByteArray &bytes) { return writeAllAt(fd, QByteArrayView(bytes), 0); }

// Up to size bytes of fd from offset 0 into out (fewer where the file ends
// sooner; what was read before a failure stays in out); 0 or the errno.
int readAllAt(int fd, qsizetype size, QByteArray &out) {
    out.resize(size);
    qsizetype got = 0;
    int e = 0;
    while (got < out.size()) {
        const ssize_t n = ::pread(fd, out.data() + got, size_t(out.size() - got), off_t(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            e = errno ? errno : EIO;
        if (n <= 0)
            break;
        got += n;
    }
    out.truncate(got);
    return e;
}
#endif

// What a write in place notes before the first byte of the document
// changes: the document's path, its device and inode number, the length of
// the new content and the SHA-256 of each of its pieces of PieceBytes bytes,
// and the old content. The next start tells by them what a write cut short
// left in the document: the new content whole (a finished save, kept), the
// new content over the old up to where the write came (put back), or
// anything else (the user's or another program's later work, left alone).
// In the note: the mark line InPlaceNoteMark, the path, the three numbers,
// the pieces' hashes and the old content (a field as its length, eight
// bytes big-endian, and its bytes; a number as eight bytes big-endian), and
// the SHA-256 of all that, which tells a note whose own write was cut short
// (the document was not touched then). A note of an earlier version holds
// only the path, a NUL and the old content.
constexpr char InPlaceNoteMark[] = "~brivex in place 2\n";
constexpr qsizetype PieceBytes = 4096;
constexpr qsizetype HashBytes = 32;

struct InPlaceNote {
    QByteArray path;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 newSize = 0;
    QByteArray newPieces;
    QByteArray old;
};

QByteArray sha256(QByteArrayView bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

QByteArray pieceHashes(const QByteArray &bytes) {
    QByteArray hashes;
    for (qsizetype at = 0; at < bytes.size(); at += PieceBytes)
        hashes += sha256(QByteArrayView(bytes).sliced(at, std::min(PieceBytes, bytes.size() - at)));
    return hashes;
}

void putNumber(QByteArray &out, quint64 n) {
    char b[8];
    qToBigEndian(n, b);
    out.append(b, 8);
}

void putField(QByteArray &out, const QByteArray &field) {
    putNumber(out, quint64(field.size()));
    out += field;
}

QByteArray noteBytes(const InPlaceNote &note) {
    QByteArray out(InPlaceNoteMark);
    putField(out, note.path);
    putNumber(out, note.device);
    putNumber(out, note.inode);
    putNumber(out, quint64(note.newSize));
    putField(out, note.newPieces);
    putField(out, note.old);
    out += sha256(out);
    return out;
}

// The fields of a note, read one after the other; ok() false once one
// reached past the end.
class NoteFields {
  public:
    explicit NoteFields(QByteArrayView bytes) : m_rest(bytes) {}
    quint64 number() {
        if (m_rest.size() < 8) {
            m_ok = false;
            return 0;
        }
        const quint64 n = qFromBigEndian<quint64>(m_rest.data());
        m_rest = m_rest.sliced(8);
        return n;
    }
    QByteArray field() {
        const quint64 n = number();
        if (!m_ok || n > quint64(m_rest.size())) {
            m_ok = false;
            return {};
        }
        const QByteArray f = m_rest.first(qsizetype(n)).toByteArray();
        m_rest = m_rest.sliced(qsizetype(n));
        return f;
    }
    bool ok() const { return m_ok; }
    bool atEnd() const { return m_rest.isEmpty(); }

  private:
    QByteArrayView m_rest;
    bool m_ok = true;
};

enum class NoteKind {
    Whole,     // all a write in place notes
    CutItself, // its own write was cut short: the document was not touched
    Earlier,   // of an earlier version: path and old content only
    Unknown,
};

NoteKind readNote(const QByteArray &content, InPlaceNote &note) {
    const QByteArrayView mark(InPlaceNoteMark);
    if (content.startsWith(mark)) {
        if (content.size() < mark.size() + HashBytes)
            return NoteKind::CutItself;
        const QByteArrayView body = QByteArrayView(content).chopped(HashBytes);
        if (sha256(body) != QByteArrayView(content).last(HashBytes))
            return NoteKind::CutItself;
        NoteFields fields(body.sliced(mark.size()));
        note.path = fields.field();
        note.device = fields.number();
        note.inode = fields.number();
        const quint64 newSize = fields.number();
        note.newPieces = fields.field();
        note.old = fields.field();
        if (!fields.ok() || !fields.atEnd() || newSize > quint64(LLONG_MAX / 2) ||
            note.newPieces.size() !=
                qsizetype((newSize + PieceBytes - 1) / PieceBytes) * HashBytes ||
            !QFileInfo(QFile::decodeName(note.path)).isAbsolute())
            return NoteKind::Unknown;
        note.newSize = qint64(newSize);
        return NoteKind::Whole;
    }
    if (mark.startsWith(QByteArrayView(content)))
        return NoteKind::CutItself; // not even the mark line was written whole
    const qsizetype nul = content.indexOf('\0');
    if (nul > 0 && content.startsWith('/')) {
        note.path = content.left(nul);
        note.old = content.mid(nul + 1);
        return NoteKind::Earlier;
    }
    return NoteKind::Unknown;
}

// True when doc's bytes from..to are those of old there (a zero where old
// has ended: the room taken for a longer new content reads as zeros).
bool oldBytesAt(QByteArrayView doc, qsizetype from, qsizetype to, const QByteArray &old) {
    const qsizetype oldEnd = std::clamp(old.size(), from, to);
    if (oldEnd > from &&
        doc.sliced(from, oldEnd - from) != QByteArrayView(old).sliced(from, oldEnd - from))
        return false;
    for (qsizetype i = oldEnd; i < to; ++i)
        if (doc[i] != '\0')
            return false;
    return true;
}

enum class InPlaceState {
    New,      // the new content, whole
    CutShort, // what a write cut short leaves: pieces of the new over the old
    Other,    // anything else
};

// The state of doc, the content of a document now, for the write in place
// note tells of. A write goes from the start to the end (a kill stops it at
// a page, so at a piece's end; a power cut may keep any of the pages
// written), the document's length lies between the old's and the new's,
// and only the new content's last piece ends where the old content's next
// one goes on until it is cut to length.
InPlaceState stateOf(const QByteArray &doc, const InPlaceNote &note) {
    const qint64 n = note.newSize;
    if (doc.size() < std::min<qint64>(note.old.size(), n) ||
        doc.size() > std::max<qint64>(note.old.size(), n))
        return InPlaceState::Other;
    bool allNew = doc.size() == n;
    for (qsizetype at = 0; at < doc.size(); at += PieceBytes) {
        const qsizetype end = std::min(at + PieceBytes, doc.size());
        bool isNew = false;
        if (at < n) {
            const qsizetype newEnd = qsizetype(std::min<qint64>(at + PieceBytes, n));
            isNew =
                end >= newEnd &&
                sha256(QByteArrayView(doc).sliced(at, newEnd - at)) ==
                    QByteArrayView(note.newPieces).sliced(at / PieceBytes * HashBytes, HashBytes) &&
                oldBytesAt(doc, newEnd, end, note.old);
        }
        if (!isNew) {
            allNew = false;
            if (!oldBytesAt(doc, at, end, note.old))
                return InPlaceState::Other;
        }
    }
    return allNew ? InPlaceState::New : InPlaceState::CutShort;
}

// Puts old back into fd, a document that a write in place left cut short,
// in an order that keeps it what stateOf() takes for a cut write at every
// point on the way, so that a kill there leaves it to the next start as
// well: first the pieces after the one in which the old content ends go
// (the document cut to that piece's end), then the old pieces before it are
// written, then that piece as the old content's end with zeros after it
// (within one page), and only then is the document cut to the old length
// and synced. 0 or the errno.
int putOldBack(int fd, const QString &path, const QByteArray &old) {
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return errno ? errno : EIO;
    const qsizetype lastAt = old.size() / PieceBytes * PieceBytes;
    const qint64 lastEnd = old.size() > lastAt ? lastAt + PieceBytes : lastAt;
    qint64 length = qint64(st.st_size);
    if (length > lastEnd) {
        if (::ftruncate(fd, off_t(lastEnd)) != 0)
            return errno ? errno : EIO;
        length = lastEnd;
    }
    if (const int e = writeAllAt(fd, QByteArrayView(old).first(lastAt), 0))
        return e;
    QByteArray last = old.sliced(lastAt);
    if (length > old.size())
        last.append(QByteArray(qsizetype(length - old.size()), '\0'));
    if (const int e = writeAllAt(fd, QByteArrayView(last), lastAt))
        return e;
    if (g_inPlaceHook)
        g_inPlaceHook(path, InPlaceStep::OldPutBack);
    if (::ftruncate(fd, off_t(old.size())) != 0)
        return errno ? errno : EIO;
    if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS)
        return errno ? errno : EIO;
    return 0;
}

// Writes path in place, for a file that cannot be replaced by a new one (no
// new file may be made in its folder, or it has several names that are all
// to keep it). The old content is read whole first and kept in a synced
// note; the room for the longer of old and new content is taken from the
// disk before the first byte changes, so a full disk is told with the file
// untouched; the new content is then written over the old, cut to its
// length and synced, and the note goes. A write that fails on the way puts
// the old content back (into the room already taken) and syncs it. 0 or the
// errno of the failure.
int writeInPlace(const QString &path, const QByteArray &bytes) {
#if defined(Q_OS_UNIX)
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno ? errno : EACCES;
    auto done = [fd](int e) {
        ::close(fd);
        return e;
    };
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return done(errno ? errno : EIO);
    if (!S_ISREG(st.st_mode))
        return done(ESPIPE);
    hold(fd);
    QByteArray old;
    if (const int e = readAllAt(fd, qsizetype(st.st_size), old))
        return done(e);
    if (old == bytes)
        return done(0);
    // The old content safe on the disk before the document changes (the
    // room taken for a longer content lengthens it too), with what tells
    // the next start how far a write cut short came; a document whose note
    // cannot be made is left as it is.
    InPlaceNote note;
    note.path = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    note.device = quint64(st.st_dev);
    note.inode = quint64(st.st_ino);
    note.newSize = bytes.size();
    note.newPieces = pieceHashes(bytes);
    note.old = old;
    SaveNote copy(CopyNoteEnd, noteBytes(note), true);
    if (copy.error())
        return done(copy.error());
    const off_t room = off_t(std::max(old.size(), bytes.size()));
    const int reserved = ::posix_fallocate(fd, 0, room);
    if (reserved != 0 && reserved != EOPNOTSUPP && reserved != EINVAL && reserved != ENOSYS) {
        // The document as it was (a room taken in part may have lengthened
        // it); only where that fails does the note stay for the next start.
        struct stat now {};
        if (::fstat(fd, &now) != 0 ||
            (now.st_size != st.st_size && ::ftruncate(fd, st.st_size) != 0))
            copy.keep();
        return done(reserved);
    }
    if (g_inPlaceHook)
        g_inPlaceHook(path, InPlaceStep::OldKept);
    int e = writeAllAt(fd, bytes);
    if (e == 0 && g_inPlaceHook)
        g_inPlaceHook(path, InPlaceStep::NewWritten);
    if (e == 0 && ::ftruncate(fd, off_t(bytes.size())) != 0)
        e = errno ? errno : EIO;
    if (e == 0 && ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS)
        e = errno ? errno : EIO;
    if (e == 0 && g_inPlaceHook)
        g_inPlaceHook(path, InPlaceStep::NewSynced);
    if (e != 0) {
        // The old content back; where even that fails, the note stays for
        // the next start.
        if (putOldBack(fd, path, old) != 0)
            copy.keep();
        return done(e);
    }
    if (::close(fd) != 0 && errno != EINTR)
        return errno ? errno : EIO;
    return 0;
#else
    (void)path;
    (void)bytes;
    return ENOSYS;
#endif
}

void afterReplacement(const QString &path) {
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
}

// 0 when path now holds bytes, else the errno of the failure.
int replaceFile(const QString &pathIn, const QByteArray &bytes, Links links) {
    auto fail = [](int e) { return e ? e : EIO; };
    QString path;
    QFileInfo info;
    if (const int refused = replaceable(pathIn, path, info, links))
        return refused;
    const bool existed = info.exists();
    // A document of several names keeps them all, one of another user its
    // owner and group: written where it is.
    if (links == Links::Follow && existed && keptOnlyInPlace(path)) {
        if (const int e = writeInPlace(path, bytes))
            return e;
        afterReplacement(path);
        return 0;
    }
    // The folder of a document noted (where it is not the notes' own): the
    // save goes on without its note where none can be made.
    std::unique_ptr<SaveNote> note;
    if (links == Links::Follow &&
        QFileInfo(info.absolutePath()) != QFileInfo(userConfigFolderPath()))
        note = std::make_unique<SaveNote>(
            FolderNoteEnd, QFile::encodeName(QFileInfo(info.absolutePath()).absoluteFilePath()),
            false);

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
    if (!opened) {
        // No new file may be made beside a document the user may write: it
        // is written in place.
        if (links == Links::Follow && existed && (openErrno == EACCES || openErrno == EPERM)) {
            if (const int e = writeInPlace(path, bytes))
                return e;
            afterReplacement(path);
            return 0;
        }
        return fail(openErrno ? openErrno : EACCES);
    }
    // Held until it has its place: the clean-up of a copy that starts now
    // leaves it alone.
    hold(tmp.handle());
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
    struct stat written {};
    if (::fstat(tmp.handle(), &written) != 0 || qint64(written.st_size) != bytes.size())
        return abandon(ENOSPC);
#else
    if (QFileInfo(tmp.fileName()).size() != bytes.size())
        return abandon(ENOSPC);
#endif
    // A link at the path is replaced by a file of its own, with a new file's
    // permissions; a file keeps its own.
    tmp.setPermissions(existed && !info.isSymLink() ? info.permissions() : newFilePermissions());

    std::error_code ec;
    std::filesystem::rename(fsPath(tmp.fileName()), fsPath(path), ec);
    if (ec)
        return abandon(ec.value() ? ec.value() : EIO);
    tmp.close();
    afterReplacement(path);
    return 0;
}

} // namespace

namespace {

bool writeWith(const QString &path, const QByteArray &bytes, Links links, QString *error,
               int *errorNumber) {
    const int e = replaceFile(path, bytes, links);
    if (e && error)
        *error = writeFailureText(path, e);
    if (e && errorNumber)
        *errorNumber = writeFailureNumber(e);
    return e == 0;
}

} // namespace

bool writeFileSafely(const QString &path, const QByteArray &bytes, QString *error,
                     int *errorNumber) {
    return writeWith(path, bytes, Links::Replace, error, errorNumber);
}

bool writeDocumentSafely(const QString &path, const QByteArray &bytes, QString *error,
                         int *errorNumber) {
    return writeWith(path, bytes, Links::Follow, error, errorNumber);
}

bool writeFileUnlessSame(const QString &path, const QByteArray &bytes, const QByteArray &current,
                         QString *error, int *errorNumber) {
    QString target;
    QFileInfo info;
    if (bytes == current && replaceable(path, target, info, Links::Replace) == 0 && info.exists())
        return true;
    return writeFileSafely(path, bytes, error, errorNumber);
}

namespace {

// True when no running copy of the program holds the file open at fd (its
// temporary file while it is written, its note while it saves).
bool heldByNoOne(int fd) {
#if defined(Q_OS_UNIX)
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0;
#else
    (void)fd;
    return true;
#endif
}

// Opens the entry at path for a look at it, never through a link and never
// waiting (a pipe); -1 when it is not a regular file of the user's own that
// is older than this copy of the program (a file of a save that another copy
// is making right now is newer) and that no running copy holds.
int openLeftover(const QString &path) {
#if defined(Q_OS_UNIX)
    // A device is never opened (an open may do something there).
    struct stat entry {};
    if (::lstat(QFile::encodeName(path).constData(), &entry) != 0 || !S_ISREG(entry.st_mode))
        return -1;
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return -1;
    struct stat st {};
    const bool ours =
        ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::getuid() &&
        qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000 < g_startedMs &&
        heldByNoOne(fd);
    if (!ours) {
        ::close(fd);
        return -1;
    }
    return fd;
#else
    (void)path;
    return -1;
#endif
}

// The names in folder with the program's mark (files of every kind; what
// they are is looked at when each is opened).
QStringList markedNames(const QString &folder) {
    const QDir dir(folder);
    QStringList names;
    for (const QString &name :
         dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        if (name.startsWith(QLatin1Char('.')) &&
            name.contains(QLatin1String(filenames::TemporaryMark)))
            names << name;
    return names;
}

} // namespace

int removeWriteLeftovers(const QString &folder) {
    int removed = 0;
    const QDir dir(folder);
    for (const QString &name : markedNames(folder)) {
        if (!filenames::isProgramTemporary(name))
            continue;
        const QString path = dir.filePath(name);
        const int fd = openLeftover(path);
        if (fd < 0)
            continue;
        // Removed while held: no other copy takes it up in between.
        if (QFile::remove(path))
            ++removed;
#if defined(Q_OS_UNIX)
        ::close(fd);
#endif
    }
    return removed;
}

namespace {

QStringList &cutSaveNotices() {
    static QStringList notices;
    return notices;
}

// The old content of document kept in a new file of the user's own: beside
// the document ("Angebot (alter Inhalt).rtf", numbered where that name is
// taken), or, where no file can be made there, in the folder "Gerettete
// Inhalte" of the settings folder (there only, when not beside). A copy of
// that name that holds old already is taken as it is (*already true). Its
// path; empty when neither could be made.
QString keepOldContent(const QString &document, const QByteArray &old, bool beside, bool *already) {
    *already = false;
#if defined(Q_OS_UNIX)
    const QFileInfo info(document);
    const QString name = info.fileName();
    qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0)
        dot = name.size();
    QStringList folders;
    // Beside the document only in the folder it was in, not where a link
    // put in its place since leads.
    struct stat folder {};
    if (beside && ::lstat(QFile::encodeName(info.absolutePath()).constData(), &folder) == 0 &&
        S_ISDIR(folder.st_mode))
        folders << info.absolutePath();
    const QString settings = userConfigFolder();
    const QString saved =
        settings.isEmpty() ? QString() : settings + QStringLiteral("/Gerettete Inhalte");
    if (!saved.isEmpty())
        folders << saved;
    for (const QString &f : folders) {
        if (f == saved)
            ::mkdir(QFile::encodeName(saved).constData(), 0700); // made when needed
        for (int k = 1; k < 100; ++k) {
            // The name shortened where the folder takes no longer one: the
            // mark and the end (the type) are kept whole, where they fit.
            const QString mark = k == 1 ? QStringLiteral(" (alter Inhalt)")
                                        : QStringLiteral(" (alter Inhalt %1)").arg(k);
            QString stem = name.left(dot);
            QString end = name.mid(dot);
            const int room = longestName(f);
            if (QFile::encodeName(stem + mark + end).size() > room) {
                if (QFile::encodeName(mark + end).size() >= room)
                    end.clear();
                stem = shortenedName(stem,
                                     std::max(room - int(QFile::encodeName(mark + end).size()), 0));
            }
            const QString copy = f + QLatin1Char('/') + stem + mark + end;
            errno = 0;
            const int fd = createUserOnlyFile(copy);
            if (fd < 0 && errno == EEXIST) {
                if (isPlainFile(copy) && QFileInfo(copy).size() == old.size()) {
                    QFile kept(copy);
                    if (kept.open(QIODevice::ReadOnly) && kept.readAll() == old) {
                        *already = true;
                        return copy;
                    }
                }
                continue;
            }
            if (fd < 0)
                break;
            const bool written = writeAllAt(fd, old) == 0 && ::fsync(fd) == 0;
            if (::close(fd) == 0 && written)
                return copy;
            QFile::remove(copy);
            break;
        }
    }
#else
    (void)document;
    (void)old;
#endif
    return {};
}

// Follows the note (content, at notePath) of a write in place that no
// running copy makes any more; false when the note is to stay for the next
// start. A document still as the cut write left it gets its old content
// back; one that holds the new content whole keeps it (the save was done);
// anything else there (the user's later work, another file, a link, none)
// stays as it is, and the old content goes into a copy of its own, of which
// the user is told.
bool followInPlaceNote(const QByteArray &content, const QString &notePath) {
#if defined(Q_OS_UNIX)
    InPlaceNote note;
    const NoteKind kind = readNote(content, note);
    if (kind == NoteKind::CutItself || kind == NoteKind::Unknown)
        return true; // nothing of a document to put back
    const QString document = QFile::decodeName(note.path);
    const QString shown = QDir::toNativeSeparators(document);

    // The document as it is now, reached without following a link (one put
    // in its place since leads elsewhere) and never waiting on a pipe.
    QByteArray now;
    bool readable = false;
    int fd = -1;
    struct stat entry {};
    if (::lstat(note.path.constData(), &entry) == 0 && S_ISREG(entry.st_mode)) {
        const int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
        fd = ::open(note.path.constData(), O_RDWR | flags);
        if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS || errno == ETXTBSY))
            fd = ::open(note.path.constData(), O_RDONLY | flags);
        // A running copy of the program writing the document right now (it
        // holds it while it writes) is not written across: the note waits
        // for the next start. Held from here, the document is not written
        // by another copy's start either while its old content goes back.
        if (fd >= 0 && !heldByNoOne(fd)) {
            ::close(fd);
            return false;
        }
        // Another file in its place on the same file system has another
        // inode number. A file system mounted anew (a stick put in again, a
        // network share) has another device number and may number its files
        // anew: there the content alone tells the document.
        // Only a length a cut write can leave is read in: a file grown far
        // past both contents since is another's work (and may not fit into
        // memory).
        struct stat st {};
        const qint64 longest = kind == NoteKind::Earlier
                                   ? qint64(note.old.size())
                                   : std::max<qint64>(note.old.size(), note.newSize);
        readable = fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                   qint64(st.st_size) <= longest &&
                   (kind == NoteKind::Earlier || quint64(st.st_dev) != note.device ||
                    quint64(st.st_ino) == note.inode) &&
                   readAllAt(fd, qsizetype(st.st_size), now) == 0 &&
                   now.size() == qsizetype(st.st_size);
    }
    auto finish = [fd](bool done) {
        if (fd >= 0)
            ::close(fd);
        return done;
    };
    if (readable && now == note.old)
        return finish(true); // as it was before the save
    QString cause;
    if (readable && kind == NoteKind::Whole) {
        const InPlaceState state = stateOf(now, note);
        if (state == InPlaceState::New)
            return finish(true); // the save was done
        if (state == InPlaceState::CutShort) {
            int e = (::fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDWR ? 0 : EACCES;
            if (e == 0)
                e = putOldBack(fd, document, note.old);
            if (e == 0)
                return finish(true);
            cause = QStringLiteral(" Ihr früherer Inhalt konnte nicht in sie zurückgeschrieben "
                                   "werden: %1")
                        .arg(failureCause(e));
        }
    }
    finish(true);
    // A document not there whose folder is gone or on another file system
    // now is out of reach (a stick not put in, a share not mounted): the
    // note waits until it is back, and its old content is kept in the
    // settings folder meanwhile (told of once).
    bool unreachable = false;
    if (!readable && kind == NoteKind::Whole) {
        struct stat gone {};
        const int e = ::lstat(note.path.constData(), &gone) == 0 ? 0 : errno;
        struct stat folder {};
        const QByteArray parent = QFile::encodeName(QFileInfo(document).absolutePath());
        unreachable = ((e == ENOENT || e == ENOTDIR) && (::stat(parent.constData(), &folder) != 0 ||
                                                         quint64(folder.st_dev) != note.device)) ||
                      e == EIO || e == ENOTCONN || e == ESTALE || e == EHOSTDOWN || e == ETIMEDOUT;
    }
    bool already = false;
    const QString copy = keepOldContent(document, note.old, !unreachable, &already);
    if (unreachable && !copy.isEmpty()) {
        if (!already)
            cutSaveNotices() << QStringLiteral(
                                    "Das Speichern der Datei \"%1\" wurde beim letzten Mal "
                                    "abgebrochen. Die Datei ist zurzeit nicht erreichbar (ist ein "
                                    "Laufwerk nicht angeschlossen?). Brivex schreibt ihren Inhalt "
                                    "von vor dem abgebrochenen Speichern in sie zurück, sobald sie "
                                    "bei einem Start wieder erreichbar ist; bis dahin steht er in "
                                    "der Datei \"%2\".")
                                    .arg(shown, QDir::toNativeSeparators(copy));
        return false;
    }
    if (cause.isEmpty())
        cause = kind == NoteKind::Earlier
                    ? QStringLiteral(" Ob die Datei seitdem geändert wurde, lässt sich nicht "
                                     "mehr feststellen; Brivex hat deshalb nichts in sie "
                                     "zurückgeschrieben.")
                    : QStringLiteral(" Die Datei ist seitdem geändert, verschoben oder ersetzt "
                                     "worden; Brivex hat deshalb nichts in sie "
                                     "zurückgeschrieben.");
    const QString head =
        QStringLiteral("Das Speichern der Datei \"%1\" wurde beim letzten Mal abgebrochen.")
            .arg(shown);
    if (copy.isEmpty()) {
        cutSaveNotices() << head + cause +
                                QStringLiteral(" Ihr Inhalt von vor dem abgebrochenen Speichern "
                                               "konnte nicht als eigene Datei gesichert werden; "
                                               "Brivex bewahrt ihn in \"%1\" auf und versucht "
                                               "es beim nächsten Start wieder.")
                                    .arg(QDir::toNativeSeparators(notePath));
        return false;
    }
    cutSaveNotices() << head + cause +
                            QStringLiteral(" Ihr Inhalt von vor dem abgebrochenen Speichern "
                                           "steht in der Datei \"%1\".")
                                .arg(QDir::toNativeSeparators(copy));
    return true;
#else
    (void)content;
    (void)notePath;
    return false;
#endif
}

} // namespace

QStringList takeCutSaveNotices() { return std::exchange(cutSaveNotices(), {}); }

int removeLeftoversOfCutSaves() {
    const QString notes = userConfigFolderPath();
    int removed = removeWriteLeftovers(notes);
    const QDir dir(notes);
    for (const QString &name : markedNames(notes)) {
        const bool folderNote = isNote(name, FolderNoteEnd);
        if (!folderNote && !isNote(name, CopyNoteEnd))
            continue;
        const QString path = dir.filePath(name);
        const int fd = openLeftover(path);
        if (fd < 0)
            continue;
#if defined(Q_OS_UNIX)
        QByteArray content;
        struct stat st {};
        // A note read only in part says nothing sure: a cut-off copy of the
        // old content must never be written into the document. It stays for
        // the next start.
        const bool whole = ::fstat(fd, &st) == 0 &&
                           readAllAt(fd, qsizetype(st.st_size), content) == 0 &&
                           content.size() == qsizetype(st.st_size);
        if (!whole) {
            ::close(fd);
            continue;
        }
        bool done = true;
        if (folderNote) {
            const QString folder = QFile::decodeName(content);
            if (!folder.isEmpty() && QFileInfo(folder).isAbsolute() && QFileInfo(folder).isDir())
                removed += removeWriteLeftovers(folder);
        } else {
            done = followInPlaceNote(content, path);
        }
        if (done)
            QFile::remove(path);
        ::close(fd);
#endif
    }
    return removed;
}

void setReplacementHook(ReplacementHook hook) { g_hook = std::move(hook); }

void setInPlaceStepHook(InPlaceHook hook) { g_inPlaceHook = std::move(hook); }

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
