// The offer text builder and the printout headers and footers.
#include "core/editor/OfferPrintout.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

using namespace brivex;

namespace {
// Four tabs, the gap the printout puts between the "für Kunde: " label and the customer name.
const QString T4 = QStringLiteral("\t\t\t\t");

// Baseline input shared by the tests: a company whose address already holds a CR LF, a customer, a
// remark that has text but is unchecked, date and time on, and prices off. Each case below copies
// it and changes only a few fields.
OfferInput workedExample() {
    OfferInput in;
    in.withCompany = true;
    in.companyAddress = QStringLiteral("Schilder Maier\r\nHauptstr. 1");
    in.customer = QStringLiteral("Herr Kunde");
    in.withRemark = false;
    in.remark = QStringLiteral("nicht drucken");
    in.withDateTime = true;
    in.date = QStringLiteral("01.02.2026");
    in.time = QStringLiteral("10:11:12");
    in.quoted = QStringLiteral("ABC");
    in.withPrices = false;
    return in;
}
} // namespace

TEST(OfferPrintout, WorkedExampleLineByLine) {
    const QString text = OfferPrintoutText(workedExample());
    // Splitting on CR LF leaves one empty element after the final line end, which is why the
    // expected list closes with an extra empty string.
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    const QStringList expected = {
        QString(),
        QStringLiteral("Angebot von:"),
        QString(),
        QStringLiteral("Schilder Maier"),
        QStringLiteral("Hauptstr. 1"),
        QString(),
        QStringLiteral("für Kunde: ") + T4 + QStringLiteral("Herr Kunde"),
        QString(),
        QStringLiteral("Datum / Uhrzeit: \t\t\t01.02.2026 / 10:11:12 Uhr"),
        QString(),
        QString(),
        QStringLiteral("Zu Kalkulierender Text:"),
        QString(),
        QStringLiteral("\"ABC\""),
        QString(),
        QString(),
        QString(), // after the last CR LF
    };
    EXPECT_EQ(lines, expected);
    // Each CR LF holds exactly one LF, so equal counts mean no LF appears without a CR before it.
    EXPECT_EQ(text.count(QLatin1Char('\n')), text.count(QStringLiteral("\r\n")))
        << "every line end is CR LF";
}

TEST(OfferPrintout, OptionalBlocks) {
    struct Case {
        const char *name;
        std::function<void(OfferInput &)> change;
        QString mustContain;
        QString mustNotContain;
    };
    // An empty mustContain or mustNotContain means that check is skipped for the case.
    const Case cases[] = {
        {"no company", [](OfferInput &i) { i.withCompany = false; },
         QStringLiteral("\r\nAngebot:\r\n\r\nfür Kunde"), QStringLiteral("Angebot von:")},
        {"company checked but empty address",
         [](OfferInput &i) {
             // Customer and date are cleared as well, so the empty address block runs straight
             // into the text heading. The "Angebot von:" heading stays, rather than switching to
             // the "Angebot:" heading used when there is no company.
             i.companyAddress.clear();
             i.customer.clear();
             i.withDateTime = false;
         },
         QStringLiteral("\r\nAngebot von:\r\n\r\n\r\n\r\nZu Kalkulierender Text:"),
         QStringLiteral("Angebot:")},
        {"empty customer", [](OfferInput &i) { i.customer.clear(); },
         QStringLiteral("Hauptstr. 1\r\n\r\nDatum"), QStringLiteral("für Kunde")},
        {"remark printed with its line breaks",
         [](OfferInput &i) {
             // The remark holds a bare LF, and the printout is expected to end that line with CR
             // LF. The remark is labelled like the customer, with four tabs before the text.
             i.withRemark = true;
             i.remark = QStringLiteral("Zeile 1\nZeile 2");
         },
         QStringLiteral("Herr Kunde\r\n\r\nBemerkung: \t\t\t\tZeile 1\r\nZeile 2\r\n\r\nDatum"),
         QString()},
        {"remark checked but empty",
         [](OfferInput &i) {
             // A checked but empty remark prints no label, so the customer block is followed
             // directly by the date block.
             i.withRemark = true;
             i.remark.clear();
         },
         QStringLiteral("Herr Kunde\r\n\r\nDatum"), QStringLiteral("Bemerkung")},
        {"remark unchecked", [](OfferInput &) {}, QString(), QStringLiteral("Bemerkung")},
        {"no date", [](OfferInput &i) { i.withDateTime = false; },
         QStringLiteral("Herr Kunde\r\n\r\nZu Kalkulierender Text:"), QStringLiteral("Uhrzeit")},
        {"quoted text keeps quotes inside",
         [](OfferInput &i) { i.quoted = QStringLiteral("a\"b"); },
         QStringLiteral("\"a\"b\"\r\n\r\n\r\n"), QString()},
    };
    // Each case starts from a fresh copy, so a change made by one case never carries into the
    // next.
    for (const Case &c : cases) {
        OfferInput in = workedExample();
        c.change(in);
        const QString text = OfferPrintoutText(in);
        if (!c.mustContain.isEmpty()) {
            EXPECT_TRUE(text.contains(c.mustContain)) << c.name << "\n" << text.toStdString();
        }
        if (!c.mustNotContain.isEmpty()) {
            EXPECT_FALSE(text.contains(c.mustNotContain)) << c.name;
        }
    }
}

