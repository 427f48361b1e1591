#pragma once
// The lettering record of the price calculation's worked example: the text
// "Werbung" (7 characters) at the height "50" for 1.40 per character, 3
// pieces, VAT 19 %, a surcharge of 5.00 EUR, the fixed surcharge "10 %" and
// the fixed discount "2.50 EUR", unit mm, font Arial; German number format.
#include <QString>

namespace brivex::test {

inline QString workedExampleRecord() {
    return QStringLiteral("\r\nZu Kalkulierender Text: \r\n\r\n\"Werbung\"\r\n\r\n"
                          "Schriftart: \t\t\tArial\r\n"
                          "Textlänge in Zeichen: \t\t7\r\n"
                          "Texthöhe in mm: \t\t\t50 mm\r\n"
                          "Einzelpreis pro Zeichen netto: \t1,40 EUR\r\n"
                          "Einzelpreis pro Zeichen brutto: \t1,67 EUR\r\n"
                          "Stückzahl (Schriftzüge): \t\t3\r\n"
                          "Einzelpreis Netto: \t\t\t9,80 EUR\r\n"
                          "Nettopreis * 3 Stück: \t\t29,40 EUR\r\n"
                          "Aufpreis/Rabatt: \t\t\t5,44 EUR\r\n"
                          "Nettopreis Gesamt:   \t\t34,84 EUR\r\n"
                          "Mwst. in %: \t\t\t19 %\r\n"
                          "Mwst. Anteil: \t\t\t6,62 EUR\r\n"
                          "Bruttopreis Gesamt: \t\t41,46 EUR\r\n\r\n\r\n") +
           QStringLiteral("\r\n") + QString(125, QLatin1Char('-')) + QStringLiteral("\r\n\r\n");
}

} // namespace brivex::test
