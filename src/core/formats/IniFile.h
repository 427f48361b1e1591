#pragma once
// The program's INI engine: the stand-in for the private-profile functions.
//
// A file is read whole, edited as a list of lines and written back atomically.
// Text is written as Windows-1252 (characters outside it become "?") and read
// as UTF-8 when the file is valid UTF-8 holding multi-byte sequences (a file
// saved by an editor on Linux), else as Windows-1252. Lines are written with
// CR LF; CR LF, LF and a CR alone end a line when read. Section and key names are
// compared without regard to case; "[ name ]" and "key = value" have their
// blanks trimmed. A missing file, section or key reads as the empty text.
//
// Whole-line sections: every line of a section can also be handled raw (no key,
// no "="). Those lines are kept literally, blanks included. A line that could
// not survive a round trip as it stands (one that holds a line break, or whose
// first non-blank character is "[", which would read back as a new section
// header) is stored escaped: a NUL followed by the text with "\" written as
// "\\", CR as "\r", LF as "\n" and NUL as "\0". The Windows functions
// cannot write a NUL, so every line they wrote reads back as itself. Escaped
// lines read back exactly as they were given. A key value holding a line
// break is stored the same way.
//
// Where a file holds two sections of one name, every call acts on the first
// (as the Windows functions do) and the second stays as it is, byte for
// byte, and is never read: removing the first copy leaves its header line
// (an empty section), so the second never takes its place.
//
// The ini:: calls keep each file parsed in memory after its first read and
// read it again only when it changed on the disk. Each change replaces the
// file once; inside a WriteBatch the changes are held and every changed file
// is replaced once when the batch ends.
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace brivex {

// One INI file in memory. Edits change the line list; save() writes it.
class IniDocument {
  public:
    IniDocument() = default;
    // Loads path; a missing or unreadable file gives an empty document.
    explicit IniDocument(const QString &path);

    // False (and an empty document) unless path is a regular file that could
    // be read; never blocks on a pipe or a device standing at path.
    bool load(const QString &path);
    // Atomic write (temporary file renamed over the old one). False on
    // failure, with the German text and the run-time error number.
    bool save(const QString &path, QString *error = nullptr, int *errorNumber = nullptr) const;

    // Only the sections named in onlySections (compared without case, every
    // copy of each name), for a reader that needs a few sections of a large
    // file: the lines of the other sections are never built. Such a
    // document is for reading; saving it would drop every other section.
    bool load(const QString &path, const QStringList &onlySections);

    // Decoding/encoding of whole file contents.
    static IniDocument fromBytes(const QByteArray &bytes);
    static IniDocument fromBytes(const QByteArray &bytes, const QStringList &onlySections);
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
    // Removes the first section of that name with all of its lines; its
    // header stays (the section empty) where a second copy of the name
    // follows, so that copy is not read in its place.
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
    void changed();                       // after a change of the sections
    void shiftIndex(int from, int delta); // a key line added or removed at from

    QStringList m_lines;                 // file lines without their line ends, stored form
    mutable QHash<QString, int> m_index; // folded section name -> first header line
    mutable bool m_indexed = false;
};

namespace ini {

// Windows-1252 conversion as the files use it.
QString decodeAnsi(const QByteArray &bytes);
// A whole file's text: UTF-8 when it has a byte-order mark (dropped) or is
// UTF-8 that Windows-1252 cannot mean (textcodec::isUtf8Text), otherwise
// Windows-1252.
QString decodeText(const QByteArray &bytes);
QByteArray encodeAnsi(const QString &text);
// text with every character outside Windows-1252 replaced by "?".
QString ansiRepertoire(const QString &text);

// Stored form of one raw line and back (see the header comment).
QString encodeLine(const QString &line);
QString decodeLine(const QString &stored);
// The value of a "key=value" line from the text after its "=".
QString decodeValue(const QString &rawAfterEquals);

// A failed replacement of a file: run-time error number and German text.
struct WriteFailure {
    int number = 0;
    QString text;
};
// The failure of the last write call (number 0 when it did not fail on the disk).
WriteFailure lastWriteFailure();

// While a batch lives, the write calls change the files in memory only; the
// end of the outermost batch replaces every changed file once. A file that
// cannot be written keeps its old content (and so does the next read).
class WriteBatch {
  public:
    WriteBatch();
    ~WriteBatch(); // commits when not done yet, failures not reported
    WriteBatch(const WriteBatch &) = delete;
    WriteBatch &operator=(const WriteBatch &) = delete;
    // Ends the batch; the failures of the outermost batch's writes.
    std::vector<WriteFailure> commit();
    // The same, a failure thrown as AppError (its texts joined, the first
    // failure's number).
    void commitOrThrow();

  private:
    bool m_done = false;
};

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
int getString(const QString &file, const QString &section, const QString &key, const QString &def,
              QString &buffer, int size);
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
// A NUL inside a line (which no caller can tell from a line end) is left out,
// and a line that is then empty is passed over.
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
};

} // namespace brivex
