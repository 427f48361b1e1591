// Pixel tests of the self-drawn progress bar.
#include "foundation/XP_ProgressBar.h"
#include "foundation/XP_ProgressBarDraw.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QTest>
#include <gtest/gtest.h>

using namespace brivex;
using namespace brivex::xpdraw;

namespace {
constexpr qint32 kGreen = 49152;   // (0, 192, 0)
constexpr qint32 kBlue = 12937777; // (49, 106, 197)
constexpr qint32 White = Rgb(255, 255, 255);

struct Bar {
    XP_ProgressBar bar;
    Bar(int w, int h, qint32 colour = kGreen, int style = 0) {
        bar.resize(w, h);
        bar.setColor(colour);
        bar.setScrolling(style);
    }
    QImage draw(int value) {
        bar.setValue(value);
        return bar.picture();
    }
};

qint32 at(const QImage &img, int x, int y) { return pixel(img, x, y); }

// Columns of row y that are not white, as a string of '#' and '.' from column 0.
std::string rowMask(const QImage &img, int y, int from, int to) {
    std::string s;
    for (int x = from; x <= to; ++x)
        s += at(img, x, y) == White ? '.' : '#';
    return s;
}
} // namespace

TEST(XP_ProgressBar, WorkedExampleHalfFullOn257By9) {
    Bar b(257, 9);
    const QImage img = b.draw(50);
    EXPECT_EQ(b.bar.storedPercent(), 50);
    EXPECT_EQ(b.bar.fillArea().right, 131);
    // Blocks at 4-9, 12-17, ..., 124-129; 130 on white.
    EXPECT_EQ(rowMask(img, 5, 3, 21), std::string(".######..######..##"));
    EXPECT_EQ(rowMask(img, 5, 122, 140), std::string("..######..........."));
    // Row 5 is the light end of the lower gradient, row 4 one step before it,
    // row 3 two steps before.
    const qint32 light = LightenColor(kGreen, 150);
    EXPECT_EQ(light, Rgb(150, 229, 150));
    EXPECT_EQ(at(img, 5, 5), light);
    EXPECT_EQ(at(img, 5, 4), Rgb(125, 223, 125));
    EXPECT_EQ(at(img, 5, 3), Rgb(100, 217, 100));
    // The frame's light rows 1, 2 and 7 cross the fill; rows 0 and 8 are the dark border.
    EXPECT_EQ(at(img, 5, 0), Rgb(104, 104, 104));
    EXPECT_EQ(at(img, 5, 1), Rgb(190, 190, 190));
    EXPECT_EQ(at(img, 5, 2), Rgb(239, 239, 239));
    EXPECT_EQ(at(img, 5, 7), Rgb(239, 239, 239));
    EXPECT_EQ(at(img, 5, 8), Rgb(104, 104, 104));
    // Rounded corners.
    EXPECT_EQ(at(img, 0, 0), White);
    EXPECT_EQ(at(img, 1, 1), Rgb(119, 119, 119));
    EXPECT_EQ(at(img, 0, 1), Rgb(172, 171, 166));
    EXPECT_EQ(at(img, 255, 1), Rgb(104, 104, 104));
    EXPECT_EQ(at(img, 256, 8), White);
    EXPECT_EQ(at(img, 255, 7), Rgb(119, 119, 119));
    EXPECT_EQ(at(img, 254, 8), Rgb(127, 126, 125));
    // What the window shows is the buffer.
    EXPECT_EQ(b.bar.grab().toImage().convertToFormat(QImage::Format_RGB32), img);
}

TEST(XP_ProgressBar, Style0FillEndsOnTheBlockGrid) {
    struct Case {
        int percent;
        int fillRight;
        int lastColoured;
    };
    // 0 to 5 percent show one block; the second comes at 6; 98 still misses the
    // last block; 99 and 100 fill to column 254.
    const Case cases[] = {{0, 12, 9},     {1, 12, 9},     {5, 12, 9},      {6, 19, 17},
                          {98, 251, 249}, {99, 259, 254}, {100, 259, 254}, {-5, 12, 9}};
    for (const Case &c : cases) {
        Bar b(257, 9);
        const QImage img = b.draw(c.percent);
        EXPECT_EQ(b.bar.fillArea().right, c.fillRight) << c.percent;
        int last = 0;
        for (int x = 3; x < 254 + 1; ++x)
            if (at(img, x, 5) != White)
                last = x;
        EXPECT_EQ(last, c.lastColoured) << c.percent;
    }
}

