#include "core/mainwindow/NumberInput.h"

#include <QRegularExpression>

namespace brivex {

std::optional<QString> FilterNumberText(NumberField kind, const QString &text) {
    if (text.isEmpty())
        return text;
    const QChar sep = kind == NumberField::DecimalComma ? QLatin1Char(',') : QLatin1Char('.');
    // German grouping where it cannot be meant otherwise: points between
    // groups of three before a decimal comma, or more than one such point. In
    // the piece count, which has no decimals, one point groups as well. A
    // single "12.500" in a field whose decimal point is the point stays a
    // decimal.
    static const QRegularExpression groupedComma(
        QStringLiteral("^[0-9]{1,3}(\\.[0-9]{3})+,[0-9]*$"));
    static const QRegularExpression groupedMany(QStringLiteral("^[0-9]{1,3}(\\.[0-9]{3}){2,}$"));
    static const QRegularExpression groupedOne(QStringLiteral("^[0-9]{1,3}(\\.[0-9]{3})+$"));
    const QString t = text.trimmed();
    if (groupedComma.match(t).hasMatch()) {
        if (kind == NumberField::Whole)
            return std::nullopt;
        QString n = t;
        n.remove(QLatin1Char('.'));
        n.replace(QLatin1Char(','), sep);
        return n;
    }
    if (groupedMany.match(t).hasMatch() ||
        (kind == NumberField::Whole && groupedOne.match(t).hasMatch())) {
        QString n = t;
        n.remove(QLatin1Char('.'));
        return n;
    }
    QString out;
    out.reserve(t.size());
    int separators = 0;
    for (QChar c : t) {
        if (c.isDigit() && c.unicode() < 128) {
            out += c;
            continue;
        }
        if (kind == NumberField::Whole)
            return std::nullopt;
        if (c == QLatin1Char('.') || c == QLatin1Char(',')) {
            if (++separators > 1)
                return std::nullopt;
            out += sep;
            continue;
        }
        return std::nullopt;
    }
    return out;
}

} // namespace brivex
