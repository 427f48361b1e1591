#pragma once
// The rich-text model shared by our RTF reader and writer: paragraphs of runs
// with the character formats the rich-text box keeps. Qt Core only, so the
// reader can be driven without a GUI (fuzzing, benchmarks).
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>
#include <string_view>

namespace brivex::rtf {

struct CharFormat {
    QString font;    // font name; empty = the box's default font
    double size = 0; // points; 0 = the box's default size
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int color = -1; // r + 256 g + 65536 b; -1 = automatic
    bool operator==(const CharFormat &o) const {
        return bold == o.bold && italic == o.italic && underline == o.underline &&
               strike == o.strike && color == o.color && size == o.size && font == o.font;
    }
    bool operator!=(const CharFormat &o) const { return !(*this == o); }
};

// A part of a document that the box shows, or keeps unseen, without editing
// it: a picture, a footnote, a header or footer. Its group is written back as
// it stood (CR and LF passed over, \binN data as hex, bytes above 127 as
// \'hh, groups left open closed), except that its font and colour numbers
// count in `fonts` and `colors` here, so that they name the same fonts and
// colours in the tables of the file it is written into.
struct Embedded {
    enum Kind : unsigned char {
        Picture, // shown where it stands
        Note,    // a footnote or endnote, with its reference mark
        Part,    // a header, footer or footnote separator of the document
    };
    Kind kind = Picture;
    QByteArray rtf;
    QVector<QString> fonts; // empty name: the document's default font
    QVector<int> colors;    // -1: automatic
    // A picture: its kind ("png", "jpeg", "emf", "wmf", "pict", "dib",
    // "bmp", "os2"; empty when unknown), its bytes, and its size as shown
    // in twips (0 when the group gives none).
    QByteArray format;
    QByteArray data;
    int widthTwips = 0, heightTwips = 0;
    // A note: its number among the document's notes, from 1.
    int number = 0;
    bool operator==(const Embedded &o) const {
        return kind == o.kind && rtf == o.rtf && fonts == o.fonts && colors == o.colors;
    }
};

// The numbers of a group that name an entry of the font table (\f, \af) or
// of the colour table (\cf, \cb, \highlight, \chcbpat, ...).
enum class Table { Fonts, Colors };
// The group with each such number replaced by what `map` gives for it.
QByteArray renumber(const QByteArray &group, const std::function<int(Table, int)> &map);

struct Run {
    QString text; // no paragraph breaks inside; tabs and U+00A0 kept
    CharFormat fmt;
    // A picture or a note: the run holds the one character U+FFFC.
    std::shared_ptr<const Embedded> object = nullptr;
};

// Paragraph alignment as the box counts it: 0 left, 1 right, 2 centred.
struct Paragraph {
    int align = 0;
    QVector<Run> runs;
    CharFormat endFormat; // format at the paragraph mark (used when empty)
};

struct Document {
    QVector<Paragraph> paragraphs; // never empty after reading
    QVector<Embedded> parts = {};  // headers, footers: written before the text
    QString plainText() const;     // paragraphs joined with CR LF
};

// What a document holds that the reader does not keep: told once each.
enum Lost : unsigned {
    LostObjects = 1,  // embedded or linked objects (their shown text is kept)
    LostComments = 2, // comments (annotations)
    LostShapes = 4,   // drawing objects and shapes (their text is kept)
    LostHidden = 8,   // hidden text
};

// A control word as it stands in the bytes (what follows its backslash):
// its letters; its number, from its first ten digits, with its sign (0 when
// it has none); whether a space closes it; and where it ends, past that
// space.
struct ControlWord {
    std::string_view word;
    long long value = 0;
    int digits = 0; // of the number; 0: the word has none
    bool space = false;
    const char *end = nullptr;
};

// The control word whose letters start at `w`, in bytes that end at `end`.
inline ControlWord readControlWord(const char *w, const char *end) {
    const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    ControlWord cw;
    const char *q = w;
    while (q < end && letter(*q))
        ++q;
    cw.word = std::string_view(w, size_t(q - w));
    bool neg = false;
    if (q + 1 < end && *q == '-' && digit(q[1])) {
        neg = true;
        ++q;
    }
    for (; q < end && digit(*q); ++q)
        if (++cw.digits <= 10)
            cw.value = cw.value * 10 + (*q - '0');
    if (neg)
        cw.value = -cw.value;
    cw.space = q < end && *q == ' ';
    cw.end = cw.space ? q + 1 : q;
    return cw;
}

// Limits of the reader against hostile input.
constexpr int MaxGroupDepth = 256;

// Reads RTF (or any bytes: malformed and truncated input is read as far as it
// goes). Never throws, never recurses.
Document read(const QByteArray &rtf);

// What the reader finds, handed over as it reads, without a model in between:
// the runs of a paragraph in order (never empty; no breaks or control
// characters other than tab; two in a row may share a format), then the
// paragraph's end. At least one paragraph ends, the last one at the end of
// the input. `text` lives until the call returns.
class ReadSink {
  public:
    virtual ~ReadSink() = default;
    virtual void run(const QChar *text, qsizetype n, const CharFormat &fmt) = 0;
    virtual void paragraph(int align, const CharFormat &endFormat) = 0;
    // A picture or a note where it stands in the paragraph being read, as
    // one character of the text (U+FFFC) in the format given.
    virtual void object(std::shared_ptr<const Embedded> object, const CharFormat &fmt) {
        (void)object;
        (void)fmt;
    }
    // A header, footer or footnote separator of the document.
    virtual void part(const Embedded &part) { (void)part; }
    // Something of the kind `what` (a Lost) was left out.
    virtual void lost(unsigned what) { (void)what; }
};

// Reads as read() above does, handing everything to `sink`.
void read(const QByteArray &rtf, ReadSink &sink);

// Writes RTF for a document model (what the box writes for its contents).
// defaultFont / defaultSize fill formats that leave them unset.
QByteArray write(const Document &doc, const QString &defaultFont, double defaultSize);

// Incremental writer used by the box to stream its own document without an
// intermediate model.
class Writer {
  public:
    Writer(const QString &defaultFont, double defaultSize);
    void beginParagraph(int align);
    void text(const QString &text, const CharFormat &fmt);
    void text(const QChar *s, qsizetype n, const CharFormat &fmt);
    // A picture or note in the paragraph, in its character format.
    void object(const Embedded &object, const CharFormat &fmt);
    // The headers and footers, written in front of the text.
    void setParts(const QVector<Embedded> &parts) { m_parts = parts; }
    void endParagraph(const CharFormat &endFmt, bool last);
    // Room for a body of about this many bytes, so that a big document is
    // not copied over and over as it grows.
    void reserve(qsizetype bytes);
    QByteArray finish();

