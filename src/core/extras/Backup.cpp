#include "core/extras/Backup.h"

#include "core/foundation/modGlobal.h"
#include "core/platform/AppError.h"
#include "core/platform/SafeWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <vector>

#include <unistd.h>

namespace brivex::backup {

namespace {
constexpr BackupFile Termine{FileId::Termine, "Termine", "Termine.ini"};
constexpr BackupFile Einstellungen{FileId::Einstellungen, "Einstellungen", "Tandrel.ini"};
constexpr BackupFile Rabatte{FileId::Rabatte, "Rabatte", "Brivex.ini"};
constexpr BackupFile Preise{FileId::Preise, "Preise", "Brivex.pdb"};

constexpr int FileExistsAlready = 58;
constexpr int BadFileName = 52;
} // namespace

const std::array<BackupFile, 4> &presenceOrder() {
    static const std::array<BackupFile, 4> order{Termine, Einstellungen, Rabatte, Preise};
    return order;
}

const std::array<BackupFile, 4> &copyOrder() {
    static const std::array<BackupFile, 4> order{Einstellungen, Termine, Rabatte, Preise};
    return order;
}

QString fullName(const QString &folder, const QString &name) {
    return folder + QDir::separator() + name;
}

QStringList presentLabels(const QString &folder) {
    QStringList labels;
    for (const BackupFile &f : presenceOrder())
        if (FileExists(fullName(folder, QString::fromLatin1(f.name))))
            labels.append(QString::fromLatin1(f.label));
    return labels;
}

QString labelList(const QStringList &labels) {
    QString text;
    for (const QString &l : labels)
        text += l + QStringLiteral("\r\n");
    return text;
}

QString shortenedPath(const QString &path) {
    if (path.size() <= 48)
        return path;
    return path.left(48) + QStringLiteral(" ...");
}

bool sameLocation(const QString &a, const QString &b) {
    std::error_code ec;
    const bool same = std::filesystem::equivalent(
        std::filesystem::path(QDir::fromNativeSeparators(a).toStdString()),
        std::filesystem::path(QDir::fromNativeSeparators(b).toStdString()), ec);
    return !ec && same;
}

namespace {

constexpr char StagedSuffix[] = ".brivex-neu";
constexpr char JournalName[] = "Brivex-Kopiervorgang.txt";
constexpr char JournalHead[] = "Brivex Kopiervorgang";

// The run-time error number for a failed write (errno).
int writeErrorNumber(int e) {
    switch (e) {
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return err::PermissionDenied;
    case ENOENT:
    case ENOTDIR:
        return err::PathNotFound;
    default:
        return err::DiskFull;
    }
}

AppError writeError(const QString &path, int e) {
    return AppError(writeErrorNumber(e), writeFailureText(path, e));
}

// The entry at path itself, a link not followed.
std::filesystem::file_status entryStatus(const QString &path) {
    std::error_code ec;
    return std::filesystem::symlink_status(fsPath(path), ec);
}

bool entryExists(const QString &path) {
    return std::filesystem::exists(entryStatus(path)) ||
           std::filesystem::is_symlink(entryStatus(path));
}

// Removes the entry at path (a link itself, not what it names).
void removeEntry(const QString &path) {
    std::error_code ec;
    std::filesystem::remove(fsPath(path), ec);
    if (ec)
        throw writeError(path, ec.value());
}

// The whole content of a source file.
QByteArray readSource(const QString &from) {
    const QFileInfo source(from);
    if (!source.isFile())
        throw AppError(err::FileNotFound);
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        throw AppError(err::PermissionDenied);
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError || bytes.size() != in.size())
        throw AppError(err::PermissionDenied);
    return bytes;
}

// Refuses a target that cannot be replaced, before anything is written: a
// missing folder, a folder at its path, a write-protected file.
void checkTarget(const QString &to) {
    const QFileInfo target(to);
    if (!target.absoluteDir().exists())
        throw AppError(err::PathNotFound, writeFailureText(to, ENOENT));
    const std::filesystem::file_status st = entryStatus(to);
    if (std::filesystem::is_directory(st))
        throw AppError(err::PermissionDenied, writeFailureText(to, EISDIR));
    if (std::filesystem::is_regular_file(st) &&
        (!target.isWritable() || !(target.permissions() & QFileDevice::WriteOwner)))
        throw AppError(err::PermissionDenied, writeFailureText(to, EACCES));
}

// Writes the new content of a target under its temporary name, created anew
// (never through a link), every byte written and on the disk.
void stage(const QString &to, const QByteArray &bytes) {
    const QString staged = stagedPath(to);
    if (entryExists(staged))
        removeEntry(staged);
    QFile out(staged);
    errno = 0;
    // Unbuffered, so a failed write is seen here and not lost in a buffer.
    // The copy is the user's only while it is written; it gets the mode it is
    // to have (the old file's, or a new file's) just before it is renamed.
    if (!createUserOnlyFile(out)) {
        const int e = errno ? errno : EACCES;
        const int number =
            writeErrorNumber(e) == err::PathNotFound ? err::PathNotFound : err::PermissionDenied;
        throw AppError(number, writeFailureText(to, e));
    }
    auto fail = [&](int e) {
        out.close();
        QFile::remove(staged);
        throw writeError(to, e);
    };
    qint64 done = 0;
    while (done < bytes.size()) {
        errno = 0;
        const qint64 n = out.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0 || out.error() != QFileDevice::NoError)
            fail(errno ? errno : ENOSPC);
        done += n;
    }
    errno = 0;
    if (!out.flush() || out.error() != QFileDevice::NoError)
        fail(errno ? errno : ENOSPC);
    if (::fsync(out.handle()) != 0 && errno != EINVAL && errno != EROFS)
        fail(errno);
    out.close();
    if (QFileInfo(staged).size() != bytes.size())
        fail(ENOSPC);
    QFile::setPermissions(staged,
                          isPlainFile(to) ? QFileInfo(to).permissions() : newFilePermissions());
    reportReplacement(staged);
}

