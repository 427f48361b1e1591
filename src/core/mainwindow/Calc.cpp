#include "core/mainwindow/Calc.h"

#include <cmath>

namespace brivex {

namespace {

const QString kEur = QStringLiteral("EUR");
const QString kDm = QStringLiteral("DM");

// An amount rounded to whole hundredths, halves away from zero (what its
// label shows).
Currency roundToCents(Currency c) {
    const int64_t raw = c.raw();
    const int64_t rest = raw % 100; // sign follows raw
    int64_t cents = raw - rest;
    if (rest >= 50)
        cents += 100;
    else if (rest <= -50)
        cents -= 100;
    return Currency::fromRaw(cents);
}

QString money(Currency c, const QString &unit) { return c.format(unit); }
QString money(double v, const QString &unit) {
    return FormatTwoDecimals(v) + QLatin1Char(' ') + unit;
}

Currency absolute(Currency c) { return c < Currency() ? -c : c; }

} // namespace

QString FormatTwoDecimals(double value, bool dot) {
    // Straight from the double: made an amount first, a value between x.xx495
    // and x.xx5 would round up twice.
    return dot ? formatFixed2Dot(value) : formatFixed2(value);
}

QString calcLabelName(CalcLabel label) {
    static const char *const names[CalcLabelCount] = {
        "lblTextlenBox",   "lblTH",           "lblPreisNetto",
        "lblStückp",       "lblPNettoAuf",    "lblPreisNettoGesamt",
        "lblBruttoGesamt", "lblEURO",         "lblEURObrutto",
        "lblMwstAnteil",   "lblMwstG",        "lblMwstSatz",
        "lblMwstG1",       "lblAufpreisSolo", "lblEinzelpreisZeichen",
        "lblEinzelBrutto", "lbltexthöhe"};
    return QString::fromUtf8(names[int(label)]);
}

int32_t CountedLength(const TextCounts &c, bool countBlanks) {
    // A character outside the BMP is one character, though two code units; a
    // picture or a note mark is no lettering.
    return int32_t(c.characters() - 2 * c.pairs - (countBlanks ? 0 : c.blanks) - c.objects);
}

int32_t CountedLength(const QString &text, bool countBlanks) {
    // Counts what is removed: the CR LF pairs (counting them equals a
    // left-to-right replace) and, when blanks are not counted, every blank
    // (no blank is part of a pair).
    return CountedLength(countText(text), countBlanks);
}

CalcResult ComputeCalc(const CalcInput &in) {
    CalcResult r;
    auto set = [&r](CalcLabel l, QString caption, std::optional<QString> tip = std::nullopt) {
        r.labels[size_t(l)] = CalcLabelText{std::move(caption), std::move(tip)};
    };

    // A selection of exactly one line break changes nothing.
    if (in.selLength >= 1 && in.selText.size() == 2 && in.selText.at(0) == QLatin1Char('\r') &&
        in.selText.at(1) == QLatin1Char('\n')) {
        r.skipped = true;
        return r;
    }

    // The counted text, and its pictures and notes, which are not priced.
    qsizetype objects = in.countedObjects;
    if (in.countedLength) {
        r.textLength = *in.countedLength;
    } else {
        const TextCounts c = countText(in.selLength >= 1 ? in.selText : in.text);
        r.textLength = CountedLength(c, in.countBlanks == 1);
        objects = c.objects;
    }
    const QString len = QString::number(r.textLength);
    set(CalcLabel::lblTextlenBox, len, QStringLiteral("Textlänge in Zeichen: ") + len);

    // The price per character.
    r.price = LeadingNumber(in.priceCell);
    const double price = r.price;
    set(CalcLabel::lblTH, QStringLiteral("Texthöhe in ") + in.heightUnit + QLatin1Char(':'));

    // The pieces (typed: a comma is a decimal separator too).
    const double pieces = LeadingNumberTyped(in.pieces);
    const double surchargeEuro = LeadingNumberTyped(in.surchargeEuro);
    const double discountEuro = LeadingNumberTyped(in.discountEuro);
    const QString vat = QString::number(in.vatPercent);

    // The money, from the piece price to the adjustments. Any amount out of range ends up here as
    // an error.
    try {
        const int64_t tl = r.textLength;
        if (in.addOnPerPiece == Currency()) {
            r.netPrice = Currency::fromDouble((price * double(tl)) * pieces);
        } else {
            const Currency one = Currency::fromDouble(price * double(tl)) + in.addOnPerPiece;
            r.netPrice = Currency::fromDouble(one.toDouble() * pieces);
        }
        const QString net = money(r.netPrice, kEur);

        // The piece price.
        r.piecePrice = Currency::fromDouble(double(tl) * price) + in.addOnPerPiece;
        const QString piece = money(r.piecePrice, kEur);

        // The net total T; both percentages are taken of NetPrice.
        Currency t =
            r.netPrice + Currency::fromDouble(surchargeEuro) - Currency::fromDouble(discountEuro);
        Currency w, u;
        const double netD = r.netPrice.toDouble();
        if (in.fixedDiscount.endsWith(QLatin1Char('%'))) {
            u = Currency::fromDouble(netD * LeadingNumber(in.fixedDiscount) / 100.0);
            t = t - u;
        }
        if (in.fixedSurcharge.endsWith(QLatin1Char('%'))) {
            w = Currency::fromDouble(netD * LeadingNumber(in.fixedSurcharge) / 100.0);
            t = t + w;
        }
        if (in.fixedSurcharge.endsWith(kEur)) {
            w = Currency::fromDouble(LeadingNumber(in.fixedSurcharge));
            t = t + w;
        }
        if (in.fixedDiscount.endsWith(kEur)) {
            u = Currency::fromDouble(LeadingNumber(in.fixedDiscount));
            t = t - u;
        }
        r.total = t;
        const QString total = money(t, kEur);

        // The gross total.
        r.gross = t + Currency::fromDouble((t * in.vatPercent).toDouble() / 100.0);
        // DM net from T as its label shows it.
        const Currency d = Currency::fromDouble(1.95583 * roundToCents(t).toDouble());
        // DM gross.
        const double dgExact = d.toDouble() * (double(in.vatPercent) / 100.0 + 1.0);
        const Currency dg = Currency::fromDouble(dgExact);
        // The VAT share.
        const Currency vatShare = r.gross - t;
        // Surcharges minus discounts.
        r.adjustmentSum = Currency::fromDouble(surchargeEuro - discountEuro) + (w - u);
        const QString adj = money(absolute(r.adjustmentSum), kEur);

        set(CalcLabel::lblPreisNetto, net, QStringLiteral("Nettopreis: ") + net);
        set(CalcLabel::lblStückp, piece, QStringLiteral("Preis pro Stück: ") + piece);
        set(CalcLabel::lblPNettoAuf, total, QStringLiteral("Nettopreis Gesamt:") + total);
        set(CalcLabel::lblPreisNettoGesamt, total);
        set(CalcLabel::lblBruttoGesamt, money(r.gross, kEur));
        const QString dm = money(d, kDm);
        set(CalcLabel::lblEURO, dm, QStringLiteral("Nettopreis in DM: ") + dm);
        set(CalcLabel::lblEURObrutto, money(dg, kDm),
            QStringLiteral("Bruttopreis in DM: ") + money(dgExact, kDm));
        const QString share = money(vatShare, kEur);
        set(CalcLabel::lblMwstAnteil, share, QStringLiteral("Mwst. Anteil: ") + share);
        set(CalcLabel::lblMwstG, share);
        set(CalcLabel::lblAufpreisSolo, adj, QStringLiteral("Aufpreis/Rabatt: ") + adj);
        // The colour of the totals.
        r.totalsColour = t < Currency() ? CalcRed : CalcGreen;
    } catch (const AppError &e) {
        r.error = e;
        r.netPrice = r.piecePrice = r.total = r.gross = r.adjustmentSum = Currency();
        const QString &o = CalcOverflowText;
        set(CalcLabel::lblPreisNetto, o, QStringLiteral("Nettopreis: ") + o);
        set(CalcLabel::lblStückp, o, QStringLiteral("Preis pro Stück: ") + o);
        set(CalcLabel::lblPNettoAuf, o, QStringLiteral("Nettopreis Gesamt:") + o);
        set(CalcLabel::lblPreisNettoGesamt, o);
        set(CalcLabel::lblBruttoGesamt, o);
        set(CalcLabel::lblEURO, o, QStringLiteral("Nettopreis in DM: ") + o);
        set(CalcLabel::lblEURObrutto, o, QStringLiteral("Bruttopreis in DM: ") + o);
        set(CalcLabel::lblMwstAnteil, o, QStringLiteral("Mwst. Anteil: ") + o);
        set(CalcLabel::lblMwstG, o);
        set(CalcLabel::lblAufpreisSolo, o, QStringLiteral("Aufpreis/Rabatt: ") + o);
        r.totalsColour = CalcRed;
    }

    // The VAT rate.
    set(CalcLabel::lblMwstSatz, vat + QStringLiteral(" %"), vat + QStringLiteral(" % Mwst."));
    set(CalcLabel::lblMwstG1, QStringLiteral("Mwst. ") + vat + QStringLiteral(" %"));

    // The price per character, net and gross.
    const QString each = money(price, kEur);
    set(CalcLabel::lblEinzelpreisZeichen, each,
        QStringLiteral("Einzelpreis pro Zeichen netto: ") + each);
    const QString eachGross = money(price + price * double(in.vatPercent) / 100.0, kEur);
    set(CalcLabel::lblEinzelBrutto, eachGross,
        QStringLiteral("Einzelpreis pro Zeichen brutto: ") + eachGross);

    // The height label.
    const QString heightPrefix =
        QStringLiteral("Texthöhe in ") + in.heightUnit + QStringLiteral(": ");
    if (price > 0)
        set(CalcLabel::lbltexthöhe, in.heightName, heightPrefix + in.heightName);
    else
        set(CalcLabel::lbltexthöhe, QStringLiteral("0"), heightPrefix + QStringLiteral("0"));

    // What is enabled.
    r.inputsEnabled = price > 0 && r.textLength >= 1;
    // A text of a picture alone has nothing to price but is still a document.
    r.documentCommandsEnabled = r.textLength >= 1 || objects >= 1;

    // The status bar.
    r.panel1Tooltip = in.panel1Text;
    r.panel2Text = in.selFontName + QStringLiteral(" / Ze, Pos: ") + QString::number(in.caretLine) +
                   QStringLiteral(", ") + QString::number(in.selStart);
    return r;
}

std::optional<QString> EuroFromPercent(Currency netPrice, const QString &percentText) {
    if (netPrice == Currency())
        return std::nullopt;
    const double v = netPrice.toDouble() * LeadingNumberTyped(percentText) / 100.0;
    if (!std::isfinite(v))
        return std::nullopt;
    return FormatTwoDecimals(v, true);
}

std::optional<QString> PercentFromEuro(Currency netPrice, const QString &euroText) {
    if (netPrice == Currency())
        return std::nullopt;
    try {
        // The euro amount as its two-decimal text shows it, read back.
        const Currency e = Currency::fromDouble(
            LeadingNumber(FormatTwoDecimals(LeadingNumberTyped(euroText), true)));
        const double pct = ((netPrice + e) * 100).toDouble() / netPrice.toDouble() - 100.0;
        if (!std::isfinite(pct))
            return std::nullopt;
        return FormatTwoDecimals(pct, true);
    } catch (const AppError &) {
        return std::nullopt;
    }
}

} // namespace brivex