TEST(XP_ProgressBar, ValueArithmetic) {
    struct Case {
        int min, max, value, percent;
    };
    const Case cases[] = {{0, 100, 99, 99},   {0, 99, 99, 100},
                          {1, 500, 1, 1},     {1, 500, 250, 51},
                          {1, 500, 500, 100}, {0, 100, 101, 100},
                          {0, 100, -5, -5},   {0, 200, 1, 0},
                          {0, 200, 3, 2}}; // 0.5 and 1.5 round to even
    for (const Case &c : cases) {
        XP_ProgressBar bar;
        bar.resize(257, 9);
        bar.setMin(c.min);
        bar.setMax(c.max);
        bar.setValue(c.value);
        EXPECT_EQ(bar.storedPercent(), c.percent) << c.min << " " << c.max << " " << c.value;
        EXPECT_EQ(bar.PercentComplete(), QString::number(c.percent));
    }
}

TEST(XP_ProgressBar, ZeroRangeAndOverflowKeepTheBarAndStillDraw) {
    XP_ProgressBar bar;
    bar.resize(257, 9);
    bar.setValue(40);
    const QImage before = bar.picture();
    bar.setMax(0);
    bar.setValue(10); // no division by zero: the percentage stays
    EXPECT_EQ(bar.storedPercent(), 40);
    EXPECT_EQ(bar.picture(), before);
    EXPECT_EQ(bar.Value(), 0);
    bar.setMin(0);
    bar.setValue(0);
    EXPECT_EQ(bar.storedPercent(), 40);
    // Max equal to Min, not zero: the percentage follows value x 100 / Max + Min.
    bar.setMin(5);
    bar.setMax(5);
    bar.setValue(1);
    EXPECT_EQ(bar.storedPercent(), 25);
    EXPECT_EQ(bar.Value(), 0); // round(25 / 100 x 5) = 1, then / 5 -> 0
    // value x 100 overflowing 32 bits keeps the percentage.
    bar.setMin(0);
    bar.setMax(100);
    bar.setValue(30000000);
    EXPECT_EQ(bar.storedPercent(), 25);
    // The text of a negative percentage carries the minus sign.
    bar.setValue(-5);
    EXPECT_EQ(bar.PercentComplete(), QStringLiteral("-5"));
}

TEST(XP_ProgressBar, Style1AndUnknownStylesHaveNoGapsStyle2ShowsWait) {
    for (int style : {1, 10, -1}) {
        Bar b(257, 9, kGreen, style);
        const QImage img = b.draw(50);
        EXPECT_EQ((b.bar.fillArea().right - 3) % 2, 0) << style;
        const int r = b.bar.fillArea().right;
        for (int x = 4; x < r; ++x)
            ASSERT_NE(at(img, x, 5), White) << style << " col " << x;
    }
    Bar b(257, 17, kGreen, 2);
    // Three blocks of 10 columns, 12 apart, behind the fill end by 45 x the missing part.
    const QImage img = b.draw(50);
    const int x0 = roundEven(b.bar.fillArea().right - 0.5 * 45);
    EXPECT_EQ(x0, 110);
    EXPECT_EQ(at(img, x0 - 1, 5), White);
    EXPECT_EQ(at(img, x0, 5), LightenColor(kGreen, 220));
    EXPECT_EQ(at(img, x0 + 9, 5), LightenColor(kGreen, 200));
    EXPECT_EQ(at(img, x0 + 12, 5), LightenColor(kGreen, 180));
    EXPECT_EQ(at(img, x0 + 24 + 9, 5), LightenColor(kGreen, 120));
    EXPECT_EQ(at(img, x0 + 34, 5), White);
    b.bar.setShowText(true);
    const auto tr = b.bar.textRect();
    EXPECT_EQ(
        tr.right - tr.left,
        QFontMetrics(b.bar.Font(), b.bar.HDC()).horizontalAdvance(QStringLiteral("Wait ...")));
}

