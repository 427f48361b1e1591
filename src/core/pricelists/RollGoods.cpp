/*
 * Turns a cut's size, unit and square-metre price into euro amounts and writes one calculation as
 * a tab-aligned text record. calcRollGoods passes each stage through Currency before the next one
 * uses it, so the record that rollGoodsRecordText builds from the result shows the same figures
 * that were added up.
 */
#include "core/pricelists/RollGoods.h"

namespace brivex {

QString rollUnitText(RollUnit unit) {
    switch (unit) {
    case RollUnit::Centimetre:
        return QStringLiteral("cm");
    case RollUnit::Millimetre:
        return QStringLiteral("mm");
    case RollUnit::Metre:
        break;
    }
    // Metre, and any value outside the three listed, falls through to "m".
    return QStringLiteral("m");
}

RollGoodsResult calcRollGoods(double length, double width, RollUnit unit, double pricePerSqm,
                              double pieces, int vatPercent) {
    double piece = 0;
    // Evaluated in this order so the binary results match the worked figures.
    switch (unit) {
    case RollUnit::Metre:
        piece = length * width * pricePerSqm;
        break;
    case RollUnit::Centimetre:
        // Each side is converted to metres before multiplying; 250 cm by 120 cm at 10 euro gives
        // 2.5 * 1.2 * 10 = 30.
        piece = (length / 100.0) * (width / 100.0) * pricePerSqm;
        break;
    case RollUnit::Millimetre:
        piece = (length / 1000.0) * (width / 1000.0) * pricePerSqm;
        break;
    }
    RollGoodsResult r;
    r.piece = Currency::fromDouble(piece);
    // The net multiplies the already converted piece price, so the total is the pieces times the
    // piece price as shown, not the unconverted one.
    r.net = Currency::fromDouble(r.piece.toDouble() * pieces);
    // VAT: percent x net exactly in fixed point, the division by 100 in floating point.
    const Currency vatTimes100 = r.net * vatPercent;
    r.vat = Currency::fromDouble(vatTimes100.toDouble() / 100.0);
    // Gross is the sum of the two amounts already held as Currency, so the net and VAT in the
    // record add up to it.
    r.gross = r.net + r.vat;
    return r;
}

QString rollGoodsRecordText(const RollGoodsRecordData &d) {
    const QString crlf = QStringLiteral("\r\n");
    const QString tab = QStringLiteral("\t");
    const QString eur = QStringLiteral("EUR");
    const QString sm = rollUnitText(d.unit);
    QString s;
    s += crlf;
    s += QStringLiteral("Folien-Rollenware: ") + crlf + crlf;
    s += QStringLiteral("Folie: ") + tab.repeated(4) + d.foilName + crlf;
    // The stored cell's padding blanks are trimmed so that the price follows the tabs directly.
    s += QStringLiteral("Preis pro qm: ") + tab.repeated(3) + d.priceCell.trimmed() + crlf + crlf;
    s += QStringLiteral("Stückzahl: ") + tab.repeated(3) + d.piecesText + crlf;
    s += QStringLiteral("Länge * Breite in ") + sm + QStringLiteral(":   ") + tab.repeated(2) +
         d.lengthText + QStringLiteral(" * ") + d.widthText + QLatin1Char(' ') + sm + crlf;
    s += QStringLiteral("Stückpreis Netto:      ") + tab.repeated(2) + d.result.piece.format(eur) +
         crlf;
    s +=
        QStringLiteral("Gesamtpreis Netto:   ") + tab.repeated(2) + d.result.net.format(eur) + crlf;
    s += QStringLiteral("Mwst. in %: ") + tab.repeated(3) + QString::number(d.vatPercent) +
         QStringLiteral(" %") + crlf;
    s += QStringLiteral("Gesamtpreis Brutto: ") + tab.repeated(2) + d.result.gross.format(eur) +
         crlf + crlf + crlf;
    // The totals above are euro amounts; for reference the block shows them in
    // DM at the fixed rate, as the main window does.
    const Currency netDm = Currency::fromDouble(d.result.net.toDouble() * DmPerEuro);
    const Currency grossDm = Currency::fromDouble(d.result.gross.toDouble() * DmPerEuro);
    s += QStringLiteral("Zur Information -  entspricht in DM:") + crlf + crlf;
    s += QStringLiteral("Nettopreis in DM: ") + tab.repeated(2) +
         netDm.format(QStringLiteral("DM")) + crlf;
    s += QStringLiteral("Bruttopreis in DM: ") + tab.repeated(2) +
         grossDm.format(QStringLiteral("DM")) + crlf;
    // The closing rule and empty line separate this record from the next one appended to the
    // container.
    s += crlf + QString(125, QLatin1Char('-')) + crlf + crlf;
    return s;
}

} // namespace brivex
