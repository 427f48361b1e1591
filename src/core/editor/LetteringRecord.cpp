/*
 * Builds the plain-text lettering record with CR LF line ends. takeCaptions copies a calculation's
 * label captions into the input, and LetteringRecordText then writes the header, the quoted text,
 * one line per label with its caption, and the closing rule. Call takeCaptions first: captions it
 * has not filled stay empty strings in the record.
 */
#include "core/editor/LetteringRecord.h"

#include "core/pricelists/PriceList.h"

namespace brivex {

namespace {
const QString crlf = QStringLiteral("\r\n");
QString tabs(int n) { return QString(n, QLatin1Char('\t')); }
} // namespace

QString recordRule() { return QString(125, QLatin1Char('-')); }

void LetteringRecordInput::takeCaptions(const CalcResult &r) {
    // Copies by index, so captions[i] holds the caption of label i and caption(CalcLabel) reads it
    // back.
    for (int i = 0; i < CalcLabelCount; ++i)
        captions[size_t(i)] = r.labels[size_t(i)].caption;
}

QString LetteringRecordText(const LetteringRecordInput &in) {
    using L = CalcLabel;
    const QString quote(QLatin1Char('"'));
    QString s;
    // Reserves room for the fixed label lines plus the quoted text, so the appends below seldom
    // reallocate.
    s.reserve(1024 + in.quoted.size());
    s += crlf + QStringLiteral("Zu Kalkulierender Text: ") + crlf + crlf + quote + in.quoted +
         quote + crlf + crlf;
    s += QStringLiteral("Schriftart: ") + tabs(3) + in.fontName + crlf;
    s += QStringLiteral("Textlänge in Zeichen: ") + tabs(2) + in.caption(L::lblTextlenBox) + crlf;
    s += QStringLiteral("Texthöhe in ") + in.heightUnit + QStringLiteral(": ") + tabs(3) +
         HeightWithUnit(in.caption(L::lbltexthöhe), in.heightUnit) + crlf;
    s += QStringLiteral("Einzelpreis pro Zeichen netto: ") + tabs(1) +
         in.caption(L::lblEinzelpreisZeichen) + crlf;
    s += QStringLiteral("Einzelpreis pro Zeichen brutto: ") + tabs(1) +
         in.caption(L::lblEinzelBrutto) + crlf;
    s += QStringLiteral("Stückzahl (Schriftzüge): ") + tabs(2) + in.pieces + crlf;
    s += QStringLiteral("Einzelpreis Netto: ") + tabs(3) + in.caption(L::lblStückp) + crlf;
    s += QStringLiteral("Nettopreis * ") + in.pieces + QStringLiteral(" Stück: ") + tabs(2) +
         in.caption(L::lblPreisNetto) + crlf;
    s += QStringLiteral("Aufpreis/Rabatt: ") + tabs(3) + in.caption(L::lblAufpreisSolo) + crlf;
    s += QStringLiteral("Nettopreis Gesamt:   ") + tabs(2) + in.caption(L::lblPNettoAuf) + crlf;
    s += QStringLiteral("Mwst. in %: ") + tabs(3) + in.caption(L::lblMwstSatz) + crlf;
    s += QStringLiteral("Mwst. Anteil: ") + tabs(3) + in.caption(L::lblMwstAnteil) + crlf;
    // These three line ends plus the CR LF that opens the closing give four breaks between the
    // last label line and the rule.
    s += QStringLiteral("Bruttopreis Gesamt: ") + tabs(2) + in.caption(L::lblBruttoGesamt) + crlf +
         crlf + crlf;
    s += crlf + recordRule() + crlf + crlf;
    return s;
}

} // namespace brivex
