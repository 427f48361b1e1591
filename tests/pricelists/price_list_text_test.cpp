/*
 * Tests buildPriceListText, which turns names and price cells into a CR LF text: a heading naming
 * the height unit, then one line per row with the amount ending in column 65. An optional callback
 * receives the index of each row built.
 */
#include "core/pricelists/PriceListText.h"

#include <gtest/gtest.h>

using namespace brivex;

namespace {
// The heading is two empty lines, the title line with "Preis:", "in" plus the unit, and one empty
// line: five entries when split on CR LF.
const QString Head = QStringLiteral("\r\n\r\nVersalienhöhe") + QString(45, QLatin1Char(' ')) +
                     QStringLiteral("Preis:\r\nin mm\r\n\r\n");
}

TEST(PriceListText, EmptyListGivesTheHeadingOnly) {
    EXPECT_EQ(buildPriceListText({}, {}, QStringLiteral("mm")), Head);
}

TEST(PriceListText, PricesEndInColumn65) {
    const QStringList names{QStringLiteral("100 mm"), QStringLiteral("Folie")};
    const QStringList cells{QStringLiteral("       12.50 EUR"),
                            QStringLiteral("             <FREI>")};
    int lastProgress = -1;
    const QString s =
        buildPriceListText(names, cells, QStringLiteral("mm"), [&](int i) { lastProgress = i; });
    // The callback gets row indexes, so the last call for two rows passes 1.
    EXPECT_EQ(lastProgress, 1);
    const QStringList lines = s.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 8); // 5 heading lines, 2 rows, empty rest after the last CR LF
    // name, 34 blanks, 16 blanks, then the amount
    EXPECT_EQ(lines[5], QStringLiteral("100 mm") + QString(34 + 16, QLatin1Char(' ')) +
                            QStringLiteral("12.50 EUR"));
    // "100 mm" (6) plus 50 blanks plus "12.50 EUR" (9) make 65, so the cell's own leading blanks
    // are not kept.
    EXPECT_EQ(lines[5].size(), 65);
    // The 19-character <FREI> cell still ends the line at 65.
    EXPECT_EQ(lines[6].size(), 65);
    EXPECT_TRUE(lines[6].endsWith(QStringLiteral("<FREI>")));
    EXPECT_TRUE(lines[7].isEmpty());
}

TEST(PriceListText, LongNameGetsALineOfItsOwnAndThePriceStaysAligned) {
    const QString longName(45, QLatin1Char('N'));
    const QString s = buildPriceListText(
        {longName, QStringLiteral("x")},
        {QStringLiteral("  1.00 EUR"), QStringLiteral("  2.00 EUR")}, QStringLiteral("cm"));
    const QStringList lines = s.split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines[3], QStringLiteral("in cm"));
    EXPECT_EQ(lines[5], longName);
    // A 45-character name stands alone on its line; the price follows on the next line, with 57
    // blanks plus "1.00 EUR" (8) making 65.
    EXPECT_EQ(lines[6], QString(40 + 17, QLatin1Char(' ')) + QStringLiteral("1.00 EUR"));
    EXPECT_EQ(lines[6].size(), 65);
    EXPECT_EQ(lines[7].size(), 65);
}
