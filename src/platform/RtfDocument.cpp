#include "platform/RtfDocument.h"

#include "platform/RichBox.h"
#include "platform/Units.h"

#include <QCryptographicHash>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <cmath>
#include <memory>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace brivex::rtfdoc {

namespace {
constexpr int FamilyKeyProperty = QTextFormat::UserProperty + 0x5246;
// The family a format names when it is shown in another one (see
// FormatTable): what the document keeps and writes.
constexpr int KeptFamilyProperty = QTextFormat::UserProperty + 0x524B;
// What a picture's or note's character keeps of its group.
constexpr int ObjectKindProperty = QTextFormat::UserProperty + 0x5247;
constexpr int ObjectRtfProperty = QTextFormat::UserProperty + 0x5248;
constexpr int ObjectFontsProperty = QTextFormat::UserProperty + 0x5249;
constexpr int ObjectColorsProperty = QTextFormat::UserProperty + 0x524A;

// The parts of a document, kept by an object of its own among its children.
class DocumentParts final : public QObject {
  public:
    explicit DocumentParts(QObject *parent) : QObject(parent) { setObjectName(name()); }
    static QString name() { return QStringLiteral("brivex-rtf-parts"); }
    // The document's own (no meta-object of its own: found by name and type).
    static DocumentParts *of(const QTextDocument &document) {
        for (QObject *child : document.children())
            if (child->objectName() == name())
                if (auto *kept = dynamic_cast<DocumentParts *>(child))
                    return kept;
        return nullptr;
    }
    QVector<rtf::Embedded> parts;
};

unsigned g_lastLost = 0;

// A framed box of the picture's size, for a picture Qt cannot draw (a
// Windows metafile, say): the picture is kept, and shown as its place.
QImage placeholder(int w, int h) {
    QImage img(std::clamp(w, 8, 4000), std::clamp(h, 8, 4000), QImage::Format_RGB32);
    img.fill(QColor(0xF0, 0xF0, 0xF0));
    QPainter p(&img);
    p.setPen(QColor(0x90, 0x90, 0x90));
    p.drawRect(0, 0, img.width() - 1, img.height() - 1);
    p.drawLine(0, 0, img.width() - 1, img.height() - 1);
    p.drawLine(0, img.height() - 1, img.width() - 1, 0);
    return img;
}

// A device-independent bitmap of a picture group is a bitmap file without
// its file header: the header in front, so that Qt reads it.
QByteArray bitmapFile(const QByteArray &dib) {
    auto le = [&](int at, int bytes) -> quint32 {
        quint32 v = 0;
        for (int i = bytes - 1; i >= 0; --i)
            v = v << 8 | quint8(dib[at + i]);
        return v;
    };
    if (dib.size() < 40)
        return QByteArray();
    const quint32 header = le(0, 4);
    const quint32 bits = le(14, 2), compression = le(16, 4), used = le(32, 4);
    if (header < 40 || header > quint32(dib.size()))
        return QByteArray();
    quint32 colors = used ? used : (bits <= 8 ? 1u << bits : 0u);
    colors = std::min<quint32>(colors, 256);
    const quint32 masks = compression == 3 && header == 40 ? 12 : 0;
    const quint32 offset = 14 + header + masks + colors * 4;
    QByteArray file("BM");
    const quint32 size = 14 + quint32(dib.size());
    for (quint32 v : {size, 0u, offset})
        for (int i = 0; i < 4; ++i)
            file.append(char((v >> (8 * i)) & 0xFF));
    return file + dib;
}

// A note's reference: its number, raised and small.
QImage noteMark(int number, const QFont &font) {
    QFont f = font;
    f.setPointSizeF(std::max(5.0, (font.pointSizeF() > 0 ? font.pointSizeF() : 8) * 0.7));
    const QFontMetrics fm(f);
    const QString text = QString::number(number);
    const int w = std::max(4, fm.horizontalAdvance(text) + 2);
    const int h = std::max(4, QFontMetrics(font).ascent());
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(1, fm.ascent(), text);
    return img;
}
} // namespace

