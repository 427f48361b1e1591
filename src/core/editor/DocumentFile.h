#pragma once
// What a document file of the editor is: the name a save writes, and how a
// file read for the editor is checked and decoded before anything in the
// window changes. Qt Core only.
#include <QByteArray>
#include <QString>

namespace brivex::document {

// Largest file taken as a document. The editor already warns at 65,000
// characters; a file far beyond that is no lettering text.
constexpr qint64 MaxDocumentBytes = 20 * 1024 * 1024;
// How the limit is named in the message.
inline constexpr const char *MaxDocumentSizeText = "20 MB";

// The editor warns when a loaded text is longer than this.
constexpr int LongTextWarningLength = 65000;

// Longest paragraph taken as a document. The editor lays a paragraph out as
// a whole: one of ten million characters took the best part of a minute to
// open, one of this length takes a fraction of a second.
constexpr qsizetype MaxParagraphChars = 1000000;
// Longest word (characters without a place to break the line) taken as a
// document. Laying out a word wider than the editor costs the square of its
// length: 900,000 letters took over two minutes, 50,000 about a second.
constexpr qsizetype MaxWordChars = 100000;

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
// for plain text) and of its longest word. A word ends at white space, a
// hyphen or a zero-width space; scripts beyond Latin, Greek, Cyrillic and
// the Middle East's are taken to break anywhere, as East Asian text does.
struct TextExtent {
    qsizetype paragraph = 0;
    qsizetype word = 0;
};
TextExtent longestStretches(const Content &c);

// Reads and checks a file for the editor. Throws AppError with a German
// description naming the file: 53 when it is missing, 75 when it cannot be
// read, 321 when it is a folder, too large, no text (NUL bytes or other
// binary content outside RTF) or holds a paragraph longer than
// MaxParagraphChars or a word longer than MaxWordChars. All of this is known before the editor
// changes.
Content readFile(const QString &path);

// The same checks on bytes already read (path only names the file).
Content checkBytes(const QString &path, const QByteArray &bytes);

} // namespace brivex::document
