// The price calculation over plain inputs: the worked example label by label
// and the edge cases as one table.
#include "mainwindow/Calc.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <random>
#include <vector>

using namespace brivex;

namespace {

// 7 counted characters (the blank is not counted), 1.40 per character,
// 3 pieces, 5.00 EUR surcharge, 10 % fixed surcharge, 2.50 EUR fixed discount.
CalcInput workedExample() {
    CalcInput in;
    in.text = QStringLiteral("Schild 1");
    in.heightIndex = 0;
    in.heightName = QStringLiteral("10");
    in.priceCell = QStringLiteral("        1.40 EUR");
    in.pieces = QStringLiteral("3");
    in.surchargeEuro = QStringLiteral("5.00");
    in.discountEuro = QStringLiteral("0.00");
    in.fixedSurcharge = QStringLiteral("10%");
    in.fixedDiscount = QStringLiteral("2.50 EUR");
    in.vatPercent = 19;
    in.heightUnit = QStringLiteral("mm");
    in.countBlanks = 0;
    in.panel1Text = QStringLiteral("C:\\Briefe\\Angebot.rtf");
    in.selFontName = QStringLiteral("Arial");
    in.caretLine = 2;
    in.selStart = 17;
    return in;
}

QString cap(const CalcResult &r, CalcLabel l) { return r.label(l).caption; }
QString tip(const CalcResult &r, CalcLabel l) {
    return r.label(l).tooltip.value_or(QStringLiteral("<unchanged>"));
}

} // namespace

TEST(CalcPure, WorkedExampleEveryLabel) {
    const CalcResult r = ComputeCalc(workedExample());
    ASSERT_FALSE(r.error);
    EXPECT_EQ(r.textLength, 7);
    EXPECT_EQ(r.netPrice, Currency::fromRaw(294000));
    EXPECT_EQ(r.total, Currency::fromRaw(348400));
    EXPECT_EQ(r.gross, Currency::fromRaw(414596));
    EXPECT_EQ(r.adjustmentSum, Currency::fromRaw(54400));

    using L = CalcLabel;
    const std::vector<std::tuple<L, const char *, const char *>> expected = {
        {L::lblTextlenBox, "7", "Textlänge in Zeichen: 7"},
        {L::lblTH, "Texthöhe in mm:", "<unchanged>"},
        {L::lblPreisNetto, "29,40 EUR", "Nettopreis: 29,40 EUR"},
        {L::lblStückp, "9,80 EUR", "Preis pro Stück: 9,80 EUR"},
        {L::lblPNettoAuf, "34,84 EUR", "Nettopreis Gesamt:34,84 EUR"},
        {L::lblPreisNettoGesamt, "34,84 EUR", "<unchanged>"},
        {L::lblBruttoGesamt, "41,46 EUR", "<unchanged>"},
        {L::lblEURO, "68,14 DM", "Nettopreis in DM: 68,14 DM"},
        {L::lblEURObrutto, "81,09 DM", "Bruttopreis in DM: 81,09 DM"},
        {L::lblMwstAnteil, "6,62 EUR", "Mwst. Anteil: 6,62 EUR"},
        {L::lblMwstG, "6,62 EUR", "<unchanged>"},
        {L::lblMwstSatz, "19 %", "19 % Mwst."},
        {L::lblMwstG1, "Mwst. 19 %", "<unchanged>"},
        {L::lblAufpreisSolo, "5,44 EUR", "Aufpreis/Rabatt: 5,44 EUR"},
        {L::lblEinzelpreisZeichen, "1,40 EUR", "Einzelpreis pro Zeichen netto: 1,40 EUR"},
        {L::lblEinzelBrutto, "1,67 EUR", "Einzelpreis pro Zeichen brutto: 1,67 EUR"},
        {L::lbltexthöhe, "10", "Texthöhe in mm: 10"},
    };
    for (const auto &[l, c, t] : expected) {
        SCOPED_TRACE(calcLabelName(l).toStdString());
        EXPECT_EQ(cap(r, l), QString::fromUtf8(c));
        EXPECT_EQ(tip(r, l), QString::fromUtf8(t));
    }
    EXPECT_EQ(r.totalsColour, CalcGreen);
    EXPECT_TRUE(r.inputsEnabled);
    EXPECT_TRUE(r.documentCommandsEnabled);
    EXPECT_EQ(r.panel1Tooltip, QStringLiteral("C:\\Briefe\\Angebot.rtf"));
    EXPECT_EQ(r.panel2Text, QStringLiteral("Arial / Ze, Pos: 2, 17"));
}

