#pragma once
// Pixel routines of the progress bar: colour arithmetic, lines that leave out
// their end point, rectangle fills and frames, 3-D edges and hatch patterns,
// all on a QImage so every pixel lands exactly where it is meant to.
#include "core/platform/ColorValue.h"

#include <QColor>
#include <QImage>

namespace brivex::xpdraw {

// Colours in the program's form (red + 256 x green + 65536 x blue; negative:
// a system colour), converted by the program's one colour rule.
using colors::Blue;
using colors::Green;
using colors::Red;
using colors::Rgb;
// The pixel of a value that is no system colour, and the value of a pixel.
QRgb toQRgb(qint32 c);
qint32 fromQColor(const QColor &c);

// System colour by its classic index (13 highlight, 5 window, 8 window text,
// 15 button face, 16 button shadow, 20 button highlight, 21 dark shadow, 22 light, ...).
qint32 SysColor(int index);
// A negative value is a system colour: its current value; anything else unchanged.
qint32 ResolveColor(qint32 c);
// Per channel amount + (255 - amount) x channel / 255 (integer), at most 255.
qint32 LightenColor(qint32 c, int amount);
// Per channel round(c1 x alpha / 255 + c2 x (255 - alpha) / 255), half to even.
qint32 BlendColors(qint32 c1, qint32 c2, int alpha);

// Rounds half to even.
int roundEven(double v);

// Drawing on an image; everything outside the image is dropped.
void setPixel(QImage *dc, int x, int y, qint32 colour);
qint32 pixel(const QImage &img, int x, int y);
// Line from (x1, y1) to (x2, y2) without its end point.
void line(QImage *dc, int x1, int y1, int x2, int y2, qint32 colour);
// Fills left..right-1 x top..bottom-1.
void fillRect(QImage *dc, int left, int top, int right, int bottom, qint32 colour);
// One-pixel border just inside the rectangle.
void frameRect(QImage *dc, int left, int top, int right, int bottom, qint32 colour);

// 3-D edges round a rectangle (all four sides).
enum Edge {
    RaisedOuter = 1,
    SunkenOuter = 2,
    RaisedInner = 4,
    SunkenInner = 8,
    Etched = SunkenOuter | RaisedInner,
    Bump = RaisedOuter | SunkenInner
};
void drawEdge(QImage *dc, int left, int top, int right, int bottom, int edge);

// Hatch pattern bit for style 0..5 at (x, y) of the device (8 x 8 cells).
bool hatchBit(int style, int x, int y);

} // namespace brivex::xpdraw
