/*
 * Caches the size hint of a label that shows one line of plain text with no wrap, buddy, picture,
 * movie or selectable text, and hands every other label to QLabel. sizeHint measures again only
 * when one of the values gathered by inputs() changed since the last measure, so repeated layout
 * passes cost one comparison.
 */
#include "platform/PlainLabel.h"

#include <QFontMetrics>
#include <QStyle>

namespace brivex {

bool PlainLabel::oneLineOfPlainText() const {
    return textFormat() == Qt::PlainText && !wordWrap() && !buddy() && pixmap().isNull() &&
           !movie() && picture().isNull() &&
           !(textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard));
}

PlainLabel::Measured PlainLabel::inputs() const {
    return {text(), font(), contentsMargins(), indent(), margin(), int(alignment()), minimumSize()};
}

// QLabel's own measure of a plain text label, taken once.
QSize PlainLabel::measure() const {
    const QFontMetrics fm = fontMetrics();
    const QString t = text();
    int hextra = 2 * margin();
    int vextra = hextra;
    const int align = int(QStyle::visualAlignment(
        t.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight, alignment()));
    // An indent below zero, with a frame, becomes the width of an 'x' less both margins; the
    // indent is added only on the sides that the alignment names.
    int m = indent();
    if (m < 0 && frameWidth()) // no indent, but a frame
        m = fm.horizontalAdvance(QLatin1Char('x')) - margin() * 2;
    if (m > 0) {
        if (align & (Qt::AlignLeft | Qt::AlignRight))
            hextra += m;
        if (align & (Qt::AlignTop | Qt::AlignBottom))
            vextra += m;
    }
    const QMargins cm = contentsMargins();
    const QSize contentsMargin(cm.left() + cm.right(), cm.top() + cm.bottom());
    // Without a minimum width, 2000 pixels bound the line, and the centring flags are dropped
    // before measuring.
    int w = minimumWidth() > 0 ? minimumWidth() : 2000;
    w -= hextra + contentsMargin.width();
    const int flags = align & ~(Qt::AlignVCenter | Qt::AlignHCenter);
    const QRect br = fm.boundingRect(0, 0, w, 2000, flags, t);
    return (QSize(br.width() + hextra, br.height() + vextra) + contentsMargin)
        .expandedTo(minimumSize());
}

QSize PlainLabel::sizeHint() const {
    if (!oneLineOfPlainText())
        return QLabel::sizeHint();
    // Polishing first lets the style set the font before inputs() reads it.
    ensurePolished();
    Measured now = inputs();
    if (!m_size.isValid() || !(now == m_for)) {
        m_size = measure();
        m_for = std::move(now);
    }
    return m_size;
}

// Without word wrap the smallest size is the size itself.
QSize PlainLabel::minimumSizeHint() const {
    return oneLineOfPlainText() ? sizeHint() : QLabel::minimumSizeHint();
}

} // namespace brivex