    // For a caller that keeps the bytes of paragraphs written before: the
    // state the body is in between calls, the tables so far, the body so
    // far, and the bytes of a paragraph put back as they were written.
    struct State {
        int f = -1, fs = -1, cf = -1;
        bool b = false, i = false, u = false, s = false;
        bool needSpace = false;
        bool operator==(const State &) const = default;
    };
    State state() const { return {m_f, m_fs, m_cf, m_b, m_i, m_u, m_s, m_needSpace}; }
    const QVector<QString> &fonts() const { return m_fonts; }
    const QVector<int> &colors() const { return m_colors; }
    qsizetype bodySize() const { return m_body.size(); }
    // Bytes of the body written so far (bodySize() less the room kept in
    // front for the header).
    qsizetype bodyLength() const { return m_body.size() - m_head; }
    QByteArray bodyFrom(qsizetype at) const { return m_body.mid(at); }
    // `bytes` were written from a state equal to state() with the same
    // tables, added to neither, and left the body in `after`.
    void replay(const QByteArray &bytes, const State &after);
    // The end of endParagraph() after its switch to the end format.
    void breakParagraph(bool last);
    // Goes on from the first headSize + bodySize bytes of `written`, an
    // earlier finish() whose header took headSize bytes: its body up to
    // there, which left the body in `state` with tables of the sizes given
    // (the first entries of `fonts` and `colors`). The buffer is taken over
    // when nothing else shares it.
    void resume(QByteArray &&written, qsizetype headSize, qsizetype bodySize,
                const QVector<QString> &fonts, qsizetype fontCount, const QVector<int> &colors,
                qsizetype colorCount, const State &state);
    // Bytes of the header the last finish() wrote in front of the body.
    qsizetype headSize() const { return m_headOut; }

  private:
    // The format state the next character is written against.
    void takeState(const State &state);
    int fontIndex(const QString &name);
    QByteArray embedded(const Embedded &e);
    int colorIndex(int color);
    void switchTo(const CharFormat &fmt);

    QString m_defFont;
    double m_defSize;
    QByteArray m_body;
    qsizetype m_head = 0; // bytes kept free at the front of m_body
    qsizetype m_headOut = 0;
    QVector<QString> m_fonts;
    // Where each of the first m_fontsIndexed fonts stands, for a table too
    // long to look through for every run.
    QHash<QString, int> m_fontAt;
    qsizetype m_fontsIndexed = 0;
    QVector<int> m_colors;
    QVector<Embedded> m_parts;
    // current state in the body
    int m_f = -1, m_fs = -1, m_cf = -1;
    bool m_b = false, m_i = false, m_u = false, m_s = false;
    bool m_needSpace = false;
    bool m_first = true;
};

} // namespace brivex::rtf