struct EdgeCase {
    const char *name;
    std::function<void(CalcInput &)> change;
    std::function<void(const CalcResult &)> check;
};

TEST(CalcPure, EdgeCases) {
    using L = CalcLabel;
    const std::vector<EdgeCase> cases = {
        {"empty editor", [](CalcInput &in) { in.text.clear(); },
         [](const CalcResult &r) {
             EXPECT_EQ(r.textLength, 0);
             EXPECT_EQ(r.netPrice, Currency());
             EXPECT_FALSE(r.inputsEnabled);
             EXPECT_FALSE(r.documentCommandsEnabled);
         }},
        {"empty editor with add-on: NetPrice = add-on x pieces",
         [](CalcInput &in) {
             in.text.clear();
             in.addOnPerPiece = Currency::fromRaw(25000);
             in.surchargeEuro = in.fixedSurcharge = in.fixedDiscount = QString();
         },
         [](const CalcResult &r) {
             EXPECT_EQ(r.netPrice, Currency::fromRaw(75000));
             EXPECT_EQ(cap(r, L::lblPreisNettoGesamt), QStringLiteral("7,50 EUR"));
             EXPECT_EQ(cap(r, L::lblStückp), QStringLiteral("2,50 EUR"));
         }},
        {"add-on with text: piece price made an amount first",
         [](CalcInput &in) { in.addOnPerPiece = Currency::fromRaw(10000); },
         [](const CalcResult &r) {
             EXPECT_EQ(r.piecePrice, Currency::fromRaw(108000)); // 9.80 + 1.00
             EXPECT_EQ(r.netPrice, Currency::fromRaw(324000));
         }},
        {"selection of exactly CR LF changes nothing",
         [](CalcInput &in) {
             in.selLength = 2;
             in.selText = QStringLiteral("\r\n");
         },
         [](const CalcResult &r) { EXPECT_TRUE(r.skipped); }},
        {"selection is priced instead of the whole text",
         [](CalcInput &in) {
             in.selLength = 3;
             in.selText = QStringLiteral("Sch");
         },
         [](const CalcResult &r) {
             EXPECT_FALSE(r.skipped);
             EXPECT_EQ(r.textLength, 3);
         }},
        {"selection of blanks only, blanks not counted: commands disabled",
         [](CalcInput &in) {
             in.selLength = 3;
             in.selText = QStringLiteral("   ");
         },
         [](const CalcResult &r) {
             EXPECT_EQ(r.textLength, 0);
             EXPECT_FALSE(r.documentCommandsEnabled);
             EXPECT_FALSE(r.inputsEnabled);
         }},
        {"AB CD, CR LF, E without blanks: 5",
         [](CalcInput &in) { in.text = QStringLiteral("AB CD\r\nE"); },
         [](const CalcResult &r) { EXPECT_EQ(r.textLength, 5); }},
        {"AB CD, CR LF, E with blanks: 6; lone CR and LF and tabs count",
         [](CalcInput &in) {
             in.countBlanks = 1;
             in.text = QStringLiteral("AB CD\r\nE");
         },
         [](const CalcResult &r) { EXPECT_EQ(r.textLength, 6); }},
        {"placeholder price: price 0, height label 0, inputs disabled",
         [](CalcInput &in) { in.priceCell = QStringLiteral("          <FREI>"); },
         [](const CalcResult &r) {
             EXPECT_EQ(r.price, 0.0);
             EXPECT_EQ(cap(r, L::lbltexthöhe), QStringLiteral("0"));
             EXPECT_EQ(tip(r, L::lbltexthöhe), QStringLiteral("Texthöhe in mm: 0"));
             EXPECT_FALSE(r.inputsEnabled);
             EXPECT_TRUE(r.documentCommandsEnabled);
             EXPECT_EQ(r.netPrice, Currency());
         }},
        {"no height selected",
         [](CalcInput &in) {
             in.heightIndex = -1;
             in.heightName.clear();
             in.priceCell.clear();
         },
         [](const CalcResult &r) {
             EXPECT_EQ(r.price, 0.0);
             EXPECT_FALSE(r.inputsEnabled);
             EXPECT_EQ(cap(r, L::lbltexthöhe), QStringLiteral("0"));
         }},
        {"net total below zero turns the totals red, sum shown without sign",
         [](CalcInput &in) {
             in.text = QStringLiteral("A");
             in.priceCell = QStringLiteral("1.00 EUR");
             in.pieces = QStringLiteral("1");
             in.surchargeEuro = QStringLiteral("0");
             in.discountEuro = QStringLiteral("1.40");
             in.fixedSurcharge = in.fixedDiscount = QStringLiteral("0.00 EUR");
         },
         [](const CalcResult &r) {
             EXPECT_EQ(r.total, Currency::fromRaw(-4000));
             EXPECT_EQ(r.totalsColour, CalcRed);
             EXPECT_EQ(cap(r, L::lblPreisNettoGesamt), QStringLiteral("-0,40 EUR"));
             EXPECT_EQ(r.adjustmentSum, Currency::fromRaw(-14000));
             EXPECT_EQ(cap(r, L::lblAufpreisSolo), QStringLiteral("1,40 EUR"));
         }},
        {"net total exactly 0 stays green",
         [](CalcInput &in) {
             in.text = QStringLiteral("A");
             in.priceCell = QStringLiteral("1.00 EUR");
             in.pieces = QStringLiteral("1");
             in.surchargeEuro = QString();
             in.discountEuro = QStringLiteral("1");
             in.fixedSurcharge = in.fixedDiscount = QString();
         },
         [](const CalcResult &r) {
             EXPECT_EQ(r.total, Currency());
             EXPECT_EQ(r.totalsColour, CalcGreen);
         }},
        {"10 % surcharge and 10 % discount cancel",
         [](CalcInput &in) {
             in.surchargeEuro = QString();
             in.fixedSurcharge = QStringLiteral("10%");
             in.fixedDiscount = QStringLiteral("10%");
         },
         [](const CalcResult &r) {
             EXPECT_EQ(r.total, r.netPrice);
             EXPECT_EQ(r.adjustmentSum, Currency());
         }},
        {"combo texts: the empty item and a lower-case unit add nothing",
         [](CalcInput &in) {
             in.surchargeEuro = QString();
             in.fixedSurcharge = QString();
             in.fixedDiscount = QStringLiteral("2.50 eur");
         },
         [](const CalcResult &r) { EXPECT_EQ(r.total, r.netPrice); }},
        {"T = 10.005 shows 10.01 and the DM net is taken of 10.01",
         [](CalcInput &in) {
             in.text = QStringLiteral("A");
             in.priceCell = QStringLiteral("10.005 EUR");
             in.pieces = QStringLiteral("1");
             in.surchargeEuro = in.discountEuro = QString();
             in.fixedSurcharge = in.fixedDiscount = QString();
         },
         [](const CalcResult &r) {
             EXPECT_EQ(r.total, Currency::fromRaw(100050));
             EXPECT_EQ(cap(r, L::lblPreisNettoGesamt), QStringLiteral("10,01 EUR"));
             EXPECT_EQ(cap(r, L::lblEURO), QStringLiteral("19,58 DM")); // 19.5779
         }},
        {"empty piece count: 0 pieces, piece price still shown",
         [](CalcInput &in) { in.pieces.clear(); },
         [](const CalcResult &r) {
             EXPECT_EQ(r.netPrice, Currency());
             EXPECT_EQ(cap(r, L::lblStückp), QStringLiteral("9,80 EUR"));
         }},
        {"numbers typed with a comma: comma is the decimal separator",
         [](CalcInput &in) {
             in.pieces = QStringLiteral("1,5");
             in.surchargeEuro = QStringLiteral("2,25");
             in.fixedSurcharge = in.fixedDiscount = QString();
         },
         [](const CalcResult &r) {
             EXPECT_EQ(r.netPrice, Currency::fromRaw(147000)); // 9.80 x 1.5
             EXPECT_EQ(r.adjustmentSum, Currency::fromRaw(22500));
         }},
        {"overflow: defined labels, red, nothing left to record",
         [](CalcInput &in) {
             in.text = QString(100000, QLatin1Char('X'));
             in.priceCell = QStringLiteral("999999999.00 EUR");
             in.pieces = QStringLiteral("99999999");
         },
         [](const CalcResult &r) {
             ASSERT_TRUE(r.error);
             EXPECT_EQ(r.error->number, 6);
             EXPECT_EQ(r.textLength, 100000);
             EXPECT_EQ(r.netPrice, Currency());
             EXPECT_EQ(r.adjustmentSum, Currency());
             for (L l : {L::lblPreisNetto, L::lblStückp, L::lblPNettoAuf, L::lblPreisNettoGesamt,
                         L::lblBruttoGesamt, L::lblEURO, L::lblEURObrutto, L::lblMwstAnteil,
                         L::lblMwstG, L::lblAufpreisSolo})
                 EXPECT_EQ(cap(r, l), CalcOverflowText) << calcLabelName(l).toStdString();
             EXPECT_EQ(r.totalsColour, CalcRed);
             EXPECT_EQ(cap(r, L::lblTextlenBox), QStringLiteral("100000"));
             EXPECT_EQ(cap(r, L::lblMwstSatz), QStringLiteral("19 %"));
             EXPECT_TRUE(r.documentCommandsEnabled);
         }},
        {"a huge typed surcharge overflows the total",
         [](CalcInput &in) { in.surchargeEuro = QStringLiteral("9e20"); },
         [](const CalcResult &r) {
             ASSERT_TRUE(r.error);
             EXPECT_EQ(cap(r, L::lblBruttoGesamt), CalcOverflowText);
         }},
    };
    for (const EdgeCase &c : cases) {
        SCOPED_TRACE(c.name);
        CalcInput in = workedExample();
        c.change(in);
        c.check(ComputeCalc(in));
    }
}

