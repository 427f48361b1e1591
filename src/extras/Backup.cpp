/*
 * Implements the backup set's file operations: it names the four data files in two fixed orders,
 * lists which of them a folder holds, copies files between folders, and makes new folders. A copy
 * reads each selected source whole, then writes every target through a QSaveFile under a temporary
 * name beside it. The temporaries are committed (renamed over the targets) only after all of them
 * are written, so a failure before the commits leaves every old target as it was. Failures are
 * thrown as AppError with a number chosen from errno. makeFolder instead returns its number and
 * fills an optional description.
 */
#include "extras/Backup.h"

#include "foundation/modGlobal.h"
#include "platform/AppError.h"
#include "platform/SafeWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <vector>

namespace brivex::backup {

namespace {
// Each entry pairs a label, shown on check boxes and in messages, with the file name looked up in
// the folder.
constexpr BackupFile Termine{FileId::Termine, "Termine", "Termine.ini"};
constexpr BackupFile Einstellungen{FileId::Einstellungen, "Einstellungen", "Tandrel.ini"};
constexpr BackupFile Rabatte{FileId::Rabatte, "Rabatte", "Brivex.ini"};
constexpr BackupFile Preise{FileId::Preise, "Preise", "Brivex.pdb"};

// makeFolder's own result numbers, returned alongside the err:: numbers; frmBackup::md switches on
// these same values.
constexpr int FileExistsAlready = 58;
constexpr int BadFileName = 52;
} // namespace

// Function-local statics are built once on the first call, so the returned references stay valid
// for the whole run.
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

// Checks each file in presence order. For example, a folder holding only Brivex.pdb and
// Termine.ini yields "Termine", "Preise".
QStringList presentLabels(const QString &folder) {
    QStringList labels;
    for (const BackupFile &f : presenceOrder())
        if (FileExists(fullName(folder, QString::fromLatin1(f.name))))
            labels.append(QString::fromLatin1(f.label));
    return labels;
}

// Every label gets its own CR LF, the last one too, so two labels give "Termine\r\nPreise\r\n".
QString labelList(const QStringList &labels) {
    QString text;
    for (const QString &l : labels)
        text += l + QStringLiteral("\r\n");
    return text;
}

// Counts QString characters. A 60-character path becomes its first 48 characters plus " ...", 52
// in all; a path of exactly 48 stays whole.
QString shortenedPath(const QString &path) {
    if (path.size() <= 48)
        return path;
    return path.left(48) + QStringLiteral(" ...");
}

// Asks the file system whether both paths name the same file, so different spellings of one
// location match. The error_code overload does not throw; when the check fails, ec is set and the
// paths count as different.
bool sameLocation(const QString &a, const QString &b) {
    std::error_code ec;
    const bool same = std::filesystem::equivalent(
        std::filesystem::path(QDir::fromNativeSeparators(a).toStdString()),
        std::filesystem::path(QDir::fromNativeSeparators(b).toStdString()), ec);
    return !ec && same;
}

namespace {

// The run-time error number for a failed write (errno).
int writeErrorNumber(int e) {
    // Access failures map to PermissionDenied and a missing path component to PathNotFound. Every
    // other value, including ENOSPC and zero, maps to DiskFull.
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

// The new content of a target under a temporary name beside it, every byte
// written and flushed; renamed over the target by commit().
std::unique_ptr<QSaveFile> writeTemporary(const QString &to, const QByteArray &bytes) {
    // These checks run before the QSaveFile exists, so a missing folder or a folder target gets a
    // specific number and text rather than a generic open failure.
    const QFileInfo target(to);
    if (!target.absoluteDir().exists())
        throw AppError(err::PathNotFound, writeFailureText(to, ENOENT));
    if (target.isDir())
        throw AppError(err::PermissionDenied, writeFailureText(to, EISDIR));
    auto out = std::make_unique<QSaveFile>(to);
    // Without the fallback, open fails when no temporary file can be made beside the target,
    // instead of writing into the target itself.
    out->setDirectWriteFallback(false);
    errno = 0;
    // Unbuffered, so a failed write is seen here and not lost in a buffer.
    if (!out->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        // When open leaves errno at zero, EACCES is assumed. Any number but PathNotFound is
        // reported as PermissionDenied, since nothing has been written yet.
        const int e = errno ? errno : EACCES;
        const int number =
            writeErrorNumber(e) == err::PathNotFound ? err::PathNotFound : err::PermissionDenied;
        throw AppError(number, writeFailureText(to, e));
    }
    // The copy is the user's only while it is written; it gets the mode it
    // is to have (the old file's, or a new file's) just before it is renamed.
    const QFileDevice::Permissions finalMode = out->permissions();
    out->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The loop is needed because write may accept fewer bytes than asked. A return of zero or
    // less, or a device error, discards the temporary with cancelWriting and throws the
    // errno-based error, using ENOSPC when errno is zero.
    qint64 done = 0;
    while (done < bytes.size()) {
        errno = 0;
        const qint64 n = out->write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0 || out->error() != QFileDevice::NoError) {
            const int e = errno ? errno : ENOSPC;
            out->cancelWriting();
            throw writeError(to, e);
        }
        done += n;
    }
    errno = 0;
    // Flushing before the mode is restored puts every byte on the device before commit; the same
    // errno fallback applies.
    if (!out->flush() || out->error() != QFileDevice::NoError) {
        const int e = errno ? errno : ENOSPC;
        out->cancelWriting();
        throw writeError(to, e);
    }
    out->setPermissions(finalMode);
    return out;
}

// commit renames the temporary over the target. A failure without an errno becomes EIO, which
// writeErrorNumber reports as DiskFull.
void commit(QSaveFile &out) {
    errno = 0;
    if (!out.commit())
        throw writeError(out.fileName(), errno ? errno : EIO);
}

} // namespace

// The source is read before the same-file check, so a missing source throws even when both paths
// name one file.
void copyFile(const QString &from, const QString &to) {
    const QByteArray bytes = readSource(from);
    if (sameLocation(from, to))
        return; // a copy onto itself: the file is already there
    auto out = writeTemporary(to, bytes);
    commit(*out);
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

// Works in three phases: read every selected source in copy order, write every target as a
// temporary, then commit them all. A missing source is recorded in result.missing and does not
// stop the others.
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
    // The missing list is an error only when nothing could be read at all. For example, selecting
    // only Preise when Brivex.pdb is absent throws FileNotFound with "Preise (Brivex.pdb)" in its
    // text.
    if (contents.empty() && !result.missing.isEmpty())
        throw AppError(err::FileNotFound, AppError::describe(err::FileNotFound) +
                                              QStringLiteral(":\r\n") +
                                              missingList(result.missing));
    // The target folder is checked after reading, so missing sources are reported before a missing
    // target folder.
    if (!QFileInfo(toFolder).isDir())
        throw AppError(err::PathNotFound);

    // Then every copy under a temporary name; a failure discards them all
    // (an uncommitted QSaveFile removes its temporary file).
    std::vector<std::unique_ptr<QSaveFile>> pending;
    for (const auto &[name, bytes] : contents) {
        const QString target = fullName(toFolder, name);
        // A target that is the same file as its source is not written but still appears in
        // result.copied.
        if (sameLocation(fullName(fromFolder, name), target))
            continue;
        pending.push_back(writeTemporary(target, bytes));
    }
    // Only now are the old files replaced.
    for (auto &out : pending)
        commit(*out);
    // result.copied holds file names, not labels, in copy order.
    for (const auto &c : contents)
        result.copied.append(c.first);
    return result;
}

// Returns a number rather than throwing. description, when given, receives the matching text and
// is cleared on success.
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
    // Takes the last component after the trailing slashes are cut: "a/b/" gives "b", "/" gives an
    // empty name and "x/.." gives "..", and the last two are refused.
    last = last.mid(last.lastIndexOf(QLatin1Char('/')) + 1);
    if (last.isEmpty() || last == QLatin1String(".") || last == QLatin1String("..")) {
        if (description)
            *description = AppError::describe(BadFileName);
        return BadFileName;
    }
    const QString path = fullName(parent, name);
    const QFileInfo info(path);
    // exists() is true for files as well as folders, so a file with that name also gives
    // FileExistsAlready.
    if (info.exists())
        return fail(FileExistsAlready);
    // The parent checked is that of the full path, so a name like "sub/new" needs parent/sub to
    // exist already.
    if (!info.absoluteDir().exists())
        return fail(err::PathNotFound);
    // mkdir makes one level only, and every failure here is reported as PermissionDenied.
    if (!QDir().mkdir(path))
        return fail(err::PermissionDenied);
    if (description)
        description->clear();
    return 0;
}

} // namespace brivex::backup