// Puts a staged file in place: the entry at the target's path (a file or a
// link) is replaced in one step.
void putInPlace(const QString &to) {
    std::error_code ec;
    std::filesystem::rename(fsPath(stagedPath(to)), fsPath(to), ec);
    if (ec)
        throw writeError(to, ec.value());
    reportReplacement(to);
}

// True when the target's path holds exactly bytes as a file of its own.
bool holds(const QString &to, const QByteArray &bytes) {
    if (!isPlainFile(to))
        return false;
    QFile in(to);
    return in.open(QIODevice::ReadOnly) && in.readAll() == bytes;
}

const BackupFile *fileNamed(const QString &name) {
    for (const BackupFile &f : copyOrder())
        if (name == QLatin1String(f.name))
            return &f;
    return nullptr;
}

// The files a journal names, in copy order; empty when it is not complete.
QStringList journalFiles(const QString &journal) {
    QFile in(journal);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    const QStringList lines =
        QString::fromLatin1(in.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    if (lines.size() < 2 || lines.first() != QLatin1String(JournalHead) ||
        lines.last() != QLatin1String("Ende"))
        return {};
    QStringList names;
    for (const BackupFile &f : copyOrder())
        if (lines.contains(QLatin1String(f.name)))
            names.append(QString::fromLatin1(f.name));
    return names;
}

void writeJournal(const QString &folder, const QStringList &names) {
    QByteArray text = QByteArray(JournalHead) + "\r\n";
    for (const QString &n : names)
        text += n.toLatin1() + "\r\n";
    text += "Ende\r\n";
    QString error;
    int number = 0;
    if (!writeFileSafely(journalPath(folder), text, &error, &number))
        throw AppError(number ? number : err::DiskFull, error);
}

QStringList labelsOf(const QStringList &names) {
    QStringList labels;
    for (const QString &n : names)
        if (const BackupFile *f = fileNamed(n))
            labels.append(QString::fromLatin1(f->label));
    return labels;
}

} // namespace

QString journalPath(const QString &folder) {
    return fullName(folder, QString::fromLatin1(JournalName));
}

QString stagedPath(const QString &target) { return target + QLatin1String(StagedSuffix); }

Recovery recoverSet(const QString &folder) {
    Recovery r;
    r.folder = folder;
    if (!QFileInfo(folder).isDir())
        return r;
    const QString journal = journalPath(folder);
    const QStringList names = journalFiles(journal);
    if (!names.isEmpty()) {
        // Every new file was complete before the journal was written.
        for (const QString &n : names) {
            const QString target = fullName(folder, n);
            if (entryExists(stagedPath(target)))
                putInPlace(target);
        }
        removeEntry(journal);
        r.kind = Recovery::Completed;
        r.labels = labelsOf(names);
    } else {
        QStringList waiting;
        for (const BackupFile &f : copyOrder()) {
            const QString staged = stagedPath(fullName(folder, QString::fromLatin1(f.name)));
            if (entryExists(staged)) {
                removeEntry(staged);
                waiting.append(QString::fromLatin1(f.name));
            }
        }
        const bool brokenJournal = entryExists(journal);
        if (brokenJournal)
            removeEntry(journal);
        if (!waiting.isEmpty() || brokenJournal) {
            r.kind = Recovery::RolledBack;
            r.labels = labelsOf(waiting);
        }
    }
    // What a journal write cut short left behind (the program's temporary
    // files only, never a file of the user's).
    removeWriteLeftovers(folder);
    return r;
}

