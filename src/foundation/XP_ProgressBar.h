#pragma once
// A progress bar that draws itself: everything is painted into an off-screen
// image and that image is copied to the window in one step, so the bar never
// flickers while a caller steps Value in a tight loop.
//
// Colours are 32-bit values red + 256 x green + 65536 x blue; a negative value
// names a system colour (index in the low bits, top bit set).
#include "platform/PaintHold.h"

#include <QElapsedTimer>
#include <QFont>
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QVariantMap>
#include <QWidget>
#include <optional>

class QPaintDevice;

namespace brivex {

// Design data of a hosted control: one key per stored property.
using PropertyBag = QVariantMap;

class XP_ProgressBar : public QWidget, public HoldsOwnPaint {
    Q_OBJECT
  public:
    // The system highlight colour, the designed default of Color.
    static constexpr qint32 SystemHighlight = qint32(0x8000000D);

    explicit XP_ProgressBar(QWidget *parent = nullptr);
    ~XP_ProgressBar() override;

    // Redraws the whole bar into the buffer and shows it at once.
    void DrawProgressBar();
    // One-pixel line from (X, Y) to the end point (Width, Height), end point left out.
    void DrawLine(int X, int Y, int Width, int Height, QImage *cHdc, qint32 Color);
    // Line-by-line gradient; the colours are resolved and written back.
    void DrawGradient(qint32 &lEndColor, qint32 &lStartcolor, int X, int Y, int X2, int Y2,
                      QImage *hdc, bool bH);
    // Copies the buffer to a paint device; width or height <= 0 means the buffer's.
    void pDraw(QPaintDevice *hdc, int xSrc, int ySrc, int WidthSrc, int HeightSrc, int xDst,
               int yDst);

    void setBrushStyle(int Style); // hatch of style 7 (0..5); no redraw
    int BrushStyle() const { return m_brushStyle; }

    qint32 Color() const { return m_color; }
    void setColor(qint32 lColor); // resolves a system colour, redraws

    // Text font; "no font" makes the text "Wait ...". No redraw.
    QFont Font() const { return m_font.value_or(QWidget::font()); }
    bool hasFont() const { return m_font.has_value(); }
    void setFont(const QFont &fnt);
    void clearFont();

    QWidget *hWnd() const { return m_hWnd; }
    void sethWnd(QWidget *chWnd); // window whose client rectangle is measured

    // The image all drawing goes to (the buffer), or nullptr without one.
    QImage *HDC() {
        drawPending();
        return m_drawDC;
    }
    void setHDC(QPaintDevice *cHdc = nullptr); // makes sure a buffer of the current size exists

    QImage Image() const { return m_image; }
    void setImage(const QImage &handle); // pattern of style 8; redraws

    int Min() const { return m_min; }
    void setMin(int cMin) { m_min = cMin; }
    int Max() const { return m_max; }
    void setMax(int cMax) { m_max = cMax; }

    int Orientation() const { return m_orientation; }
    void setOrientation(int cOrientation); // 0 horizontal, else vertical; redraws
    int Scrolling() const { return m_scrolling; }
    void setScrolling(int lScrolling); // drawing style 0..9; redraws
    bool ShowText() const { return m_showText; }
    void setShowText(bool bShowText); // redraws

    int Value() const;         // round(percent / 100 x Max), / Min when Min > 0
    void setValue(int cValue); // percent = round(cValue x 100 / Max + Min); redraws

    // Holding the paint: while held, a redraw only keeps the new state (the
    // percentage is cut to 100 as in every redraw) and asks for an ordinary
    // paint, which draws the bar as it is then. For a loop that steps the bar
    // many times: between two runs of events nothing could show a step, so a
    // step costs no more than storing the value, and where events run for
    // every step the bar is painted at most once a display frame: a step
    // within the frame shows at the first run of events after it (a bar
    // that starts a new run at the next one). Ending the hold redraws the
    // bar at once.
    void holdPaint(bool hold) override;
    bool paintHeld() const override { return m_paintHeld; }
    QString PercentComplete() const; // the stored percentage as digits

    // Stored properties: read in the order Font, BrushStyle, Color, Image, Max,
    // Min, Orientation, Scrolling, ShowText, Value; defaults are not written.
    void readProperties(const PropertyBag &bag);
    void writeProperties(PropertyBag &bag) const;

    // Rectangle with exclusive right and bottom, as the drawing uses it.
    struct Rc {
        int left = 0, top = 0, right = 0, bottom = 0;
    };

    // State for inspection.
    int storedPercent() const { return m_storedPercent; }
    Rc fillArea() const {
        drawPending();
        return m_fill;
    }
    Rc textRect() const {
        drawPending();
        return m_text;
    }
    int bufferWidth() const { return m_bufferWidth; }
    int bufferHeight() const { return m_bufferHeight; }
    bool buffered() const { return m_buffered; }
    // The visible picture (buffer cut to the control's size).
    QImage picture() const;

  protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

  private:
    // A hidden bar draws when it is painted or its drawing is looked at: a
    // window that sets up its bars before it is shown does not draw them (and
    // load their font) for nothing.
    void drawPending() const;
    void drawNow();
    bool m_drawPending = false;
    void ensureBuffer(int w, int h);
    void createBuffer(int w, int h);
    void releaseBuffer();
    void layoutBlocks();
    void drawBody();
    void drawBlockGaps();
    void drawFrame();
    void drawPercentText();
    void drawTextOverFill(const QString &text);
    void centreTextRect(const QString &text, const QFont &font);
    void drawStyle3();
    void drawStyle4();
    void drawStyle5();
    void drawStyle6();
    void drawStyle7();
    void drawStyle8();
    void drawStyle9();
    QFont textFont() const;

    qint32 m_color = 0;
    int m_min = 0, m_max = 100;
    int m_orientation = 0, m_scrolling = 0;
    bool m_showText = false;
    int m_brushStyle = 0;
    QImage m_image;
    std::optional<QFont> m_font;
    QPointer<QWidget> m_hWnd;

    int m_storedPercent = 0;
    Rc m_client, m_fill, m_gap, m_text;
    int m_blockWidth = 0, m_gapWidth = 2;
    double m_fillFraction = 0;

    QImage m_buffer;
    int m_bufferWidth = 0, m_bufferHeight = 0;
    bool m_buffered = false;
    QImage *m_drawDC = nullptr;
    bool m_inPaint = false;
    bool m_paintHeld = false;
    int m_paintedPercent = 0;   // the percentage the last paint showed
    QElapsedTimer m_sincePaint; // time since that paint
    bool m_frameDue = false;    // a paint asked for once the frame is over
};

} // namespace brivex