QVector<rtf::Embedded> partsOf(const QTextDocument &document) {
    const DocumentParts *kept = DocumentParts::of(document);
    return kept ? kept->parts : QVector<rtf::Embedded>();
}

void setParts(QTextDocument &document, const QVector<rtf::Embedded> &parts) {
    DocumentParts *kept = DocumentParts::of(document);
    if (!kept) {
        if (parts.isEmpty())
            return;
        kept = new DocumentParts(&document);
    }
    kept->parts = parts;
}

unsigned lastLost() { return g_lastLost; }

QTextCharFormat objectFormat(QTextDocument &document, const rtf::Embedded &object,
                             const QTextCharFormat &base) {
    QTextImageFormat f;
    f.merge(base);
    f.setObjectType(QTextFormat::ImageObject);
    // one image for each group, named by its bytes
    const QByteArray key =
        QCryptographicHash::hash(object.rtf, QCryptographicHash::Sha1).toHex().left(24);
    const QString name = QStringLiteral("brivex-object:") + QString::fromLatin1(key);
    const QUrl url(name);
    const double dpi = logicalDpi();
    const int w = object.widthTwips > 0 ? twipsToPixels(object.widthTwips, dpi) : 0;
    const int h = object.heightTwips > 0 ? twipsToPixels(object.heightTwips, dpi) : 0;
    QImage shown;
    if (!document.resource(QTextDocument::ImageResource, url).isValid()) {
        if (object.kind == rtf::Embedded::Note) {
            QFont font = document.defaultFont();
            if (base.hasProperty(QTextFormat::FontPointSize))
                font.setPointSizeF(base.fontPointSize());
            shown = noteMark(object.number, font);
        } else {
            // only formats Qt reads as pictures; metafiles and the like are
            // no image data it knows
            if (object.format == "png" || object.format == "jpeg" || object.format.isEmpty())
                shown.loadFromData(object.data);
            else if (object.format == "dib")
                shown.loadFromData(bitmapFile(object.data), "BMP");
            if (shown.isNull())
                shown = placeholder(w > 0 ? w : 32, h > 0 ? h : 32);
        }
        document.addResource(QTextDocument::ImageResource, url, shown);
    }
    f.setName(name);
    if (object.kind == rtf::Embedded::Picture) {
        if (w > 0)
            f.setWidth(w);
        if (h > 0)
            f.setHeight(h);
    }
    f.setProperty(ObjectKindProperty, int(object.kind));
    f.setProperty(ObjectRtfProperty, object.rtf);
    f.setProperty(ObjectFontsProperty, QStringList(object.fonts.begin(), object.fonts.end()));
    QStringList colors;
    for (int c : object.colors)
        colors << QString::number(c);
    f.setProperty(ObjectColorsProperty, colors.join(QLatin1Char(',')));
    return f;
}

std::shared_ptr<const rtf::Embedded> objectOf(const QTextFormat &format) {
    if (!format.hasProperty(ObjectRtfProperty))
        return nullptr;
    auto e = std::make_shared<rtf::Embedded>();
    e->kind = rtf::Embedded::Kind(format.intProperty(ObjectKindProperty));
    e->rtf = format.property(ObjectRtfProperty).toByteArray();
    for (const QString &font : format.property(ObjectFontsProperty).toStringList())
        e->fonts.append(font);
    const QString colors = format.stringProperty(ObjectColorsProperty);
    if (!colors.isEmpty())
        for (const QString &c : colors.split(QLatin1Char(',')))
            e->colors.append(c.toInt());
    return e;
}

void keepFamilyOnly(QTextCharFormat &f) { f.setProperty(KeptFamilyProperty, QString()); }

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
    if (const QString kept = f.stringProperty(KeptFamilyProperty); !kept.isEmpty())
        r.font = kept;
    else if (!fams.isEmpty() && !fams.first().isEmpty())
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

// Families a document may show in fonts of their own before the rest are
// shown in the default font: the layout asks the font database and its
// engines for every family it meets, each new one costing a few
// milliseconds (30,000 families in one paragraph took over a minute).
constexpr int ShownFamilies = 100;

