// The percentage every progress bar of the program stores.
#include "core/foundation/BarPercent.h"

#include <gtest/gtest.h>

using namespace brivex;

TEST(BarPercent, RoundsHalvesToEvenAndRefusesMaxZero) {
    EXPECT_EQ(barPercent(1, 0, 8), 12);  // 12.5
    EXPECT_EQ(barPercent(3, 0, 8), 38);  // 37.5
    EXPECT_EQ(barPercent(5, 0, 4), 125); // not clamped here
    EXPECT_FALSE(barPercent(5, 0, 0));
    EXPECT_EQ(barPercent(-1, 0, 10), -10);
}

TEST(BarPercent, MinIsAddedAndAProductOutside32BitsGivesNothing) {
    EXPECT_EQ(barPercent(250, 1, 500), 51); // 50 + 1
    EXPECT_EQ(barPercent(1, 5, 5), 25);
    // value x 100 must fit 32 bits, whatever max makes of it.
    EXPECT_EQ(barPercent(21474836, 0, 100000000), 21);
    EXPECT_FALSE(barPercent(21474837, 0, 100000000));
    EXPECT_EQ(barPercent(-21474836, 0, 100000000), -21);
    EXPECT_FALSE(barPercent(-21474837, 0, 100000000));
    // So must the result.
    EXPECT_EQ(barPercent(21474836, 47, 1), 2147483647);
    EXPECT_FALSE(barPercent(21474836, 48, 1));
}
