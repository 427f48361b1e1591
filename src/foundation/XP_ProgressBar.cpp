/*
 * Progress bar drawn into an off-screen QImage and copied to the window. m_storedPercent, clamped
 * to 100, drives every style. Each setter ends in DrawProgressBar, which throttles to update()
 * while paint is held, marks the draw pending while hidden, or calls drawNow. drawNow clears the
 * buffer, draws the style chosen by m_scrolling and the percent text, then repaints; paintEvent
 * redraws and copies the buffer with pDraw. readProperties and writeProperties exchange state
 * through a PropertyBag, and writeProperties omits any value equal to its default.
 */
#include "foundation/XP_ProgressBar.h"
#include "platform/ClassicFont.h"

#include "core/foundation/BarPercent.h"
#include "foundation/XP_ProgressBarDraw.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QTimer>
#include <cmath>
#include <limits>

namespace brivex {

using namespace xpdraw;

namespace {
constexpr qint32 White = Rgb(255, 255, 255);
constexpr qint32 Black = 0;
constexpr qint32 Silver = Rgb(192, 192, 192);
// Shown for style 2 and whenever no font is set.
const QString WaitText = QStringLiteral("Wait ...");

} // namespace

XP_ProgressBar::XP_ProgressBar(QWidget *parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The font is set before setHDC so the first draw below can measure text; setHDC sizes the
    // buffer to the current size, and a zero size leaves the control unbuffered until a resize.
    m_font = classicSansFont();
    QWidget::setFont(*m_font);
    setHDC(this);
    m_hWnd = this;
    m_max = 100;
    m_min = 0;
    m_storedPercent = 0;
    m_orientation = 0;
    m_scrolling = 0;
    // The colour is kept resolved, so drawing never has to resolve the system-colour form again.
    m_color = ResolveColor(SystemHighlight);
    DrawProgressBar();
}

XP_ProgressBar::~XP_ProgressBar() { releaseBuffer(); }

// ---------------------------------------------------------------- properties

void XP_ProgressBar::setBrushStyle(int Style) { m_brushStyle = Style; }

void XP_ProgressBar::setColor(qint32 lColor) {
    m_color = ResolveColor(lColor);
    DrawProgressBar();
}

void XP_ProgressBar::setFont(const QFont &fnt) {
    m_font = fnt;
    QWidget::setFont(fnt);
}

void XP_ProgressBar::clearFont() { m_font.reset(); }

void XP_ProgressBar::sethWnd(QWidget *chWnd) { m_hWnd = chWnd; }

void XP_ProgressBar::setHDC(QPaintDevice *) {
    ensureBuffer(width(), height());
    m_buffered = m_bufferWidth > 0 && m_bufferHeight > 0;
    m_drawDC = m_buffered ? &m_buffer : nullptr;
}

void XP_ProgressBar::setImage(const QImage &handle) {
    m_image = handle;
    DrawProgressBar();
}

void XP_ProgressBar::setOrientation(int cOrientation) {
    m_orientation = cOrientation;
    DrawProgressBar();
}

void XP_ProgressBar::setScrolling(int lScrolling) {
    m_scrolling = lScrolling;
    DrawProgressBar();
}

void XP_ProgressBar::setShowText(bool bShowText) {
    m_showText = bShowText;
    DrawProgressBar();
}

int XP_ProgressBar::Value() const {
    // Maps the percentage back onto m_max: 50 % of max 200 gives 100, and with m_min 4 that
    // becomes 25.
    int v = roundEven(m_storedPercent / 100.0 * m_max);
    if (m_min > 0)
        v = roundEven(double(v) / m_min);
    return v;
}

void XP_ProgressBar::setValue(int cValue) {
    // A value that gives no percentage keeps the stored one; the bar is
    // redrawn in any case.
    if (const std::optional<int> p = barPercent(cValue, m_min, m_max))
        m_storedPercent = *p;
    DrawProgressBar();
}

void XP_ProgressBar::holdPaint(bool hold) {
    // Only a change does anything; releasing the hold draws at once so the last throttled step
    // shows.
    if (m_paintHeld == hold)
        return;
    m_paintHeld = hold;
    if (!hold)
        DrawProgressBar();
}

QString XP_ProgressBar::PercentComplete() const { return QString::number(m_storedPercent); }

void XP_ProgressBar::readProperties(const PropertyBag &bag) {
    const auto it = bag.constFind(QStringLiteral("Font"));
    if (it == bag.constEnd()) {
        // Without Font the text falls back to the widget's font, and drawPercentText then shows
        // "Wait ..." instead of the percentage.
        clearFont();
    } else {
        QFont f;
        // Accepts either a QFont value or the QFont::toString text that writeProperties stores.
        if (it->canConvert<QFont>() && it->userType() == QMetaType::QFont)
            f = it->value<QFont>();
        else
            f.fromString(it->toString());
        setFont(f);
    }
    setBrushStyle(bag.value(QStringLiteral("BrushStyle"), 4).toInt());
    setColor(bag.value(QStringLiteral("Color"), SystemHighlight).toInt());
    // The image is assigned without a redraw, since the setters that follow redraw anyway.
    m_image = bag.value(QStringLiteral("Image")).value<QImage>();
    // Max and Min are set before Value so the stored percentage is computed against the range just
    // read.
    setMax(bag.value(QStringLiteral("Max"), 100).toInt());
    setMin(bag.value(QStringLiteral("Min"), 0).toInt());
    setOrientation(bag.value(QStringLiteral("Orientation"), 0).toInt());
    setScrolling(bag.value(QStringLiteral("Scrolling"), 0).toInt());
    setShowText(bag.value(QStringLiteral("ShowText"), false).toBool());
    setValue(bag.value(QStringLiteral("Value"), 0).toInt());
}

void XP_ProgressBar::writeProperties(PropertyBag &bag) const {
    // Only values that differ from readProperties' defaults are written, so a bag read back
    // restores the same state.
    if (m_font)
        bag.insert(QStringLiteral("Font"), m_font->toString());
    if (m_brushStyle != 4)
        bag.insert(QStringLiteral("BrushStyle"), m_brushStyle);
    if (m_color != SystemHighlight)
        bag.insert(QStringLiteral("Color"), m_color);
    if (!m_image.isNull())
        bag.insert(QStringLiteral("Image"), m_image);
    if (m_max != 100)
        bag.insert(QStringLiteral("Max"), m_max);
    if (m_min != 0)
        bag.insert(QStringLiteral("Min"), m_min);
    if (m_orientation != 0)
        bag.insert(QStringLiteral("Orientation"), m_orientation);
    if (m_scrolling != 0)
        bag.insert(QStringLiteral("Scrolling"), m_scrolling);
    if (m_showText)
        bag.insert(QStringLiteral("ShowText"), true);
    // Value is written as the stored percentage and read back through setValue.
    if (m_storedPercent != 0)
        bag.insert(QStringLiteral("Value"), m_storedPercent);
}

QImage XP_ProgressBar::picture() const {
    // A draw deferred while the control was hidden is done first, so the picture is current.
    drawPending();
    if (m_buffer.isNull())
        return QImage();
    // The buffer only grows, so it can be larger than the widget; the copy is cut to the widget's
    // size.
    return m_buffer.copy(0, 0, std::min(width(), m_bufferWidth),
                         std::min(height(), m_bufferHeight));
}

// -------------------------------------------------------------- life cycle

void XP_ProgressBar::paintEvent(QPaintEvent *) {
    // m_inPaint makes DrawProgressBar draw at once regardless of hold or visibility, and keeps
    // drawNow from calling repaint from inside the paint.
    m_inPaint = true;
    DrawProgressBar();
    m_inPaint = false;
    // The painted percentage and the restarted timer are what DrawProgressBar's 16 ms throttle
    // compares against.
    m_paintedPercent = m_storedPercent;
    m_sincePaint.start();
    // The whole buffer is copied; with WA_OpaquePaintEvent nothing else paints the background.
    pDraw(this, 0, 0, width(), height(), 0, 0);
}

void XP_ProgressBar::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // Grows the buffer for the new size; the next draw fills it.
    setHDC(this);
}

