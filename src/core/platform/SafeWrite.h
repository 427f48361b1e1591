#pragma once
// Replacing a file whole: the new content goes to a temporary file beside
// the old one (".name.~brivex-XXXXXXXX.tmp", a name with the program's mark,
// see FileNames.h), every byte is written without a buffer, synced to the
// disk and checked, and only then is the temporary file renamed over the
// old one. On any failure the old file stays as it was and the temporary
// file is removed. For the program's own files what stands at the path
// itself is replaced: a link there becomes the new file, and the file it
// points to is never written; a pipe, a device or a folder there is refused.
// A document (writeDocumentSafely) is written where a link points, and in
// place where it cannot be replaced by a new file.
#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <functional>

class QFile;

namespace brivex {

// True when path now holds exactly bytes. On failure *error (when given)
// holds a German sentence naming the file and the cause, *errorNumber the
// run-time error number (see writeFailureNumber).
bool writeFileSafely(const QString &path, const QByteArray &bytes, QString *error = nullptr,
                     int *errorNumber = nullptr);

// The same for a document the user chose: a link at path is followed and
// the file it names is written (the link stays, the temporary file is made
// beside the file named). A file of several names (hard links), one of
// another owner or group (a shared folder), or one in a folder where no new
// file may be made, is written in place: room for the new content is taken
// first, a synced copy of the old content is kept in the per-user settings
// folder while the new is written, and the old content is put back should
// the write fail (by the next start, should the program be killed). While
// the save runs, a note there names its folder, so that the next start
// removes what a save cut short left there.
bool writeDocumentSafely(const QString &path, const QByteArray &bytes, QString *error = nullptr,
                         int *errorNumber = nullptr);

// The same, except that a file which already holds exactly bytes (current:
// its content as the caller read it) is left as it is, unreplaced. A file the
// program may not replace is refused as by writeFileSafely.
bool writeFileUnlessSame(const QString &path, const QByteArray &bytes, const QByteArray &current,
                         QString *error = nullptr, int *errorNumber = nullptr);

// The German sentence for a failed write of path (cause from errno when 0).
QString writeFailureText(const QString &path, int errnoValue);
// The run-time error number for an errno value of a failed write.
int writeFailureNumber(int errnoValue);

// Removes the temporary files that a write cut short (a kill, a power cut)
// left in folder: files with the program's mark (FileNames.h) and no others,
// regular files of the user's own that are older than this run of the
// program and that no running copy holds open. Returns how many were
// removed. The first replacement of a run in a folder calls it for that
// folder.
int removeWriteLeftovers(const QString &folder);
// The same for the per-user settings folder and for each folder a note of a
// save cut short names there, and the old content back into each document
// that a write in place cut short left half written (the start calls it);
// the notes go too. A document that holds its new content whole keeps it
// (the save was done); one that is changed, moved or replaced since keeps
// what it has, and its content from before the cut save goes into a copy
// beside it (or in the settings folder) that takeCutSaveNotices() names.
// One out of reach (its folder gone or on another file system: a stick not
// put in) keeps its note for a later start, its old content meanwhile in a
// copy in the settings folder, named once.
int removeLeftoversOfCutSaves();
// The German sentences, one for each document of a save cut short whose old
// content was kept in a copy instead of being put back (naming both), since
// the last call; emptied.
QStringList takeCutSaveNotices();

// Called after every completed replacement with the path replaced (tests).
using ReplacementHook = std::function<void(const QString &path)>;
void setReplacementHook(ReplacementHook hook);
// The steps of a write in place that a test may end the program at: the
// copy of the old content is kept (nothing of the document changed yet), the
// new bytes are in the document (not yet cut to length nor synced), the new
// content is cut to length and synced (the copy not yet removed); and, for
// the old content put back (by a failed write, or by the next start into a
// document a write cut short left), the old bytes are in the document, not
// yet cut to length nor synced.
enum class InPlaceStep { OldKept, NewWritten, NewSynced, OldPutBack };
using InPlaceHook = std::function<void(const QString &path, InPlaceStep step)>;
// Called at each of those steps (tests: a kill there).
void setInPlaceStepHook(InPlaceHook hook);
// For a replacement made elsewhere (a rename of a set copy): calls the hook.
void reportReplacement(const QString &path);

// The permissions a file made new gets: read and write as far as the umask
// allows. A temporary is the user's only while it is written and gets these
// (or the replaced file's) just before it is renamed into place.
QFileDevice::Permissions newFilePermissions();

// The path as the std::filesystem calls take it.
std::filesystem::path fsPath(const QString &path);
// True when path is a regular file of its own: not a link (not even one to a
// file), not a folder, not missing.
bool isPlainFile(const QString &path);

// A file made anew, the user's only from the start: never over an entry that
// is there already, never through a link. The descriptor open for writing,
// or -1 with errno set.
int createUserOnlyFile(const QString &path);
// The same for file (its name the path), opened unbuffered for writing;
// false with errno set.
bool createUserOnlyFile(QFile &file);

// Writes bytes whole into fd (a file just made by createUserOnlyFile) and
// closes it, without a sync: for throw-away files that the next start of the
// program removes anyway. 0 when every byte was written, else the errno of
// the failure (ENOSPC for a write that stopped short without one).
int writeThrowAwayFile(int fd, const QByteArray &bytes);

} // namespace brivex
