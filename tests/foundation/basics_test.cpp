/*
 * Checks the money type's fixed-point rounding and text output, two-decimal number formatting,
 * overflow errors, reading a number from the start of a text, and the error trap. Currency keeps
 * its amount as an integer of ten-thousandths, so 1.4 is raw 14000. Conversion from a double
 * rounds halves to even, while display rounds halves away from zero.
 */
#include "TestEnv.h"
#include "core/foundation/Currency.h"
#include "core/foundation/ErrorHandling.h"
#include "core/platform/AppError.h"
#include "core/platform/Dialogs.h"

using namespace brivex;

TEST(Currency, RoundsHalfToEvenFromDoubleAndHalfAwayOnDisplay) {
    // Exact binary halves of a ten-thousandth round to even.
    EXPECT_EQ(Currency::fromDouble(0.5 / 8192.0 * 0.8192).raw(), 0);
    // -1.2345678 x 10000 is -12345.678, which rounds to -12346.
    EXPECT_EQ(Currency::fromDouble(-1.2345678).raw(), -12346);
    EXPECT_EQ(Currency::fromDouble(1.4).raw(), 14000);
    // Display keeps two decimals: raw 125 is 0.0125 and gives 0.01, raw 150 is the half 0.015 and
    // goes away from zero to 0.02.
    EXPECT_EQ(Currency::fromRaw(125).format(), QStringLiteral("0,01")); // 0.0125 -> 0.01
    EXPECT_EQ(Currency::fromRaw(150).format(), QStringLiteral("0,02")); // 0.015 -> 0.02
    EXPECT_EQ(Currency::fromRaw(-150).format(QStringLiteral("EUR")), QStringLiteral("-0,02 EUR"));
    // Raw -40 is -0.004; it rounds to zero and shows with no minus sign.
    EXPECT_EQ(Currency::fromRaw(-40).format(), QStringLiteral("0,00"));
    EXPECT_EQ(Currency::fromRaw(294000).formatDot(QStringLiteral("EUR")),
              QStringLiteral("29.40 EUR"));
}

TEST(FormatFixed2, RoundsOnDecimalDigitsHalfAwayFromZero) {
    struct Case {
        double v;
        const char *expect;
    };
    // 1.005 and 2.675 must still round up, so the rounding goes by the decimal digits.
    const Case cases[] = {
        {0, "0.00"},       {1.005, "1.01"}, {2.675, "2.68"},
        {-2.675, "-2.68"}, {0.004, "0.00"}, {-0.004, "0.00"},
        {9.995, "10.00"},  {0.5, "0.50"},   {1234567890, "1234567890.00"},
        {29.4, "29.40"},   {1e-7, "0.00"},  {123456789012.345, "123456789012.35"}};
    for (const auto &c : cases)
        EXPECT_EQ(formatFixed2Dot(c.v), QString::fromLatin1(c.expect)) << c.v;
    EXPECT_EQ(formatFixed2(29.4), QStringLiteral("29,40"));
}

TEST(Currency, OverflowIsError6) {
    // Passing the largest raw value, a huge double, or doubling must each throw AppError; the sum
    // must carry number 6.
    const Currency big = Currency::fromRaw(INT64_MAX);
    try {
        (void)(big + Currency::fromRaw(1));
        FAIL();
    } catch (const AppError &e) {
        EXPECT_EQ(e.number, 6);
    }
    EXPECT_THROW(Currency::fromDouble(1e300), AppError);
    EXPECT_THROW((void)(big * 2), AppError);
}

TEST(LeadingNumber, ReadsTheNumberAtTheStart) {
    struct Case {
        const char *text;
        double expect;
    };
    // Reading stops at the first character that cannot extend the number: "1,5" gives 1, "1E3x"
    // gives 1000, and no digits give 0.
    const Case cases[] = {{"12.50 EUR", 12.5}, {"  5 %", 5}, {"abc", 0},  {"", 0},
                          {"-3.25", -3.25},    {"1,5", 1},   {".5", 0.5}, {"7.", 7},
                          {"1E3x", 1000}};
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(LeadingNumber(QString::fromUtf8(c.text)), c.expect) << c.text;
    EXPECT_DOUBLE_EQ(LeadingNumberTyped(QStringLiteral("1,23")), 1.23);
}

TEST(ErrorConvention, CancelIsSilentOthersShowFehler) {
    test::TempHome env;
    // A cancelled dialog shows no box; an overflow shows one box titled "Fehler", and ErrorLabel
    // keeps the label passed in.
    trapErrors(QStringLiteral("MAIN-Test"), [] { throw AppError(err::DialogCancelled); });
    EXPECT_TRUE(dlg::shownBoxes().empty());
    trapErrors(QStringLiteral("MAIN-Test"), [] { throw AppError(err::Overflow); });
    ASSERT_EQ(dlg::shownBoxes().size(), 1u);
    EXPECT_EQ(dlg::shownBoxes()[0].title, QStringLiteral("Fehler"));
    EXPECT_EQ(dlg::shownBoxes()[0].prompt, QStringLiteral("Überlauf"));
    EXPECT_EQ(ErrorLabel, QStringLiteral("MAIN-Test"));
}
