#pragma once
// What a document file of the editor is: the name a save writes, and how a
// file read for the editor is checked and decoded before anything in the
// window changes. Qt Core only.
#include <QByteArray>
#include <QString>

#include <functional>

namespace brivex::document {

// The editor warns when a loaded text is longer than this.
constexpr int LongTextWarningLength = 65000;

// Longest paragraph taken as a document. The editor lays a paragraph out as
// a whole: one of ten million characters took the best part of a minute to
// open, one of this length takes a fraction of a second.
constexpr qsizetype MaxParagraphChars = 1000000;
// Longest word (characters between two places where Qt's line breaker may
// end a line, trailing white space not counted) taken as a document. Laying out a word wider than
// the editor costs the square of its length: 900,000 letters took over two minutes, 50,000 about a
// second.
constexpr qsizetype MaxWordChars = 100000;
// A word wider than the editor is laid out anew for each of its lines, and
// each change of format inside it costs as much as this many characters:
// 30,000 characters in as many formats took longer than 100,000 in one.
constexpr qsizetype FormatChangeChars = 20;
constexpr qsizetype ParagraphChars = 20;
constexpr qint64 MaxDocumentWork = 30000000;

// The name a save writes: the chosen name with ".rtf" appended unless it
// already ends in exactly ".rtf" (so "Brief.RTF" becomes "Brief.RTF.rtf").
QString writtenPath(const QString &chosenName);

// True when the bytes are RTF (leading white space allowed).
bool isRtf(const QByteArray &bytes);

// Text of a plain-text file: by its byte-order mark when it has one, else
// UTF-8 when the bytes are UTF-8 that Windows-1252 cannot mean
// (textcodec::isUtf8Text), else Windows-1252.
QString decodePlainText(const QByteArray &bytes);

// A document read from disk, checked, not yet shown anywhere.
struct Content {
    bool rtf = false;
    QByteArray rtfBytes; // when rtf
    QString plainText;   // when not rtf, CR LF / LF / CR breaks as in the file
};

// How long an open may keep the window without a repaint (milliseconds):
// a load that takes longer lets the window paint itself, with the busy
// pointer, until it is done. Tests set 0.
int busyAfterMs();
void setBusyAfterMs(int ms);

// The characters of a document's longest paragraph (of its longest line,
// for plain text) and of its longest word: the longest stretch between two
// places where a line may break by Qt's own line-break rules (the white
// space a line ends in not counted), so East Asian text, which breaks
// between its characters, has words of one character.
// The word is the one costliest to lay out (wordCost), with the changes of
// format inside it; characters and paragraphs are the whole document's (a
// text without a break is one paragraph).
struct TextExtent {
    qsizetype paragraph = 0;
    qsizetype word = 0;
    qsizetype wordFormats = 0;
    qsizetype characters = 0;
    qsizetype paragraphs = 0;
};
// What building a document into the editor costs, in characters: its
// characters and its paragraphs, each of which costs the editor as much as
// ParagraphChars characters. Documents up to MaxDocumentWork are taken:
// 16.5 million characters in 176,000 paragraphs open in about three and a
// half seconds, two million empty paragraphs took ten.
qint64 documentWork(const TextExtent &e);
// What laying out a word wider than the editor costs, in squared characters:
// its characters times its characters and changes of format weighed by
// FormatChangeChars. Words up to MaxWordChars * MaxWordChars are taken.
qint64 wordCost(const TextExtent &e);
// `progress`, when given, is called now and then on the way.
TextExtent longestStretches(const Content &c, const std::function<void()> &progress = {});

// Reads and checks a file for the editor. Throws AppError with a German
// description naming the file: 53 when it is missing, 75 when it cannot be
// read, 321 when it is a folder, no text (NUL bytes or other
// binary content outside RTF) or holds a paragraph longer than
// MaxParagraphChars, a word that costs more than MaxWordChars squared or is
// more work than MaxDocumentWork as a whole. All of this is known before the editor
// changes.
// `progress`, when given, is called now and then while the checks go
// through a long file (an open keeps its window painted by it).
Content readFile(const QString &path, const std::function<void()> &progress = {});

// The same checks on bytes already read (path only names the file).
Content checkBytes(const QString &path, const QByteArray &bytes,
                   const std::function<void()> &progress = {});

} // namespace brivex::document
