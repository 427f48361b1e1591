/*
 * Checks the helpers behind the adjustment rows of a price list. Typed amounts use a decimal
 * comma. They are shown with a point, as two-decimal "EUR" values or as raw " %" values, and are
 * turned back into edit text. An AdjustmentTable keeps its rows in slots from 1 upward, with count
 * one above the number of rows. A table with count 1 is empty. Append, remove, clear and normalise
 * must keep that relation, and normalise also closes gaps left in the slots.
 */
#include "core/pricelists/AdjustmentRows.h"

#include <gtest/gtest.h>

using namespace brivex;

// Worked cases: "12,5" as an amount becomes "12.50 EUR", while as a percent it keeps its digits as
// "12.5 %". An empty percent still gets " %", but an empty amount stays empty.
TEST(AdjustmentRows, ValueTexts) {
    struct {
        const char *amount;
        bool percent;
        const char *value;
    } cases[] = {{"12,5", false, "12.50 EUR"},
                 {"12,5", true, "12.5 %"},
                 {"5", true, "5 %"},
                 {"", true, " %"},
                 {"", false, ""},
                 {"7", false, "7.00 EUR"}};
    for (const auto &c : cases)
        EXPECT_EQ(adjustmentValueText(QString::fromUtf8(c.amount), c.percent),
                  QString::fromUtf8(c.value))
            << c.amount << c.percent;
    // Back to edit text, the unit is dropped, the point becomes a comma and trailing zeros go, so
    // "12.50 EUR" gives "12,5" and "7 %" gives "7".
    EXPECT_EQ(adjustmentEditText(QStringLiteral("12.50 EUR")), QStringLiteral("12,5"));
    EXPECT_EQ(adjustmentEditText(QStringLiteral("7 %")), QStringLiteral("7"));
    // A comma with no digits, alone or doubled, is not an amount, while "2,5" is.
    EXPECT_FALSE(isTypedAmount(QStringLiteral(",,")));
    EXPECT_FALSE(isTypedAmount(QStringLiteral(",")));
    EXPECT_TRUE(isTypedAmount(QStringLiteral("2,5")));
}

// The refused remarks look like a section header, like a comment line starting with a semicolon
// (also after spaces), or hold a line break; a bracketed part inside other text is allowed.
TEST(AdjustmentRows, RemarksTheSectionsCanHold) {
    EXPECT_TRUE(isStorableRemark(QStringLiteral("Nachtarbeit [50%]")));
    for (const char *bad : {"[Rabatte]", " ;x", ";Kommentar", "a\nb", "a\rb"})
        EXPECT_FALSE(isStorableRemark(QString::fromLatin1(bad))) << bad;
}

// An empty table has count 1, so three appends fill slots 1 to 3 and raise count to 4.
TEST(AdjustmentRows, AppendRemoveClear) {
    AdjustmentTable t;
    t.count = 1;
    appendAdjustmentRow(t, "1.00 EUR", "a");
    appendAdjustmentRow(t, "2 %", "b");
    appendAdjustmentRow(t, "3.00 EUR", "c");
    EXPECT_EQ(t.count, 4);
    // Removing slot 2 moves slot 3 down and empties the slot that was last, in both arrays.
    removeAdjustmentRow(t, 2);
    EXPECT_EQ(t.count, 3);
    EXPECT_EQ(t.values[1], "1.00 EUR");
    EXPECT_EQ(t.values[2], "3.00 EUR");
    EXPECT_EQ(t.remarks[2], "c");
    EXPECT_TRUE(t.values[3].isEmpty());
    EXPECT_TRUE(t.remarks[3].isEmpty());
    // The tooltip joins a slot's value and remark with " -> ".
    EXPECT_EQ(adjustmentTooltip(t, 2), "3.00 EUR -> c");
    // Appends succeed until count reaches 100, so the table holds at most 99 rows, and the next
    // append returns false and adds nothing.
    while (t.count < 100)
        ASSERT_TRUE(appendAdjustmentRow(t, "1 %", "x"));
    EXPECT_FALSE(appendAdjustmentRow(t, "1 %", "x"));
    // Clearing returns count to 1 and empties every slot up to 99.
    clearAdjustmentTable(t);
    EXPECT_EQ(t.count, 1);
    EXPECT_TRUE(t.values[99].isEmpty());
}

TEST(AdjustmentRows, NormaliseMatchesCountToRows) {
    AdjustmentTable t;
    t.values[1] = "1.00 EUR";
    t.remarks[1] = "a";
    t.values[3] = "3 %"; // a gap at slot 2, no remark
    t.count = 2;         // too small: row in slot 3 would be dropped
    // Normalise returns true when it changed the table; the row in slot 3 moves into the gap at
    // slot 2 and, having no remark, gets "k.A.".
    EXPECT_TRUE(normaliseAdjustmentTable(t));
    EXPECT_EQ(t.count, 3);
    EXPECT_EQ(t.values[2], "3 %");
    EXPECT_EQ(t.remarks[2], "k.A.");
    EXPECT_TRUE(t.values[3].isEmpty());

    AdjustmentTable big;
    big.values[1] = "1 %";
    big.remarks[1] = "x";
    big.count = 50; // too large
    normaliseAdjustmentTable(big);
    // The count shrinks to one above the single filled slot, 2.
    EXPECT_EQ(big.count, 2);

    AdjustmentTable fine;
    fine.count = 1;
    // An empty table with count 1 is already consistent, so nothing changes and false comes back.
    EXPECT_FALSE(normaliseAdjustmentTable(fine));
}
