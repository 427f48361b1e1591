#pragma once
// Small tests of file names that the start runs over whole folders (the
// leftovers of cut-short saves and of earlier runs). Plain character tests:
// the start reads folders before the first window is up, and a pattern
// engine would be loaded (and its memory kept) for these alone.
#include <QString>

namespace brivex::filenames {

inline bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
inline bool isAsciiLetterOrDigit(QChar c) {
    return isAsciiDigit(c) || (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

// The mark of the program's own temporary files: a hidden name that starts
// with "." and ends in ".~brivex-" + eight ASCII letters or digits + ".tmp"
// (".Angebot.rtf.~brivex-a1B2c3D4.tmp"). No user names a file so; the
// clean-up of cut-short saves removes files with this mark and no others.
inline constexpr char TemporaryMark[] = ".~brivex-";
inline constexpr char TemporaryEnd[] = ".tmp";
inline constexpr int TemporaryRandomLength = 8;
// Bytes the mark adds to the name a temporary is made for: the leading ".",
// the mark, the random letters and the end.
inline constexpr int TemporaryExtraBytes =
    1 + int(sizeof(TemporaryMark) - 1) + TemporaryRandomLength + int(sizeof(TemporaryEnd) - 1);

// True when name carries the mark of the program's temporary files.
inline bool isProgramTemporary(const QString &name) {
    const QLatin1String mark(TemporaryMark);
    const QLatin1String end(TemporaryEnd);
    const qsizetype n = name.size();
    const qsizetype tail = mark.size() + TemporaryRandomLength + end.size();
    if (n < tail || name.at(0) != QLatin1Char('.') || !name.endsWith(end))
        return false;
    if (QStringView(name).mid(n - tail, mark.size()) != mark)
        return false;
    for (qsizetype i = n - end.size() - TemporaryRandomLength; i < n - end.size(); ++i)
        if (!isAsciiLetterOrDigit(name.at(i)))
            return false;
    return true;
}

} // namespace brivex::filenames
