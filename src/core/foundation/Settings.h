#pragma once
// The settings files Tandrel.ini (settings) and Brivex.ini (fixed surcharge
// and discount tables) and the per-user store (section "Prog" of the
// application "Brivex 1.4"): first-start defaults, load, re-creation of a
// missing file, save at exit and the repair of a damaged store.
// Widget-free: the few things the start-up window does around these steps
// (mouse pointer, the editor's font) come in as hooks.
#include "core/foundation/AppState.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace brivex {

namespace settings {

// The store's application title and its only section.
QString appTitle(); // "Brivex 1.4"
inline constexpr const char *StoreSection = "Prog";
// The program's version as "major.minor" ("1.4").
QString programVersion();

// A value of the store's section, def when it has none; and its write.
QString storeGet(const QString &name, const QString &def = QString());
void storeSet(const QString &name, const QString &value);

// Paths of the two settings files in the program folder, and the folder of
// the shipped resources whose MEDIA/Chimes.wav is the default reminder sound.
QString settingsFilePath();
QString adjustmentsFilePath();
QString windowsFolderPath();
QString defaultSoundFile(const QString &windowsFolder);

// Hooks for what the start-up window does around the re-creation prompts.
struct Hooks {
    std::function<void()> cursorNormal;    // before a prompt
    std::function<void()> cursorHourglass; // after a file was re-created
    std::function<void()> editorFontArial; // the editor's selection font becomes "Arial"
};
void setHooks(Hooks hooks);

// True when the store's "Version" is anything other than exactly "1.4".
bool IsFirstStart();

// Moves aside every entry among paths that stands where a file belongs but
// is none (a pipe, a device, a socket, a folder): a start would block on it
// or fail. Returns the German text that names each one ("" when none).
QString SetAsideNonRegularFiles(const QStringList &paths);

// Run-time conversions of stored texts. Text to integer: a decimal number in
// -32768..32767 (blanks around it allowed, a fraction rounded half to even);
// empty or not a number is error 13, out of range error 6. Text to boolean:
// "True"/"False" in any case; anything else error 13.
int16_t TextToInt16(const QString &text);
bool TextToBool(const QString &text);
QString BoolToText(bool value); // "True" / "False"

} // namespace settings

// First start: the defaults into the settings, the store and any of the
// two files that does not exist yet. Files that are already there (another
// user's or an earlier installation's) are kept and read.
void WriteDefaultSettings(ProgramSettings &s, const QString &settingsFile,
                          const QString &adjustmentsFile, const QString &windowsFolder);

// Every other start: store, then both files (re-created after asking when
// missing). Returns false when the user declined a re-creation: the program
// must end with nothing more written. A damaged value throws AppError 13
// (type mismatch), 6 (overflow) or 9 (index out of range).
bool LoadSettings(ProgramSettings &s, const QString &settingsFile, const QString &adjustmentsFile,
                  const QString &windowsFolder);

// After a restore replaced the settings file or the adjustments file (or
// both): their values are read again as the start reads them, so the program
// works with the restored tables and counts and its exit writes them back.
// The values of a file that was not restored and of the store stay as the
// program holds them. A value that does not convert throws AppError and
// leaves every value as it was.
void ReloadRestoredSettings(ProgramSettings &s, const QString &settingsFile,
                            const QString &adjustmentsFile, bool settingsRestored,
                            bool adjustmentsRestored);

// Ask, then write a fresh file. False when the user said No.
bool RecreateSettingsFile(ProgramSettings &s, const QString &settingsFile,
                          const QString &windowsFolder);
bool RecreateAdjustmentsFile(ProgramSettings &s, const QString &adjustmentsFile);

// Exit: the store values and both files. windowState 0 normal, 1 minimised,
// 2 maximised.
void SaveSettings(ProgramSettings &s, const QString &settingsFile, const QString &adjustmentsFile,
                  int windowState);

// After a damaged value stopped the start: every value of section "Prog"
// that is there and can be read stays, every other one gets its repair
// default, and the repair mark "Sync" becomes "1". Returns one German line
// for each value it set ("   WinState: vorher "x", jetzt "0"").
QStringList RepairSettingsStore(const ProgramSettings &s);

// What the repair of the two files set.
struct SettingsRepair {
    // One German line for each entry set, in file order.
    QStringList settingsFile, adjustmentsFile;
    // The VAT rate the settings file now holds (none when there is no file).
    std::optional<int16_t> vat;
};

// After a repair: the values of both files that do not convert (damaged or
// missing integers) are mended, so the next start gets through: the number a
// damaged value still starts with is kept ("19 %" gives 19), otherwise the
// default is written; a missing text entry gets its default. Everything else
// in the files stays as it is. A missing file is left to its re-creation.
SettingsRepair RepairSettingsFiles(const QString &settingsFile, const QString &adjustmentsFile,
                                   const QString &windowsFolder);

// The German message after a repair: that it was done, which values of the
// store and which entries of which file were set to what, and the VAT rate
// the next start prices at.
QString RepairReportText(const QStringList &store, const SettingsRepair &files,
                         const QString &settingsFile, const QString &adjustmentsFile);

// The table counts are taken from the rows actually stored: rows are packed
// to slots 1..n (no gaps) and count becomes n + 1 (at most 100). Remarks
// without a value are appended to loose (when given) before they are cleared.
void FitTableCount(AdjustmentTable &table, QStringList *loose = nullptr);

} // namespace brivex
