// Twips and stored colours, the system colours read from the application's
// palette (a QApplication, so the palette is the one the windows draw with).
#include "platform/Units.h"

#include <QGuiApplication>
#include <QPalette>
#include <gtest/gtest.h>

using namespace brivex;

TEST(UnitsTest, TwipsRoundHalfToEvenAndColoursSplitRgb) {
    struct Case {
        double twips;
        double dpi;
        int px;
    };
    const Case cases[] = {
        {1440, 96, 96},          {15, 96, 1},     {22.5, 96, 2} /* 1.5 */, {37.5, 96, 2} /* 2.5 */,
        {52.5, 96, 4} /* 3.5 */, {-22.5, 96, -2}, {1440, 120, 120},        {6, 120, 0} /* 0.5 */};
    for (const auto &c : cases)
        EXPECT_EQ(twipsToPixels(c.twips, c.dpi), c.px) << c.twips << " at " << c.dpi;
    // A place: each value on its own, by the same rule.
    EXPECT_EQ(twipsToPixels(TwipRect{6, 18, 30, 42}, 120), QRect(0, 2, 2, 4));
    EXPECT_EQ(twipsToPixels(TwipRect{240, 1920, 3375, 855}, 96), QRect(16, 128, 225, 57));
    EXPECT_EQ(pixelsToTwips(10, 96), 150);
    EXPECT_DOUBLE_EQ(twipsPerPixel(96), 15.0);
    EXPECT_EQ(colorFromValue(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(colorFromValue(0xFF8000), QColor(0, 128, 255));
    EXPECT_EQ(colorToValue(QColor(1, 2, 3)), 1 + 256 * 2 + 65536 * 3);
    EXPECT_EQ(colorFromValue(systemColorValue(syscolor::ButtonFace)),
              QGuiApplication::palette().color(QPalette::Button));
    EXPECT_EQ(colorFromValue(int32_t(0x80000008)),
              QGuiApplication::palette().color(QPalette::WindowText));
}