// The families installed (looked up in a set, not asked of the font
// database one by one, which asks fontconfig).
const QSet<QString> &installedFamilies() {
    static const QSet<QString> families = [] {
        const QStringList all = QFontDatabase::families();
        return QSet<QString>(all.begin(), all.end());
    }();
    return families;
}

// Every format of a document converted once: a number for each distinct
// format, its QTextCharFormat kept, so that the document sees the same
// format object again for each run of it. Past ShownFamilies families, a
// family that is not installed is shown in the document's default font; its
// format keeps its name, which the box reports and writes as before.
class FormatTable {
  public:
    FormatTable(double keepDefault, const QString &shownInstead)
        : m_keep(keepDefault), m_instead(shownInstead) {}
    int id(const rtf::CharFormat &f) {
        if (m_last && *m_last == f)
            return m_lastId; // runs in a row mostly share their format
        const auto [it, added] = m_ids.try_emplace(f, int(m_formats.size()));
        if (added) {
            QTextCharFormat q = toQt(f, m_keep);
            if (!f.font.isEmpty() && !m_instead.isEmpty() && f.font != m_instead &&
                !showsOwnFamily(f.font)) {
                q.setFontFamilies(QStringList{m_instead});
                q.setProperty(KeptFamilyProperty, f.font);
            }
            m_formats.push_back(std::move(q));
        }
        m_last = &it->first;
        m_lastId = it->second;
        return m_lastId;
    }
    // Valid until the next id() of a new format.
    const QTextCharFormat &format(int id) const { return m_formats[size_t(id)]; }
    const QTextCharFormat &get(const rtf::CharFormat &f) { return format(id(f)); }

  private:
    bool showsOwnFamily(const QString &family) {
        if (const auto it = m_shown.find(family); it != m_shown.end())
            return it.value();
        const bool own = m_shownCount < ShownFamilies || installedFamilies().contains(family);
        if (own)
            ++m_shownCount;
        m_shown.insert(family, own);
        return own;
    }

    double m_keep;
    QString m_instead;
    QHash<QString, bool> m_shown; // family -> shown in a font of its own
    int m_shownCount = 0;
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
        : m_c(c), m_formats(writtenDefaultSize(c.document()->defaultFont()),
                            c.document()->defaultFont().family()),
          m_pump(pump) {
        for (int a = 0; a < 3; ++a)
            m_blockFormats[size_t(a)].setAlignment(qtAlign(a));
        m_para.reserve(1024);
        m_piece.reserve(std::clamp<qsizetype>(bytes / 4, 1024, 1 << 16));
        m_runs.reserve(64);
    }

    void run(const QChar *text, qsizetype n, const rtf::CharFormat &fmt) override {
        tick();
        const int id = m_formats.id(fmt);
        if (m_runs.empty() || m_runs.back().format != id || m_runs.back().object)
            m_runs.push_back({m_para.size(), id, nullptr});
        m_para.append(text, n);
    }
    void object(std::shared_ptr<const rtf::Embedded> object, const rtf::CharFormat &fmt) override {
        tick();
        m_runs.push_back({m_para.size(), m_formats.id(fmt), std::move(object)});
        m_para.append(QChar(QChar::ObjectReplacementCharacter));
    }
    void part(const rtf::Embedded &part) override { m_parts.append(part); }
    void lost(unsigned what) override { m_lost |= what; }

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
            if (m_runs[i].object) {
                flushPiece();
                m_c.insertText(QString(QChar(QChar::ObjectReplacementCharacter)),
                               objectFormat(*m_c.document(), *m_runs[i].object,
                                            m_formats.format(m_runs[i].format)));
                continue;
            }
            if (m_pieceFormat != m_runs[i].format) {
                flushPiece();
                m_pieceFormat = m_runs[i].format;
            }
            m_piece.append(m_para.constData() + from, to - from);
        }
        m_para.resize(0); // keeps its capacity
        m_runs.clear();
    }

    void finish() {
        flushPiece();
        setParts(*m_c.document(), m_parts);
        g_lastLost = m_lost;
    }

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
        std::shared_ptr<const rtf::Embedded> object; // a picture or note
    };
    QVector<rtf::Embedded> m_parts;
    unsigned m_lost = 0;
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
    FormatTable cache(writtenDefaultSize(c.document()->defaultFont()),
                      c.document()->defaultFont().family());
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
        for (const rtf::Run &r : p.runs) {
            if (r.object)
                c.insertText(QString(QChar(QChar::ObjectReplacementCharacter)),
                             objectFormat(*c.document(), *r.object, cache.get(r.fmt)));
            else if (!r.text.isEmpty())
                c.insertText(r.text, cache.get(r.fmt));
        }
    }
}

