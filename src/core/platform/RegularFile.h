#pragma once
// Reading the program's own files without ever blocking: only a regular file
// (or a link to one) is opened. A named pipe, a device or a socket standing
// where a data file, the user store or a cache belongs would block an
// ordinary open, or a read, for ever; its type is checked before it is
// opened, the open itself never waits, and the type is checked once more on
// what was opened. Such an entry counts as damage: setAside() moves it out
// of the way under a name that says so, and the caller says which file it
// was.
#include <QByteArray>
#include <QString>

namespace brivex {

enum class FileKind {
    Missing, // nothing there (or a link that leads nowhere)
    Regular, // a regular file, or a link to one
    Folder,  // a folder, or a link to one
    Other,   // a named pipe, a device, a socket
};

// What stands at path (links followed).
FileKind fileKind(const QString &path);

enum class ReadResult { Ok, Missing, NotRegular, Failed };

// Reads the whole file at path into bytes (emptied first) when it is a
// regular file.
ReadResult readRegularFile(const QString &path, QByteArray &bytes);

// Moves what stands at path aside when it is neither a regular file nor
// missing: renamed to "<name>.defekt" (or ".defekt2", ...) in its folder, a
// folder to "<name>.Ordner". Returns the new path, or an empty text when
// nothing was moved (path is a regular file, is missing, or could not be
// renamed).
QString setAside(const QString &path);

// German text for a file found damaged: "An der Stelle der Datei "..." stand
// keine gewöhnliche Datei (...)" naming the entry's new place when it was
// moved.
QString notRegularText(const QString &path, const QString &movedTo);

} // namespace brivex
