/*
 * Rules for the text container: what a printout holds, how a saved file is named, which loaded
 * bytes count as a document, and a caret-based search with its not-found message; the functions
 * share no state.
 */
#include "core/editor/ContainerRules.h"

#include "core/editor/LetteringRecord.h"

namespace brivex {

// With a selection the printout is the selected text between CRLFs, then the record rule and a
// blank line; a length of zero or less prints the whole text.
QString ContainerPrintoutText(const QString &wholeText, const QString &selText, int selLength) {
    if (selLength <= 0)
        return wholeText;
    const QString crlf = QStringLiteral("\r\n");
    return crlf + selText + crlf + recordRule() + crlf + crlf;
}

QString ContainerSaveName(const QString &chosen) {
    // The test is case-sensitive, so "brief.RTF" becomes "brief.RTF.rtf".
    if (chosen.endsWith(QLatin1String(".rtf"), Qt::CaseSensitive))
        return chosen;
    return chosen + QStringLiteral(".rtf");
}

bool IsDocumentContent(const QByteArray &data, QString *why) {
    if (data.startsWith("{\\rtf"))
        return true;
    // A UTF-16 text has NUL bytes; the box reads it by its byte order mark.
    if (data.startsWith("\xFF\xFE") || data.startsWith("\xFE\xFF"))
        return true;
    // Any byte below 32 other than tab, CR, LF or form feed rejects the data; bytes 128 and up
    // pass, and empty data counts as a document.
    for (const char ch : data) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 32 || c == '\t' || c == '\r' || c == '\n' || c == '\f')
            continue;
        if (why)
            *why =
                QStringLiteral("Die Datei ist kein Text- oder RTF-Dokument und kann nicht in den "
                               "Container geladen werden.");
        return false;
    }
    return true;
}

int FindAfterCaret(const QString &text, const QString &what, int caret) {
    // The search starts one past the caret, so caret -1 searches from the start. For "abc" with
    // caret 2, from is 3, and an empty search text gives -1.
    const int from = caret + 1;
    if (from < 0 || from > text.size())
        return -1;
    if (what.isEmpty())
        return from < text.size() ? from : -1;
    // Matching ignores case.
    return int(text.indexOf(what, from, Qt::CaseInsensitive));
}

QString NotFoundText(const QString &what) {
    return QStringLiteral("Suchtext \"") + what + QStringLiteral("\" nicht gefunden!");
}

} // namespace brivex