// ------------------------------------------------------- off-screen buffer

void XP_ProgressBar::ensureBuffer(int w, int h) {
    // The buffer never shrinks: an existing one is replaced only when either side is too small.
    // With no buffer, a zero width or height creates none.
    if (m_bufferWidth > 0 && m_bufferHeight > 0) {
        if (m_bufferHeight < h || m_bufferWidth < w)
            createBuffer(w, h);
    } else if (w > 0 && h > 0) {
        createBuffer(w, h);
    }
}

void XP_ProgressBar::createBuffer(int w, int h) {
    // A new buffer starts white and has to be drawn before it is shown.
    releaseBuffer();
    QImage img(w, h, QImage::Format_RGB32);
    // When the image cannot be allocated, the control stays without a buffer, and setHDC then
    // leaves m_buffered false and m_drawDC null.
    if (img.isNull()) {
        releaseBuffer();
        return;
    }
    // Text in points comes out as on the screen.
    img.setDotsPerMeterX(qRound(logicalDpiX() / 0.0254));
    img.setDotsPerMeterY(qRound(logicalDpiY() / 0.0254));
    img.fill(Qt::white);
    m_buffer = std::move(img);
    m_bufferWidth = w;
    m_bufferHeight = h;
}

void XP_ProgressBar::releaseBuffer() {
    // All four members are reset together; drawing relies on m_drawDC and m_buffered matching the
    // buffer.
    m_buffer = QImage();
    m_bufferWidth = m_bufferHeight = 0;
    m_buffered = false;
    m_drawDC = nullptr;
}

