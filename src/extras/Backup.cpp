#include "extras/Backup.h"

#include "foundation/modGlobal.h"
#include "platform/AppError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace brivex::backup {

namespace {
constexpr BackupFile Termine{FileId::Termine, "Termine", "Termine.ini"};
constexpr BackupFile Einstellungen{FileId::Einstellungen, "Einstellungen", "Tandrel.ini"};
constexpr BackupFile Rabatte{FileId::Rabatte, "Rabatte", "Brivex.ini"};
constexpr BackupFile Preise{FileId::Preise, "Preise", "Brivex.pdb"};

constexpr int FileExistsAlready = 58;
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
    for (const QString &l : labels) text += l + QStringLiteral("\r\n");
    return text;
}

QString shortenedPath(const QString &path) {
    if (path.size() <= 48) return path;
    return path.left(48) + QStringLiteral(" ...");
}

void copyFile(const QString &from, const QString &to) {
    const QFileInfo source(from);
    if (!source.isFile()) throw AppError(err::FileNotFound);
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly)) throw AppError(err::PermissionDenied);
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError) throw AppError(err::PermissionDenied);
    in.close();

    const QFileInfo target(to);
    if (!target.absoluteDir().exists()) throw AppError(err::PathNotFound);
    if (target.isDir()) throw AppError(err::PermissionDenied);
    // Written beside the target under a temporary name, renamed when complete.
    QSaveFile out(to);
    out.setDirectWriteFallback(false);
    if (!out.open(QIODevice::WriteOnly)) throw AppError(err::PermissionDenied);
    if (out.write(bytes) != bytes.size()) {
        out.cancelWriting();
        throw AppError(err::DiskFull);
    }
    if (!out.commit()) throw AppError(err::DiskFull);
}

QStringList copySet(const QString &fromFolder, const QString &toFolder,
                    const std::set<FileId> &selected) {
    QStringList copied;
    for (const BackupFile &f : copyOrder()) {
        if (!selected.count(f.id)) continue;
        const QString name = QString::fromLatin1(f.name);
        copyFile(fullName(fromFolder, name), fullName(toFolder, name));
        copied.append(name);
    }
    return copied;
}

int makeFolder(const QString &parent, const QString &name, QString *description) {
    auto fail = [&](int number) {
        if (description)
            *description = number == FileExistsAlready ? QStringLiteral("Datei existiert bereits")
                                                       : AppError::describe(number);
        return number;
    };
    const QString path = fullName(parent, name);
    const QFileInfo info(path);
    if (info.exists()) return fail(FileExistsAlready);
    if (!info.absoluteDir().exists()) return fail(err::PathNotFound);
    if (!QDir().mkdir(path)) return fail(err::PermissionDenied);
    if (description) description->clear();
    return 0;
}

} // namespace brivex::backup
