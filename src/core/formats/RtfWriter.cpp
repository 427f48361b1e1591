// RTF writer: font table, colour table, character runs with \f \fs \b \i \ul
// \strike \cf, paragraph alignment, \par, \tab, \~, \-, \'hh for Windows-1252
// characters and \uN? for the rest.
#include "core/formats/Rtf.h"
#include "core/platform/ColorValue.h"
#include "core/platform/Cp1252.h"

#include <cmath>
#include <cstring>
#include <string_view>
#include <utility>

namespace brivex::rtf {

// Joins the text of every run, with CRLF between paragraphs and none after the last. Object runs
// contribute only their text field.
QString Document::plainText() const {
    QString out;
    qsizetype n = 0;
    // The sum of each run's length plus two per run serves only as a capacity hint; the appends
    // below still grow the string if it falls short.
    for (const Paragraph &p : paragraphs)
        for (const Run &r : p.runs)
            n += r.text.size() + 2;
    out.reserve(n);
    bool first = true;
    for (const Paragraph &p : paragraphs) {
        if (!first)
            out += QLatin1String("\r\n");
        first = false;
        for (const Run &r : p.runs)
            out += r.text;
    }
    return out;
}

namespace {

// Digits are produced least significant first into buf and then appended in reverse. Negation goes
// through long long so that INT_MIN does not overflow. For example, -305 appends '-', fills buf
// with "503" and writes "305".
inline void appendInt(QByteArray &b, int v) {
    char buf[16];
    int n = 0;
    unsigned u;
    if (v < 0) {
        b.append('-');
        u = unsigned(-(long long)v);
    } else {
        u = unsigned(v);
    }
    do {
        buf[n++] = char('0' + u % 10);
        u /= 10;
    } while (u);
    while (n)
        b.append(buf[--n]);
}

// Writes the RTF hex escape with lowercase digits; 0xE9 becomes \'e9.
inline void appendHex(QByteArray &b, unsigned char c) {
    static const char hex[] = "0123456789abcdef";
    b.append("\\'");
    b.append(hex[c >> 4]);
    b.append(hex[c & 15]);
}

// Appends one UTF-16 code unit as RTF text.
inline void appendChar(QByteArray &b, char16_t c, bool &needSpace) {
    // Printable ASCII. Backslash and braces become control symbols, which end themselves and need
    // no delimiter. Any other character first pays a pending space, so that "\b" followed by "x"
    // becomes "\b x" rather than the word "\bx".
    if (c >= 0x20 && c < 0x80) {
        if (c == '\\' || c == '{' || c == '}') {
            b.append('\\');
            b.append(char(c));
            needSpace = false;
            return;
        }
        if (needSpace) {
            b.append(' ');
            needSpace = false;
        }
        b.append(char(c));
        return;
    }
    // \tab is a control word, so the next plain character needs a delimiting space.
    if (c == '\t') {
        b.append("\\tab");
        needSpace = true;
        return;
    }
    if (c == 0xA0) {
        b.append("\\~");
        needSpace = false;
        return;
    }
    if (c == 0xAD) { // optional hyphen
        b.append("\\-");
        needSpace = false;
        return;
    }
    // Control characters other than tab, U+FFFC, U+2028 and U+2029 are dropped silently.
    if (c < 0x20 || c == 0xFFFC || c == 0x2029 || c == 0x2028)
        return; // control characters and object marks are not text
    // A non-negative result is taken as the Windows-1252 byte and written as \'hh.
    const int ansi = cp1252::printableByte(c);
    if (ansi >= 0) {
        appendHex(b, (unsigned char)ansi);
        needSpace = false;
        return;
    }
    b.append("\\u");
    appendInt(b, int(short(c)));
    b.append('?');
    needSpace = false;
}

inline bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool isDigit(char c) { return c >= '0' && c <= '9'; }
inline bool isHex(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// The control words whose number names an entry of a table.
bool tableWord(std::string_view w, Table &t) {
    static constexpr std::string_view fonts[] = {"f", "af"};
    static constexpr std::string_view colors[] = {"cf",      "cb",         "highlight", "chcbpat",
                                                  "chcfpat", "cbpat",      "cfpat",     "clcbpat",
                                                  "clcfpat", "trcbpat",    "trcfpat",   "brdrcf",
                                                  "ulc",     "clcbpatraw", "clcfpatraw"};
    for (std::string_view f : fonts)
        if (w == f) {
            t = Table::Fonts;
            return true;
        }
    for (std::string_view c : colors)
        if (w == c) {
            t = Table::Colors;
            return true;
        }
    return false;
}

// A ';' would end the font table entry, so it is written as a space. ns starts true so that the
// name is separated from the preceding \fcharset0; "A;B" goes out as " A B".
void appendName(QByteArray &b, const QString &name) {
    bool ns = true; // a space after the control words before the name
    for (QChar ch : name) {
        char16_t c = ch.unicode();
        if (c == ';')
            c = ' ';
        if (c == 0xAD) { // a font table reads no control symbols
            appendHex(b, 0xAD);
            ns = false;
            continue;
        }
        appendChar(b, c, ns);
    }
}

} // namespace

// Copies an RTF group while passing each non-negative font or colour number through map. It turns
// \bin data into hex, raw bytes of 0x80 and above into \'hh, and drops CR, LF, NUL and unmatched
// closing braces. Any groups still open at the end are closed.
QByteArray renumber(const QByteArray &group, const std::function<int(Table, int)> &map) {
    static const char hex[] = "0123456789abcdef";
    QByteArray out;
    out.reserve(group.size() + 16);
    const char *p = group.constData();
    const char *const end = p + group.size();
    int depth = 0;
    bool afterWord = false; // the last thing out was a control word
    // Something that followed a control word is left out: what comes next
    // must not join the word.
    auto dropped = [&] {
        // If the last output was a control word without its delimiter, whatever comes after a
        // dropped byte could join that word: "\b\nx" would become "\bx". A space stands in for the
        // dropped byte.
        if (afterWord)
            out.append(' ');
        afterWord = false;
    };
    while (p < end) {
        const char c = *p;
        if (c == '{' || c == '}') {
            if (c == '{')
                ++depth;
            else if (depth == 0) {
                // Dropping it keeps the result balanced, so it cannot close a group of the
                // surrounding document.
                ++p; // a brace that closes nothing of the group
                dropped();
                continue;
            } else
                --depth;
            out.append(c);
            ++p;
            afterWord = false;
            continue;
        }
        if (c == '\r' || c == '\n' || c == 0) {
            ++p;
            dropped();
            continue;
        }
        if ((unsigned char)c >= 0x80) {
            appendHex(out, (unsigned char)c);
            ++p;
            afterWord = false;
            continue;
        }
        if (c != '\\') {
            out.append(c);
            ++p;
            afterWord = false;
            continue;
        }
        // A lone trailing backslash is dropped and copying stops.
        if (p + 1 >= end)
            break; // a backslash that ends the bytes
        const char n = p[1];
        if (isAlpha(n)) {
            const char *w = p + 1;
            const ControlWord cw = readControlWord(w, end);
            const std::string_view word = cw.word;
            // Clamping keeps the later int(v) conversions in range.
            long long v = std::clamp(cw.value, -2147483647LL, 2147483647LL);
            const int digits = cw.digits;
            const bool space = cw.space;
            const char *q = cw.end;
            // \bin N is followed by N raw bytes. The count is capped at the bytes that remain and
            // at zero; \bin3 followed by the bytes 01 FF 10 is written as "01ff10". The \bin word
            // itself is not copied, so a pending delimiter space is written first to keep the hex
            // digits from joining a previous word.
            if (word == "bin" && digits > 0) {
                // binary data as hex digits, which mean the same in a
                // picture or an object's data
                const qsizetype n = std::min<qsizetype>(std::max(0LL, v), end - q);
                if (afterWord)
                    out.append(' ');
                for (qsizetype i = 0; i < n; ++i) {
                    out.append(hex[(unsigned char)q[i] >> 4]);
                    out.append(hex[(unsigned char)q[i] & 15]);
                }
                p = q + n;
                afterWord = false;
                continue;
            }
            out.append('\\');
            // The word is copied as it stands, but its number is written anew from v, so \f007
            // becomes \f7. With a map that returns 5 for colour 2, \cf2 becomes \cf5.
            out.append(w, qsizetype(word.size()));
            if (digits > 0) {
                Table t;
                if (v >= 0 && tableWord(word, t))
                    v = map(t, int(v));
                appendInt(out, int(v));
            }
            if (space)
                out.append(' ');
            // The word's own delimiter space is kept. Without it, afterWord lets dropped() supply
            // one later.
            afterWord = !space;
            p = q;
            continue;
        }
        // Without two hex digits, the backslash, the quote and up to two more bytes are skipped
        // together.
        if (n == '\'') {
            // as the reader takes it: two characters, a character only when
            // both are hex digits
            if (end - p >= 4 && isHex(p[2]) && isHex(p[3])) {
                out.append(p, 4);
                afterWord = false;
            } else {
                dropped();
            }
            p += std::min<qsizetype>(4, end - p);
            continue;
        }
        p += 2;
        // A backslash before a line break is a paragraph mark. "\par " carries its own delimiter.
        if (n == '\r' || n == '\n') {
            out.append("\\par ");
            afterWord = false;
            continue;
        }
        // A backslash followed by a high byte or NUL is dropped along with that byte.
        if ((unsigned char)n >= 0x80 || n == 0) {
            dropped();
            continue;
        }
        out.append('\\');
        out.append(n);
        afterWord = false;
    }
    while (depth-- > 0)
        out.append('}');
    return out;
}

// An empty font name falls back to Arial and a non-positive size to 10. The default font is entry
// 0, which \deff0 in finish() names as the default.
Writer::Writer(const QString &defaultFont, double defaultSize)
    : m_defFont(defaultFont.isEmpty() ? QStringLiteral("Arial") : defaultFont),
      m_defSize(defaultSize > 0 ? defaultSize : 10) {
    m_fonts.append(m_defFont);
    m_body.reserve(4096);
}

// Up to 32 names are scanned linearly. Beyond that, m_fontAt maps names to indices and is filled
// lazily: m_fontsIndexed counts the entries already mapped, so names appended since the last
// lookup get indexed on the next one. An unknown name is appended and its new index returned.
int Writer::fontIndex(const QString &name) {
    const QString &n = name.isEmpty() ? m_defFont : name;
    if (m_fonts.size() <= 32) {
        for (int i = 0; i < m_fonts.size(); ++i)
            if (m_fonts[i] == n)
                return i;
    } else {
        // the first of equal names counts, as in the search above
        for (; m_fontsIndexed < m_fonts.size(); ++m_fontsIndexed)
            if (!m_fontAt.contains(m_fonts[m_fontsIndexed]))
                m_fontAt.insert(m_fonts[m_fontsIndexed], int(m_fontsIndexed));
        if (const auto it = m_fontAt.constFind(n); it != m_fontAt.cend())
            return it.value();
    }
    m_fonts.append(n);
    return int(m_fonts.size() - 1);
}

// A negative colour gives 0, the automatic colour that is the empty first entry of the colour
// table. Real colours are numbered from 1, so the first one added returns 1.
int Writer::colorIndex(int color) {
    if (color < 0)
        return 0;
    for (int i = 0; i < m_colors.size(); ++i)
        if (m_colors[i] == color)
            return i + 1;
    m_colors.append(color);
    return int(m_colors.size());
}

// Writes only the properties that differ from the current state, so consecutive runs with the same
// format add no control words. Each word written sets m_needSpace so that the following text is
// delimited.
void Writer::switchTo(const CharFormat &fmt) {
    QByteArray &b = m_body;
    // The default font maps to 0 without a table lookup.
    const int f = fmt.font.isEmpty() || fmt.font == m_defFont ? 0 : fontIndex(fmt.font);
    if (f != m_f) {
        b.append("\\f");
        appendInt(b, f);
        m_f = f;
        m_needSpace = true;
    }
    // \fs counts half-points and lround rounds halves away from zero: 10.5 pt gives 21 and 10.25
    // pt gives 21 as well.
    const int fs = int(std::lround((fmt.size > 0 ? fmt.size : m_defSize) * 2));
    if (fs != m_fs) {
        b.append("\\fs");
        appendInt(b, fs);
        m_fs = fs;
        m_needSpace = true;
    }
    if (fmt.bold != m_b) {
        b.append(fmt.bold ? "\\b" : "\\b0");
        m_b = fmt.bold;
        m_needSpace = true;
    }
    if (fmt.italic != m_i) {
        b.append(fmt.italic ? "\\i" : "\\i0");
        m_i = fmt.italic;
        m_needSpace = true;
    }
    if (fmt.underline != m_u) {
        b.append(fmt.underline ? "\\ul" : "\\ulnone");
        m_u = fmt.underline;
        m_needSpace = true;
    }
    if (fmt.strike != m_s) {
        b.append(fmt.strike ? "\\strike" : "\\strike0");
        m_s = fmt.strike;
        m_needSpace = true;
    }
    // Looking up the colour adds it to the table even when the run's colour number does not
    // change.
    const int cf = colorIndex(fmt.color);
    if (cf != m_cf) {
        b.append("\\cf");
        appendInt(b, cf);
        m_cf = cf;
        m_needSpace = true;
    }
}

// \pard resets the paragraph properties. Align 2 centres and 1 right-aligns; any other value
// leaves the paragraph left-aligned.
void Writer::beginParagraph(int align) {
    if (m_first) {
        m_body.append("\\pard");
        m_first = false;
    } else {
        m_body.append("\\pard");
    }
    if (align == 2)
        m_body.append("\\qc");
    else if (align == 1)
        m_body.append("\\qr");
    m_needSpace = true;
}

void Writer::text(const QString &text, const CharFormat &fmt) {
    this->text(text.constData(), text.size(), fmt);
}

void Writer::text(const QChar *s, qsizetype n, const CharFormat &fmt) {
    // An empty run returns before switchTo, so it writes no format words.
    if (n <= 0)
        return;
    switchTo(fmt);
    const QChar *p = s;
    const QChar *const end = s + n;
    char buf[512];
    while (p < end) {
        // plain printable ASCII goes out in blocks
        int k = 0;
        // Plain printable ASCII, up to 512 characters, is gathered for a single append. The loop
        // stops at the first character that needs appendChar.
        while (p < end && k < int(sizeof buf)) {
            const char16_t c = p->unicode();
            if (c < 0x20 || c >= 0x80 || c == '\\' || c == '{' || c == '}')
                break;
            buf[k++] = char(c);
            ++p;
        }
        if (k > 0) {
            if (m_needSpace) {
                m_body.append(' ');
                m_needSpace = false;
            }
            m_body.append(buf, k);
            continue;
        }
        // k is zero here, so p points at a character that must be written on its own.
        appendChar(m_body, p->unicode(), m_needSpace);
        ++p;
    }
}

// The group of a picture, note or part with its numbers in this file's
// tables (added to them where needed).
QByteArray Writer::embedded(const Embedded &e) {
    // A font number that is out of range, empty or names the default font maps to 0. A colour
    // number outside e.colors passes -1 and so maps to 0, the automatic colour.
    return renumber(e.rtf, [&](Table t, int i) {
        if (t == Table::Fonts)
            return i < e.fonts.size() && !e.fonts[i].isEmpty() && e.fonts[i] != m_defFont
                       ? fontIndex(e.fonts[i])
                       : 0;
        return colorIndex(i < e.colors.size() ? e.colors[i] : -1);
    });
}

void Writer::object(const Embedded &object, const CharFormat &fmt) {
    switchTo(fmt);
    m_body.append(embedded(object));
    // Text right after the object follows it without a delimiting space.
    m_needSpace = false;
}

void Writer::endParagraph(const CharFormat &endFmt, bool last) {
    // The format is switched before the paragraph mark, so that the mark carries the end format.
    switchTo(endFmt);
    breakParagraph(last);
}

void Writer::breakParagraph(bool last) {
    // The last paragraph gets no \par, so the document does not end with an extra empty paragraph.
    if (!last) {
        m_body.append("\\par\r\n");
        m_needSpace = false;
    }
}

void Writer::takeState(const State &state) {
    m_f = state.f;
    m_fs = state.fs;
    m_cf = state.cf;
    m_b = state.b;
    m_i = state.i;
    m_u = state.u;
    m_s = state.s;
    m_needSpace = state.needSpace;
    m_first = false;
}

// Appends bytes produced earlier and adopts the state they left, so the next switchTo compares
// against that state.
void Writer::replay(const QByteArray &bytes, const State &after) {
    m_body.append(bytes);
    takeState(after);
}

void Writer::resume(QByteArray &&written, qsizetype headSize, qsizetype bodySize,
                    const QVector<QString> &fonts, qsizetype fontCount, const QVector<int> &colors,
                    qsizetype colorCount, const State &state) {
    // Everything after the header and body is discarded, including any closing brace that finish()
    // wrote.
    const qsizetype keep = headSize + bodySize;
    // The buffer is reused only if it is unshared and has at least 4096 spare bytes. Otherwise the
    // kept bytes are copied with room to grow by an eighth plus 4096.
    if (written.isDetached() && written.capacity() >= keep + 4096) {
        // the bytes are ours alone: the body goes on where they lie
        m_body = std::move(written);
        m_body.truncate(keep);
    } else {
        m_body.clear();
        m_body.reserve(keep + keep / 8 + 4096);
        m_body.append(written.constData(), keep);
    }
    // the old header's place is the room for the new one
    m_head = headSize;
    m_fonts = fonts.mid(0, fontCount);
    // Indices are rebuilt lazily from the truncated font list.
    m_fontAt.clear();
    m_fontsIndexed = 0;
    m_colors = colors.mid(0, colorCount);
    takeState(state);
}

void Writer::reserve(qsizetype bytes) {
    // room for the tables in front of the body, so that they go where the
    // body lies and a big document is not copied into a new buffer
    constexpr qsizetype headRoom = 4096;
    // This only works on an empty body. The first 4096 bytes are placeholder room that finish()
    // fills with the header.
    if (!m_body.isEmpty() || bytes <= 0)
        return;
    m_body.reserve(headRoom + bytes);
    m_body.resize(headRoom);
    m_head = headRoom;
}

// Builds the header from the font table (each entry \fnil\fcharset0), the colour table when any
// colour is used (with an empty automatic first entry) and the parts, then places it in front of
// the body. The opening brace is in the header, and the body is closed here.
QByteArray Writer::finish() {
    // the parts first: they may add to the tables
    QByteArray parts;
    for (const Embedded &p : m_parts) {
        parts.append(embedded(p));
        parts.append("\r\n");
    }
    QByteArray out;
    out.reserve(256 + 32 * (m_fonts.size() + m_colors.size()));
    out.append("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl");
    for (int i = 0; i < m_fonts.size(); ++i) {
        out.append("{\\f");
        appendInt(out, i);
        out.append("\\fnil\\fcharset0");
        appendName(out, m_fonts[i]);
        out.append(";}");
    }
    out.append("}\r\n");
    if (!m_colors.isEmpty()) {
        out.append("{\\colortbl ;");
        for (int c : m_colors) {
            out.append("\\red");
            appendInt(out, colors::Red(c));
            out.append("\\green");
            appendInt(out, colors::Green(c));
            out.append("\\blue");
            appendInt(out, colors::Blue(c));
            out.append(';');
        }
        out.append("}\r\n");
    }
    out.append(parts);
    out.append("\\viewkind4\\uc1");
    m_body.append("}\r\n");
    // If the header fits the reserved room, it is copied to the room's end and the slack in front
    // is removed. With 4096 bytes of room and a 300-byte header, it goes to offset 3796 and the
    // first 3796 bytes are dropped. Otherwise the room is replaced by the header.
    if (out.size() <= m_head) {
        std::memcpy(m_body.data() + m_head - out.size(), out.constData(), size_t(out.size()));
        m_body.remove(0, m_head - out.size());
    } else {
        m_body.replace(0, m_head, out);
    }
    m_head = 0;
    m_headOut = out.size();
    // Hands over the bytes and leaves the writer with an empty body.
    return std::exchange(m_body, QByteArray());
}

QByteArray write(const Document &doc, const QString &defaultFont, double defaultSize) {
    Writer w(defaultFont, defaultSize);
    w.setParts(doc.parts);
    const qsizetype n = doc.paragraphs.size();
    // An empty document still gets one empty paragraph with default formatting.
    if (n == 0) {
        w.beginParagraph(0);
        w.endParagraph(CharFormat(), true);
    }
    for (qsizetype i = 0; i < n; ++i) {
        const Paragraph &p = doc.paragraphs[i];
        w.beginParagraph(p.align);
        for (const Run &r : p.runs) {
            if (r.object)
                w.object(*r.object, r.fmt);
            else
                w.text(r.text, r.fmt);
        }
        // The paragraph mark takes the last run's format, or the paragraph's end format when it
        // has no runs.
        w.endParagraph(p.runs.isEmpty() ? p.endFormat : p.runs.last().fmt, i == n - 1);
    }
    return w.finish();
}

} // namespace brivex::rtf
