#pragma once
// The text container's rules that need no window: what its printout holds,
// the name a save writes, which files it can open, and its find.
#include <QByteArray>
#include <QString>

namespace brivex {

// The print buffer's text: the whole text when nothing is selected
// (selLength <= 0), else the selection framed by an empty line above and
// the rule of 125 "-" and an empty line below.
QString ContainerPrintoutText(const QString &wholeText, const QString &selText, int selLength);

// The file a save writes: ".rtf" appended unless the name already ends in
// exactly ".rtf" (case matters: "Liste.RTF" gives "Liste.RTF.rtf").
QString ContainerSaveName(const QString &chosen);

// Whether file content can be opened as a document: RTF, or text without
// control characters other than tab, line and page breaks. When not, *why
// (when given) holds the reason in German.
bool IsDocumentContent(const QByteArray &data, QString *why = nullptr);

// Searches text for what, ignoring case, from one character after the caret
// (caret + 1). Returns the 0-based position of the hit or -1. An empty search
// text is a hit at the start position when that lies inside the text.
int FindAfterCaret(const QString &text, const QString &what, int caret);

// The message of a search without a hit.
QString NotFoundText(const QString &what);

} // namespace brivex
