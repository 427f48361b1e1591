#include "core/platform/TextCodec.h"

#include "core/platform/Cp1252.h"

#include <QStringDecoder>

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

// Text of a plain-text file: BOM when present, else UTF-8 when valid, else
// Windows-1252.
QString decodePlain(const QByteArray &data) {
    auto bom = QStringConverter::encodingForData(data);
    if (bom) {
        QStringDecoder dec(*bom);
        QString s = dec(data);
        if (!s.isEmpty() && s[0] == QChar(0xFEFF))
            s.remove(0, 1);
        return s;
    }
    {
        QStringDecoder dec(QStringDecoder::Utf8);
        QString s = dec(data);
        if (!dec.hasError())
            return s;
    }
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