void insertRtf(QTextCursor &c, const QByteArray &rtf, const std::function<void()> &pump) {
    DocumentBuilder builder(c, rtf.size(), pump);
    rtf::read(rtf, builder);
    builder.finish();
}

namespace {

// The document's character formats in the writer's form, each converted once
// per format index.
class WrittenFormats {
  public:
    explicit WrittenFormats(const QTextDocument &doc)
        : m_def(doc.defaultFont()), m_all(doc.allFormats()) {}
    const rtf::CharFormat &of(int index) {
        if (index < 0 || index >= m_all.size()) {
            static const rtf::CharFormat none;
            return none;
        }
        if (size_t(index) >= m_cache.size())
            m_cache.resize(size_t(index) + 1);
        auto &slot = m_cache[size_t(index)];
        if (!slot)
            slot = std::make_unique<rtf::CharFormat>(fromQt(m_all[index].toCharFormat(), m_def));
        return *slot;
    }

    // The picture or note of the format (nullptr: none).
    const rtf::Embedded *objectOf(int index) {
        if (index < 0 || index >= m_all.size())
            return nullptr;
        auto it = m_objects.find(index);
        if (it == m_objects.end())
            it = m_objects.emplace(index, rtfdoc::objectOf(m_all[index])).first;
        return it->second.get();
    }

  private:
    QFont m_def;
    QList<QTextFormat> m_all;
    std::vector<std::unique_ptr<rtf::CharFormat>> m_cache;
    std::unordered_map<int, std::shared_ptr<const rtf::Embedded>> m_objects;
};

// chars < 0: no room reserved (the writer goes on from earlier bytes).
rtf::Writer makeWriter(const QTextDocument &doc, qsizetype chars, bool parts = true) {
    const QFont def = doc.defaultFont();
    rtf::Writer w(def.family(), def.pointSizeF() > 0 ? def.pointSizeF() : 10);
    if (parts)
        w.setParts(partsOf(doc));
    // densely formatted text takes about three bytes a character; memory
    // reserved and never written costs nothing
    if (chars >= 0)
        w.reserve(chars * 3 + 4096);
    return w;
}

// Writes the part qtFrom..qtTo of block b, which starts at position fpos, up
// to its end format; the break after it is left to the caller.
void writeBlock(rtf::Writer &w, const QTextBlock &b, int fpos, const QChar *rawText, int qtFrom,
                int qtTo, WrittenFormats &formats) {
    w.beginParagraph(alignOf(b.blockFormat().alignment()));
    const rtf::CharFormat *lastFmt = nullptr;
    for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextFragment fr = it.fragment();
        const int flen = fr.length();
        const int fs = std::max(fpos, qtFrom);
        const int fe = std::min(fpos + flen, qtTo);
        fpos += flen; // fragments of a block follow each other
        if (fe <= fs) {
            if (fs >= qtTo)
                break;
            continue;
        }
        const rtf::CharFormat &cf = formats.of(fr.charFormatIndex());
        if (const rtf::Embedded *object = formats.objectOf(fr.charFormatIndex())) {
            // each of its characters is the picture or note once
            for (int k = fs; k < fe; ++k)
                if (rawText[k] == QChar(QChar::ObjectReplacementCharacter))
                    w.object(*object, cf);
        } else {
            w.text(rawText + fs, fe - fs, cf);
        }
        lastFmt = &cf;
    }
    w.endParagraph(lastFmt ? *lastFmt : formats.of(b.charFormatIndex()), true);
}

