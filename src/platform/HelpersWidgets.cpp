/*
 * Widget helpers: a minimum width for the drop-down of a combo box, a row hit test for lists, a
 * button that draws its caption wrapped, and centring a dialog over its owner.
 */
#include "platform/HelpersWidgets.h"
#include "core/foundation/ErrorHandling.h"
#include "core/platform/AppError.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace brivex {

void AutoSizeComboBox(QComboBox *combo, int16_t width) {
    // trapErrors receives any error under this name; a null combo raises error 91 inside it.
    trapErrors(QStringLiteral("modGlobal-AutoSizeComboBox"), [&] {
        if (!combo)
            throw AppError(
                91, QStringLiteral("Objektvariable oder With-Blockvariable nicht festgelegt"));
        // A negative width becomes 0, which removes any minimum.
        combo->view()->setMinimumWidth(width < 0 ? 0 : width);
    });
}

int rowAtPoint(const QListWidget *list, const QPoint &pos) {
    if (!list || list->count() == 0)
        return -1;
    if (!list->viewport()->rect().contains(pos))
        return -1;
    if (QListWidgetItem *it = list->itemAt(pos))
        return list->row(it);
    // Below the last row: the nearest row is the last one shown there.
    for (int r = list->count() - 1; r >= 0; --r) {
        const QRect rc = list->visualItemRect(list->item(r));
        if (rc.isValid() && !list->item(r)->isHidden())
            return pos.y() >= rc.top() ? r : -1;
    }
    return -1;
}

void WrapButton::paintEvent(QPaintEvent *) {
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    const QString caption = opt.text;
    // The caption is cleared so the style draws only the bevel; the caption is then drawn by hand
    // with word wrap, 3 pixels in from each side and m_margin from top and bottom.
    opt.text.clear();
    p.drawControl(QStyle::CE_PushButton, opt);
    p.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    p.drawText(rect().adjusted(3, m_margin, -3, -m_margin),
               Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic, caption);
}

void centreOverOwner(QWidget *dialog) {
    QRect over;
    if (QWidget *p = dialog->parentWidget())
        over = p->window()->frameGeometry();
    else if (QScreen *s = QGuiApplication::primaryScreen())
        over = s->availableGeometry();
    if (over.isValid())
        dialog->move(over.center() - dialog->rect().center());
}

} // namespace brivex
