#pragma once
// The Windows-1252 code page, the one place the program converts it: the
// INI files, plain-text documents, the RTF reader and writer and font names
// all go through these functions.
//
// Bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D are unassigned; as on Windows they
// stand for the control character of the same number and come back as the
// same byte. Every other character outside the code page is written as one
// "?", a pair of surrogates (one character) as one "?" too.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <algorithm>

namespace brivex::cp1252 {

inline constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The character of a byte.
inline char16_t toUnicode(unsigned char b) {
    return (b >= 0x80 && b < 0xA0) ? kHigh[b - 0x80] : char16_t(b);
}

// The byte of a printable character from 0x80 on, or -1 when the code page
// has no printable character for it (the unassigned bytes are not printable).
inline int printableByte(char16_t c) {
    if (c >= 0xA0 && c <= 0xFF)
        return int(c);
    if (c < 0x100)
        return -1;
    for (int k = 0; k < 32; ++k)
        if (kHigh[k] == c)
            return 0x80 + k;
    return -1;
}

// The byte of any character the code page holds, or -1.
inline int byteOf(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return int(c);
    for (int k = 0; k < 32; ++k)
        if (kHigh[k] == c)
            return 0x80 + k;
    return -1;
}

inline bool holds(char16_t c) { return byteOf(c) >= 0; }

inline QString decode(const char *p, qsizetype n) {
    QString out(n, Qt::Uninitialized);
    char16_t *o = reinterpret_cast<char16_t *>(out.data());
    for (qsizetype i = 0; i < n; ++i)
        o[i] = toUnicode(static_cast<unsigned char>(p[i]));
    return out;
}

inline QString decode(const QByteArray &bytes) { return decode(bytes.constData(), bytes.size()); }

inline QByteArray encode(const QString &text) {
    // One byte per character at most: written in place, then cut to length.
    const qsizetype n = text.size();
    QByteArray out(n, Qt::Uninitialized);
    char *o = out.data();
    qsizetype k = 0;
    const QChar *t = text.constData();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = t[i].unicode();
        if (c < 0x80) {
            o[k++] = char(c);
            continue;
        }
        const int b = byteOf(c);
        if (b >= 0) {
            o[k++] = char(b);
            continue;
        }
        o[k++] = '?';
        if (QChar::isHighSurrogate(c) && i + 1 < n && t[i + 1].isLowSurrogate())
            ++i;
    }
    out.truncate(k);
    return out;
}

// The text as it reads back after a write: characters outside the code page
// become "?" as encode() writes them.
inline QString repertoire(const QString &text) {
    qsizetype i = 0;
    while (i < text.size() && holds(text[i].unicode()))
        ++i;
    if (i == text.size())
        return text;
    QString clean = text.left(i);
    clean.reserve(text.size());
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (holds(c)) {
            clean += QChar(c);
        } else {
            clean += u'?';
            if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
                ++i;
        }
    }
    return clean;
}

// A text cut into its characters (a pair of surrogates is one).
inline QStringList characters(const QString &text) {
    QStringList out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool pair =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        out << text.mid(i, pair ? 2 : 1);
        if (pair)
            ++i;
    }
    return out;
}

// The characters of text the code page cannot hold, each once, in the order
// they first come.
inline QString missing(const QString &text) {
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return holds(c.unicode()); }))
        return QString();
    QStringList seen;
    QString out;
    for (const QString &c : characters(text))
        if (!holds(c[0].unicode()) && !seen.contains(c)) {
            seen << c;
            out += c;
        }
    return out;
}

} // namespace brivex::cp1252
