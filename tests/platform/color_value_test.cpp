// The program's colour values without a palette: channels packed as
// red + 256 green + 65536 blue, and the values that name a system colour.
#include "core/platform/ColorValue.h"

#include <gtest/gtest.h>

using namespace brivex;

TEST(ColorValue, ChannelsPackAsRedGreenBlue) {
    struct Case {
        int red, green, blue;
        int32_t value;
    };
    const Case cases[] = {
        {255, 0, 0, 0x0000FF}, {0, 128, 255, 0xFF8000},   {1, 2, 3, 1 + 256 * 2 + 65536 * 3},
        {0, 0, 0, 0},          {255, 255, 255, 0xFFFFFF},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(colors::Rgb(c.red, c.green, c.blue), c.value) << c.value;
        EXPECT_EQ(colors::Red(c.value), c.red) << c.value;
        EXPECT_EQ(colors::Green(c.value), c.green) << c.value;
        EXPECT_EQ(colors::Blue(c.value), c.blue) << c.value;
        EXPECT_FALSE(colors::IsSystem(c.value)) << c.value;
    }
}

TEST(ColorValue, NegativeValuesNameASystemColourByTheirLowByte) {
    struct Case {
        int64_t value;
        bool system;
        uint32_t index;
    };
    const Case cases[] = {
        {systemColorValue(syscolor::ButtonFace), true, 15},
        {int32_t(0x80000008), true, syscolor::WindowText},
        {int64_t(0x8000000D), true, syscolor::Highlight}, // the same value read unsigned
        {-1, true, 0xFF},                                 // no index of ours: the palette's window
        {0x7FFFFFFF, false, 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(colors::IsSystem(c.value), c.system) << c.value;
        if (c.system) {
            EXPECT_EQ(colors::SystemIndex(c.value), c.index) << c.value;
        }
    }
}
