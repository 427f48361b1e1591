/*
 * Reads and writes INI files as a list of text lines kept in their stored form, so comments, blank
 * lines and key order survive an edit. fromBytes decodes Windows-1252 bytes into lines once, and
 * toBytes joins them back with CR LF. Between the two, every lookup walks the list from the top:
 * findSection finds the first header of a name, sectionEnd the next header, and findKey the first
 * matching key line inside. The ini functions wrap each private-profile call as load, one edit and
 * save, and share no state between calls.
 */
#include "platform/IniFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace brivex {

namespace {

// The prefix of an escaped line or value. decodeLine looks for it only at the very start of a
// stored line, while value() looks past leading blanks, which is why encodeValue tests the
// left-trimmed text and encodeLine the text as it is.
const QString kMarker = QStringLiteral("\\:");

// The characters that Windows-1252 holds above 0x7F outside 0xA0..0xFF.
bool isAnsi(char16_t c) {
    // True for every UTF-16 unit that Windows-1252 can carry: ASCII and 0xA0..0xFF map to
    // themselves, and the cases below are the characters the code page places at 0x80..0x9F. For
    // example, U+20AC passes and U+0100 does not.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return true;
    switch (c) {
    case 0x81: case 0x8D: case 0x8F: case 0x90: case 0x9D: // unassigned, kept as bytes
    case 0x20AC: case 0x201A: case 0x0192: case 0x201E: case 0x2026: case 0x2020:
    case 0x2021: case 0x02C6: case 0x2030: case 0x0160: case 0x2039: case 0x0152:
    case 0x017D: case 0x2018: case 0x2019: case 0x201C: case 0x201D: case 0x2022:
    case 0x2013: case 0x2014: case 0x02DC: case 0x2122: case 0x0161: case 0x203A:
    case 0x0153: case 0x017E: case 0x0178:
        return true;
    default:
        return false;
    }
}

// Only spaces and tabs are skipped, unlike QString::trimmed, which also drops other whitespace
// such as CR.
QString trimmedLeft(const QString &s) {
    qsizetype i = 0;
    while (i < s.size() && (s[i] == u' ' || s[i] == u'\t')) ++i;
    return s.mid(i);
}

// A line is a header whenever its first non-blank character is '[', even without a closing ']';
// this is also what ends a section in sectionEnd.
bool isHeader(const QString &line) { return trimmedLeft(line).startsWith(u'['); }

QString headerName(const QString &line) {
    const QString t = trimmedLeft(line);
    const qsizetype close = t.indexOf(u']');
    // Without ']', the rest of the line after '[' is the name; either way the blanks around it are
    // dropped, so "[ Main ]" is named "Main".
    return (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
}

bool sameName(const QString &a, const QString &b) {
    // Names match case-insensitively, so "[MAIN]" and "main" find the same section.
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool hasBreak(const QString &s) { return s.contains(u'\r') || s.contains(u'\n'); }
bool hasNul(const QString &s) { return s.contains(QChar(0)); }

// Backslash is doubled in the same pass, so a literal backslash followed by "r" in the text cannot
// come back as an escaped CR.
QString escapeBody(const QString &s) {
    QString out;
    out.reserve(s.size() + 8);
    for (QChar c : s) {
        if (c == u'\\') out += QStringLiteral("\\\\");
        else if (c == u'\r') out += QStringLiteral("\\r");
        else if (c == u'\n') out += QStringLiteral("\\n");
        else if (c == QChar(0)) out += QStringLiteral("\\0");
        else out += c;
    }
    return out;
}

QString unescapeBody(const QString &s) {
    QString out;
    out.reserve(s.size());
    // Reverses escapeBody. A backslash followed by any other character, or standing last, is kept
    // as it is.
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'\\' && i + 1 < s.size()) {
            const QChar n = s[i + 1];
            if (n == u'\\') { out += u'\\'; ++i; continue; }
            if (n == u'r') { out += u'\r'; ++i; continue; }
            if (n == u'n') { out += u'\n'; ++i; continue; }
            if (n == u'0') { out += QChar(0); ++i; continue; }
        }
        out += c;
    }
    return out;
}

// Stored form of a key value: escaped only when it holds a line break or
// would itself read as escaped.
QString encodeValue(const QString &v) {
    // Also escapes a value that begins, after blanks, with the marker, because value() would
    // otherwise decode it; escaping keeps it, leading blanks included, exactly as given.
    if (hasBreak(v) || hasNul(v) || trimmedLeft(v).startsWith(kMarker)) return kMarker + escapeBody(v);
    return v;
}

// The key is checked after trimming, since findKey compares trimmed names. A key holding '=' would
// split at the wrong place, and one starting with '[' would read back as a header.
bool validKey(const QString &key) {
    const QString t = key.trimmed();
    return !t.isEmpty() && !t.contains(u'=') && !hasBreak(t) && !t.startsWith(u'[');
}

bool validSection(const QString &section) {
    // A name with ']' would end its header early, and one with a line break would split the header
    // line.
    return !section.contains(u']') && !hasBreak(section);
}

} // namespace

