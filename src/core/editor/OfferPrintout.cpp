/*
 * Builds the offer printout as one CR LF text, plus the short header and footer strings of the
 * printouts. OfferPrintoutText starts with an empty line and adds each section through block(),
 * which appends the section's line end and a given number of empty lines. The flags in OfferInput
 * decide which sections appear. Free text from the input (company address, customer, remark) goes
 * through withCrLf first, so its own line breaks match the CR LF of the rest.
 */
#include "core/editor/OfferPrintout.h"

namespace brivex {

namespace {
const QString CRLF = QStringLiteral("\r\n");

QString tabs(int n) { return QString(n, QLatin1Char('\t')); }

// A block: its text, its line end, then n empty lines.
void block(QString &out, const QString &text, int emptyAfter) {
    out += text;
    out += CRLF;
    for (int i = 0; i < emptyAfter; ++i)
        out += CRLF;
}
} // namespace

// Walks the text once and consumes a CR followed by LF as one pair, so "a\r\nb" keeps a single CR
// LF while "a\rb" and "a\nb" each become "a\r\nb". The 16 spare characters only cover a few added
// CRs; more simply grow the string.
QString withCrLf(const QString &text) {
    QString out;
    out.reserve(text.size() + 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r')) {
            out += CRLF;
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('\n')) {
            out += CRLF;
        } else {
            out += c;
        }
    }
    return out;
}

QString OfferPrintoutText(const OfferInput &in) {
    QString out = CRLF;
    if (in.withCompany) {
        block(out, QStringLiteral("Angebot von:"), 1);
        block(out, withCrLf(in.companyAddress), 1);
    } else {
        block(out, QStringLiteral("Angebot:"), 1);
    }
    if (!in.customer.isEmpty())
        block(out, QStringLiteral("für Kunde: ") + tabs(4) + withCrLf(in.customer), 1);
    // The customer line is dropped when its text is empty; the remark needs both its flag and a
    // non-empty text.
    if (in.withRemark && !in.remark.isEmpty())
        block(out, QStringLiteral("Bemerkung: ") + tabs(4) + withCrLf(in.remark), 1);
    if (in.withDateTime)
        block(out,
              QStringLiteral("Datum / Uhrzeit: ") + tabs(3) + in.date + QStringLiteral(" / ") +
                  in.time + QStringLiteral(" Uhr"),
              2);
    block(out, QStringLiteral("Zu Kalkulierender Text:"), 1);
    // The quoted text is not passed through withCrLf, so its line breaks stay as given.
    block(out, QLatin1Char('"') + in.quoted + QLatin1Char('"'), 2);
    if (in.withPrices) {
        const OfferPriceLines &p = in.prices;
        block(out, QStringLiteral("Zusätzliche Informationen:"), 1);
        const QString lines[] = {
            QStringLiteral("Schriftart: ") + tabs(4) + p.fontName,
            QStringLiteral("Textlänge in Zeichen: ") + tabs(3) + p.textLength,
            QStringLiteral("Texthöhe in ") + p.heightUnit + QStringLiteral(": ") + tabs(3) +
                HeightWithUnit(p.height, p.heightUnit),
            QStringLiteral("Einzelpreis pro Zeichen netto: ") + tabs(2) + p.unitNet,
            QStringLiteral("Einzelpreis pro Zeichen brutto: ") + tabs(2) + p.unitGross,
            QStringLiteral("Stückzahl (Schriftzüge): ") + tabs(2) + p.pieces,
            QStringLiteral("Einzelpreis Netto: ") + tabs(3) + p.pieceNet,
            QStringLiteral("Nettopreis * ") + p.pieces + QStringLiteral(" Stück: ") + tabs(3) +
                p.netAll,
            QStringLiteral("Aufpreis/Rabatt: ") + tabs(3) + p.adjustment,
            QStringLiteral("Nettopreis Gesamt: ") + tabs(3) + p.netTotal,
            QStringLiteral("Mwst. in %: ") + tabs(4) + p.vatRate,
            QStringLiteral("Mwst. Anteil: ") + tabs(4) + p.vatShare,
            QStringLiteral("Bruttopreis Gesamt: ") + tabs(3) + p.grossTotal,
        };
        for (const QString &l : lines)
            block(out, l, 0);
        // The price lines have no empty lines between them; one extra CR LF after the last line
        // closes the section.
        out += CRLF;
    }
    return out;
}

QString DocumentFooter(const QString &title, const QString &panel1, const QString &documentPath) {
    // An empty panel1 makes the footer the title alone; documentPath is then not used.
    if (panel1.isEmpty())
        return title;
    return title + QStringLiteral("  -  Datei: ") + documentPath;
}

QString ContainerPrintoutHeader(const QString &date, const QString &time) {
    return QStringLiteral("Container - Ausdruck vom ") + date + QStringLiteral(" um ") + time;
}

QString FormattedTextHeader(const QString &fontName) {
    return QStringLiteral("Originalausdruck - Schriftart: ") + fontName;
}

} // namespace brivex