void XP_ProgressBar::pDraw(QPaintDevice *hdc, int xSrc, int ySrc, int WidthSrc, int HeightSrc,
                           int xDst, int yDst) {
    if (!hdc || m_buffer.isNull())
        return;
    // A width or height of zero or less means the whole buffer in that direction.
    if (WidthSrc <= 0)
        WidthSrc = m_bufferWidth;
    if (HeightSrc <= 0)
        HeightSrc = m_bufferHeight;
    QPainter p(hdc);
    // Source mode copies the buffer's pixels over whatever the device holds instead of blending
    // them.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QPoint(xDst, yDst), m_buffer, QRect(xSrc, ySrc, WidthSrc, HeightSrc));
}

// ----------------------------------------------------------------- drawing

void XP_ProgressBar::DrawLine(int X, int Y, int Width, int Height, QImage *cHdc, qint32 Color) {
    // The colour is resolved here, so callers may pass either colour form.
    line(cHdc, X, Y, Width, Height, ResolveColor(Color));
}

void XP_ProgressBar::DrawGradient(qint32 &lEndColor, qint32 &lStartcolor, int X, int Y, int X2,
                                  int Y2, QImage *hdc, bool bH) {
    // Both colours are written back resolved through the references, so callers pass copies they
    // may lose.
    lEndColor = ResolveColor(lEndColor);
    lStartcolor = ResolveColor(lStartcolor);
    // The stepping axis takes X2 (with bH) or Y2 as a line count, while the other end is a
    // coordinate. Lines run from index 0 to n, giving n + 1 lines.
    const int n = bH ? X2 : Y2;
    float sr = 0, sg = 0, sb = 0;
    if (n != 0) { // a single line in the end colour otherwise
        sr = float(double(Red(lStartcolor) - Red(lEndColor)) / n);
        sg = float(double(Green(lStartcolor) - Green(lEndColor)) / n);
        sb = float(double(Blue(lStartcolor) - Blue(lEndColor)) / n);
    }
    auto ch = [](int base, float step, int i) {
        return std::clamp(roundEven(float(base) + step * float(i)), 0, 255);
    };
    for (int i = 0; i <= n; ++i) {
        const qint32 c =
            Rgb(ch(Red(lEndColor), sr, i), ch(Green(lEndColor), sg, i), ch(Blue(lEndColor), sb, i));
        if (bH)
            DrawLine(X + i, Y, X + i, Y2, hdc, c);
        else
            DrawLine(X, Y + i, X2, Y + i, hdc, c);
    }
}