// With prices on, a labelled block follows the quoted text after two blank lines. The tab count
// varies per label, and the pieces value "2" also appears inside the "Nettopreis * 2 Stück" label.
TEST(OfferPrintout, PriceBlockLinesAndTabs) {
    OfferInput in = workedExample();
    in.withPrices = true;
    OfferPriceLines &p = in.prices;
    p.fontName = QStringLiteral("Arial");
    p.textLength = QStringLiteral("3");
    p.heightUnit = QStringLiteral("cm");
    p.height = QStringLiteral("10");
    p.unitNet = QStringLiteral("1,00 EUR");
    p.unitGross = QStringLiteral("1,19 EUR");
    p.pieces = QStringLiteral("2");
    p.pieceNet = QStringLiteral("3,00 EUR");
    p.netAll = QStringLiteral("6,00 EUR");
    p.adjustment = QStringLiteral("0,00 EUR");
    p.netTotal = QStringLiteral("6,00 EUR");
    p.vatRate = QStringLiteral("19 %");
    p.vatShare = QStringLiteral("1,14 EUR");
    p.grossTotal = QStringLiteral("7,14 EUR");
    const QString text = OfferPrintoutText(in);
    const QString expected = QStringLiteral("\"ABC\"\r\n\r\n\r\n"
                                            "Zusätzliche Informationen:\r\n\r\n"
                                            "Schriftart: \t\t\t\tArial\r\n"
                                            "Textlänge in Zeichen: \t\t\t3\r\n"
                                            "Texthöhe in cm: \t\t\t10 cm\r\n"
                                            "Einzelpreis pro Zeichen netto: \t\t1,00 EUR\r\n"
                                            "Einzelpreis pro Zeichen brutto: \t\t1,19 EUR\r\n"
                                            "Stückzahl (Schriftzüge): \t\t2\r\n"
                                            "Einzelpreis Netto: \t\t\t3,00 EUR\r\n"
                                            "Nettopreis * 2 Stück: \t\t\t6,00 EUR\r\n"
                                            "Aufpreis/Rabatt: \t\t\t0,00 EUR\r\n"
                                            "Nettopreis Gesamt: \t\t\t6,00 EUR\r\n"
                                            "Mwst. in %: \t\t\t\t19 %\r\n"
                                            "Mwst. Anteil: \t\t\t\t1,14 EUR\r\n"
                                            "Bruttopreis Gesamt: \t\t\t7,14 EUR\r\n"
                                            "\r\n");
    // endsWith shows the price block is the last part of the text and closes with one blank line.
    EXPECT_TRUE(text.endsWith(expected)) << text.toStdString();
}

TEST(OfferPrintout, HeightGetsItsUnitOnlyWhenItLacksIt) {
    struct Case {
        const char *height, *unit, *expected;
    } cases[] = {
        {"20", "mm", "20 mm"},        {"20 mm", "mm", "20 mm"},   {"20mm", "mm", "20mm"},
        {"20 MM", "mm", "20 MM"},     {"2,5 cm", "cm", "2,5 cm"}, {"20 mm", "m", "20 mm m"},
        {"3 Zoll", "Zoll", "3 Zoll"}, {"0", "mm", "0 mm"},        {"20 mm ", "mm", "20 mm "},
    };
    for (const Case &c : cases)
        EXPECT_EQ(HeightWithUnit(QString::fromUtf8(c.height), QString::fromUtf8(c.unit)),
                  QString::fromUtf8(c.expected))
            << c.height << " / " << c.unit;
}

TEST(OfferPrintout, FooterAndHeaders) {
    const QString title = QStringLiteral("Brivex 1.4");
    // An empty second argument yields the title alone, whatever path is passed.
    EXPECT_EQ(DocumentFooter(title, QString(), QStringLiteral("/x/a.rtf")), title);
    // A non-empty second argument yields the title, the "  -  Datei: " separator, then the path
    // from the third argument.
    EXPECT_EQ(DocumentFooter(title, QStringLiteral("/x/a.rtf"), QStringLiteral("/x/a.rtf")),
              QStringLiteral("Brivex 1.4  -  Datei: /x/a.rtf"));
    // The initial panel text is not empty: the footer names the path as loaded (maybe empty).
    EXPECT_EQ(DocumentFooter(title, QStringLiteral("Dateiname"), QString()),
              QStringLiteral("Brivex 1.4  -  Datei: "));
    // The date and time are inserted verbatim into the fixed container header wording.
    EXPECT_EQ(ContainerPrintoutHeader(QStringLiteral("01.02.2026"), QStringLiteral("10:11:12")),
              QStringLiteral("Container - Ausdruck vom 01.02.2026 um 10:11:12"));
    // An empty font name leaves the label with nothing after the colon and space.
    EXPECT_EQ(FormattedTextHeader(QString()), QStringLiteral("Originalausdruck - Schriftart: "));
}

TEST(OfferPrintout, LineBreaksBecomeCrLf) {
    // Bare LF, bare CR and existing CR LF all come out as a single CR LF, so no line end is
    // doubled. Empty input stays empty.
    EXPECT_EQ(withCrLf(QStringLiteral("a\nb\r\nc\rd")), QStringLiteral("a\r\nb\r\nc\r\nd"));
    EXPECT_EQ(withCrLf(QString()), QString());
}
