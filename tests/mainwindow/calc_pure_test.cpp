// The price calculation over plain inputs: the worked example label by label
// and the edge cases as one table.
#include "TestEnv.h"
#include "core/mainwindow/Calc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

using namespace brivex;

namespace {

// 7 counted characters (the blank is not counted), 1.40 per character,
// 3 pieces, 5.00 EUR surcharge, 10 % fixed surcharge, 2.50 EUR fixed discount.
CalcInput workedExample() {
    // The worked example that every edge case below starts from, with the text, price cell and
    // adjustments chosen so that each label gets a distinct value.
    CalcInput in;
    // "Schild 1" has eight characters; with countBlanks 0 the blank drops out, so 7 characters at
    // 1.40 give a piece price of 9.80, and 3 pieces give 29.40.
    in.text = QStringLiteral("Schild 1");
    in.heightIndex = 0;
    in.heightName = QStringLiteral("10");
    // The price cell is padded on the left to 16 characters, the layout plainPricing builds below,
    // and holds the price with a decimal point and the unit after it.
    in.priceCell = QStringLiteral("        1.40 EUR");
    in.pieces = QStringLiteral("3");
    in.surchargeEuro = QStringLiteral("5.00");
    in.discountEuro = QStringLiteral("0.00");
    // The fixed surcharge is a percent of the net price: 10 % of 29.40 is 2.94, so the adjustments
    // sum to 5.00 + 2.94 − 2.50 = 5.44.
    in.fixedSurcharge = QStringLiteral("10%");
    in.fixedDiscount = QStringLiteral("2.50 EUR");
    in.vatPercent = 19;
    in.heightUnit = QStringLiteral("mm");
    in.countBlanks = 0;
    // panel1Text comes back as panel1Tooltip; selFontName, caretLine and selStart make up
    // panel2Text, "Arial / Ze, Pos: 2, 17".
    in.panel1Text = QStringLiteral("C:\\Briefe\\Angebot.rtf");
    in.selFontName = QStringLiteral("Arial");
    in.caretLine = 2;
    in.selStart = 17;
    return in;
}

QString cap(const CalcResult &r, CalcLabel l) { return r.label(l).caption; }
// A tooltip that the result leaves unset reads as "<unchanged>", so the tables can name that case
// as a plain string.
QString tip(const CalcResult &r, CalcLabel l) {
    return r.label(l).tooltip.value_or(QStringLiteral("<unchanged>"));
}

} // namespace