void XP_ProgressBar::DrawProgressBar() {
    // The stored value itself is clamped, so Value and PercentComplete never report more than 100.
    if (m_storedPercent > 100)
        m_storedPercent = 100;
    if (m_paintHeld && !m_inPaint) {
        // One display frame at 60 Hz.
        constexpr qint64 FrameMs = 16;
        const qint64 since = m_sincePaint.isValid() ? m_sincePaint.elapsed() : FrameMs;
        // With no paint yet the timer is invalid and counts as a full frame, so the first step
        // updates at once; a falling percentage also updates at once.
        if (since >= FrameMs || m_storedPercent < m_paintedPercent) {
            update();
        } else if (!m_frameDue) {
            // The step shows with the next run of events once the frame is over.
            m_frameDue = true;
            // m_frameDue allows only one pending timer per frame. The timer is tied to this
            // object, so it is dropped if the widget goes away.
            QTimer::singleShot(int(FrameMs - since), this, [this] {
                m_frameDue = false;
                if (m_paintedPercent != m_storedPercent)
                    update();
            });
        }
        return;
    }
    // A hidden control only records the draw; paintEvent or picture carries it out later.
    if (!m_inPaint && !isVisible()) {
        m_drawPending = true;
        return;
    }
    drawNow();
}

void XP_ProgressBar::drawPending() const {
    if (m_drawPending)
        const_cast<XP_ProgressBar *>(this)->drawNow();
}

void XP_ProgressBar::drawNow() {
    m_drawPending = false;
    // A hidden control gets its resize event only when shown: size the buffer here too.
    if (width() > m_bufferWidth || height() > m_bufferHeight)
        setHDC(this);
    // The client size comes from m_hWnd, which may be another widget, while the buffer is sized
    // from this widget.
    QWidget *w = m_hWnd ? m_hWnd : this;
    m_client = {0, 0, w->width(), w->height()};
    QImage *dc = m_drawDC;
    // The background is white, or black for style 6, before any style draws.
    fillRect(dc, m_client.left, m_client.top, m_client.right, m_client.bottom,
             m_scrolling == 6 ? Black : White);
    switch (m_scrolling) {
    case 3:
        drawStyle3();
        break;
    case 4:
        drawStyle4();
        break;
    case 5:
        drawStyle5();
        break;
    case 6:
        drawStyle6();
        break;
    case 7:
        drawStyle7();
        break;
    case 8:
        drawStyle8();
        break;
    case 9:
        drawStyle9();
        break;
    // Styles 0, 1, 2 and any other value share the block layout. Only style 0 gets gaps between
    // its blocks.
    default:
        layoutBlocks();
        drawBody();
        if (m_scrolling == 0)
            drawBlockGaps();
        drawFrame();
        break;
    }
    // The text is drawn last so it lies over the fill.
    drawPercentText();
    // The finished picture goes to the window at once.
    if (m_buffered && !m_inPaint && isVisible())
        repaint();
}

