#include "platform/RtfDocument.h"

#include "platform/RichBox.h"
#include "platform/Units.h"

#include <QFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

namespace brivex::rtfdoc {

namespace {
constexpr int FamilyKeyProperty = QTextFormat::UserProperty + 0x5246;
} // namespace

int alignOf(Qt::Alignment a) {
    if (a & Qt::AlignHCenter)
        return RichBox::alignCenter;
    if ((a & Qt::AlignRight) || ((a & Qt::AlignTrailing) && !(a & Qt::AlignAbsolute)))
        return RichBox::alignRight;
    return RichBox::alignLeft;
}

Qt::Alignment qtAlign(int a) {
    if (a == RichBox::alignCenter)
        return Qt::AlignHCenter;
    if (a == RichBox::alignRight)
        return Qt::AlignRight | Qt::AlignAbsolute;
    return Qt::AlignLeft | Qt::AlignAbsolute;
}

// The box's view of a character format; unset fields take the defaults.
rtf::CharFormat fromQt(const QTextCharFormat &f, const QFont &def) {
    rtf::CharFormat r;
    const QStringList fams = f.fontFamilies().toStringList();
    if (!fams.isEmpty() && !fams.first().isEmpty())
        r.font = fams.first();
    else if (const QString fam = f.stringProperty(QTextFormat::FontFamily); !fam.isEmpty())
        r.font = fam;
    else
        r.font = def.family();
    r.size = f.hasProperty(QTextFormat::FontPointSize) && f.fontPointSize() > 0
                 ? f.fontPointSize()
                 : (def.pointSizeF() > 0 ? def.pointSizeF() : 10);
    r.bold = f.hasProperty(QTextFormat::FontWeight) ? f.fontWeight() > QFont::Medium
                                                    : def.weight() > QFont::Medium;
    r.italic = f.hasProperty(QTextFormat::FontItalic) ? f.fontItalic() : def.italic();
    r.underline =
        f.hasProperty(QTextFormat::TextUnderlineStyle) || f.hasProperty(QTextFormat::FontUnderline)
            ? f.fontUnderline()
            : def.underline();
    r.strike = f.hasProperty(QTextFormat::FontStrikeOut) ? f.fontStrikeOut() : def.strikeOut();
    if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
        r.color = colorToValue(f.foreground().color());
    return r;
}

// `keepDefault`: the size the box's own default size is written as (RTF has
// half points only); text of that size keeps the default size unset, so that
// a box whose font is, say, 8.25 pt loads its own files unchanged.
QTextCharFormat toQt(const rtf::CharFormat &r, double keepDefault) {
    QTextCharFormat f;
    if (!r.font.isEmpty()) {
        f.setFontFamilies(QStringList{r.font});
        // Qt hashes a format's list of families as a constant, so formats
        // that differ in their font alone all fall into one bucket of the
        // document's format table, and each new one is compared with all of
        // them (a file of thousands of fonts took minutes). The name as a
        // plain string, which is hashed by its text, spreads them; nothing
        // else reads it.
        f.setProperty(FamilyKeyProperty, r.font);
    }
    if (r.size > 0 && r.size != keepDefault)
        f.setFontPointSize(r.size);
    f.setFontWeight(r.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(r.italic);
    f.setFontUnderline(r.underline);
    f.setFontStrikeOut(r.strike);
    if (r.color >= 0)
        f.setForeground(colorFromValue(r.color));
    return f;
}

namespace {

struct FormatHash {
    size_t operator()(const rtf::CharFormat &f) const noexcept {
        size_t h = qHash(f.font);
        h = h * 31 + qHash(f.size);
        h = h * 31 + size_t(f.color);
        return h * 31 + (size_t(f.bold) | size_t(f.italic) << 1 | size_t(f.underline) << 2 |
                         size_t(f.strike) << 3);
    }
};

// Every format of a document converted once: a number for each distinct
// format, its QTextCharFormat kept, so that the document sees the same
// format object again for each run of it.
class FormatTable {
  public:
    explicit FormatTable(double keepDefault) : m_keep(keepDefault) {}
    int id(const rtf::CharFormat &f) {
        if (m_last && *m_last == f)
            return m_lastId; // runs in a row mostly share their format
        const auto [it, added] = m_ids.try_emplace(f, int(m_formats.size()));
        if (added)
            m_formats.push_back(toQt(f, m_keep));
        m_last = &it->first;
        m_lastId = it->second;
        return m_lastId;
    }
    // Valid until the next id() of a new format.
    const QTextCharFormat &format(int id) const { return m_formats[size_t(id)]; }
    const QTextCharFormat &get(const rtf::CharFormat &f) { return format(id(f)); }

  private:
    double m_keep;
    std::unordered_map<rtf::CharFormat, int, FormatHash> m_ids;
    std::vector<QTextCharFormat> m_formats;
    const rtf::CharFormat *m_last = nullptr; // a key of m_ids: nodes do not move
    int m_lastId = -1;
};

// Builds a whole document as the reader hands over its runs and paragraphs.
// A paragraph's runs wait for its end (which brings its alignment). Text
// then goes into the document in pieces of one format, as long as they can
// be: a paragraph break whose new paragraph keeps the alignment of the one
// before and starts in the format of the piece goes into the piece itself,
// as the piece's own format and the current block's format are what the
// new block takes from a break inside inserted text.
class DocumentBuilder final : public rtf::ReadSink {
  public:
    DocumentBuilder(QTextCursor &c, qsizetype bytes, const std::function<void()> &pump)
        : m_c(c), m_formats(writtenDefaultSize(c.document()->defaultFont())), m_pump(pump) {
        for (int a = 0; a < 3; ++a)
            m_blockFormats[size_t(a)].setAlignment(qtAlign(a));
        m_para.reserve(1024);
        m_piece.reserve(std::clamp<qsizetype>(bytes / 4, 1024, 1 << 16));
        m_runs.reserve(64);
    }

    void run(const QChar *text, qsizetype n, const rtf::CharFormat &fmt) override {
        tick();
        const int id = m_formats.id(fmt);
        if (m_runs.empty() || m_runs.back().format != id)
            m_runs.push_back({m_para.size(), id});
        m_para.append(text, n);
    }

    void paragraph(int align, const rtf::CharFormat &endFormat) override {
        tick();
        const int first = m_runs.empty() ? m_formats.id(endFormat) : m_runs.front().format;
        if (m_started && align == m_align && (m_pieceFormat < 0 || m_pieceFormat == first)) {
            m_pieceFormat = first;
            m_piece += QChar(QChar::ParagraphSeparator);
        } else {
            flushPiece();
            QTextBlockFormat bf;
            if (align >= 0 && align < 3)
                bf = m_blockFormats[size_t(align)];
            else
                bf.setAlignment(qtAlign(align));
            if (!m_started) {
                m_c.setBlockFormat(bf);
                m_c.setBlockCharFormat(m_formats.format(first));
                m_started = true;
            } else {
                m_c.insertBlock(bf, m_formats.format(first));
            }
            m_align = align;
        }
        const size_t n = m_runs.size();
        for (size_t i = 0; i < n; ++i) {
            const qsizetype from = m_runs[i].start;
            const qsizetype to = i + 1 < n ? m_runs[i + 1].start : m_para.size();
            if (m_pieceFormat != m_runs[i].format) {
                flushPiece();
                m_pieceFormat = m_runs[i].format;
            }
            m_piece.append(m_para.constData() + from, to - from);
        }
        m_para.resize(0); // keeps its capacity
        m_runs.clear();
    }

    void finish() { flushPiece(); }

  private:
    void tick() {
        if (m_pump && (++m_ticks & 4095) == 0)
            m_pump();
    }
    void flushPiece() {
        if (m_pieceFormat >= 0 && !m_piece.isEmpty())
            m_c.insertText(m_piece, m_formats.format(m_pieceFormat));
        m_piece.resize(0);
        m_pieceFormat = -1;
    }

    struct RunStart {
        qsizetype start;
        int format;
    };
    QTextCursor &m_c;
    FormatTable m_formats;
    std::array<QTextBlockFormat, 3> m_blockFormats;
    bool m_started = false;
    int m_align = 0; // of the current block
    QString m_para;  // text of the paragraph being read
    std::vector<RunStart> m_runs;
    QString m_piece;        // text waiting to go into the document ...
    int m_pieceFormat = -1; // ... in this format (-1: none waiting)
    const std::function<void()> &m_pump;
    unsigned m_ticks = 0;
};

} // namespace

// The size a default font size is written as, when it is not a half point.
double writtenDefaultSize(const QFont &def) {
    const double pt = def.pointSizeF();
    if (pt <= 0)
        return -1;
    const double half = std::lround(pt * 2) / 2.0;
    return half != pt ? half : -1;
}

// Inserts the paragraphs at the cursor. Into a document (whole) every
// paragraph keeps its own alignment. Into existing text the paragraph marks
// carry the formats, as in other word processors: the paragraph the cursor
// is in takes the first pasted paragraph's alignment when a pasted paragraph
// mark ends it, and the last, unterminated piece joins the rest of that
// paragraph under its old format.
void insertModel(QTextCursor &c, const rtf::Document &d, bool whole) {
    FormatTable cache(writtenDefaultSize(c.document()->defaultFont()));
    const QTextBlockFormat original = c.blockFormat();
    const qsizetype n = d.paragraphs.size();
    for (qsizetype i = 0; i < n; ++i) {
        const rtf::Paragraph &p = d.paragraphs[i];
        const QTextCharFormat endFmt =
            cache.get(p.runs.isEmpty() ? p.endFormat : p.runs.first().fmt);
        QTextBlockFormat bf;
        bf.setAlignment(qtAlign(p.align));
        if (i == 0) {
            if (whole) {
                c.setBlockFormat(bf);
                c.setBlockCharFormat(endFmt);
            } else if (n > 1) {
                c.mergeBlockFormat(bf);
            }
        } else if (i == n - 1 && !whole) {
            c.insertBlock(original, endFmt);
        } else {
            c.insertBlock(bf, endFmt);
        }
        for (const rtf::Run &r : p.runs)
            if (!r.text.isEmpty())
                c.insertText(r.text, cache.get(r.fmt));
    }
}

void insertRtf(QTextCursor &c, const QByteArray &rtf, const std::function<void()> &pump) {
    DocumentBuilder builder(c, rtf.size(), pump);
    rtf::read(rtf, builder);
    builder.finish();
}

QByteArray writeRtfRange(const QTextDocument &document, const QString &raw, int qtFrom, int qtTo) {
    const QTextDocument *doc = &document;
    const QFont def = doc->defaultFont();
    const double defSize = def.pointSizeF() > 0 ? def.pointSizeF() : 10;
    rtf::Writer w(def.family(), defSize);
    const int rawLen = int(raw.size());
    qtFrom = std::clamp(qtFrom, 0, rawLen);
    qtTo = std::clamp(qtTo, qtFrom, rawLen);
    // densely formatted text takes about three bytes a character; memory
    // reserved and never written costs nothing
    w.reserve(qsizetype(qtTo - qtFrom) * 3 + 4096);
    // formats converted once per format index of the document
    std::vector<std::unique_ptr<rtf::CharFormat>> fmtCache;
    const QList<QTextFormat> allFormats = doc->allFormats();
    auto fmtOf = [&](int index) -> const rtf::CharFormat & {
        if (index < 0 || index >= allFormats.size()) {
            static const rtf::CharFormat none;
            return none;
        }
        if (size_t(index) >= fmtCache.size())
            fmtCache.resize(size_t(index) + 1);
        auto &slot = fmtCache[size_t(index)];
        if (!slot)
            slot = std::make_unique<rtf::CharFormat>(fromQt(allFormats[index].toCharFormat(), def));
        return *slot;
    };
    const QChar *rawText = raw.constData();
    const QTextBlock lastBlock = doc->findBlock(qtTo);
    for (QTextBlock b = doc->findBlock(qtFrom); b.isValid(); b = b.next()) {
        w.beginParagraph(alignOf(b.blockFormat().alignment()));
        const rtf::CharFormat *lastFmt = nullptr;
        int fpos = b.position(); // fragments of a block follow each other
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            const int flen = fr.length();
            const int fs = std::max(fpos, qtFrom);
            const int fe = std::min(fpos + flen, qtTo);
            fpos += flen;
            if (fe <= fs) {
                if (fs >= qtTo)
                    break;
                continue;
            }
            const rtf::CharFormat &cf = fmtOf(fr.charFormatIndex());
            w.text(rawText + fs, fe - fs, cf);
            lastFmt = &cf;
        }
        const bool last = b == lastBlock;
        if (lastFmt)
            w.endParagraph(*lastFmt, last);
        else
            w.endParagraph(fmtOf(b.charFormatIndex()), last);
        if (last)
            break;
    }
    return w.finish();
}

} // namespace brivex::rtfdoc