TEST(XP_ProgressBar, VerticalBlocksGrowFromTheBottom) {
    Bar b(20, 100);
    b.bar.setOrientation(1);
    const QImage img = b.draw(50);
    EXPECT_EQ(b.bar.fillArea().top, 52);
    EXPECT_EQ(at(img, 10, 50), White);
    EXPECT_EQ(at(img, 10, 55), kGreen);
    EXPECT_EQ(at(img, 10, 58), White); // gaps sit 2 rows above each grid line
    EXPECT_EQ(at(img, 10, 59), White);
    EXPECT_EQ(at(img, 10, 61), kGreen);
    EXPECT_EQ(at(img, 4, 80), LightenColor(kGreen, 150));
}

TEST(XP_ProgressBar, TextCentredWhenShown) {
    Bar b(257, 17, kBlue);
    b.draw(42);
    const QImage plain = b.bar.picture();
    b.bar.setShowText(true);
    const QImage withText = b.bar.picture();
    const auto tr = b.bar.textRect();
    const int tw =
        QFontMetrics(b.bar.Font(), b.bar.HDC()).horizontalAdvance(QStringLiteral("42 %"));
    EXPECT_EQ(tr.right - tr.left, tw);
    EXPECT_EQ(tr.left, roundEven(257 / 2.0 - tw / 2.0));
    EXPECT_NE(plain, withText);
    // Nothing outside the text rectangle changes.
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 257; ++x)
            if (x < tr.left || x >= tr.right || y < tr.top || y >= tr.bottom) {
                ASSERT_EQ(at(plain, x, y), at(withText, x, y)) << x << "," << y;
            }
}

TEST(XP_ProgressBar, HeldPaintKeepsTheValueAndDrawsAtThePaintOrTheRelease) {
    Bar fresh(257, 9, kBlue);
    const QImage at100 = fresh.draw(100);
    const QImage at30 = fresh.draw(30);
    const QImage at60 = fresh.draw(60);

    Bar b(257, 9, kBlue);
    const QImage at10 = b.draw(10);
    b.bar.show();
    QCoreApplication::processEvents(); // on screen
    b.bar.holdPaint(true);
    for (int v = 11; v <= 150; ++v)
        b.bar.setValue(v);
    EXPECT_EQ(b.bar.PercentComplete(), QStringLiteral("100")); // cut as in every redraw
    EXPECT_EQ(b.bar.picture(), at10);                          // nothing drawn yet
    b.bar.repaint();                                           // a paint draws the bar as it is
    EXPECT_EQ(b.bar.picture(), at100);

    // A bar that starts over is painted at the next run of events.
    b.bar.setValue(30);
    EXPECT_EQ(b.bar.picture(), at100);
    QCoreApplication::processEvents();
    EXPECT_EQ(b.bar.picture(), at30);

    // A step forward within the frame shows with the events after the frame.
    b.bar.setValue(60);
    EXPECT_TRUE(QTest::qWaitFor([&] { return b.bar.picture() == at60; }, 30000));

    // Ending the hold draws at once.
    b.bar.setValue(100);
    EXPECT_EQ(b.bar.picture(), at60);
    b.bar.holdPaint(false);
    EXPECT_EQ(b.bar.picture(), at100);
    EXPECT_FALSE(b.bar.paintHeld());
}

TEST(XP_ProgressBar, BufferGrowsButNeverShrinks) {
    QWidget host;
    XP_ProgressBar bar(&host); // 100 x 30 as made
    host.show();
    bar.resize(257, 9); // wider: a new buffer of the current size
    EXPECT_EQ(bar.bufferWidth(), 257);
    EXPECT_EQ(bar.bufferHeight(), 9);
    bar.resize(100, 9);
    EXPECT_EQ(bar.bufferWidth(), 257);
    bar.resize(100, 20); // taller
    EXPECT_EQ(bar.bufferWidth(), 100);
    EXPECT_EQ(bar.bufferHeight(), 20);
    EXPECT_TRUE(bar.buffered());
}

