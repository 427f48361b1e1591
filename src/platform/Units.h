#pragma once
// Twips and colours as the program stores them.
//
// Geometry is kept in twips (1440 per inch): pixels = twips * dpi / 1440 at the
// screen's logical DPI (15 twips per pixel at 96 DPI); conversions round half
// to even. Colours are 32-bit values red + 256 * green + 65536 * blue; a
// negative value (top bit set) names a system colour by its index in the low
// byte (0x80000000 + index), resolved against the application palette when it
// is drawn.
#include "core/platform/ColorValue.h"

#include <QColor>
#include <QGuiApplication>
#include <QPalette>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <cmath>
#include <cstdint>

namespace brivex {

// Logical DPI of the primary screen (96 without a screen).
inline double logicalDpi() {
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        if (const QScreen *s = QGuiApplication::primaryScreen()) {
            const double d = s->logicalDotsPerInchX();
            if (d > 0)
                return d;
        }
    return 96.0;
}

// Rounds half to even (banker's rounding), as the classic run time's CInt.
inline int64_t roundHalfEven(double v) { return static_cast<int64_t>(std::nearbyint(v)); }

inline double twipsPerPixel(double dpi = logicalDpi()) { return 1440.0 / dpi; }
inline int twipsToPixels(double twips, double dpi = logicalDpi()) {
    return static_cast<int>(roundHalfEven(twips * dpi / 1440.0));
}
inline int pixelsToTwips(double pixels, double dpi = logicalDpi()) {
    return static_cast<int>(roundHalfEven(pixels * 1440.0 / dpi));
}

// A place given in twips: left, top, width, height.
struct TwipRect {
    int left = 0, top = 0, width = 0, height = 0;
};
// Its pixels, each of the four values converted on its own.
inline QRect twipsToPixels(const TwipRect &r, double dpi = logicalDpi()) {
    return QRect(twipsToPixels(r.left, dpi), twipsToPixels(r.top, dpi), twipsToPixels(r.width, dpi),
                 twipsToPixels(r.height, dpi));
}

// Short names for the windows' layout code, which gives every place in twips
// (`using placement::place;` and so on inside a window's source file).
namespace placement {
inline int px(double twips) { return twipsToPixels(twips); }
inline QRect twips(int left, int top, int width, int height) {
    return twipsToPixels(TwipRect{left, top, width, height});
}
inline void place(QWidget *w, int left, int top, int width, int height) {
    w->setGeometry(twips(left, top, width, height));
}
} // namespace placement

// A system colour by index, from the application palette where it has one.
inline QColor systemColor(uint32_t index) {
    const QPalette p = qobject_cast<QGuiApplication *>(QCoreApplication::instance())
                           ? QGuiApplication::palette()
                           : QPalette(QColor(0xF0, 0xF0, 0xF0));
    switch (index) {
    case syscolor::ScrollBar:
        return p.color(QPalette::Mid);
    case syscolor::Desktop:
        return QColor(0x00, 0x80, 0x80);
    case syscolor::ActiveCaption:
    case syscolor::Highlight:
        return p.color(QPalette::Highlight);
    case syscolor::InactiveCaption:
        return p.color(QPalette::Inactive, QPalette::Highlight);
    case syscolor::Menu:
    case syscolor::ButtonFace:
    case syscolor::ActiveBorder:
    case syscolor::InactiveBorder:
        return p.color(QPalette::Button);
    case syscolor::Window:
        return p.color(QPalette::Base);
    case syscolor::WindowFrame:
    case syscolor::DarkShadow3D:
        return p.color(QPalette::Shadow);
    case syscolor::MenuText:
    case syscolor::WindowText:
        return p.color(QPalette::WindowText);
    case syscolor::CaptionText:
    case syscolor::HighlightText:
        return p.color(QPalette::HighlightedText);
    case syscolor::AppWorkspace:
        return p.color(QPalette::Dark);
    case syscolor::ButtonShadow:
        return p.color(QPalette::Dark);
    case syscolor::GrayText:
        return p.color(QPalette::Disabled, QPalette::Text);
    case syscolor::ButtonText:
        return p.color(QPalette::ButtonText);
    case syscolor::InactiveCaptionText:
        return p.color(QPalette::Inactive, QPalette::HighlightedText);
    case syscolor::ButtonHighlight:
        return p.color(QPalette::Light);
    case syscolor::Light3D:
        return p.color(QPalette::Midlight);
    case syscolor::InfoText:
        return p.color(QPalette::ToolTipText);
    case syscolor::InfoBackground:
        return p.color(QPalette::ToolTipBase);
    default:
        return p.color(QPalette::Window);
    }
}

// A stored colour value as a colour: red + 256 * green + 65536 * blue, or a
// system colour when negative. Every place that shows or takes a stored
// colour goes through these two.
inline QColor colorFromValue(int64_t value) {
    if (colors::IsSystem(value))
        return systemColor(colors::SystemIndex(value));
    return QColor(colors::Red(value), colors::Green(value), colors::Blue(value));
}
inline int32_t colorToValue(const QColor &c) { return colors::Rgb(c.red(), c.green(), c.blue()); }

} // namespace brivex
