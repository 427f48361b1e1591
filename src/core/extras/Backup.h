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

// True when both paths name the same existing folder (or file), however the
// texts are written: other separators, "..", a symbolic link.
bool sameLocation(const QString &a, const QString &b);

// Copies one file whole, overwriting the target. The copy is written under a
// temporary name in the target's folder and renamed over the target only once
// it is complete, so a failed copy leaves the old target as it was. A link at
// the target's path is replaced by the copy; the file it named stays as it
// was. A copy onto the file itself changes nothing.
// Throws AppError: 53 source missing, 76 target folder missing, 70 target not
// writable, 61 write failed.
void copyFile(const QString &from, const QString &to);

// What the start or a copy found of a set copy that was cut short (a kill, a
// power cut) in a folder.
struct Recovery {
    enum Kind {
        None,       // nothing was pending
        Completed,  // every file had been copied: the new files were put in place
        RolledBack, // the copy had not got that far: the old files stay
    } kind = None;
    QString folder;
    QStringList labels; // the files of the set concerned, in copy order
};

// The journal of a set copy in its target folder: it names the files that
// lie there complete under their temporary names, ready to be put in place.
QString journalPath(const QString &folder);
// The temporary name under which the new content of a file waits.
QString stagedPath(const QString &target);

// Finds a set copy into folder that was cut short and finishes it: with a
// journal, every file still waiting is put in place (the set is the new
// one); without a journal, the files that wait are removed (the set is the
// old one). Throws AppError when a file cannot be put in place or removed.
Recovery recoverSet(const QString &folder);
// The German message and title that say what recoverSet did: in the program
// folder a restore was cut short, in any other folder a backup.
QString recoveryText(const Recovery &r, bool programFolder);
QString recoveryTitle(const Recovery &r, bool programFolder);

struct CopyResult {
    QStringList copied;  // file names copied, in copy order
    QStringList missing; // labels of selected files that the source folder lacks
};

// Copies the selected files from one folder to the other as one set. Every
// source is checked first: a selected file that is not there is left out and
// named in missing. The others are written complete under temporary names in
// the target folder and a journal naming them is written; only then are they
// renamed over the old files, and the journal removed. A failed copy (throws
// AppError) leaves every target file as it was and no temporary file behind;
// a copy cut short between its renames is finished by recoverSet. A link at a
// target's path is replaced; nothing outside the target folder is written.
// When none of the selected files is there, nothing is copied and error 53 is
// thrown, naming the files.
CopyResult copySet(const QString &fromFolder, const QString &toFolder,
                   const std::set<FileId> &selected);

// The labels as "Termine (Termine.ini)", each followed by CR LF.
QString missingList(const QStringList &labels);

// Makes the folder parent + separator + name (one level). Returns 0 on
// success, 58 when it exists already, 76 when the parent is missing, 52 when
// the name names no new folder ("", "/", ".", ".."), else another error
// number with its description in *description.
int makeFolder(const QString &parent, const QString &name, QString *description = nullptr);

} // namespace brivex::backup
