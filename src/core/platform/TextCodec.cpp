#include "core/platform/TextCodec.h"

#include "core/platform/Cp1252.h"

#include <QStringDecoder>

#include <algorithm>
#include <iterator>

namespace brivex::textcodec {

// Plain text with any line-break convention -> '\n' breaks; control
// characters other than tab and object marks are not text of the box.
QString normalizeBreaks(const QString &t) {
    bool clean = true;
    for (QChar ch : t) {
        const char16_t c = ch.unicode();
        if ((c < 0x20 && c != '\t' && c != '\n') || c == 0x2028 || c == 0x2029 || c == 0xFFFC) {
            clean = false;
            break;
        }
    }
    if (clean)
        return t;
    QString out;
    out.reserve(t.size());
    const qsizetype n = t.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = t[i];
        if (c == QLatin1Char('\r')) {
            out += QLatin1Char('\n');
            if (i + 1 < n && t[i + 1] == QLatin1Char('\n'))
                ++i;
        } else if (c == QChar::LineSeparator || c == QChar::ParagraphSeparator) {
            out += QLatin1Char('\n');
        } else if ((c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\n')) ||
                   c.unicode() == 0xFFFC) {
            continue;
        } else {
            out += c;
        }
    }
    return out;
}

namespace {

// Bytes 0x80-0xBF that, read as Windows-1252, may well follow a letter in
// text: quotes, dashes, "…", "›", "™", a no-break space, "©", "«", a soft
// hyphen, "®", "°", "²", "³", "´", "¹", "»".
bool followsAWord(unsigned char b) {
    static constexpr unsigned char kFollowers[] = {0x85, 0x8B, 0x91, 0x92, 0x93, 0x94, 0x96,
                                                   0x97, 0x99, 0x9B, 0xA0, 0xA9, 0xAB, 0xAD,
                                                   0xAE, 0xB0, 0xB2, 0xB3, 0xB4, 0xB9, 0xBB};
    return std::find(std::begin(kFollowers), std::end(kFollowers), b) != std::end(kFollowers);
}

bool isMark(char32_t c) {
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return true;
    default:
        return false;
    }
}

// Whether a decoded character is plausible text; before is the character
// in front of it (0 at the start).
bool plausible(char32_t c, char32_t before) {
    if (c < 0xA0 || QChar::isNonCharacter(c))
        return false; // the C1 controls
    if ((c >= 0x250 && c <= 0x2AF) || (c >= 0x700 && c <= 0x7FF))
        return false; // phonetic letters; Syriac, Thaana, N'Ko
    switch (QChar::category(c)) {
    case QChar::Other_NotAssigned:
    case QChar::Other_PrivateUse:
    case QChar::Other_Surrogate:
    case QChar::Other_Control:
        return false;
    default:
        break;
    }
    if (!isMark(c))
        return true;
    // A combining mark needs a base: a general accent (or a variation
    // selector) any letter, symbol or mark, a mark of a script a letter of
    // that script.
    if (before == 0)
        return false;
    const QChar::Script script = QChar::script(c);
    if (script == QChar::Script_Inherited || script == QChar::Script_Common)
        return QChar::isLetter(before) || isMark(before) ||
               QChar::category(before) == QChar::Symbol_Other;
    return QChar::script(before) == script;
}

} // namespace

// The program writes its data files in Windows-1252, and a Windows-1252 text
// can form valid UTF-8 by chance: a capital letter with an accent or "ß"
// followed by one of the code page's punctuation marks ("Fuß–Weg" holds
// DF 96, as UTF-8 the N'Ko letter U+07D6). A file from a Linux editor is
// UTF-8. The bytes are taken for UTF-8 only when
//  1. they are valid UTF-8 (shortest forms, no surrogates) with at least one
//     multi-byte sequence;
//  2. every sequence decodes to plausible text: no C1 control, unassigned,
//     private-use or non-character, nothing of U+0250-U+02AF (phonetic
//     letters) or U+0700-U+07FF (Syriac, Thaana, N'Ko: where "Ü", "Ý", "Þ"
//     and "ß" before a punctuation mark land), and a combining mark only on
//     a base it can stand on (a Hebrew point after a Hebrew letter);
//  3. at least one sequence is plain mojibake as Windows-1252: every one
//     except a letter (or "×") followed only by bytes that may follow a word
//     (followsAWord). "Ã¤" (ä), "â€“" (–), "Å‚" (ł), "Ð¨" (Ш) are mojibake;
//     "Ä“" (Ĕ) and "Î©" (Ω) could be either, and a file holding nothing else
//     stays Windows-1252. The leads "Â", "Ã" and "â" (all of Latin-1 and
//     the common punctuation and signs) are never meant before such bytes.
// A text the program writes that would still pass for UTF-8 (someone typed
// "Ã¤") is marked when it is written (IniDocument::toBytes).
bool isUtf8Text(const QByteArray &bytes) {
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    bool mojibake = false;
    char32_t before = 0;
    for (qsizetype i = 0; i < n;) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            before = b;
            ++i;
            continue;
        }
        int len = 0;
        char32_t cp = 0;
        if (b >= 0xC2 && b <= 0xDF) {
            len = 2;
            cp = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            len = 3;
            cp = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            len = 4;
            cp = b & 0x07;
        } else {
            return false;
        }
        if (i + len > n)
            return false;
        bool ambiguous = b != 0xC2 && b != 0xC3 && b != 0xE2;
        for (int k = 1; k < len; ++k) {
            const unsigned char c = p[i + k];
            if ((c & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (c & 0x3F);
            ambiguous = ambiguous && followsAWord(c);
        }
        if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        if (!plausible(cp, before))
            return false;
        mojibake = mojibake || !ambiguous;
        before = cp;
        i += len;
    }
    return mojibake;
}

// Text of a plain-text file: BOM when present, else UTF-8 when isUtf8Text,
// else Windows-1252.
QString decodePlain(const QByteArray &data) {
    auto bom = QStringConverter::encodingForData(data);
    if (bom) {
        QStringDecoder dec(*bom);
        QString s = dec(data);
        if (!s.isEmpty() && s[0] == QChar(0xFEFF))
            s.remove(0, 1);
        return s;
    }
    if (isUtf8Text(data))
        return QString::fromUtf8(data);
    return cp1252::decode(data);
}

QByteArray encodeCp1252(const QString &s) { return cp1252::encode(s); }

bool isRtf(const QByteArray &data) {
    qsizetype i = 0;
    // leading white space is allowed by most readers
    while (i < data.size() &&
           (data[i] == ' ' || data[i] == '\r' || data[i] == '\n' || data[i] == '\t'))
        ++i;
    return data.mid(i, 5) == "{\\rtf";
}

} // namespace brivex::textcodec