QString recoveryText(const Recovery &r, bool programFolder) {
    const QString where = QDir::toNativeSeparators(r.folder);
    const QString what =
        programFolder
            ? QStringLiteral("Eine unterbrochene Wiederherstellung in den Programmordner \"%1\"")
                  .arg(where)
            : QStringLiteral("Eine unterbrochene Sicherung in den Ordner \"%1\"").arg(where);
    switch (r.kind) {
    case Recovery::Completed:
        return what + QStringLiteral(" wurde abgeschlossen. Diese Dateien sind dort jetzt alle auf "
                                     "dem neuen Stand: %1.")
                          .arg(r.labels.join(QStringLiteral(", ")));
    case Recovery::RolledBack:
        return what + QStringLiteral(" wurde rückgängig gemacht. Die Dateien dort sind unverändert "
                                     "auf dem bisherigen Stand.");
    case Recovery::None:
        break;
    }
    return QString();
}

QString recoveryTitle(const Recovery &r, bool programFolder) {
    const QString what =
        programFolder ? QStringLiteral("Wiederherstellung") : QStringLiteral("Sicherung");
    return what + (r.kind == Recovery::Completed ? QStringLiteral(" abgeschlossen")
                                                 : QStringLiteral(" rückgängig gemacht"));
}

void copyFile(const QString &from, const QString &to) {
    const QByteArray bytes = readSource(from);
    if (sameLocation(from, to) && !std::filesystem::is_symlink(entryStatus(to)))
        return; // a copy onto itself: the file is already there
    checkTarget(to);
    stage(to, bytes);
    putInPlace(to);
}

QString missingList(const QStringList &labels) {
    QString text;
    for (const QString &l : labels)
        for (const BackupFile &f : copyOrder())
            if (l == QLatin1String(f.label))
                text += l + QStringLiteral(" (") + QString::fromLatin1(f.name) +
                        QStringLiteral(")\r\n");
    return text;
}

CopyResult copySet(const QString &fromFolder, const QString &toFolder,
                   const std::set<FileId> &selected) {
    CopyResult result;
    // Every source first: what is missing is left out, the rest is read.
    std::vector<std::pair<QString, QByteArray>> contents;
    for (const BackupFile &f : copyOrder()) {
        if (!selected.count(f.id))
            continue;
        const QString name = QString::fromLatin1(f.name);
        const QString source = fullName(fromFolder, name);
        if (!QFileInfo(source).isFile()) {
            result.missing.append(QString::fromLatin1(f.label));
            continue;
        }
        contents.emplace_back(name, readSource(source));
    }
    if (contents.empty() && !result.missing.isEmpty())
        throw AppError(err::FileNotFound, AppError::describe(err::FileNotFound) +
                                              QStringLiteral(":\r\n") +
                                              missingList(result.missing));
    if (!QFileInfo(toFolder).isDir())
        throw AppError(err::PathNotFound);
    for (const auto &c : contents)
        result.copied.append(c.first);
    if (sameLocation(fromFolder, toFolder))
        return result; // a copy onto itself: the files are already there

    // A copy cut short earlier is finished before this one begins.
    recoverSet(toFolder);
    for (const auto &c : contents)
        checkTarget(fullName(toFolder, c.first));

    // Every new file complete under its temporary name; a failure removes
    // them all and the old files stay.
    QStringList names;
    try {
        for (const auto &[name, bytes] : contents) {
            stage(fullName(toFolder, name), bytes);
            names.append(name);
        }
        writeJournal(toFolder, names);
    } catch (...) {
        for (const QString &n : names)
            QFile::remove(stagedPath(fullName(toFolder, n)));
        throw;
    }

    // Only now are the old files replaced. A rename that fails leaves the
    // journal, so the next start or copy puts the rest in place.
    for (const QString &n : names)
        putInPlace(fullName(toFolder, n));
    removeEntry(journalPath(toFolder));

    // What lies at each path now is the copy, as a file of its own.
    for (const auto &[name, bytes] : contents) {
        const QString target = fullName(toFolder, name);
        if (!holds(target, bytes))
            throw AppError(err::DiskFull,
                           QStringLiteral("Die Datei \"%1\" enthält nach dem Kopieren nicht die "
                                          "kopierten Daten.")
                               .arg(QDir::toNativeSeparators(target)));
    }
    return result;
}

int makeFolder(const QString &parent, const QString &name, QString *description) {
    auto fail = [&](int number) {
        if (description)
            *description = number == FileExistsAlready ? QStringLiteral("Datei existiert bereits")
                                                       : AppError::describe(number);
        return number;
    };
    // A name that names no new folder inside the parent is refused.
    QString last = QDir::fromNativeSeparators(name);
    while (last.endsWith(QLatin1Char('/')))
        last.chop(1);
    last = last.mid(last.lastIndexOf(QLatin1Char('/')) + 1);
    if (last.isEmpty() || last == QLatin1String(".") || last == QLatin1String("..")) {
        if (description)
            *description = AppError::describe(BadFileName);
        return BadFileName;
    }
    const QString path = fullName(parent, name);
    const QFileInfo info(path);
    if (info.exists())
        return fail(FileExistsAlready);
    if (!info.absoluteDir().exists())
        return fail(err::PathNotFound);
    if (!QDir().mkdir(path))
        return fail(err::PermissionDenied);
    if (description)
        description->clear();
    return 0;
}

} // namespace brivex::backup