TEST(CalcPure, WorkedExampleEveryLabel) {
    const CalcResult r = ComputeCalc(workedExample());
    ASSERT_FALSE(r.error);
    // Currency counts ten-thousandths: 294000 is 29.40 = 3 × 9.80, 348400 is 34.84 = 29.40 + 5.44,
    // 414596 is 41.4596 = 34.84 × 1.19, and 54400 is the adjustment sum 5.44.
    EXPECT_EQ(r.textLength, 7);
    EXPECT_EQ(r.netPrice, Currency::fromRaw(294000));
    EXPECT_EQ(r.total, Currency::fromRaw(348400));
    EXPECT_EQ(r.gross, Currency::fromRaw(414596));
    EXPECT_EQ(r.adjustmentSum, Currency::fromRaw(54400));

    using L = CalcLabel;
    // The captions use decimal commas: 68,14 DM is 34.84 × 1.95583 = 68.1411, 6,62 is 41.4596 −
    // 34.84, and 1,67 is 1.40 × 1.19 = 1.666 rounded to the cent.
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
        // The trace names the label, so a failing row shows which label it was.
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

// Each case changes only what its name says and checks only the outcome the name describes; the
// rest stays as in the worked example.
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
             // The text and the surcharges are cleared, so the net is the add-on alone: 2.50 × 3
             // pieces = 7.50, with 2,50 per piece.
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
             // The add-on is added to the piece price before the pieces multiply it: (9.80 + 1.00)
             // × 3 = 32.40.
             EXPECT_EQ(r.piecePrice, Currency::fromRaw(108000)); // 9.80 + 1.00
             EXPECT_EQ(r.netPrice, Currency::fromRaw(324000));
         }},
        {"selection of exactly CR LF changes nothing",
         [](CalcInput &in) {
             // A selection of two characters that are exactly one CR LF pair leaves the result
             // marked skipped.
             in.selLength = 2;
             in.selText = QStringLiteral("\r\n");
         },
         [](const CalcResult &r) { EXPECT_TRUE(r.skipped); }},
        {"selection is priced instead of the whole text",
         [](CalcInput &in) {
             // When a selection is set, its 3 characters are priced, not the 7 of the whole text.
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
        {"pictures and note marks are not priced, in the text and in a selection",
         [](CalcInput &in) { in.text = QStringLiteral("Schild\uFFFC A\uFFFC\r\n\uFFFC"); },
         [](const CalcResult &r) {
             // Schild and A count; the blank, the CR LF pair and every U+FFFC drop out, leaving
             // the same 7 characters as the worked example.
             EXPECT_EQ(r.textLength, 7);
             EXPECT_EQ(cap(r, L::lblTextlenBox), QStringLiteral("7"));
             EXPECT_EQ(r.netPrice, Currency::fromRaw(294000)); // as "Schild 1"
         }},
        {"a picture alone: nothing priced, the document commands stay enabled",
         [](CalcInput &in) { in.text = QStringLiteral("\uFFFC"); },
         [](const CalcResult &r) {
             EXPECT_EQ(r.textLength, 0);
             EXPECT_EQ(r.netPrice, Currency());
             EXPECT_FALSE(r.inputsEnabled);
             EXPECT_TRUE(r.documentCommandsEnabled);
         }},
        {"a selected picture and blanks: the same",
         [](CalcInput &in) {
             in.selLength = 3;
             in.selText = QStringLiteral(" \uFFFC ");
         },
         [](const CalcResult &r) {
             EXPECT_EQ(r.textLength, 0);
             EXPECT_TRUE(r.documentCommandsEnabled);
         }},
        {"the counts the editor keeps: a picture alone keeps the commands",
         [](CalcInput &in) {
             // With only the editor's counts given, 0 counted characters and 1 object still leave
             // the document commands enabled.
             in.countedLength = 0;
             in.countedObjects = 1;
         },
         [](const CalcResult &r) {
             EXPECT_EQ(r.textLength, 0);
             EXPECT_TRUE(r.documentCommandsEnabled);
         }},
        {"AB CD, CR LF, E without blanks: 5",
         [](CalcInput &in) { in.text = QStringLiteral("AB CD\r\nE"); },
         [](const CalcResult &r) { EXPECT_EQ(r.textLength, 5); }},
        {"AB CD, CR LF, E with blanks: 6; lone CR and LF and tabs count",
         [](CalcInput &in) {
             // With blanks counted, the blank counts and only the CR LF pair drops out: A, B,
             // blank, C, D, E makes 6.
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
             // Height index −1 and an empty price cell stand for no height chosen; the price falls
             // to 0 as with the placeholder.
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
             // One character at 1.00 less a 1.40 discount gives −0.40; the caption keeps the sign,
             // and the adjustment sum −1.40 appears unsigned as 1,40.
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
             // 1.00 less a discount of 1 leaves exactly 0, and a total of zero is not below zero,
             // so the colour stays green.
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
             // The 10 % surcharge and the 10 % discount are each 2.94 of 29.40, so the adjustment
             // sum is zero.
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
             // Only the fixed discount is left, and with a lower-case unit it adds nothing, so the
             // total equals the net price.
             in.fixedDiscount = QStringLiteral("2.50 eur");
         },
         [](const CalcResult &r) { EXPECT_EQ(r.total, r.netPrice); }},
        {"T = 10.005 shows 10.01 and the DM net is taken of 10.01",
         [](CalcInput &in) {
             // One character at 10.005 makes the total 100050 raw; the half cent rounds away from
             // zero to 10,01, and the DM value is 10.01 × 1.95583 = 19.5779.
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
             // The comma is read as a decimal separator in the pieces and the surcharge: 9.80 ×
             // 1.5 = 14.70 and 2,25 gives 22500 raw.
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
             // 100000 characters at 999999999.00 for 99999999 pieces is beyond what the amounts
             // hold; error 6 is reported, and the amount labels show the overflow text while the
             // length and VAT rate stay readable.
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
        // Each case starts from a fresh copy of the worked example, so no change carries over to
        // the next case.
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
    // The tab counts as lettering; only the blank drops out without blanks counted, so a, tab, b
    // and c give 4.
    EXPECT_EQ(CountedLength(QStringLiteral("a\tb c"), false), 4);
    EXPECT_EQ(CountedLength(QString(), false), 0);
    // A picture or a note mark is no lettering.
    EXPECT_EQ(CountedLength(QStringLiteral("a\uFFFC b\uFFFC\uFFFC"), true), 3);
    // Runs of U+FFFC, short ones and ones over 600000 long, leave only the trailing x counted.
    EXPECT_EQ(CountedLength(QString(40, QChar(0xFFFC)) + QStringLiteral("x"), false), 1);
    EXPECT_EQ(CountedLength(QString(600001, QChar(0xFFFC)) + QStringLiteral("x"), true), 1);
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
    // Six characters, matching rng() % 6; the tab and the ü always count, while the blank, CR and
    // LF test the two removals.
    const char16_t alphabet[] = {u'a', u' ', u'\r', u'\n', u'\t', u'\u00fc'};
    // The reference removes CR LF pairs in one left-to-right pass and only then drops the blanks;
    // that order is why "\r \n" keeps its CR and LF.
    auto naive = [](QString t, bool blanks) {
        t.replace(QStringLiteral("\r\n"), QString());
        if (!blanks)
            t.remove(QLatin1Char(' '));
        return int32_t(t.size());
    };
    // The lengths sit on and next to multiples of 8, 16 and 32, plus large sizes; texts over 1000
    // characters get one round to keep the run short.
    for (int len : {0, 1, 7, 8, 9, 15, 16, 17, 31, 32, 33, 63, 200, 131081, 300001, 1048593}) {
        // The fixed seed makes a failing length and text reproducible from run to run.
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
    // 10 % of 29.40 is 2.94, and 5 of 29.40 is 17.0068 %, shown as 17.01 whether the euro text
    // uses a point or a comma.
    EXPECT_EQ(EuroFromPercent(net, QStringLiteral("10")), QStringLiteral("2.94"));
    EXPECT_EQ(PercentFromEuro(net, QStringLiteral("5")), QStringLiteral("17.01"));
    EXPECT_EQ(PercentFromEuro(net, QStringLiteral("5,00")), QStringLiteral("17.01"));
    // An empty percent counts as 0 and gives "0.00"; a zero net price gives no value in either
    // direction.
    EXPECT_EQ(EuroFromPercent(net, QString()), QStringLiteral("0.00"));
    // Nothing can be derived from a net price of 0.
    EXPECT_FALSE(PercentFromEuro(Currency(), QStringLiteral("5")));
    EXPECT_FALSE(EuroFromPercent(Currency(), QStringLiteral("10")));
}

namespace {

// What the "0.00" pattern shows for a double: the value as its 15
// significant decimal digits, cut to two decimals with halves away from zero,
// a decimal comma, a minus sign only for what is not 0,00.
QString shownTwoDecimals(double v) {
    char buf[64];
    // %.14e prints one digit, a point and 14 more, which is 15 significant digits: 1.194998 prints
    // as "1.19499800000000e+00".
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(v));
    const std::string s(buf);
    const size_t e = s.find('e');
    // The digit before the point and the 14 after it, joined: 119499800000000 for 1.194998.
    const int64_t digits = std::stoll(s.substr(0, 1) + s.substr(2, e - 2)); // 15 digits
    // The value is digits × 10^(exp − 14), so cents = digits × 10^(exp − 12); for 1.194998 the
    // shift is −12.
    const int shift = std::stoi(s.substr(e + 1)) - 14 + 2; // cents = digits x 10^shift
    int64_t cents = 0;
    if (shift >= 0) {
        cents = digits;
        for (int i = 0; i < shift; ++i)
            cents *= 10;
    } else if (shift >= -15) {
        int64_t p = 1;
        for (int i = 0; i < -shift; ++i)
            p *= 10;
        // For 1.194998: 119499800000000 / 10^12 = 119, and the remainder 499800000000 doubled is
        // below 10^12, so the result stays 1,19.
        cents = digits / p + ((digits % p) * 2 >= p ? 1 : 0);
    }
    QString out = QString::number(cents / 100) + QLatin1Char(',') +
                  QStringLiteral("%1").arg(int(cents % 100), 2, 10, QLatin1Char('0'));
    // The sign comes from v, not from cents, since fabs removed it; a value like −0.004 shows as
    // 0,00 without a minus.
    if (v < 0 && cents != 0)
        out.prepend(QLatin1Char('-'));
    return out;
}

// An amount of x: ten-thousandths, halves to even.
int64_t amountOf(double x) { return int64_t(std::nearbyint(x * 10000.0)); }
// An amount shown: two decimals, halves away from zero.
int64_t centsOf(int64_t raw) {
    // Halves round away from zero on the magnitude: 100050 gives 1001 (10,01), and −4000 gives
    // −40.
    const int64_t mag = raw < 0 ? -raw : raw;
    const int64_t c = mag / 100 + (mag % 100 >= 50 ? 1 : 0);
    return raw < 0 ? -c : c;
}
QString shownAmount(int64_t raw) {
    const int64_t c = centsOf(raw);
    const int64_t mag = c < 0 ? -c : c;
    QString out = QString::number(mag / 100) + QLatin1Char(',') +
                  QStringLiteral("%1").arg(int(mag % 100), 2, 10, QLatin1Char('0'));
    // The minus is set before the absolute cents, so −40 shows as "-0,40".
    return c < 0 ? QLatin1Char('-') + out : out;
}

// A priced text of `length` characters at the price cell's price, `pieces`
// pieces, no surcharge or discount.
CalcInput plainPricing(const QString &priceText, int16_t vat, int32_t length,
                       const QString &pieces) {
    CalcInput in;
    in.heightIndex = 0;
    in.heightName = QStringLiteral("10");
    // The price text is padded to 16 characters with " EUR" after it, which needs priceText of at
    // most 12 characters: "1.0042" gets 6 blanks.
    in.priceCell =
        QString(16 - priceText.size() - 4, QLatin1Char(' ')) + priceText + QStringLiteral(" EUR");
    in.pieces = pieces;
    in.surchargeEuro = in.discountEuro = QStringLiteral("0.00");
    in.fixedSurcharge = in.fixedDiscount = QStringLiteral("0.00 EUR");
    in.vatPercent = vat;
    in.heightUnit = QStringLiteral("mm");
    // The text is left empty and countedLength supplies the character count.
    in.countedLength = length;
    return in;
}

} // namespace

// Values the labels show from a floating-point number are rounded once, from
// the double, to the cent: never first to an amount of four decimals, which
// rounds a value between x.xx495 and x.xx5 up twice.
TEST(CalcPure, FloatingPointValuesAreRoundedToTheCentOnce) {
    using L = CalcLabel;
    // tooltip selects whether the case compares the label's tooltip or its caption.
    struct Case {
        const char *price;
        int16_t vat;
        int32_t length;
        L label;
        bool tooltip;
        const char *shown;
    };
    // Each case would round up a second time if rounded first to four decimals: 1.194998 becomes
    // 1.1950 and 1,20, and 0.12495 becomes 0.1250 and 0,13.
    const Case cases[] = {
        // 1.0042 + 19 % = 1.194998
        {"1.0042", 19, 1, L::lblEinzelBrutto, false, "1,19 EUR"},
        // 0.105 + 19 % = 0.12495
        {"0.105", 19, 1, L::lblEinzelBrutto, false, "0,12 EUR"},
        // T = 1.42: D = 2.7773, D x 1.19 = 3.304987; the label shows the
        // amount 3.3050, the tooltip the product itself.
        {"1.42", 19, 1, L::lblEURObrutto, false, "3,31 DM"},
        {"1.42", 19, 1, L::lblEURObrutto, true, "Bruttopreis in DM: 3,30 DM"},
        // Halves of the double's own digits still go up.
        {"0.25", 2, 1, L::lblEinzelBrutto, false, "0,26 EUR"},
        {"0.00495", 19, 1, L::lblEinzelpreisZeichen, false, "0,00 EUR"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.price << " at " << c.vat << " %");
        const CalcResult r =
            ComputeCalc(plainPricing(QString::fromLatin1(c.price), c.vat, c.length, "1"));
        EXPECT_EQ(c.tooltip ? tip(r, c.label) : cap(r, c.label), QString::fromUtf8(c.shown));
    }
    // The coupling's "0.00" pattern: 9.90 x 0.05 % = 0.00495.
    EXPECT_EQ(EuroFromPercent(Currency::fromRaw(99000), QStringLiteral("0.05")),
              QStringLiteral("0.00"));
    // A euro amount of 0.004995 counts as its text 0.00 shows it: 0 %.
    EXPECT_EQ(PercentFromEuro(Currency::fromRaw(10000), QStringLiteral("0.004995")),
              QStringLiteral("0.00"));
}

// Random prices, VAT rates, lengths and piece counts, each label and the
// coupling against the rule as written: amounts half to even at the fourth
// decimal, floating-point values and amounts shown as above.
TEST(CalcPure, RandomPricesFollowTheRoundingRules) {
    // A fixed seed makes the 4000 rounds the same on every run.
    std::mt19937 rng(2024);
    for (int round = 0; round < 4000; ++round) {
        const int64_t priceRaw = 1 + int64_t(rng() % 500000); // 0.0001 .. 50.0000
        // The raw price printed with four decimals: 12345 gives "1.2345".
        const QString priceText =
            QString::number(priceRaw / 10000) + QLatin1Char('.') +
            QStringLiteral("%1").arg(int(priceRaw % 10000), 4, 10, QLatin1Char('0'));
        const int16_t vat = int16_t(1 + rng() % 99);
        const int32_t length = int32_t(1 + rng() % 200);
        const int wholePieces = int(1 + rng() % 500);
        // One round in four gets a half piece, so amounts with a fraction of a piece come up too.
        const QString pieces = rng() % 4 == 0 ? QString::number(wholePieces) + QStringLiteral(".5")
                                              : QString::number(wholePieces);
        SCOPED_TRACE(testing::Message() << priceText.toStdString() << " x " << length << " x "
                                        << pieces.toStdString() << " at " << vat << " %");

        const double price = std::strtod(priceText.toLatin1().constData(), nullptr);
        const double n = std::strtod(pieces.toLatin1().constData(), nullptr);
        // The product is taken in the same order, price × length × pieces, so the reference double
        // equals the one the calculation rounds.
        const int64_t net = amountOf((price * double(length)) * n);
        // net × vat / 10000 / 100 is the VAT amount in euros: for 348400 at 19 % that is 6.6196,
        // raw 66196.
        const int64_t gross = net + amountOf(double(net * vat) / 10000.0 / 100.0);
        // The DM net is taken of the net as shown to the cent, as in the 10.005 case.
        const int64_t dm = amountOf(1.95583 * (double(centsOf(net) * 100) / 10000.0));
        // The DM gross stays unrounded: the caption rounds it to an amount and then to the cent,
        // while the tooltip rounds it once, as in the 1.42 case.
        const double dmGross = double(dm) / 10000.0 * (double(vat) / 100.0 + 1.0);

        const CalcResult r = ComputeCalc(plainPricing(priceText, vat, length, pieces));
        ASSERT_FALSE(r.error);
        using L = CalcLabel;
        EXPECT_EQ(cap(r, L::lblEinzelpreisZeichen), shownTwoDecimals(price) + " EUR");
        EXPECT_EQ(cap(r, L::lblEinzelBrutto),
                  shownTwoDecimals(price + price * double(vat) / 100.0) + " EUR");
        EXPECT_EQ(cap(r, L::lblPreisNettoGesamt), shownAmount(net) + " EUR");
        EXPECT_EQ(cap(r, L::lblBruttoGesamt), shownAmount(gross) + " EUR");
        EXPECT_EQ(cap(r, L::lblEURO), shownAmount(dm) + " DM");
        EXPECT_EQ(cap(r, L::lblEURObrutto), shownAmount(amountOf(dmGross)) + " DM");
        EXPECT_EQ(tip(r, L::lblEURObrutto),
                  "Bruttopreis in DM: " + shownTwoDecimals(dmGross) + " DM");

        // Leaving a percent field: NetPrice x percent / 100 with the "0.00"
        // pattern (a point, as the field shows it).
        const double percent = double(rng() % 10000) / 100.0;
        // The percent text uses a point and two decimals, as the field shows it.
        const QString percentText = QString::number(percent, 'f', 2);
        const std::optional<QString> euro = EuroFromPercent(Currency::fromRaw(net), percentText);
        ASSERT_TRUE(euro);
        EXPECT_EQ(*euro, shownTwoDecimals(double(net) / 10000.0 * percent / 100.0)
                             .replace(QLatin1Char(','), QLatin1Char('.')));
        // A failure in this round ends the loop, so one bad price does not produce thousands of
        // messages.
        if (testing::Test::HasFailure())
            break; // the first faulty round tells enough
    }
}
