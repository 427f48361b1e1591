#pragma once
// The settings-file access layer: keys and whole-line sections of the
// program's INI files, one complete call each (no file held open; the INI
// engine keeps each file parsed until it changes), and the file-existence
// test. A write that does not reach the disk leaves the file as it was and is
// reported by the error convention with a German text naming the file.
//
// Limits kept from the fixed buffers the layer has always used:
// - INIGetValue returns at most 31 characters of a value;
// - INIGetArray reads at most 32767 characters of a section (every line
//   followed by a NUL); the line that no longer fits whole and every line after
//   it are not returned; lines beyond the array's last slot are dropped;
// - INISetArray writes the slots up to the first empty one.
// A NUL inside a line of a whole-line section (a file damaged or edited by
// hand) stays part of that line, read and written.
#include <QString>
#include <QStringList>
#include <array>
#include <cstddef>

namespace brivex {

inline constexpr int IniValueBuffer = 32;      // 31 characters and the terminator
inline constexpr int IniSectionBuffer = 32767; // whole section, NUL after each line

// A run of text slots lower..upper (inclusive) over storage base[lower..upper].
struct IniSlots {
    QString *base = nullptr;
    int lower = 1;
    int upper = 0;
    bool empty() const { return upper < lower; }
    QString &operator[](int i) const { return base[i]; }
};

// Joins a folder and a file name with one separator (none added when the
// folder already ends in one).
QString joinPath(const QString &folder, const QString &name);

// Writes value under key (an empty value writes "key="). Errors follow the convention
// ("modGlobal-INISetValue"); while the error log itself is being written they are passed over, so
// the log and this function never call each other without end.
void INISetValue(const QString &file, const QString &section, const QString &key,
                 const QString &value);
// The stored value, at most 31 characters; "" when file, section or key is
// missing (nothing is created). Errors: convention ("modGlobal-INIGetValue"), "".
QString INIGetValue(const QString &file, const QString &section, const QString &key);

// Replaces the section by the slots from lower to upper, each one line, up to
// the first empty slot, in one replacement of the file. No slot at all: error 5 by the convention
// ("modGlobal-INISetArray"), the section stays deleted.
void INISetArray(const QString &file, const QString &section, IniSlots lines);
// Stores the section's lines, in file order, into slots 1, 2, ...; slots that
// get no line keep their value; lines outside the slots are dropped. Never
// reports an error.
void INIGetArray(const QString &file, const QString &section, IniSlots lines);
// Removes the section and all its lines.
void INIDeleteSection(const QString &file, const QString &section);

// A list as slots 1..size() (element k - 1 is slot k).
void INISetArray(const QString &file, const QString &section, QStringList &lines);
void INIGetArray(const QString &file, const QString &section, QStringList &lines);
inline void INISetArray(const QString &file, const QString &section, QStringList &&lines) {
    INISetArray(file, section, lines);
}
// A fixed array whose slot 0 is unused, as AdjustmentTable keeps its values and
// remarks: slots 1..N-1.
template <std::size_t N>
void INISetArray(const QString &file, const QString &section, std::array<QString, N> &lines) {
    INISetArray(file, section, IniSlots{lines.data(), 1, int(N) - 1});
}
template <std::size_t N>
void INIGetArray(const QString &file, const QString &section, std::array<QString, N> &lines) {
    INIGetArray(file, section, IniSlots{lines.data(), 1, int(N) - 1});
}

// True when path names an existing ordinary file that is not hidden (a name
// beginning with "."); a folder does not count; "*" and "?" in the last part
// match as patterns. False on any error.
bool FileExists(const QString &path);

// Test seam: every INISetValue fails with this error number (0: off).
namespace modGlobalSeams {
void setFailingIniWrites(int errorNumber);
}

} // namespace brivex