void XP_ProgressBar::layoutBlocks() {
    // Style 0 has 6-pixel blocks with 2-pixel gaps (period 8); the other shared styles have width
    // 0 and period 2.
    m_blockWidth = m_scrolling == 0 ? 6 : 0;
    m_gapWidth = 2;
    const int period = m_blockWidth + m_gapWidth;
    // The 3-pixel inset is undone by drawFrame, so drawFrame must follow this call.
    m_client.left += 3;
    const int L = m_client.left;
    const int W = m_client.right, H = m_client.bottom;
    m_fill = m_client;
    // Dividing by 98 instead of 100 lets the fill reach the edge just before 100 %.
    m_fillFraction = m_storedPercent / 98.0;
    if (m_fillFraction < 0)
        m_fillFraction = 0;
    if (m_orientation == 0) {
        // The fill end snaps back to a block boundary. With W 200, left 3 and 50 %, 103.5 rounds
        // to 104 and snaps to 99, which is 12 periods past 3.
        int x = roundEven(m_fillFraction * (W - L) + L);
        x -= (x - m_fill.left) % period;
        m_fill.right = std::max(x, L);
    } else {
        const double f = 1 - m_fillFraction;
        // Vertically the fill grows up from the bottom. The remainder of a negative difference is
        // negative, so y moves down to a whole number of periods above H: with H 100 and 50 %, 49
        // becomes 52.
        int y = roundEven((H - m_client.top) * f + m_client.top);
        y -= (y - m_fill.bottom) % period;
        m_fill.top = std::min(y, H);
    }
}

void XP_ProgressBar::drawBody() {
    QImage *dc = m_drawDC;
    const int W = m_client.right, H = m_client.bottom;
    const int p = m_storedPercent;
    if (m_orientation == 0) {
        // A fill end at or below 14 is drawn to 12, and one within 4 pixels of the right edge is
        // pulled back 4.
        if (m_fill.right <= 14)
            m_fill.right = 12;
        const int R = m_fill.right + 4 > W ? m_fill.right - 4 : m_fill.right;
        if (m_scrolling != 2) {
            qint32 light = LightenColor(m_color, 150), c = m_color;
            // A gradient of 7 rows from y 3 shades from the light colour into m_color, a solid
            // middle follows, and a mirrored gradient from H - 10 shades back out.
            DrawGradient(light, c, 4, 3, R, 6, dc, false);
            fillRect(dc, 4, 8, R, H - 8, ResolveColor(m_color));
            DrawGradient(c, light, 4, H - 10, R, 6, dc, false);
        } else {
            for (int k = 0; k < 3; ++k) {
                // Style 2 draws three 10-column bands 12 pixels apart, shifted left by up to 45
                // pixels as the percentage falls, each band lighter than the next.
                const int x =
                    roundEven(m_fill.right + (m_gapWidth + 10) * k - (100 - p) / 100.0 * 45);
                qint32 c1 = LightenColor(m_color, 220 - 40 * k),
                       c2 = LightenColor(m_color, 200 - 40 * k);
                DrawGradient(c1, c2, x, 3, 9, H - 2, dc, true);
            }
        }
    } else {
        if (m_scrolling != 2) {
            qint32 light = LightenColor(m_color, 150), c = m_color;
            // The vertical bar has 5 shaded columns from x 4, a solid middle from 9 to W - 8, and
            // a mirrored band from W - 8, all from m_fill.top down.
            DrawGradient(light, c, 4, m_fill.top, 4, H, dc, true);
            fillRect(dc, 9, m_fill.top, W - 8, H, ResolveColor(m_color));
            DrawGradient(c, light, W - 8, m_fill.top, 4, H, dc, true);
        } else {
            for (int k = 0; k < 3; ++k) {
                const int t = m_fill.top + (m_gapWidth + 10) * k;
                qint32 c1 = LightenColor(m_color, 220 - 40 * k),
                       c2 = LightenColor(m_color, 200 - 40 * k);
                DrawGradient(c1, c2, W - 2, t, 2, 9, dc, false);
            }
        }
    }
}

