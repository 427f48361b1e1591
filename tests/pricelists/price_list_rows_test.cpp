/*
 * Tests the price-cell helpers and the PriceListRows model behind the price-list editor.
 * formPriceCell right-aligns an amount with two decimals and " EUR" in a fixed width, accepts a
 * comma or a dot as the separator, and throws AppError with InvalidArgument on bad or too-wide
 * input. priceEditText turns a cell back into edit text. PriceListRows keeps names and cells
 * together with a selection and a change mode, and each edit returns Done or Refused.
 */
#include "core/pricelists/PriceListRows.h"

#include "core/foundation/Currency.h"
#include "core/platform/AppError.h"

#include <gtest/gtest.h>

using namespace brivex;

TEST(PriceCell, Forms) {
    // "12.50 EUR" is 9 characters, so 7 blanks pad it to 16; "1234567890.00 EUR" is 17, so it
    // fails at 16 and gets one blank at 18.
    EXPECT_EQ(formPriceCell(QStringLiteral("12,5"), 16), QStringLiteral("       12.50 EUR"));
    EXPECT_EQ(formPriceCell(QStringLiteral("12.5"), 18), QStringLiteral("         12.50 EUR"));
    // "123456789.00 EUR" is 9 + 3 + 4 = 16 characters, so no blank is left.
    EXPECT_EQ(formPriceCell(QStringLiteral("123456789"), 16).size(), 16); // fills exactly
    EXPECT_EQ(formPriceCell(QStringLiteral("1234567890"), 18),
              QStringLiteral(" 1234567890.00 EUR"));
    // Rounds to two decimals with the separator given: 0.004999 goes down to 0.00, 9.995 carries
    // up to 10,00, and a bare ",5" gains its leading zero.
    EXPECT_EQ(typedNumberFixed2(QStringLiteral("0,004999"), QLatin1Char('.')),
              QStringLiteral("0.00"));
    EXPECT_EQ(typedNumberFixed2(QStringLiteral("9,995"), QLatin1Char(',')),
              QStringLiteral("10,00"));
    EXPECT_EQ(typedNumberFixed2(QStringLiteral(",5"), QLatin1Char('.')), QStringLiteral("0.50"));
    EXPECT_EQ(LeadingNumber(formPriceCell(QStringLiteral("12,5"), 16)), 12.5);
    // The inputs are too wide, a lone comma, two commas, three parts and letters. Each must throw,
    // and ADD_FAILURE fires only when no exception comes.
    for (const char *bad : {"1234567890", ",", ",,", "1,2,3", "abc"}) {
        try {
            formPriceCell(QString::fromLatin1(bad), 16);
            ADD_FAILURE() << bad;
        } catch (const AppError &e) {
            EXPECT_EQ(e.number, err::InvalidArgument) << bad;
        }
    }
}

TEST(PriceCell, EditTextIsTheShortestLocaleNumber) {
    // Trailing zeros go and the comma is the separator; the <FREI> placeholder edits as 0, and a
    // whole amount has no decimals.
    EXPECT_EQ(priceEditText(QStringLiteral("       12.50 EUR")), QStringLiteral("12,5"));
    EXPECT_EQ(priceEditText(QStringLiteral("          <FREI>")), QStringLiteral("0"));
    EXPECT_EQ(priceEditText(QStringLiteral(" 1234567890.00 EUR")), QStringLiteral("1234567890"));
}

namespace {
// Three rows, a/b/c priced 1/2/3 at width 16, with nothing selected afterwards.
PriceListRows threeRows() {
    PriceListRows r(16);
    r.load({"a", "b", "c"},
           {formPriceCell("1", 16), formPriceCell("2", 16), formPriceCell("3", 16)});
    return r;
}
} // namespace

TEST(PriceListRows, AddInsertAndPlaceholder) {
    PriceListRows r = threeRows();
    // The counter shows 0 while nothing is selected and the selection plus one otherwise: selected
    // 4 later reads "5/5".
    EXPECT_EQ(r.counterText(), QStringLiteral("Eintrag: 0/3"));
    EXPECT_EQ(r.insertOrChange("x", "1"), RowResult::Refused); // nothing selected
    r.select(0);
    EXPECT_EQ(r.insertOrChange("x", ""), RowResult::Refused); // one field empty
    EXPECT_EQ(r.insertOrChange("", "1"), RowResult::Refused);
    // Both fields empty insert a <FREI> row above the selection, so the selection moves from 0 to
    // 1.
    EXPECT_EQ(r.insertOrChange("", ""), RowResult::Done);
    EXPECT_EQ(r.names(), (QStringList{"<FREI>", "a", "b", "c"}));
    EXPECT_EQ(r.cells()[0], QStringLiteral("          <FREI>"));
    EXPECT_EQ(r.selected(), 1); // the old first row, one place down
    // add appends at the end and selects the new row; "4.25 EUR" is 8 characters, padded by 8
    // blanks.
    EXPECT_EQ(r.add("d", "4,25"), RowResult::Done);
    EXPECT_EQ(r.selected(), 4);
    EXPECT_EQ(r.cells()[4], QStringLiteral("        4.25 EUR"));
    EXPECT_EQ(r.counterText(), QStringLiteral("Eintrag: 5/5"));
}

