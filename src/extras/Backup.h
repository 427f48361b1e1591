#pragma once
// The backup set: the program's four data files, and copying them between
// the program folder and a folder the user chooses. No widgets here.
#include <QString>
#include <QStringList>
#include <array>
#include <set>

namespace brivex::backup {

enum class FileId { Termine, Einstellungen, Rabatte, Preise };

struct BackupFile {
    FileId id;
    const char *label; // check box caption and label in messages
    const char *name;  // file name in the folder
};

// Termine, Einstellungen, Rabatte, Preise: the order of the presence list.
const std::array<BackupFile, 4> &presenceOrder();
// Einstellungen, Termine, Rabatte, Preise: the order files are copied in
// (and checked in restore mode).
const std::array<BackupFile, 4> &copyOrder();

// folder + separator + name (a folder ending in a separator is not treated specially).
QString fullName(const QString &folder, const QString &name);

// Labels of the files of the set that exist in the folder, in presence order.
QStringList presentLabels(const QString &folder);
// The labels each followed by CR LF, as the overwrite question lists them.
QString labelList(const QStringList &labels);

// The path label's text: the path whole up to 48 characters, else its first
// 48 characters and " ...".
QString shortenedPath(const QString &path);

// Copies one file whole, overwriting the target. The copy is written under a
// temporary name in the target's folder and renamed over the target only once
// it is complete, so a failed copy leaves the old target as it was.
// Throws AppError: 53 source missing, 76 target folder missing, 70 target not
// writable, 61 write failed.
void copyFile(const QString &from, const QString &to);

// Copies the selected files from one folder to the other in copy order.
// Stops at the first failure (throws); files copied before it stay copied.
// Returns the names copied.
QStringList copySet(const QString &fromFolder, const QString &toFolder,
                    const std::set<FileId> &selected);

// Makes the folder parent + separator + name (one level). Returns 0 on
// success, 58 when it exists already, 76 when the parent is missing, else
// another error number with its description in *description.
int makeFolder(const QString &parent, const QString &name, QString *description = nullptr);

} // namespace brivex::backup