TEST(CalcPure, CountedLengthScansLikeAReplace) {
    // "\r\r\n\n": one pair is removed, the lone CR and LF around it stay.
    EXPECT_EQ(CountedLength(QStringLiteral("\r\r\n\n"), true), 2);
    // A blank between CR and LF: no pair; without blanks the CR and LF stay.
    EXPECT_EQ(CountedLength(QStringLiteral("\r \n"), false), 2);
    EXPECT_EQ(CountedLength(QStringLiteral("a\tb c"), false), 4);
    EXPECT_EQ(CountedLength(QString(), false), 0);
    // Long runs where every character counts for the lane counters.
    EXPECT_EQ(CountedLength(QString(600001, QLatin1Char(' ')), false), 0);
    EXPECT_EQ(CountedLength(QString(600001, QLatin1Char(' ')), true), 600001);
    EXPECT_EQ(CountedLength(QStringLiteral("\r\n").repeated(300001), true), 0);
}

TEST(CalcPure, CountedLengthMatchesAPlainReplace) {
    // Random texts of blanks, CR, LF and letters, across the block sizes of
    // the fast paths, their tails and the emptying of their lane counters,
    // against the naive removal.
    std::mt19937 rng(4711);
    const char16_t alphabet[] = {u'a', u' ', u'\r', u'\n', u'\t', u'\u00fc'};
    auto naive = [](QString t, bool blanks) {
        t.replace(QStringLiteral("\r\n"), QString());
        if (!blanks)
            t.remove(QLatin1Char(' '));
        return int32_t(t.size());
    };
    for (int len : {0, 1, 7, 8, 9, 15, 16, 17, 31, 32, 33, 63, 200, 131081, 300001, 1048593}) {
        for (int round = 0; round < (len > 1000 ? 1 : 20); ++round) {
            QString t(len, Qt::Uninitialized);
            for (int i = 0; i < len; ++i)
                t[i] = QChar(alphabet[rng() % 6]);
            for (bool blanks : {false, true})
                ASSERT_EQ(CountedLength(t, blanks), naive(t, blanks)) << "length " << len;
        }
    }
}

TEST(CalcPure, Coupling) {
    const Currency net = Currency::fromRaw(294000); // 29.40
    EXPECT_EQ(EuroFromPercent(net, QStringLiteral("10")), QStringLiteral("2.94"));
    EXPECT_EQ(PercentFromEuro(net, QStringLiteral("5")), QStringLiteral("17.01"));
    EXPECT_EQ(PercentFromEuro(net, QStringLiteral("5,00")), QStringLiteral("17.01"));
    EXPECT_EQ(EuroFromPercent(net, QString()), QStringLiteral("0.00"));
    // Nothing can be derived from a net price of 0.
    EXPECT_FALSE(PercentFromEuro(Currency(), QStringLiteral("5")));
    EXPECT_FALSE(EuroFromPercent(Currency(), QStringLiteral("10")));
}