TEST(XP_ProgressBar, StoredPropertiesSkipDefaults) {
    XP_ProgressBar bar;
    PropertyBag fresh;
    bar.writeProperties(fresh);
    // Color is held resolved, so it is always written; a new bar holds BrushStyle 0.
    EXPECT_TRUE(fresh.contains("Font"));
    EXPECT_TRUE(fresh.contains("Color"));
    EXPECT_EQ(fresh.value("BrushStyle").toInt(), 0);
    EXPECT_FALSE(fresh.contains("Max") || fresh.contains("Min") || fresh.contains("Value") ||
                 fresh.contains("ShowText") || fresh.contains("Scrolling"));

    PropertyBag bag;
    bag["Color"] = kBlue;
    bag["Max"] = 500;
    bag["Min"] = 1;
    bag["ShowText"] = true;
    bag["Value"] = 51;
    bag["Font"] = fresh.value("Font");
    XP_ProgressBar b2;
    b2.resize(257, 17);
    b2.readProperties(bag);
    EXPECT_EQ(b2.Color(), kBlue);
    EXPECT_EQ(b2.BrushStyle(), 4);
    EXPECT_EQ(b2.Max(), 500);
    EXPECT_EQ(b2.Min(), 1);
    EXPECT_TRUE(b2.ShowText());
    // Value is applied through the value rule: 51 x 100 / 500 + 1.
    EXPECT_EQ(b2.storedPercent(), 11);
    PropertyBag out;
    b2.writeProperties(out);
    EXPECT_EQ(out.value("Max").toInt(), 500);
    EXPECT_FALSE(out.contains("BrushStyle"));

    // Without a font the text is "Wait ...".
    XP_ProgressBar b3;
    b3.resize(257, 17);
    PropertyBag onlyText;
    onlyText["ShowText"] = true;
    b3.readProperties(onlyText);
    EXPECT_FALSE(b3.hasFont());
    EXPECT_EQ(b3.Color(), ResolveColor(XP_ProgressBar::SystemHighlight));
    const auto tr = b3.textRect();
    EXPECT_EQ(tr.right - tr.left,
              QFontMetrics(b3.Font(), b3.HDC()).horizontalAdvance(QStringLiteral("Wait ...")));
}

// ------------------------------------------------------------ styles 3 to 9

TEST(XP_ProgressBarStyles, FlatStyle3FillsOverTheRightFrameAt100) {
    Bar b(257, 17, kBlue, 3);
    const QImage img = b.draw(100);
    EXPECT_EQ(at(img, 0, 5), LightenColor(kBlue, 100));
    EXPECT_EQ(at(img, 128, 0), LightenColor(kBlue, 100));
    EXPECT_EQ(at(img, 1, 5), LightenColor(kBlue, 180));
    EXPECT_EQ(at(img, 256, 5), LightenColor(kBlue, 180));
    EXPECT_EQ(at(img, 256, 16), LightenColor(kBlue, 100));
    // Orientation does not change styles 3 to 9.
    b.bar.setOrientation(1);
    EXPECT_EQ(b.bar.picture(), img);
}

TEST(XP_ProgressBarStyles, Style4GradientRoundsHalfToEven) {
    Bar b(257, 17, kBlue, 4);
    const QImage img = b.draw(50); // n = round(126.5) = 126
    EXPECT_EQ(at(img, 2, 5), LightenColor(kBlue, 140));
    EXPECT_EQ(at(img, 128, 5), LightenColor(kBlue, 200));
    EXPECT_EQ(at(img, 129, 5), White);
    EXPECT_EQ(at(img, 128, 14), White);     // rows 2 to H - 4
    EXPECT_EQ(at(img, 0, 0), SysColor(16)); // etched: shadow outside at top left
    EXPECT_EQ(at(img, 1, 1), SysColor(20));
}

