#include "platform/RtfDocument.h"

#include "platform/RichBox.h"

#include <QFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace brivex::rtfdoc {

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

int toVbColor(const QColor &c) { return c.red() + 256 * c.green() + 65536 * c.blue(); }

QColor fromVbColor(int v) { return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF); }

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
        r.color = toVbColor(f.foreground().color());
    return r;
}

// `keepDefault`: the size the box's own default size is written as (RTF has
// half points only); text of that size keeps the default size unset, so that
// a box whose font is, say, 8.25 pt loads its own files unchanged.
QTextCharFormat toQt(const rtf::CharFormat &r, double keepDefault) {
    QTextCharFormat f;
    if (!r.font.isEmpty())
        f.setFontFamilies(QStringList{r.font});
    if (r.size > 0 && r.size != keepDefault)
        f.setFontPointSize(r.size);
    f.setFontWeight(r.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(r.italic);
    f.setFontUnderline(r.underline);
    f.setFontStrikeOut(r.strike);
    if (r.color >= 0)
        f.setForeground(fromVbColor(r.color));
    return f;
}

namespace {

// Recently used formats: documents switch between a handful of them.
class FormatCache {
  public:
    explicit FormatCache(double keepDefault) : m_keep(keepDefault) {}
    const QTextCharFormat &get(const rtf::CharFormat &f) {
        for (auto &e : m_entries)
            if (e.first == f)
                return e.second;
        if (m_entries.size() >= 32)
            m_entries.erase(m_entries.begin());
        m_entries.emplace_back(f, toQt(f, m_keep));
        return m_entries.back().second;
    }

  private:
    double m_keep;
    std::vector<std::pair<rtf::CharFormat, QTextCharFormat>> m_entries;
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
    FormatCache cache(writtenDefaultSize(c.document()->defaultFont()));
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

QByteArray writeRtfRange(const QTextDocument &document, const QString &raw, int qtFrom, int qtTo) {
    const QTextDocument *doc = &document;
    const QFont def = doc->defaultFont();
    const double defSize = def.pointSizeF() > 0 ? def.pointSizeF() : 10;
    rtf::Writer w(def.family(), defSize);
    const int rawLen = int(raw.size());
    qtFrom = std::clamp(qtFrom, 0, rawLen);
    qtTo = std::clamp(qtTo, qtFrom, rawLen);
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
