/*
 * Checks calcRollGoods against worked examples, compared as raw fixed-point values, and checks
 * rollGoodsRecordText against one complete printed record. Each example row carries its inputs and
 * the four expected results, so a new case is one more RollCase line. The record test feeds
 * calcRollGoods output into the text, so the text and the figures share the same sums.
 */
#include "core/pricelists/RollGoods.h"

#include "TestEnv.h"
#include "core/platform/AppError.h"

#include <gtest/gtest.h>

using namespace brivex;

struct RollCase {
    const char *name;
    RollUnit unit;
    double length, width, price, pieces;
    int vat;
    // Raw values in ten-thousandths of a currency unit: 37.50 is 375000.
    int64_t piece, net, vatShare, gross; // ten-thousandths
};

class RollGoodsExamples : public ::testing::TestWithParam<RollCase> {};

TEST_P(RollGoodsExamples, GivesTheWorkedFigures) {
    const RollCase c = GetParam();
    // Worked trace of the first row: 250 cm x 120 cm is 2.5 m x 1.2 m = 3 qm; at 12.50 that is
    // 37.50 a piece, 75.00 for two, 16 % VAT 12.00, gross 87.00.
    const RollGoodsResult r = calcRollGoods(c.length, c.width, c.unit, c.price, c.pieces, c.vat);
    EXPECT_EQ(r.piece.raw(), c.piece);
    EXPECT_EQ(r.net.raw(), c.net);
    EXPECT_EQ(r.vat.raw(), c.vatShare);
    // Gross is net plus the VAT share in every row: for instance 26367 + 5010 = 31377.
    EXPECT_EQ(r.gross.raw(), c.gross);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RollGoodsExamples,
    ::testing::Values(
        // 250 cm x 120 cm at 12.50, two pieces, 16 %
        RollCase{"cm_250x120", RollUnit::Centimetre, 250, 120, 12.50, 2, 16, 375000, 750000, 120000,
                 870000},
        // 1500 mm x 800 mm at 10.00: the product 12.000000000000002 rounds to 12
        RollCase{"mm_1500x800", RollUnit::Millimetre, 1500, 800, 10.00, 3, 19, 120000, 360000,
                 68400, 428400},
        // 1 m x 0.33 m at 7.99: VAT 0.500973 rounds half-even to 0.5010
        RollCase{"m_1x033", RollUnit::Metre, 1, 0.33, 7.99, 1, 19, 26367, 26367, 5010, 31377},
        // the unit switch: 250 x 120 in m is 30000 x P
        RollCase{"m_250x120", RollUnit::Metre, 250, 120, 1.0, 1, 0, 300000000, 300000000, 0,
                 300000000}),
    [](const ::testing::TestParamInfo<RollCase> &i) { return std::string(i.param.name); });

// 1e15 x 1e15 m is 1e30 qm, far past what a 64-bit count of ten-thousandths can hold, so the call
// must throw AppError carrying err::Overflow.
TEST(RollGoods, OverflowIsError6) {
    try {
        calcRollGoods(1e15, 1e15, RollUnit::Metre, 10, 1, 19);
        // Reached only when calcRollGoods returns instead of throwing.
        FAIL() << "no overflow";
    } catch (const AppError &e) {
        EXPECT_EQ(e.number, err::Overflow);
    }
}

TEST(RollGoods, RecordText) {
    RollGoodsRecordData d;
    d.foilName = QStringLiteral("Oracal 641 weiß");
    d.priceCell = QStringLiteral("         12.50 EUR");
    d.piecesText = QStringLiteral("2");
    d.lengthText = QStringLiteral("250");
    d.widthText = QStringLiteral("120");
    d.unit = RollUnit::Centimetre;
    d.vatPercent = 16;
    // The figures come from the calculation rather than being typed, so this record uses the
    // numbers of the first example row.
    d.result = calcRollGoods(250, 120, d.unit, 12.5, 2, 16);
    const QString expected = QStringLiteral("\r\n"
                                            "Folien-Rollenware: \r\n\r\n"
                                            "Folie: \t\t\t\tOracal 641 weiß\r\n"
                                            "Preis pro qm: \t\t\t12.50 EUR\r\n\r\n"
                                            "Stückzahl: \t\t\t2\r\n"
                                            "Länge * Breite in cm:   \t\t250 * 120 cm\r\n"
                                            "Stückpreis Netto:      \t\t37,50 EUR\r\n"
                                            "Gesamtpreis Netto:   \t\t75,00 EUR\r\n"
                                            "Mwst. in %: \t\t\t16 %\r\n"
                                            "Gesamtpreis Brutto: \t\t87,00 EUR\r\n\r\n\r\n"
                                            "Zur Information -  entspricht in DM:\r\n\r\n"
                                            "Nettopreis in DM: \t\t146,69 DM\r\n"
                                            "Bruttopreis in DM: \t\t170,16 DM\r\n"
                                            "\r\n") +
                             QString(125, QLatin1Char('-')) + QStringLiteral("\r\n\r\n");
    // The text uses CRLF line ends and tab padding, and it ends with a rule of 125 dashes. The
    // price cell appears without its leading spaces. Euro sums use a decimal comma, and the DM
    // lines convert the net and gross sums (75,00 EUR gives 146,69 DM).
    EXPECT_EQ(rollGoodsRecordText(d), expected);
}