// A paragraph's bytes as the cache wrote them last, kept with its block.
struct KeptParagraph final : QTextBlockUserData {
    quint64 epoch = 0;
    bool valid = false;
    rtf::Writer::State in, out;
    qsizetype fonts = 0, colors = 0; // table sizes where it starts
    QByteArray bytes;                // \pard up to its end format
    // Where it stood in the body of the cache's last run: its position in
    // the document then, and after its paragraph break the body's length,
    // the state and the table sizes (end -1: it was the last paragraph).
    int position = -1;
    qsizetype end = -1;
    rtf::Writer::State after;
    qsizetype fontsAfter = 0, colorsAfter = 0;
};

// The block's kept bytes, when its user data is ours.
KeptParagraph *keptOf(const QTextBlock &b) {
    QTextBlockUserData *data = b.userData();
    return data && typeid(*data) == typeid(KeptParagraph) ? static_cast<KeptParagraph *>(data)
                                                          : nullptr;
}

std::atomic<quint64> g_epochs{0};

} // namespace

QByteArray writeRtfRange(const QTextDocument &document, const QString &raw, int qtFrom, int qtTo) {
    const QTextDocument *doc = &document;
    const int rawLen = int(raw.size());
    qtFrom = std::clamp(qtFrom, 0, rawLen);
    qtTo = std::clamp(qtTo, qtFrom, rawLen);
    // the headers and footers go with the whole document only
    rtf::Writer w = makeWriter(document, qtTo - qtFrom, qtFrom == 0 && qtTo == rawLen);
    WrittenFormats formats(document);
    const QChar *rawText = raw.constData();
    const QTextBlock lastBlock = doc->findBlock(qtTo);
    for (QTextBlock b = doc->findBlock(qtFrom); b.isValid(); b = b.next()) {
        writeBlock(w, b, b.position(), rawText, qtFrom, qtTo, formats);
        const bool last = b == lastBlock;
        w.breakParagraph(last);
        if (last)
            break;
    }
    return w.finish();
}

ParagraphCache::ParagraphCache() : m_epoch(++g_epochs) {}