TEST(XP_ProgressBarStyles, Styles5_7_8DivideBy101) {
    {
        Bar b(257, 17, kBlue, 5);
        const QImage img = b.draw(100); // x = 254
        EXPECT_EQ(at(img, 253, 3), LightenColor(kBlue, 250));
        EXPECT_EQ(at(img, 253, 14), kBlue);
        EXPECT_EQ(at(img, 254, 5), LightenColor(kBlue, 25));
        EXPECT_EQ(at(img, 254, 15), White);
        EXPECT_EQ(at(img, 0, 5), LightenColor(kBlue, 10));
        EXPECT_EQ(at(img, 2, 2), kBlue); // track top row
    }
    {
        Bar b(257, 17, kBlue, 7);
        b.bar.setBrushStyle(0);
        const QImage img = b.draw(100);
        EXPECT_EQ(at(img, 100, 6), kBlue); // horizontal hatch line
        EXPECT_EQ(at(img, 100, 5), LightenColor(kBlue, 140));
        EXPECT_EQ(at(img, 253, 5), LightenColor(kBlue, 140));
        EXPECT_EQ(at(img, 254, 5), White);
        b.bar.setBrushStyle(4); // cross hatch
        const QImage cross = b.draw(100);
        EXPECT_EQ(at(cross, 100, 5), kBlue);
        EXPECT_EQ(at(cross, 101, 5), LightenColor(kBlue, 140));
    }
    {
        Bar b(257, 17, kBlue, 8);
        const QImage empty = b.draw(100);
        for (int x = 2; x < 255; ++x)
            ASSERT_EQ(at(empty, x, 8), White);
        EXPECT_EQ(at(empty, 0, 0), SysColor(16));
        QImage pat(4, 4, QImage::Format_RGB32);
        pat.fill(Qt::red);
        pat.setPixel(3, 0, qRgb(0, 0, 255));
        b.bar.setImage(pat);
        const QImage img = b.bar.picture();
        EXPECT_EQ(at(img, 255, 5), Rgb(255, 0, 0));
        EXPECT_EQ(at(img, 255, 4), Rgb(0, 0, 255)); // the pattern is tiled from the device origin
        EXPECT_EQ(at(img, 2, 2), Rgb(255, 0, 0));
        EXPECT_EQ(at(img, 5, 14), Rgb(255, 0, 0));
        EXPECT_EQ(at(img, 5, 15), White);
    }
}

TEST(XP_ProgressBarStyles, Style6DarkWithGreyText) {
    Bar b(257, 17, kBlue, 6);
    b.bar.setShowText(true);
    const QImage img = b.draw(0);
    EXPECT_EQ(at(img, 0, 5), BlendColors(kBlue, 0, 200));
    const auto tr = b.bar.textRect();
    bool grey = false;
    for (int y = 1; y < 16; ++y)
        for (int x = 1; x < 256; ++x) {
            const qint32 c = at(img, x, y);
            if (x >= tr.left && x < tr.right && y >= tr.top && y < tr.bottom) {
                if (c != 0 && Red(c) == Green(c) && Green(c) == Blue(c))
                    grey = true;
            } else {
                ASSERT_EQ(c, 0) << x << "," << y;
            }
        }
    EXPECT_TRUE(grey);
}

TEST(XP_ProgressBarStyles, Style9TextWhiteOverTheFillBlackBeyond) {
    Bar b(257, 17, kBlue, 9);
    b.bar.setShowText(true);
    const QImage img = b.draw(50);
    const double f = 0.5 * 257;
    const auto tr = b.bar.textRect(); // after the redraw: the part over the fill
    EXPECT_EQ(tr.right, roundEven(f));
    int whitishLeft = 0, darkLeft = 0, darkRight = 0;
    const int full =
        QFontMetrics(b.bar.Font(), b.bar.HDC()).horizontalAdvance(QStringLiteral("50 %"));
    for (int y = tr.top; y < tr.bottom; ++y)
        for (int x = tr.left; x < tr.left + full; ++x) {
            const qint32 c = at(img, x, y);
            const bool whitish = Red(c) > 215 && Green(c) > 215 && Blue(c) > 215;
            const bool dark = Red(c) < 60 && Green(c) < 60 && Blue(c) < 60;
            if (x < roundEven(f)) {
                whitishLeft += whitish;
                darkLeft += dark;
            } else {
                darkRight += dark;
            }
        }
    EXPECT_GT(whitishLeft, 0);
    EXPECT_EQ(darkLeft, 0);
    EXPECT_GT(darkRight, 0);
    // Glass track: white at the top left of the empty part, silver below.
    EXPECT_EQ(at(img, 200, 3), Rgb(246, 246, 246)); // row 2 is under the frame
    EXPECT_EQ(at(img, 200, 12), Rgb(192, 192, 192));
    EXPECT_EQ(at(img, 3, 7), BlendColors(kBlue, 0, 190)); // first row of the lower fill
    EXPECT_EQ(at(img, 0, 5), Rgb(104, 104, 104));         // the frame of style 0
}
