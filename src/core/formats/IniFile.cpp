#include "core/formats/IniFile.h"

#include "core/platform/AppError.h"
#include "core/platform/Cp1252.h"
#include "core/platform/RegularFile.h"
#include "core/platform/SafeWrite.h"
#include "core/platform/TextCodec.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>

#include <chrono>

#if defined(Q_OS_UNIX)
#include <sys/stat.h>
#endif

namespace brivex {

namespace {

// The mark of an escaped line: a NUL, which the Windows functions cannot
// write (their texts end at the first NUL), so no line of a file from a
// Windows installation is ever taken for an escaped one.
const QString kMarker = QString(QChar(0));

QString trimmedLeft(const QString &s) {
    qsizetype i = 0;
    while (i < s.size() && (s[i] == u' ' || s[i] == u'\t'))
        ++i;
    return s.mid(i);
}

bool isHeader(const QString &line) {
    for (QChar c : line) {
        if (c == u' ' || c == u'\t')
            continue;
        return c == u'[';
    }
    return false;
}

QString headerName(const QString &line) {
    const QString t = trimmedLeft(line);
    const qsizetype close = t.indexOf(u']');
    return (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
}

bool hasBreak(const QString &s) { return s.contains(u'\r') || s.contains(u'\n'); }
bool hasNul(const QString &s) { return s.contains(QChar(0)); }

QString escapeBody(const QString &s) {
    QString out;
    out.reserve(s.size() + 8);
    for (QChar c : s) {
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == QChar(0))
            out += QStringLiteral("\\0");
        else
            out += c;
    }
    return out;
}

QString unescapeBody(const QString &s) {
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'\\' && i + 1 < s.size()) {
            const QChar n = s[i + 1];
            if (n == u'\\') {
                out += u'\\';
                ++i;
                continue;
            }
            if (n == u'r') {
                out += u'\r';
                ++i;
                continue;
            }
            if (n == u'n') {
                out += u'\n';
                ++i;
                continue;
            }
            if (n == u'0') {
                out += QChar(0);
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

// Stored form of a key value: escaped only when it holds a line break or
// would itself read as escaped.
QString encodeValue(const QString &v) {
    if (hasBreak(v) || hasNul(v) || trimmedLeft(v).startsWith(kMarker))
        return kMarker + escapeBody(v);
    return v;
}

bool validKey(const QString &key) {
    const QString t = key.trimmed();
    return !t.isEmpty() && !t.contains(u'=') && !hasBreak(t) && !t.startsWith(u'[');
}

bool validSection(const QString &section) { return !section.contains(u']') && !hasBreak(section); }

} // namespace

// ---------------------------------------------------------------- ini codec

namespace ini {

QString decodeText(const QByteArray &bytes) {
    // UTF-8 with a byte-order mark, or UTF-8 that Windows-1252 cannot mean
    // (a file saved by an editor on Linux); anything else is Windows-1252.
    const bool bom = bytes.startsWith("\xEF\xBB\xBF");
    if (bom || textcodec::isUtf8Text(bytes)) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = utf8.decode(bom ? bytes.mid(3) : bytes);
        // Held as it will be written back.
        if (!utf8.hasError())
            return ansiRepertoire(text);
    }
    return decodeAnsi(bytes);
}

QString decodeAnsi(const QByteArray &bytes) { return cp1252::decode(bytes); }

QString ansiRepertoire(const QString &text) { return cp1252::repertoire(text); }

QByteArray encodeAnsi(const QString &text) { return cp1252::encode(text); }

QString encodeLine(const QString &line) {
    // A NUL inside the line reads back as itself: the line stays as it is
    // (a remark read with one is written back byte for byte).
    if (hasBreak(line) || line.startsWith(kMarker) || isHeader(line))
        return kMarker + escapeBody(line);
    return line;
}

QString decodeLine(const QString &stored) {
    if (stored.startsWith(kMarker))
        return unescapeBody(stored.mid(kMarker.size()));
    return stored;
}

QString decodeValue(const QString &rawAfterEquals) {
    const QString raw = trimmedLeft(rawAfterEquals);
    // An escaped value keeps its blanks where it had to be escaped (a line
    // break, a NUL); one that needs no escape (a line of a damaged or
    // hand-made file) loses the blanks at its ends as a plain one does, so
    // that it reads the same again once it is written back plain.
    if (raw.startsWith(kMarker)) {
        const QString v = decodeLine(raw);
        return hasBreak(v) || hasNul(v) ? v : v.trimmed();
    }
    return raw.trimmed();
}

} // namespace ini

// ------------------------------------------------------------- IniDocument

IniDocument::IniDocument(const QString &path) { load(path); }

namespace {

// The lines of text: CR LF, LF and a CR alone each end a line. line is
// called with the range [from, to) of each line in turn.
template <typename Char, typename Line> void forEachLine(const Char *text, qsizetype n, Line line) {
    qsizetype from = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const Char c = text[i];
        if (c != Char('\n') && c != Char('\r'))
            continue;
        line(from, i);
        if (c == Char('\r') && i + 1 < n && text[i + 1] == Char('\n'))
            ++i;
        from = i + 1;
    }
    if (from < n)
        line(from, n);
}

// Every line of text; makeLine builds one line from its range.
template <typename Char, typename Make>
QStringList splitLines(const Char *text, qsizetype n, Make makeLine) {
    QStringList lines;
    qsizetype breaks = 0;
    for (qsizetype i = 0; i < n; ++i)
        if (text[i] == Char('\n') || text[i] == Char('\r'))
            ++breaks;
    lines.reserve(breaks + 1);
    forEachLine(text, n, [&](qsizetype from, qsizetype to) { lines.append(makeLine(from, to)); });
    return lines;
}

// Whether the range [from, to) of text is a section header: its first
// character that is no blank or tab is "[".
template <typename Char> bool headerAt(const Char *text, qsizetype from, qsizetype to) {
    for (qsizetype i = from; i < to; ++i) {
        if (text[i] == Char(' ') || text[i] == Char('\t'))
            continue;
        return text[i] == Char('[');
    }
    return false;
}

// The header lines of the sections named in folded (case-folded names) and
// the lines of their bodies; no other line is built.
template <typename Char, typename Make>
QStringList sectionsOnly(const Char *text, qsizetype n, const QStringList &folded, Make makeLine) {
    QStringList lines;
    bool keep = false;
    forEachLine(text, n, [&](qsizetype from, qsizetype to) {
        if (headerAt(text, from, to)) {
            QString header = makeLine(from, to);
            keep = folded.contains(headerName(header).toCaseFolded());
            if (keep)
                lines.append(std::move(header));
        } else if (keep) {
            lines.append(makeLine(from, to));
        }
    });
    return lines;
}

} // namespace

IniDocument IniDocument::fromBytes(const QByteArray &bytes, const QStringList &onlySections) {
    IniDocument d;
    if (bytes.isEmpty())
        return d;
    QStringList folded;
    for (const QString &name : onlySections)
        folded << name.trimmed().toCaseFolded();
    if (bytes.startsWith("\xEF\xBB\xBF") || textcodec::isUtf8Text(bytes)) {
        const QString text = ini::decodeText(bytes);
        d.m_lines =
            sectionsOnly(text.constData(), text.size(), folded,
                         [&](qsizetype from, qsizetype to) { return text.mid(from, to - from); });
        return d;
    }
    const char *p = bytes.constData();
    d.m_lines = sectionsOnly(p, bytes.size(), folded, [&](qsizetype from, qsizetype to) {
        return ini::decodeAnsi(QByteArray::fromRawData(p + from, to - from));
    });
    return d;
}

IniDocument IniDocument::fromBytes(const QByteArray &bytes) {
    IniDocument d;
    if (bytes.isEmpty())
        return d;
    if (bytes.startsWith("\xEF\xBB\xBF") || textcodec::isUtf8Text(bytes)) {
        const QString text = ini::decodeText(bytes);
        d.m_lines = splitLines(text.constData(), text.size(), [&](qsizetype from, qsizetype to) {
            return text.mid(from, to - from);
        });
        return d;
    }
    // Windows-1252, each line decoded straight from the bytes (a large file
    // is not held a second time as one text).
    const char *p = bytes.constData();
    d.m_lines = splitLines(p, bytes.size(), [&](qsizetype from, qsizetype to) {
        return ini::decodeAnsi(QByteArray::fromRawData(p + from, to - from));
    });
    return d;
}

QByteArray IniDocument::toBytes() const {
    qsizetype total = 0;
    for (const QString &l : m_lines)
        total += l.size() + 2;
    QString text;
    text.reserve(total);
    for (const QString &l : m_lines) {
        text += l;
        text += QLatin1String("\r\n");
    }
    QByteArray bytes = ini::encodeAnsi(text);
    // Windows-1252 that would pass for UTF-8 (see textcodec::isUtf8Text: a
    // text holding "Ã¤" or "â€“") begins with a comment line whose letters
    // are no UTF-8, so it reads back as written. Lines before the first
    // section belong to no section: this engine and the Windows functions
    // pass over them, and it stays with the file.
    if (textcodec::isUtf8Text(bytes))
        bytes.prepend("; Windows-1252 (\xE4\xF6\xFC\xDF)\r\n");
    return bytes;
}

bool IniDocument::load(const QString &path) {
    m_lines.clear();
    changed();
    // Only a regular file is read: a pipe or a device in a data file's place
    // would block the open for ever.
    QByteArray bytes;
    if (readRegularFile(path, bytes) != ReadResult::Ok)
        return false;
    *this = fromBytes(bytes);
    return true;
}

bool IniDocument::load(const QString &path, const QStringList &onlySections) {
    m_lines.clear();
    changed();
    QByteArray bytes;
    if (readRegularFile(path, bytes) != ReadResult::Ok)
        return false;
    *this = fromBytes(bytes, onlySections);
    return true;
}

bool IniDocument::save(const QString &path, QString *error, int *errorNumber) const {
    // A read-only file is refused (also for a user who could write it anyway).
    return writeFileSafely(path, toBytes(), error, errorNumber);
}

void IniDocument::changed() { m_indexed = false; }

void IniDocument::shiftIndex(int from, int delta) {
    if (!m_indexed)
        return;
    for (auto it = m_index.begin(); it != m_index.end(); ++it)
        if (*it >= from)
            *it += delta;
}

int IniDocument::findSection(const QString &section) const {
    if (!m_indexed) {
        // The first header of each name, so a lookup does not scan the file.
        m_index.clear();
        for (int i = 0; i < m_lines.size(); ++i)
            if (isHeader(m_lines[i])) {
                const QString key = headerName(m_lines[i]).toCaseFolded();
                if (!m_index.contains(key))
                    m_index.insert(key, i);
            }
        m_indexed = true;
    }
    return m_index.value(section.trimmed().toCaseFolded(), -1);
}

int IniDocument::sectionEnd(int header) const {
    int i = header + 1;
    while (i < m_lines.size() && !isHeader(m_lines[i]))
        ++i;
    return i;
}

int IniDocument::findKey(int header, const QString &key) const {
    const QString k = key.trimmed();
    for (int i = header + 1; i < m_lines.size(); ++i) {
        const QString &line = m_lines[i];
        if (isHeader(line))
            break;
        const qsizetype eq = line.indexOf(u'=');
        if (eq >= 0 && QStringView(line).left(eq).trimmed().compare(k, Qt::CaseInsensitive) == 0)
            return i;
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
    if (h < 0)
        return def;
    const int k = findKey(h, key);
    if (k < 0)
        return def;
    const QString &line = m_lines[k];
    // Outer blanks of a plain value are not part of it; an escaped value is
    // taken exactly.
    return ini::decodeValue(line.mid(line.indexOf(u'=') + 1));
}

bool IniDocument::setValue(const QString &sectionIn, const QString &keyIn, const QString &valueIn) {
    // In memory as in the file: characters outside Windows-1252 are "?".
    const QString section = ini::ansiRepertoire(sectionIn);
    const QString key = ini::ansiRepertoire(keyIn);
    const QString value = ini::ansiRepertoire(valueIn);
    if (!validKey(key) || !validSection(section))
        return false;
    const int h = findSection(section);
    if (h < 0) {
        m_lines << QLatin1Char('[') + section + QLatin1Char(']');
        m_lines << key + QLatin1Char('=') + encodeValue(value);
        changed();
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
    while (at > h + 1 && m_lines[at - 1].isEmpty())
        --at;
    m_lines.insert(at, key + QLatin1Char('=') + encodeValue(value));
    shiftIndex(at, 1);
    return true;
}

void IniDocument::removeKey(const QString &section, const QString &key) {
    const int h = findSection(section);
    if (h < 0)
        return;
    const int k = findKey(h, key);
    if (k < 0)
        return;
    m_lines.removeAt(k);
    shiftIndex(k, -1);
}

void IniDocument::removeSection(const QString &section) {
    // The first section of that name, as the Windows functions do: a second
    // copy further down stays as it is, and the first one's header stays in
    // front of it, so the second is never read in its place (a rewrite of
    // the section then fills the first copy again).
    const int h = findSection(section);
    if (h < 0)
        return;
    const int end = sectionEnd(h);
    const QString folded = section.trimmed().toCaseFolded();
    bool second = false;
    for (int i = end; i < m_lines.size() && !second; ++i)
        second = isHeader(m_lines[i]) && headerName(m_lines[i]).toCaseFolded() == folded;
    m_lines.erase(m_lines.begin() + h + (second ? 1 : 0), m_lines.begin() + end);
    changed();
}

QStringList IniDocument::sectionLines(const QString &section) const {
    QStringList out;
    const int h = findSection(section);
    if (h < 0)
        return out;
    const int end = sectionEnd(h);
    for (int i = h + 1; i < end; ++i)
        if (!m_lines[i].isEmpty())
            out << ini::decodeLine(m_lines[i]);
    return out;
}

void IniDocument::setSectionLines(const QString &sectionIn, const QStringList &lines) {
    const QString section = ini::ansiRepertoire(sectionIn);
    QStringList stored;
    stored.reserve(lines.size());
    for (const QString &l : lines)
        stored << ini::encodeLine(ini::ansiRepertoire(l));
    const int h = findSection(section);
    if (h < 0) {
        m_lines << QLatin1Char('[') + section + QLatin1Char(']');
        m_lines << stored;
        changed();
        return;
    }
    int end = sectionEnd(h);
    while (end > h + 1 && m_lines[end - 1].isEmpty())
        --end;
    QStringList out;
    out.reserve(m_lines.size() - (end - h - 1) + stored.size());
    out.append(m_lines.mid(0, h + 1));
    out.append(stored);
    out.append(m_lines.mid(end));
    m_lines = std::move(out);
    changed();
}

QStringList IniDocument::sectionNames() const {
    QStringList out;
    for (const QString &l : m_lines)
        if (isHeader(l))
            out << headerName(l);
    return out;
}

QStringList IniDocument::keyNames(const QString &section) const {
    QStringList out;
    const int h = findSection(section);
    if (h < 0)
        return out;
    const int end = sectionEnd(h);
    for (int i = h + 1; i < end; ++i) {
        const qsizetype eq = m_lines[i].indexOf(u'=');
        if (eq > 0)
            out << m_lines[i].left(eq).trimmed();
    }
    return out;
}

// ------------------------------------------------- private-profile calls

namespace ini {

namespace {

// What identifies a file's content on the disk without reading it: a
// replacement gives a new inode, an edit in place a new size or time.
struct Stamp {
    bool exists = false;
    qint64 size = 0;
    qint64 mtimeNs = 0;
    qint64 ctimeNs = 0;
    quint64 inode = 0;
    bool operator==(const Stamp &o) const {
        return exists == o.exists && size == o.size && mtimeNs == o.mtimeNs &&
               ctimeNs == o.ctimeNs && inode == o.inode;
    }
};

Stamp stampOf(const QString &path) {
    Stamp st;
#if defined(Q_OS_UNIX)
    struct stat sb {};
    if (::stat(QFile::encodeName(path).constData(), &sb) != 0)
        return st;
    st.exists = true;
    st.size = qint64(sb.st_size);
    st.mtimeNs = qint64(sb.st_mtim.tv_sec) * 1000000000 + sb.st_mtim.tv_nsec;
    st.ctimeNs = qint64(sb.st_ctim.tv_sec) * 1000000000 + sb.st_ctim.tv_nsec;
    st.inode = quint64(sb.st_ino);
#else
    const QFileInfo info(path);
    if (!info.exists())
        return st;
    st.exists = true;
    st.size = info.size();
    st.mtimeNs = info.lastModified().toMSecsSinceEpoch() * 1000000;
    st.ctimeNs = info.metadataChangeTime().toMSecsSinceEpoch() * 1000000;
#endif
    return st;
}

// Each file is read and parsed once and kept until it changes on the disk.
struct Cached {
    IniDocument doc;
    Stamp stamp;
    bool dirty = false; // changed inside a batch, not yet written
    bool own = false;   // the disk holds what this program wrote
    qint64 loadedNs = 0;
};

qint64 wallNs() {
    // The file system's clock, not the program's (tests set that one).
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// File times are kept in steps of a few milliseconds: a file changed by
// someone else so shortly before it was read may change again with the same
// stamp. Such a copy is read again until its time lies well in the past.
constexpr qint64 kTimeStepNs = 50'000'000;

bool current(const Cached &c, const QString &file) {
    if (c.dirty)
        return true;
    if (!(c.stamp == stampOf(file)))
        return false;
    return c.own || !c.stamp.exists || c.stamp.mtimeNs < c.loadedNs - kTimeStepNs;
}

QHash<QString, Cached> g_cache;
int g_batchDepth = 0;
WriteFailure g_lastFailure;

QString keyOf(const QString &file) { return QFileInfo(file).absoluteFilePath(); }

Cached &entry(const QString &file) {
    const QString key = keyOf(file);
    auto it = g_cache.find(key);
    if (it != g_cache.end() && current(*it, file))
        return *it;
    Cached c;
    c.loadedNs = wallNs();
    c.stamp = stampOf(file);
    if (c.stamp.exists)
        c.doc.load(file);
    return *g_cache.insert(key, std::move(c));
}

bool store(const QString &file, Cached &c, IniDocument &&doc) {
    QString error;
    int number = 0;
    if (!doc.save(file, &error, &number)) {
        g_lastFailure = {number, error};
        return false;
    }
    c.doc = std::move(doc);
    c.dirty = false;
    c.own = true;
    c.stamp = stampOf(file);
    return true;
}

// Applies edit to a copy of the file's document and stores it (at once, or
// at the end of the batch). The cached copy changes only when stored.
template <typename F> bool change(const QString &file, F &&edit) {
    g_lastFailure = {};
    Cached &c = entry(file);
    if (g_batchDepth > 0) {
        // Written when the batch ends.
        if (!edit(c.doc))
            return false;
        c.dirty = true;
        return true;
    }
    IniDocument doc = c.doc;
    if (!edit(doc))
        return false;
    return store(file, c, std::move(doc));
}

} // namespace

WriteFailure lastWriteFailure() { return g_lastFailure; }

WriteBatch::WriteBatch() { ++g_batchDepth; }

WriteBatch::~WriteBatch() {
    if (!m_done)
        commit();
}

std::vector<WriteFailure> WriteBatch::commit() {
    std::vector<WriteFailure> failures;
    if (m_done)
        return failures;
    m_done = true;
    if (--g_batchDepth > 0)
        return failures;
    for (auto it = g_cache.begin(); it != g_cache.end();) {
        if (!it->dirty) {
            ++it;
            continue;
        }
        QString error;
        int number = 0;
        if (it->doc.save(it.key(), &error, &number)) {
            it->dirty = false;
            it->own = true;
            it->stamp = stampOf(it.key());
            ++it;
        } else {
            failures.push_back({number, error});
            // The disk keeps the old file: so does the next read.
            it = g_cache.erase(it);
        }
    }
    return failures;
}

void WriteBatch::commitOrThrow() {
    const std::vector<WriteFailure> failures = commit();
    if (failures.empty())
        return;
    QStringList texts;
    for (const WriteFailure &f : failures)
        texts << f.text;
    throw AppError(failures.front().number, texts.join(QStringLiteral("\r\n")));
}

bool writeString(const QString &file, const QString &section, const QString &key,
                 const QString &value) {
    return change(file, [&](IniDocument &d) { return d.setValue(section, key, value); });
}

bool deleteKey(const QString &file, const QString &section, const QString &key) {
    return change(file,
                  [&](IniDocument &d) {
                      if (!d.hasKey(section, key))
                          return false;
                      d.removeKey(section, key);
                      return true;
                  }) ||
           !lastWriteFailure().number;
}

bool deleteSection(const QString &file, const QString &section) {
    return change(file,
                  [&](IniDocument &d) {
                      if (!d.hasSection(section))
                          return false; // a missing file stays missing
                      d.removeSection(section);
                      return true;
                  }) ||
           !lastWriteFailure().number;
}

int getString(const QString &file, const QString &section, const QString &key, const QString &def,
              QString &buffer, int size) {
    if (size <= 0) {
        buffer.clear();
        return 0;
    }
    buffer = readString(file, section, key, def).left(size - 1);
    return int(buffer.size());
}

QString readString(const QString &file, const QString &section, const QString &key,
                   const QString &def) {
    return entry(file).doc.value(section, key, def);
}

bool writeSection(const QString &file, const QString &section, const QString &nulSeparated) {
    QStringList lines;
    for (const QString &l : nulSeparated.split(QChar(0))) {
        if (l.isEmpty())
            break;
        lines << l;
    }
    return writeSectionLines(file, section, lines);
}

int getSection(const QString &file, const QString &section, QString &buffer, int size) {
    buffer.clear();
    if (size <= 0)
        return 0;
    QString full;
    for (QString l : readSection(file, section)) {
        // A NUL inside a line (a damaged file) would split it in two here
        // and shift every line after it: it is left out, and a line of
        // nothing else (an empty line would end the list) is no line.
        l.remove(QChar(0));
        if (l.isEmpty())
            continue;
        full += l;
        full += QChar(0);
    }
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
    return entry(file).doc.sectionLines(section);
}

bool writeSectionLines(const QString &file, const QString &section, const QStringList &lines) {
    if (!validSection(section))
        return false;
    return change(file, [&](IniDocument &d) {
        d.setSectionLines(section, lines);
        return true;
    });
}

QStringList sectionNames(const QString &file) { return entry(file).doc.sectionNames(); }

QStringList keyNames(const QString &file, const QString &section) {
    return entry(file).doc.keyNames(section);
}

} // namespace ini
} // namespace brivex