QByteArray ParagraphCache::write(const QTextDocument &document, const QString &raw, Keep keep) {
    const QFont def = document.defaultFont();
    if (!m_written || !(def == m_font)) {
        m_epoch = ++g_epochs; // what was kept was written for another font
        m_font = def;
        m_fonts.clear();
        m_colors.clear();
        m_last.clear();
    }
    if (m_lastDocument != &document)
        m_last.clear();
    if (!m_last.isEmpty() && m_changedFrom == INT_MAX)
        return m_last; // nothing changed since
    const bool keeping = keep == Keep::Paragraphs;
    const int rawLen = std::min(int(raw.size()), document.characterCount() - 1);
    // The paragraphs before the one with the first change are those of the
    // last run, byte for byte: the body goes on after them.
    QTextBlock b = document.begin();
    int fpos = 0;
    rtf::Writer w = makeWriter(document, -1);
    bool resumed = false;
    if (keeping && !m_last.isEmpty() && m_changedFrom > 0) {
        const QTextBlock changed =
            document.findBlock(std::min(m_changedFrom, document.characterCount() - 1));
        const QTextBlock before = changed.isValid() ? changed.previous() : QTextBlock();
        const KeptParagraph *kept = before.isValid() ? keptOf(before) : nullptr;
        if (kept && kept->epoch == m_epoch && kept->end >= 0 &&
            kept->position == before.position() && m_lastHead + kept->end + 3 <= m_last.size()) {
            w.resume(std::exchange(m_last, QByteArray()), m_lastHead, kept->end, m_fonts,
                     kept->fontsAfter, m_colors, kept->colorsAfter, kept->after);
            b = changed;
            fpos = changed.position();
            resumed = true;
        }
    }
    if (!resumed)
        w = makeWriter(document, rawLen);
    if (keeping)
        m_last.clear();
    WrittenFormats formats(document);
    const QChar *rawText = raw.constData();
    // The tables written so far begin as the last run's did: a kept
    // paragraph that starts at the same table sizes starts with the same
    // tables.
    bool tablesSame = true;
    const QTextBlock lastBlock = document.lastBlock();
    for (; b.isValid(); b = b.next()) {
        const int len = b.length();
        const rtf::Writer::State in = w.state();
        const qsizetype fonts = w.fonts().size(), colors = w.colors().size();
        KeptParagraph *kept = keptOf(b);
        if (kept && kept->valid && kept->epoch == m_epoch && tablesSame && kept->in == in &&
            kept->fonts == fonts && kept->colors == colors) {
            w.replay(kept->bytes, kept->out);
        } else {
            const qsizetype at = w.bodySize();
            writeBlock(w, b, fpos, rawText, 0, rawLen, formats);
            for (qsizetype i = fonts; tablesSame && i < w.fonts().size(); ++i)
                tablesSame = i < m_fonts.size() && m_fonts[i] == w.fonts()[i];
            for (qsizetype i = colors; tablesSame && i < w.colors().size(); ++i)
                tablesSame = i < m_colors.size() && m_colors[i] == w.colors()[i];
            if (keeping) {
                if (!kept) {
                    kept = new KeptParagraph;
                    b.setUserData(kept); // the block owns it
                }
                kept->epoch = m_epoch;
                // a paragraph that adds to the tables is written anew each time
                kept->valid = w.fonts().size() == fonts && w.colors().size() == colors;
                kept->in = in;
                kept->out = w.state();
                kept->fonts = fonts;
                kept->colors = colors;
                kept->bytes = w.bodyFrom(at);
            }
        }
        const bool last = b == lastBlock;
        w.breakParagraph(last);
        if (keeping) {
            kept->position = fpos;
            kept->end = last ? -1 : w.bodyLength();
            kept->after = w.state();
            kept->fontsAfter = w.fonts().size();
            kept->colorsAfter = w.colors().size();
        }
        fpos += len;
        if (last)
            break;
    }
    // Without new kept bytes the cache stays as its last keeping run left it:
    // the tables the kept paragraphs are checked against, its last bytes and
    // the changes since them.
    if (!keeping)
        return w.finish();
    m_fonts = w.fonts();
    m_colors = w.colors();
    m_written = true;
    QByteArray out = w.finish();
    m_last = out;
    m_lastHead = w.headSize();
    m_lastDocument = &document;
    m_changedFrom = INT_MAX;
    m_changedChars = 0;
    return out;
}

void ParagraphCache::changed(const QTextDocument &document, int from, int length) {
    forgetParagraphs(document, from, length);
    changedAnew(from, length);
}

void ParagraphCache::changedAnew(int from, int length) {
    m_changedFrom = std::min(m_changedFrom, std::max(0, from));
    m_changedChars += std::max(1, length);
}

void ParagraphCache::forgetParagraphs(const QTextDocument &document, int from, int length) {
    from = std::max(0, from);
    for (QTextBlock b = document.findBlock(from); b.isValid(); b = b.next()) {
        if (b.position() > from + length)
            break;
        if (KeptParagraph *kept = keptOf(b))
            kept->valid = false;
    }
}

namespace {

// The paragraphs first..end-1 of an RTF file as the reader finds them; the
// others are counted only.
class ParagraphRange final : public rtf::ReadSink {
  public:
    ParagraphRange(qsizetype first, qsizetype end) : m_first(first), m_end(end) {}
    void run(const QChar *text, qsizetype n, const rtf::CharFormat &fmt) override {
        if (m_count < m_first || m_count >= m_end)
            return;
        QVector<rtf::Run> &runs = m_para.runs;
        if (!runs.isEmpty() && runs.last().fmt == fmt && !runs.last().object)
            runs.last().text.append(text, n);
        else
            runs.append(rtf::Run{QString(text, n), fmt});
    }
    void object(std::shared_ptr<const rtf::Embedded> object, const rtf::CharFormat &fmt) override {
        if (m_count < m_first || m_count >= m_end)
            return;
        m_para.runs.append(
            rtf::Run{QString(QChar(QChar::ObjectReplacementCharacter)), fmt, std::move(object)});
    }
    void paragraph(int align, const rtf::CharFormat &endFormat) override {
        if (m_count >= m_first && m_count < m_end) {
            m_para.align = align;
            m_para.endFormat = endFormat;
            paragraphs.append(std::move(m_para));
            m_para = rtf::Paragraph();
        }
        ++m_count;
    }
    qsizetype count() const { return m_count; }
    QVector<rtf::Paragraph> paragraphs;

