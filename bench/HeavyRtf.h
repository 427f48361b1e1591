#pragma once
// Documents that are hard to open, made here rather than kept as big files:
//   fonts      an 837 KB file whose font table has 30,000 entries, the text
//              in over 10,000 of them
//   paragraph  one paragraph of 10 MB of text
//   groups     400,000 small formatted groups
//   large      a formatted letter of 19 MB
// Each is valid RTF of the kind other programs write.
#include "RtfSample.h"

#include <QByteArray>
#include <QString>

namespace brivex::bench {

inline const char *const kHeavyKinds[] = {"fonts", "paragraph", "groups", "large"};

inline QByteArray heavyFonts() {
    constexpr int fonts = 30000;
    QByteArray out("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl");
    for (int i = 0; i < fonts; ++i)
        out += "{\\f" + QByteArray::number(i) + "\\fnil F" + QByteArray::number(i) + ";}";
    out += "}\r\n\\pard ";
    for (int i = 0; out.size() < 837 * 1024 - 16; ++i)
        out += "\\f" + QByteArray::number(i % fonts) + " Wort\\par\r\n";
    out += "}";
    return out;
}

inline QByteArray heavyParagraph() {
    QByteArray out("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs20 ");
    static const char *const words[] = {"Schild ",     "Folie ",   "Beschriftung ",
                                        "Buchstaben ", "Montage ", "Fahrzeug "};
    const qsizetype bytes = 10 * 1024 * 1024;
    out.reserve(bytes + 64);
    for (int i = 0; out.size() < bytes; ++i)
        out += words[i % 6];
    out += "\\par}";
    return out;
}

inline QByteArray heavyGroups() {
    constexpr int groups = 400000;
    static const char *const fmts[] = {"\\b", "\\i", "\\ul", "\\cf1", "\\fs28", "\\strike"};
    QByteArray out("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}"
                   "{\\colortbl;\\red255\\green0\\blue0;}\\f0\\fs20 ");
    out.reserve(groups * 14);
    for (int i = 0; i < groups; ++i) {
        out += "{";
        out += fmts[i % 6];
        out += " w" + QByteArray::number(i % 100) + "}";
        if (i % 40 == 39)
            out += "\\par\r\n";
        else
            out += " ";
    }
    out += "}";
    return out;
}

// The formatted letter of the RTF benchmarks, its body repeated to 19 MB.
inline QByteArray heavyLarge() {
    const QByteArray one = formattedDocument(256 * 1024);
    const qsizetype body = one.indexOf("\\pard");
    const QByteArray head = one.left(body);
    const QByteArray text = one.mid(body, one.lastIndexOf('}') - body);
    QByteArray out = head;
    while (out.size() + text.size() < 19 * 1024 * 1024)
        out += text + "\\par\r\n";
    out += "}";
    return out;
}

// The document of that kind; empty for an unknown kind.
inline QByteArray heavyDocument(const QByteArray &kind) {
    if (kind == "fonts")
        return heavyFonts();
    if (kind == "paragraph")
        return heavyParagraph();
    if (kind == "groups")
        return heavyGroups();
    if (kind == "large")
        return heavyLarge();
    return QByteArray();
}

} // namespace brivex::bench
