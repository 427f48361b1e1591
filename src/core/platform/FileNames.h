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

// True when name ends in "." and six ASCII letters or digits, the end a
// file written safely gets while it is being written.
inline bool hasTemporaryEnd(const QString &name) {
    const qsizetype n = name.size();
    if (n < 7 || name.at(n - 7) != QLatin1Char('.'))
        return false;
    for (qsizetype i = n - 6; i < n; ++i)
        if (!isAsciiLetterOrDigit(name.at(i)))
            return false;
    return true;
}

// name without its temporary end (hasTemporaryEnd must hold).
inline QStringView withoutTemporaryEnd(const QString &name) {
    return QStringView(name).left(name.size() - 7);
}

} // namespace brivex::filenames
