/*
 * Implements the bar's pixel routines by writing straight into a QImage's scan lines. Colours in
 * the program's packed form are resolved (system colours looked up) and turned into QRgb. Lines
 * and frames come down to rectangle fills, and fillRect clips every rectangle to the image before
 * it writes rows. drawEdge builds 3-D borders from one-pixel rings whose sides are such lines, and
 * hatchBit reads one bit of an 8 x 8 pattern.
 */
#include "foundation/XP_ProgressBarDraw.h"

#include "platform/Units.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace brivex::xpdraw {

QRgb toQRgb(qint32 c) { return qRgb(Red(c), Green(c), Blue(c)); }

qint32 fromQColor(const QColor &c) { return colorToValue(c); }

qint32 SysColor(int index) { return colorToValue(systemColor(uint32_t(index))); }

qint32 ResolveColor(qint32 c) {
    return colors::IsSystem(c) ? SysColor(int(colors::SystemIndex(c))) : c;
}

qint32 LightenColor(qint32 c, int amount) {
    // Example with amount 64: channel 0 gives 64, channel 255 gives 255, and channel 100 gives 64
    // + 19100 / 255 = 64 + 74 = 138.
    auto ch = [amount](int v) { return std::min(255, amount + ((255 - amount) * v) / 255); };
    return Rgb(ch(Red(c)), ch(Green(c)), ch(Blue(c)));
}

// Under the default rounding mode, ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int roundEven(double v) { return int(std::nearbyint(v)); }

qint32 BlendColors(qint32 c1, qint32 c2, int alpha) {
    c1 = ResolveColor(c1);
    c2 = ResolveColor(c2);
    auto ch = [alpha](int a, int b) {
        // Alpha 255 yields c1 and alpha 0 yields c2. For example, alpha 128 with a = 255 and b = 0
        // gives 128.0, which rounds to 128.
        return std::clamp(roundEven(a * alpha / 255.0 + b * (255 - alpha) / 255.0), 0, 255);
    };
    return Rgb(ch(Red(c1), Red(c2)), ch(Green(c1), Green(c2)), ch(Blue(c1), Blue(c2)));
}

void setPixel(QImage *dc, int x, int y, qint32 colour) {
    if (!dc || x < 0 || y < 0 || x >= dc->width() || y >= dc->height())
        return;
    // Each pixel is written as one QRgb in the scan line, so the image must hold 32 bits per
    // pixel.
    reinterpret_cast<QRgb *>(dc->scanLine(y))[x] = toQRgb(colour);
}

qint32 pixel(const QImage &img, int x, int y) {
    if (x < 0 || y < 0 || x >= img.width() || y >= img.height())
        return -1;
    // -1 marks a point outside the image.
    return fromQColor(QColor(img.pixel(x, y)));
}

void line(QImage *dc, int x1, int y1, int x2, int y2, qint32 colour) {
    if (!dc || dc->isNull())
        return;
    // Straight lines (all the bar draws) go in one run; the end point is left out.
    if (y1 == y2) {
        if (x1 == x2)
            return;
        // The run always excludes x2. Example: x1 = 5, x2 = 2 fills 3..5, and x1 = 2, x2 = 5 fills
        // 2..4.
        const int from = x1 < x2 ? x1 : x2 + 1, to = x1 < x2 ? x2 - 1 : x1;
        fillRect(dc, from, y1, to + 1, y1 + 1, colour);
        return;
    }
    if (x1 == x2) {
        const int from = y1 < y2 ? y1 : y2 + 1, to = y1 < y2 ? y2 - 1 : y1;
        fillRect(dc, x1, from, x1 + 1, to + 1, colour);
        return;
    }
    // Bresenham from the start point.
    int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    int x = x1, y = y1;
    // The loop stops on reaching the end point before plotting it, so diagonals also leave it out.
    while (x != x2 || y != y2) {
        setPixel(dc, x, y, colour);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

void fillRect(QImage *dc, int left, int top, int right, int bottom, qint32 colour) {
    if (!dc)
        return;
    left = std::max(left, 0);
    top = std::max(top, 0);
    // The rectangle is clipped here first, so callers may pass coordinates outside the image.
    right = std::min(right, dc->width());
    bottom = std::min(bottom, dc->height());
    if (left >= right || top >= bottom)
        return;
    const QRgb v = toQRgb(colour);
    uchar *bits = dc->bits();
    const qsizetype stride = dc->bytesPerLine();
    // Row addresses use bytesPerLine, because rows can be padded beyond width x 4 bytes.
    for (int y = top; y < bottom; ++y) {
        QRgb *row = reinterpret_cast<QRgb *>(bits + y * stride);
        std::fill(row + left, row + right, v);
    }
}

void frameRect(QImage *dc, int left, int top, int right, int bottom, qint32 colour) {
    if (right <= left || bottom <= top)
        return;
    // The corners are filled twice, each time in the same colour.
    fillRect(dc, left, top, right, top + 1, colour);
    fillRect(dc, left, bottom - 1, right, bottom, colour);
    fillRect(dc, left, top, left + 1, bottom, colour);
    fillRect(dc, right - 1, top, right, bottom, colour);
}

namespace {
enum { Light3D = 22, DarkShadow = 21, Shadow = 16, Highlight = 20 };

// Top-left and bottom-right colours of one ring.
void ring(QImage *dc, int l, int t, int r, int b, int ltIndex, int rbIndex) {
    if (r <= l || b <= t)
        return;
    const qint32 lt = SysColor(ltIndex), rb = SysColor(rbIndex);
    line(dc, l, t, r, t, lt);         // top
    line(dc, l, t, l, b, lt);         // left
    // The bottom and right sides overwrite the bottom-left and top-right corner pixels, so those
    // corners take the rb colour.
    line(dc, l, b - 1, r, b - 1, rb); // bottom
    line(dc, r - 1, t, r - 1, b, rb); // right
}
} // namespace

void drawEdge(QImage *dc, int left, int top, int right, int bottom, int edge) {
    // When both outer bits are set, the raised outer ring wins. The inner ring sits one pixel
    // further in.
    if (edge & RaisedOuter)
        ring(dc, left, top, right, bottom, Light3D, DarkShadow);
    else if (edge & SunkenOuter)
        ring(dc, left, top, right, bottom, Shadow, Highlight);
    if (edge & RaisedInner)
        ring(dc, left + 1, top + 1, right - 1, bottom - 1, Highlight, Shadow);
    else if (edge & SunkenInner)
        ring(dc, left + 1, top + 1, right - 1, bottom - 1, DarkShadow, Light3D);
}

bool hatchBit(int style, int x, int y) {
    static const unsigned char rows[6][8] = {
        {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xff, 0x00}, // horizontal
        {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08}, // vertical
        {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01}, // forward diagonal
        {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80}, // backward diagonal
        {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0xff, 0x08}, // cross
        {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81}, // diagonal cross
    };
    if (style < 0 || style > 5)
        style = 0;
    // Adding 8 before the second % keeps negative coordinates in 0..7. Bit 7 of a row is x = 0, so
    // the horizontal style sets only row 6, at every y = 6, 14, and so on.
    return (rows[style][((y % 8) + 8) % 8] >> (7 - ((x % 8) + 8) % 8)) & 1;
}

} // namespace brivex::xpdraw
