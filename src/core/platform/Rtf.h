#pragma once
// The rich-text model shared by our RTF reader and writer: paragraphs of runs
// with the character formats the rich-text box keeps. Qt Core only, so the
// reader can be driven without a GUI (fuzzing, benchmarks).
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVector>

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

struct Run {
    QString text; // no paragraph breaks inside; tabs and U+00A0 kept
    CharFormat fmt;
};

// Paragraph alignment as the box counts it: 0 left, 1 right, 2 centred.
struct Paragraph {
    int align = 0;
    QVector<Run> runs;
    CharFormat endFormat; // format at the paragraph mark (used when empty)
};

struct Document {
    QVector<Paragraph> paragraphs; // never empty after reading
    QString plainText() const;     // paragraphs joined with CR LF
};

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
    // current state in the body
    int m_f = -1, m_fs = -1, m_cf = -1;
    bool m_b = false, m_i = false, m_u = false, m_s = false;
    bool m_needSpace = false;
    bool m_first = true;
};

} // namespace brivex::rtf
