#pragma once
// Small helpers shared by several windows: line breaks, temporary files and
// NUL cutting. The drop-down width of a combo box is in HelpersWidgets.h; the
// file-existence test is FileExists (modGlobal.h); the scroll hook is in
// ScrollHook.h; the printer and sound-device queries (ReadDefaultPrinter,
// SoundCardPresent) are in SystemReport.h.
#include <QString>
#include <cstdint>

namespace brivex {

// Inserts a line feed after every carriage return: "a\rb" -> "a\r\nb", and a
// CR LF pair becomes CR LF LF. Errors follow the convention
// ("modGlobal-InsertNewLineChars") and give "".
QString InsertNewLineChars(const QString &text);

// The temporary folder without its trailing separator ("" for the root).
QString GetTempFolder();

// Creates a new, empty file with a unique name beginning with "bb" in the
// temporary folder, exclusively and readable and writable by the user only.
// name gets its full path; true on success, otherwise name is "" and false.
bool CreateTempFileName(QString &name);
// The same, the file left open for writing: *fd gets its descriptor (-1 on
// failure), for a caller that writes it straight away.
bool CreateTempFileName(QString &name, int *fd);
// The same in another folder (a folder of the caller's own in the
// temporary folder, say): the same names, the same way.
bool CreateTempFileNameIn(const QString &folder, QString &name, int *fd);

// The text up to its first NUL (the whole text when it holds none).
QString CutAtNul(const QString &text);

} // namespace brivex
