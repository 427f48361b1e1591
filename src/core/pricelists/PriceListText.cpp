/*
 * Builds the price list's plain-text table in one pass: a fixed heading block, then each name
 * padded or wrapped with its cell right-aligned after it. Each finished row is reported to the
 * optional progress callback.
 */
#include "core/pricelists/PriceListText.h"

namespace brivex {

QString buildPriceListText(const QStringList &names, const QStringList &cells,
                           const QString &heightUnit, const std::function<void(int)> &progress) {
    const QString crlf = QStringLiteral("\r\n");
    QString s = crlf + crlf;
    s += QStringLiteral("Versalienhöhe") + QString(45, QLatin1Char(' ')) +
         QStringLiteral("Preis:") + crlf;
    s += QStringLiteral("in ") + heightUnit + crlf + crlf;
    const int n = int(names.size());
    for (int i = 0; i < n; ++i) {
        const QString &name = names.at(i);
        // A row past the end of cells gets an empty price, written as 25 blanks.
        const QString cell = i < cells.size() ? cells.at(i) : QString();
        // A name of exactly 40 characters still fits its field; 41 moves it to its own line.
        if (name.size() > PriceTextNameWidth) {
            s += name + crlf;
            s += QString(PriceTextNameWidth, QLatin1Char(' '));
        } else {
            s += name.leftJustified(PriceTextNameWidth, QLatin1Char(' '));
        }
        s += cell.rightJustified(PriceTextPriceWidth, QLatin1Char(' ')) + crlf;
        if (progress)
            progress(i);
    }
    return s;
}

} // namespace brivex