  private:
    qsizetype m_first, m_end;
    qsizetype m_count = 0;
    rtf::Paragraph m_para;
};

// Header and body of RTF the whole-document writer wrote: the body is one
// line per paragraph. False when the bytes are not of that form.
bool splitWritten(const QByteArray &rtf, QByteArrayView &header,
                  std::vector<QByteArrayView> &lines) {
    static const QByteArray mark("\\viewkind4\\uc1");
    static const QByteArray tail("}\r\n");
    const qsizetype h = rtf.indexOf(mark);
    if (h < 0 || !rtf.endsWith(tail))
        return false;
    const qsizetype bodyStart = h + mark.size();
    const qsizetype bodyEnd = rtf.size() - tail.size();
    if (bodyEnd < bodyStart)
        return false;
    header = QByteArrayView(rtf).first(bodyStart);
    const QByteArrayView body = QByteArrayView(rtf).sliced(bodyStart, bodyEnd - bodyStart);
    lines.clear();
    qsizetype at = 0;
    while (true) {
        const qsizetype br = body.indexOf(QByteArrayView("\r\n"), at);
        if (br < 0) {
            lines.push_back(body.sliced(at));
            return true;
        }
        lines.push_back(body.sliced(at, br - at));
        at = br + 2;
    }
}

} // namespace

bool replaceChangedParagraphs(QTextDocument &document, const QByteArray &shown,
                              const QByteArray &next) {
    QByteArrayView shownHeader, nextHeader;
    std::vector<QByteArrayView> was, will;
    if (!splitWritten(shown, shownHeader, was) || !splitWritten(next, nextHeader, will) ||
        shownHeader != nextHeader || qsizetype(was.size()) != document.blockCount())
        return false;
    // The paragraphs before the first that differs start in the same state
    // in both; the equal ones at the end are taken as equal too (the caller
    // checks the outcome).
    const qsizetype nWas = qsizetype(was.size()), nWill = qsizetype(will.size());
    const qsizetype common = std::min(nWas, nWill);
    qsizetype head = 0;
    while (head < common && was[size_t(head)] == will[size_t(head)])
        ++head;
    qsizetype tail = 0;
    while (tail < common - head && was[size_t(nWas - 1 - tail)] == will[size_t(nWill - 1 - tail)])
        ++tail;
    // at least one paragraph on each side, so that a paragraph is replaced
    // by paragraphs
    if (head + tail == common) {
        if (tail > 0)
            --tail;
        else
            --head;
    }
    const qsizetype oldCount = nWas - head - tail, newCount = nWill - head - tail;
    ParagraphRange range(head, head + newCount);
    rtf::read(next, range);
    if (range.count() != nWill || range.paragraphs.size() != newCount)
        return false;

    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    QTextCursor c(&document);
    c.beginEditBlock();
    const QTextBlock first = document.findBlockByNumber(int(head));
    const QTextBlock last = document.findBlockByNumber(int(head + oldCount - 1));
    c.setPosition(first.position());
    c.setPosition(last.position() + last.length() - 1, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    // The new paragraphs go in as a document's own paragraphs do.
    rtf::Document replacement;
    replacement.paragraphs = std::move(range.paragraphs);
    insertModel(c, replacement, true);
    c.endEditBlock();
    document.setUndoRedoEnabled(undo);
    return true;
}

} // namespace brivex::rtfdoc