TEST(PriceListRows, RefusesWhatTheFileCannotHold) {
    PriceListRows r = threeRows();
    r.select(1);
    // A name of blanks only, or one with a line break, is refused, as are malformed prices; the
    // count stays at 3.
    for (const char *name : {"   ", "a\r\nb"})
        EXPECT_EQ(r.add(name, "1"), RowResult::Refused) << name;
    for (const char *price : {",", ",,", "1,2,3"})
        EXPECT_EQ(r.add("n", price), RowResult::Refused) << price;
    EXPECT_EQ(r.insertOrChange("  ", "1"), RowResult::Refused);
    EXPECT_EQ(r.count(), 3);
}

TEST(PriceListRows, ChangeAppliesToTheRowBeingChanged) {
    PriceListRows r = threeRows();
    r.select(0);
    QString name, price;
    // enterChange copies row 0's name and edit price out and fixes row 0 as the target. The later
    // select(2) does not move that target, and saving leaves change mode with row 0 selected.
    ASSERT_EQ(r.enterChange(&name, &price), RowResult::Done);
    EXPECT_EQ(name, "a");
    EXPECT_EQ(price, "1");
    r.select(2); // a click elsewhere meanwhile
    EXPECT_EQ(r.insertOrChange("A", "9"), RowResult::Done);
    EXPECT_EQ(r.names(), (QStringList{"A", "b", "c"}));
    EXPECT_EQ(r.cells()[0], formPriceCell("9", 16));
    EXPECT_FALSE(r.changeMode());
    EXPECT_EQ(r.selected(), 0);
}

TEST(PriceListRows, RefusedOrFailedChangeKeepsChangeMode) {
    PriceListRows r = threeRows();
    r.select(1);
    // Null out-pointers are accepted. Both a refusal and a throw (1234567890 is too wide for 16)
    // keep change mode on row 1 and leave its name unchanged.
    ASSERT_EQ(r.enterChange(nullptr, nullptr), RowResult::Done);
    EXPECT_EQ(r.insertOrChange("B", ""), RowResult::Refused);
    EXPECT_TRUE(r.changeMode());
    EXPECT_THROW(r.insertOrChange("B", "1234567890"), AppError);
    EXPECT_TRUE(r.changeMode());
    EXPECT_EQ(r.changeRow(), 1);
    EXPECT_EQ(r.names()[1], "b");
}

TEST(PriceListRows, DeleteAndClearLeaveChangeMode) {
    PriceListRows r = threeRows();
    r.select(0);
    r.enterChange(nullptr, nullptr);
    // Removing in change mode drops row 0 and leaves change mode. The selection becomes -1, so the
    // second remove is refused.
    EXPECT_EQ(r.remove(), RowResult::Done);
    EXPECT_FALSE(r.changeMode());
    EXPECT_EQ(r.selected(), -1); // the first row went: nothing selected
    EXPECT_EQ(r.counterText(), QStringLiteral("Eintrag: 0/2"));
    EXPECT_EQ(r.remove(), RowResult::Refused);
    r.select(1);
    r.enterChange(nullptr, nullptr);
    r.clear();
    EXPECT_FALSE(r.changeMode());
    EXPECT_EQ(r.counterText(), QStringLiteral("Eintrag: 0/0"));
}

TEST(PriceListRows, RowLimit) {
    PriceListRows r(16);
    QStringList names, cells;
    for (int i = 0; i < PriceListRows::RowLimit; ++i) {
        names << QString::number(i);
        cells << formPriceCell("1", 16);
    }
    r.load(names, cells);
    EXPECT_EQ(r.add("n", "1"), RowResult::Done);
    // Loading RowLimit rows and adding one gives 32001, one more than RowLimit. From there add,
    // insert and even a change are refused, and change mode stays on.
    EXPECT_EQ(r.count(), 32001);
    EXPECT_EQ(r.add("n", "1"), RowResult::Refused);
    r.select(0);
    EXPECT_EQ(r.insertOrChange("n", "1"), RowResult::Refused);
    r.enterChange(nullptr, nullptr);
    EXPECT_EQ(r.insertOrChange("n", "1"), RowResult::Refused);
    EXPECT_TRUE(r.changeMode());
}
