#pragma once
// Small helpers shared by several windows: line breaks, temporary files, NUL
// cutting and the drop-down width of a combo box. The file-existence test is
// FileExists (modGlobal.h); the scroll hook is in ScrollHook.h; the printer
// and sound-device queries (ReadDefaultPrinter, SoundCardPresent) are in
// SystemReport.h.
#include <QString>
#include <cstdint>

class QComboBox;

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

// The text up to its first NUL (the whole text when it holds none).
QString CutAtNul(const QString &text);

// Makes the drop-down list of the combo box at least width pixels wide,
// whatever its items. Errors follow the convention
// ("modGlobal-AutoSizeComboBox").
void AutoSizeComboBox(QComboBox *combo, int16_t width);

} // namespace brivex
