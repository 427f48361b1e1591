#pragma once
// Text of plain-text files and of the rich-text box: line breaks, the
// Windows-1252 encoding, and telling RTF from plain text. Qt Core only.
#include <QByteArray>
#include <QString>

namespace brivex::textcodec {

// Plain text with any line-break convention -> '\n' breaks; control
// characters other than tab and object marks are not text of the box.
QString normalizeBreaks(const QString &t);

// Whether bytes without a byte-order mark are UTF-8 and cannot be meant as
// Windows-1252 (the rule is given with the function).
bool isUtf8Text(const QByteArray &bytes);

// Text of a plain-text file: BOM when present, else UTF-8 when isUtf8Text,
// else Windows-1252.
QString decodePlain(const QByteArray &data);

// Windows-1252 bytes of a text; characters without a byte become '?'.
QByteArray encodeCp1252(const QString &s);

// Whether the data starts (after white space) as an RTF document.
bool isRtf(const QByteArray &data);

} // namespace brivex::textcodec