// ---------------------------------------------------------------- ini codec

namespace ini {

// When the codec is not available, this falls back to Latin-1, which maps 0x80..0x9F to control
// characters instead.
QString decodeAnsi(const QByteArray &bytes) {
    QStringDecoder dec("windows-1252");
    if (!dec.isValid()) return QString::fromLatin1(bytes);
    return dec.decode(bytes);
}

QByteArray encodeAnsi(const QString &text) {
    QString clean;
    clean.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (isAnsi(c)) {
            clean += QChar(c);
        } else {
            // Each character outside the code page becomes one '?'. A surrogate pair is consumed
            // whole, so a character beyond U+FFFF gives a single '?' rather than two.
            clean += u'?';
            if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
        }
    }
    QStringEncoder enc("windows-1252");
    if (!enc.isValid()) return clean.toLatin1();
    return enc.encode(clean);
}

QString encodeLine(const QString &line) {
    // A raw line is escaped when it would not come back as given: a break or NUL would split or be
    // lost, a leading marker would be decoded by decodeLine, and a header-like line would start a
    // new section.
    if (hasBreak(line) || hasNul(line) || line.startsWith(kMarker) || isHeader(line)) return kMarker + escapeBody(line);
    return line;
}

QString decodeLine(const QString &stored) {
    if (stored.startsWith(kMarker)) return unescapeBody(stored.mid(kMarker.size()));
    return stored;
}

} // namespace ini

// ------------------------------------------------------------- IniDocument

IniDocument::IniDocument(const QString &path) { load(path); }

// Splits on LF and drops a trailing CR from each piece, so CR LF and LF files read alike. The
// empty piece after a final line break is removed: "a\r\nb\r\n" gives ["a", "b"], and an empty
// file gives no lines.
IniDocument IniDocument::fromBytes(const QByteArray &bytes) {
    IniDocument d;
    const QString text = ini::decodeAnsi(bytes);
    if (text.isEmpty()) return d;
    d.m_lines = text.split(u'\n');
    for (QString &l : d.m_lines)
        if (l.endsWith(u'\r')) l.chop(1);
    if (!d.m_lines.isEmpty() && d.m_lines.last().isEmpty()) d.m_lines.removeLast();
    return d;
}

// Every line, the last included, ends with CR LF, so a document read and written again keeps its
// final line break.
QByteArray IniDocument::toBytes() const {
    QString text;
    for (const QString &l : m_lines) {
        text += l;
        text += QStringLiteral("\r\n");
    }
    return ini::encodeAnsi(text);
}

// The lines are cleared before opening, so a failed load leaves an empty document and returns
// false; the path constructor ignores that result.
bool IniDocument::load(const QString &path) {
    m_lines.clear();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    *this = fromBytes(f.readAll());
    return true;
}

