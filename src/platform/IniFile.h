#pragma once
// The program's INI engine: the stand-in for the private-profile functions.
//
// A file is read whole, edited as a list of lines and written back atomically.
// Text is Windows-1252 (characters outside it are written as "?"); lines are
// written with CR LF and read with CR LF or LF. Section and key names are
// compared without regard to case; "[ name ]" and "key = value" have their
// blanks trimmed. A missing file, section or key reads as the empty text.
//
// Whole-line sections: every line of a section can also be handled raw (no key,
// no "="). Those lines are kept literally, blanks included. A line that could
// not survive a round trip as it stands (one that holds a line break, or whose
// first non-blank character is "[", which would read back as a new section
// header) is stored escaped: "\:" followed by the text with "\" written as
// "\\", CR as "\r", LF as "\n" and NUL as "\0". Such lines read back exactly as they were
// given. A key value holding a line break is stored the same way.
//
// Every function is complete in itself: nothing is cached between calls.
#include <QString>
#include <QStringList>

namespace brivex {

// One INI file in memory. Edits change the line list; save() writes it.
class IniDocument {
public:
    IniDocument() = default;
    // Loads path; a missing or unreadable file gives an empty document.
    explicit IniDocument(const QString &path);

    bool load(const QString &path);
    // Atomic write (temporary file renamed over the old one). False on failure.
    bool save(const QString &path) const;

    // Decoding/encoding of whole file contents.
    static IniDocument fromBytes(const QByteArray &bytes);
    QByteArray toBytes() const;

    bool hasSection(const QString &section) const;
    bool hasKey(const QString &section, const QString &key) const;
    // The value of key, or def when the section or key is missing.
    QString value(const QString &section, const QString &key, const QString &def = QString()) const;
    // Writes key=value: replaces the first matching key line in place, adds the
    // key at the end of the section, or adds the section at the end of the
    // file. False for a key that cannot be stored (empty, holding "=", a line
    // break, or beginning with "[").
    bool setValue(const QString &section, const QString &key, const QString &value);
    // Removes the key's line (no-op when missing).
    void removeKey(const QString &section, const QString &key);
    // Removes every section of that name with all of its lines.
    void removeSection(const QString &section);

    // The section's lines in file order, each as written (raw lines decoded),
    // empty lines skipped. Empty for a missing section.
    QStringList sectionLines(const QString &section) const;
    // Replaces the section's lines by lines (the section is added at the end
    // when missing; an empty list leaves the header with no lines).
    void setSectionLines(const QString &section, const QStringList &lines);

    QStringList sectionNames() const;
    // Key names of the section's "key=value" lines, in file order.
    QStringList keyNames(const QString &section) const;

    const QStringList &lines() const { return m_lines; }

private:
    // Index range [first, end) of the body of the first section named so;
    // first is the header line. -1 when missing.
    int findSection(const QString &section) const;
    int sectionEnd(int header) const;
    int findKey(int header, const QString &key) const;

    QStringList m_lines; // file lines without their line ends, stored form
};

namespace ini {

// Windows-1252 conversion as the files use it.
QString decodeAnsi(const QByteArray &bytes);
QByteArray encodeAnsi(const QString &text);

// Stored form of one raw line and back (see the header comment).
QString encodeLine(const QString &line);
QString decodeLine(const QString &stored);

// --- The five private-profile operations, one call each, file read and
// written whole. Results as the platform functions give them.

// WritePrivateProfileString(section, key, value, file): stores value under
// key, creating file and section as needed. False when the file cannot be
// written or the key cannot be stored.
bool writeString(const QString &file, const QString &section, const QString &key,
                 const QString &value);
// WritePrivateProfileString(section, key, no value, file): removes one key.
bool deleteKey(const QString &file, const QString &section, const QString &key);
// WritePrivateProfileString(section, no key, no value, file): removes the
// section with all its lines. A missing file stays missing.
bool deleteSection(const QString &file, const QString &section);
// GetPrivateProfileString(section, key, def, buffer, size, file): buffer gets
// the value (def when missing) cut to size - 1 characters; returns the number
// of characters copied. size <= 0 copies nothing.
int getString(const QString &file, const QString &section, const QString &key,
              const QString &def, QString &buffer, int size);
// The same without a size limit.
QString readString(const QString &file, const QString &section, const QString &key,
                   const QString &def = QString());
// WritePrivateProfileSection(section, lines, file): lines are separated by NUL
// and the list ends at the first empty line. Replaces the section's contents.
bool writeSection(const QString &file, const QString &section, const QString &nulSeparated);
// GetPrivateProfileSection(section, buffer, size, file): buffer gets every line
// followed by a NUL and a final NUL. When that does not fit, buffer gets its
// first size - 2 characters and two NULs and size - 2 is returned. Otherwise
// returns the count without the final NUL; 0 for a missing or empty section.
int getSection(const QString &file, const QString &section, QString &buffer, int size);
// Whole-section reads and writes as lists, without limits.
QStringList readSection(const QString &file, const QString &section);
bool writeSectionLines(const QString &file, const QString &section, const QStringList &lines);
QStringList sectionNames(const QString &file);
QStringList keyNames(const QString &file, const QString &section);

} // namespace ini

// Key access by file path in one place, for readers that want the whole value.
struct IniFile {
    static QString readValue(const QString &file, const QString &section, const QString &key,
                             const QString &def = QString()) {
        return ini::readString(file, section, key, def);
    }
    static bool writeValue(const QString &file, const QString &section, const QString &key,
                           const QString &value) {
        return ini::writeString(file, section, key, value);
    }
};

} // namespace brivex