void XP_ProgressBar::drawBlockGaps() {
    QImage *dc = m_drawDC;
    const int period = m_blockWidth + m_gapWidth;
    m_gap = m_client;
    if (m_orientation == 0) {
        // Gaps are painted over the drawn body at every block boundary, 2 pixels wide over the
        // full client height. With left 3 the first one spans 10 to 12.
        for (int b = m_fill.left + m_blockWidth; b <= m_fill.right; b += period) {
            m_gap.left = b + 1;
            m_gap.right = b + 1 + m_gapWidth;
            fillRect(dc, m_gap.left, m_gap.top, m_gap.right, m_gap.bottom, White);
        }
    } else {
        // Vertically the gaps run from the bottom edge upwards, each covering the 2 rows just
        // above a boundary.
        for (int d = m_fill.bottom; d >= m_fill.top + m_blockWidth; d -= period) {
            m_gap.top = d - 2;
            m_gap.bottom = d - 2 + m_gapWidth;
            fillRect(dc, m_gap.left, m_gap.top, m_gap.right, m_gap.bottom, White);
        }
    }
}

void XP_ProgressBar::drawFrame() {
    QImage *dc = m_drawDC;
    // Undoes layoutBlocks' inset; style 9 adds the same 3 first, so both paths arrive at left 0.
    m_client.left -= 3;
    const int W = m_client.right, H = m_client.bottom;
    const qint32 g190 = Rgb(190, 190, 190), g239 = Rgb(239, 239, 239);
    // Two grey tones form the inner bevel inside the dark outer rectangle.
    DrawLine(2, 1, W - 2, 1, dc, g190);
    DrawLine(2, H - 2, W - 2, H - 2, dc, g239);
    DrawLine(1, 2, 1, H - 2, dc, g190);
    DrawLine(2, 2, 2, H - 2, dc, g239);
    DrawLine(2, 2, W - 2, 2, dc, g239);
    DrawLine(W - 2, 2, W - 2, H - 2, dc, g239);
    frameRect(dc, m_client.left, m_client.top, m_client.right, m_client.bottom, Rgb(104, 104, 104));
    struct Px {
        int x, y;
        qint32 c;
    };
    const qint32 a = Rgb(255, 255, 255), b = Rgb(172, 171, 166), c = Rgb(127, 126, 125),
                 d = Rgb(172, 171, 167), e = Rgb(119, 119, 119), f = g190, g = Rgb(104, 104, 104);
    // 24 single pixels, six at each corner, are set over the outer rectangle's corners.
    const Px px[] = {
        {0, 0, a},         {0, 1, b},         {0, 2, c},         {1, 0, d},
        {1, 1, e},         {2, 0, c},         {2, 2, f},         {0, H - 1, a},
        {1, H - 1, b},     {2, H - 1, c},     {0, H - 3, c},     {0, H - 2, d},
        {1, H - 2, e},     {W - 1, 0, a},     {W - 1, 1, f},     {W - 1, 2, c},
        {W - 2, 2, f},     {W - 2, 1, g},     {W - 1, H - 1, a}, {W - 1, H - 2, f},
        {W - 1, H - 3, c}, {W - 2, H - 2, e}, {W - 2, H - 1, f}, {W - 3, H - 1, c},
    };
    for (const Px &p : px)
        setPixel(dc, p.x, p.y, ResolveColor(p.c));
}

QFont XP_ProgressBar::textFont() const { return m_font.value_or(QWidget::font()); }

void XP_ProgressBar::centreTextRect(const QString &text, const QFont &font) {
    // Measures with the buffer when there is one, so the DPI set in createBuffer applies.
    const QFontMetrics fm(font, m_drawDC ? static_cast<QPaintDevice *>(m_drawDC)
                                         : static_cast<QPaintDevice *>(this));
    const int tw = fm.horizontalAdvance(text), th = fm.height();
    const int W = m_client.right, H = m_client.bottom;
    // Centres the text in the client. W 200, H 20 and text 30 by 14 give left 85, top 3, right 115
    // and bottom 17.
    m_text.left = roundEven(W / 2.0 - tw / 2.0);
    m_text.top = roundEven(H / 2.0 - th / 2.0);
    m_text.right = m_text.left + tw;
    m_text.bottom = m_text.top + th;
}