bool IniDocument::save(const QString &path) const {
    const QFileInfo info(path);
    // A read-only file is refused (also for a user who could write it anyway).
    if (info.exists() &&
        (!info.isFile() || !info.isWritable() || !(info.permissions() & QFileDevice::WriteOwner)))
        return false;
    // QSaveFile writes to a temporary file, and only commit() replaces the target. A short write
    // cancels it, so the old file stays as it was.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    const QByteArray bytes = toBytes();
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

// Returns the first header whose name matches. Lookups and edits never see a later section of the
// same name; only removeSection and sectionNames reach it.
int IniDocument::findSection(const QString &section) const {
    for (int i = 0; i < m_lines.size(); ++i)
        if (isHeader(m_lines[i]) && sameName(headerName(m_lines[i]), section)) return i;
    return -1;
}

// One past the body: the index of the next header, or the line count for the last section.
int IniDocument::sectionEnd(int header) const {
    int i = header + 1;
    while (i < m_lines.size() && !isHeader(m_lines[i])) ++i;
    return i;
}

// Searches only this section's body for the first line with '=' whose trimmed left part matches;
// lines without '=' are skipped.
int IniDocument::findKey(int header, const QString &key) const {
    const QString k = key.trimmed();
    const int end = sectionEnd(header);
    for (int i = header + 1; i < end; ++i) {
        const qsizetype eq = m_lines[i].indexOf(u'=');
        if (eq >= 0 && sameName(m_lines[i].left(eq).trimmed(), k)) return i;
    }
    return -1;
}

bool IniDocument::hasSection(const QString &section) const { return findSection(section) >= 0; }

bool IniDocument::hasKey(const QString &section, const QString &key) const {
    const int h = findSection(section);
    return h >= 0 && findKey(h, key) >= 0;
}

QString IniDocument::value(const QString &section, const QString &key, const QString &def) const {
    const int h = findSection(section);
    if (h < 0) return def;
    const int k = findKey(h, key);
    if (k < 0) return def;
    const QString &line = m_lines[k];
    // Outer blanks of a plain value are not part of it; an escaped value is
    // taken exactly.
    const QString raw = trimmedLeft(line.mid(line.indexOf(u'=') + 1));
    // Trailing blanks are still on raw here, so an escaped value decodes exactly; only a plain
    // value is trimmed on the right, so "Key =  hello  " gives "hello".
    if (raw.startsWith(kMarker)) return ini::decodeLine(raw);
    return raw.trimmed();
}

bool IniDocument::setValue(const QString &section, const QString &key, const QString &value) {
    // A new section is appended with the key as given. An existing key keeps its own spelling and
    // blanks left of '=', so setting "NAME" over "Name = x" writes "Name =" followed by the new
    // value.
    if (!validKey(key) || !validSection(section)) return false;
    const int h = findSection(section);
    if (h < 0) {
        m_lines << QLatin1Char('[') + section + QLatin1Char(']');
        m_lines << key + QLatin1Char('=') + encodeValue(value);
        return true;
    }
    const int k = findKey(h, key);
    if (k >= 0) {
        const QString keyPart = m_lines[k].left(m_lines[k].indexOf(u'='));
        m_lines[k] = keyPart + QLatin1Char('=') + encodeValue(value);
        return true;
    }
    // After the section's last non-empty line, so blank separators stay below.
    int at = sectionEnd(h);
    while (at > h + 1 && m_lines[at - 1].isEmpty()) --at;
    // For a section header at 0 followed by "a=1", "" and "[B]", sectionEnd is 3 and at backs up
    // to 2. The key lands after "a=1", with the blank line still before "[B]".
    m_lines.insert(at, key + QLatin1Char('=') + encodeValue(value));
    return true;
}

void IniDocument::removeKey(const QString &section, const QString &key) {
    const int h = findSection(section);
    if (h < 0) return;
    const int k = findKey(h, key);
    // Only the first matching line is removed; a repeated key in the same section stays.
    if (k >= 0) m_lines.removeAt(k);
}

void IniDocument::removeSection(const QString &section) {
    // Each pass removes the first section of that name, from its header through its body, and then
    // searches again, so duplicated sections all go.
    for (int h = findSection(section); h >= 0; h = findSection(section)) {
        const int end = sectionEnd(h);
        m_lines.erase(m_lines.begin() + h, m_lines.begin() + end);
    }
}

QStringList IniDocument::sectionLines(const QString &section) const {
    QStringList out;
    const int h = findSection(section);
    if (h < 0) return out;
    const int end = sectionEnd(h);
    for (int i = h + 1; i < end; ++i)
        if (!m_lines[i].isEmpty()) out << ini::decodeLine(m_lines[i]);
    return out;
}

// As in setValue, blank lines at the end of the body stay in place and only the lines before them
// are replaced; the new lines go right after the header, in order. The section name is not checked
// here; writeSectionLines checks it with validSection.
void IniDocument::setSectionLines(const QString &section, const QStringList &lines) {
    QStringList stored;
    stored.reserve(lines.size());
    for (const QString &l : lines) stored << ini::encodeLine(l);
    const int h = findSection(section);
    if (h < 0) {
        m_lines << QLatin1Char('[') + section + QLatin1Char(']');
        m_lines << stored;
        return;
    }
    int end = sectionEnd(h);
    while (end > h + 1 && m_lines[end - 1].isEmpty()) --end;
    m_lines.erase(m_lines.begin() + h + 1, m_lines.begin() + end);
    for (int i = 0; i < stored.size(); ++i) m_lines.insert(h + 1 + i, stored[i]);
}

QStringList IniDocument::sectionNames() const {
    QStringList out;
    for (const QString &l : m_lines)
        if (isHeader(l)) out << headerName(l);
    return out;
}

QStringList IniDocument::keyNames(const QString &section) const {
    QStringList out;
    const int h = findSection(section);
    if (h < 0) return out;
    const int end = sectionEnd(h);
    for (int i = h + 1; i < end; ++i) {
        const qsizetype eq = m_lines[i].indexOf(u'=');
        // Only lines with text before '=' count, so a line starting with '=' gives no name.
        if (eq > 0) out << m_lines[i].left(eq).trimmed();
    }
    return out;
}

// ------------------------------------------------- private-profile calls

namespace ini {

bool writeString(const QString &file, const QString &section, const QString &key,
                 const QString &value) {
    // A missing file loads as an empty document, and save() creates it.
    IniDocument d(file);
    if (!d.setValue(section, key, value)) return false;
    return d.save(file);
}

bool deleteKey(const QString &file, const QString &section, const QString &key) {
    IniDocument d;
    // A missing or unreadable file, or a missing section or key, counts as done and nothing is
    // written, so the file is neither created nor rewritten.
    if (!d.load(file)) return true; // nothing to delete
    if (!d.hasKey(section, key)) return true;
    d.removeKey(section, key);
    return d.save(file);
}

bool deleteSection(const QString &file, const QString &section) {
    IniDocument d;
    if (!d.load(file)) return true;
    if (!d.hasSection(section)) return true;
    d.removeSection(section);
    return d.save(file);
}

int getString(const QString &file, const QString &section, const QString &key,
              const QString &def, QString &buffer, int size) {
    if (size <= 0) {
        buffer.clear();
        return 0;
    }
    // Leaves room for a terminator as the platform call does: size 4 and value "hello" give "hel"
    // and return 3.
    buffer = readString(file, section, key, def).left(size - 1);
    return int(buffer.size());
}

QString readString(const QString &file, const QString &section, const QString &key,
                   const QString &def) {
    return IniDocument(file).value(section, key, def);
}

bool writeSection(const QString &file, const QString &section, const QString &nulSeparated) {
    QStringList lines;
    for (const QString &l : nulSeparated.split(QChar(0))) {
        // Reading stops at the first empty piece, so "a\0b\0\0" gives two lines and any text after
        // a double NUL is ignored; text without a trailing NUL still yields its last piece.
        if (l.isEmpty()) break;
        lines << l;
    }
    return writeSectionLines(file, section, lines);
}

int getSection(const QString &file, const QString &section, QString &buffer, int size) {
    buffer.clear();
    if (size <= 0) return 0;
    QString full;
    for (const QString &l : readSection(file, section)) {
        full += l;
        full += QChar(0);
    }
    // For the lines "a" and "bc", full is "a\0bc\0" (5 characters). A size of 6 or more gets full
    // plus a final NUL and returns 5; size 5 gets "a\0b" plus two NULs and returns 3; size 1 gets
    // one NUL and returns 0.
    if (full.size() + 1 <= size) {
        buffer = full + QChar(0);
        return int(full.size());
    }
    if (size < 2) {
        buffer = QString(size, QChar(0));
        return 0;
    }
    buffer = full.left(size - 2) + QChar(0) + QChar(0);
    return size - 2;
}

QStringList readSection(const QString &file, const QString &section) {
    return IniDocument(file).sectionLines(section);
}

bool writeSectionLines(const QString &file, const QString &section, const QStringList &lines) {
    if (!validSection(section)) return false;
    IniDocument d(file);
    d.setSectionLines(section, lines);
    return d.save(file);
}

QStringList sectionNames(const QString &file) { return IniDocument(file).sectionNames(); }

QStringList keyNames(const QString &file, const QString &section) {
    return IniDocument(file).keyNames(section);
}

} // namespace ini
} // namespace brivex