namespace {
void drawTextIn(QImage *dc, const XP_ProgressBar::Rc &r, const QString &text, const QFont &font,
                qint32 colour) {
    // An empty rectangle or no buffer draws nothing. The clip cuts glyphs at the right edge, which
    // drawTextOverFill uses to draw only the covered part.
    if (!dc || r.right <= r.left || r.bottom <= r.top)
        return;
    QPainter p(dc);
    p.setFont(font);
    p.setPen(QColor(toQRgb(colour)));
    const QRect rect(r.left, r.top, r.right - r.left, r.bottom - r.top);
    p.setClipRect(rect);
    p.drawText(rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}
} // namespace

void XP_ProgressBar::drawPercentText() {
    // Styles 6 and 9 draw the text twice: in the base colour, then in a second colour over the
    // filled part.
    const bool over = m_scrolling == 6 || m_scrolling == 9;
    QString text = m_scrolling == 2 ? WaitText : PercentComplete() + QStringLiteral(" %");
    if (!m_showText)
        return;
    // Without a font object the text cannot be selected: "Wait ..." in the device's font.
    if (!m_font)
        text = WaitText;
    const QFont font = textFont();
    const qint32 colour = m_scrolling == 6 ? Silver : Black;
    centreTextRect(text, font);
    const double fillEnd = m_storedPercent / 100.0 * m_client.right;
    // Once the fill passes the text's right end, the second drawing covers all of it and the first
    // is skipped. With W 200 and 60 % the fill reaches 120, past a right end of 115.
    if (!(over && fillEnd > m_text.right))
        drawTextIn(m_drawDC, m_text, text, font, colour);
    if (over)
        drawTextOverFill(text);
}

void XP_ProgressBar::drawTextOverFill(const QString &text) {
    const int W = m_client.right;
    const double f = m_storedPercent / 100.0 * W;
    // A fill that has not reached the text draws no second copy.
    if (f < m_text.left)
        return;
    const qint32 colour = m_scrolling == 6 ? LightenColor(m_color, 80) : White;
    m_text.left = roundEven(W / 2.0 - (m_text.right - m_text.left) / 2.0);
    // The rectangle keeps the centred left edge but ends at the fill, so the clip shows the text
    // only where the bar is filled.
    m_text.right = roundEven(f);
    drawTextIn(m_drawDC, m_text, text, textFont(), colour);
}

// ------------------------------------------------------------ styles 3 to 9

void XP_ProgressBar::drawStyle3() {
    QImage *dc = m_drawDC;
    const int W = m_client.right, H = m_client.bottom;
    frameRect(dc, m_client.left, m_client.top, m_client.right, m_client.bottom,
              LightenColor(m_color, 100));
    // Style 3 is a flat fill from x 1 to the percentage of W, inside a frame in a lighter shade.
    m_fill = {1, 1, roundEven(m_storedPercent / 100.0 * W), H - 1};
    fillRect(dc, m_fill.left, m_fill.top, m_fill.right, m_fill.bottom, LightenColor(m_color, 180));
}

void XP_ProgressBar::drawStyle4() {
    QImage *dc = m_drawDC;
    const int W = m_client.right, H = m_client.bottom;
    drawEdge(dc, m_client.left, m_client.top, m_client.right, m_client.bottom, Etched);
    // Style 4 shades n + 1 columns from x 2, with n the percentage of W - 4, inside an etched
    // edge.
    const int n = roundEven(m_storedPercent / 100.0 * (W - 4));
    qint32 c1 = LightenColor(m_color, 140), c2 = LightenColor(m_color, 200);
    DrawGradient(c1, c2, 2, 2, n, H - 3, dc, true);
}

void XP_ProgressBar::drawStyle5() {
    QImage *dc = m_drawDC;
    const int W = m_client.right, H = m_client.bottom;
    frameRect(dc, m_client.left, m_client.top, m_client.right, m_client.bottom,
              LightenColor(m_color, 10));
    const int x = roundEven(m_storedPercent / 101.0 * W);
    qint32 c = m_color, l100 = LightenColor(m_color, 100), l250 = LightenColor(m_color, 250);
    // The unfilled track is shaded first, then the filled part from x 3 to x is drawn over it.
    DrawGradient(c, l100, 2, 2, W - 2, H - 5, dc, false);
    // The previous call replaced c with its resolved value, so it is set again.
    c = m_color;
    DrawGradient(l250, c, 3, 3, x, H - 6, dc, false);
    DrawLine(x, 2, x, H - 2, dc, LightenColor(m_color, 25));
}

void XP_ProgressBar::drawStyle6() {
    QImage *dc = m_drawDC;
    const int W = m_client.right, H = m_client.bottom;
    frameRect(dc, m_client.left, m_client.top, m_client.right, m_client.bottom,
              BlendColors(m_color, Black, 200));
    // Style 6 shades from black on its black background towards a lighter blend of m_color.
    qint32 c = LightenColor(ResolveColor(BlendColors(m_color, Black, 100)), 10);
    const int n = roundEven(m_storedPercent / 100.0 * (W - 5));
    qint32 black = Black;
    DrawGradient(black, c, 2, 2, n, H - 2, dc, true);
}

void XP_ProgressBar::drawStyle7() {
    QImage *dc = m_drawDC;
    const int W = m_client.right, H = m_client.bottom;
    drawEdge(dc, m_client.left, m_client.top, m_client.right, m_client.bottom, Bump);
    m_fill = {2, 2, roundEven(m_storedPercent / 101.0 * W), H - 2};
    const qint32 fore = ResolveColor(m_color), back = LightenColor(m_color, 140);
    // Style 7 sets each pixel of the fill to m_color where hatchBit gives true for the brush
    // style, otherwise to a lighter shade.
    for (int y = m_fill.top; y < m_fill.bottom; ++y)
        for (int x = m_fill.left; x < m_fill.right; ++x)
            setPixel(dc, x, y, hatchBit(m_brushStyle, x, y) ? fore : back);
}

void XP_ProgressBar::drawStyle8() {
    QImage *dc = m_drawDC;
    const int W = m_client.right, H = m_client.bottom;
    drawEdge(dc, m_client.left, m_client.top, m_client.right, m_client.bottom, SunkenOuter);
    // Without an image style 8 shows only its sunken edge.
    if (m_image.isNull())
        return;
    const QImage pat = m_image.convertToFormat(QImage::Format_RGB32);
    const int x = roundEven(m_storedPercent / 101.0 * W);
    // The pattern is aligned to the device origin, as a brush is.
    for (int yy = 2; yy < 2 + H - 4; ++yy)
        for (int xx = 2; xx < 2 + x; ++xx)
            setPixel(dc, xx, yy,
                     fromQColor(QColor(pat.pixel(xx % pat.width(), yy % pat.height()))));
}

void XP_ProgressBar::drawStyle9() {
    QImage *dc = m_drawDC;
    const int W = m_client.right, H = m_client.bottom;
    // Style 9's track is split at h2 into two shaded halves, and the fill repeats the split up to
    // x.
    const int x = roundEven(m_storedPercent / 100.0 * (W - 4));
    const int h2 = roundEven((H - 3) / 2.0);
    qint32 white = White, silver = Silver, silver2 = Silver;
    DrawGradient(white, silver, 2, 2, W - 3, h2, dc, false);
    qint32 top = BlendColors(Silver, Black, 255);
    DrawGradient(top, silver2, 2, h2, W - 3, h2, dc, false);
    qint32 a = LightenColor(m_color, 150), b = BlendColors(m_color, Black, 180);
    DrawGradient(a, b, 2, 2, x, h2, dc, false);
    qint32 c = BlendColors(m_color, Black, 190), d = m_color;
    DrawGradient(c, d, 2, h2, x, h2, dc, false);
    // Matches the inset that drawFrame removes, so the frame lands at the client's edge.
    m_client.left += 3;
    drawFrame();
}

} // namespace brivex
