/*
 * Answers the two toolbar extension arrows from the icon cache and passes every other picture
 * request to the base style. The null base makes QProxyStyle use the platform's default style.
 */
#include "platform/ProgramStyle.h"

#include "platform/IconCache.h"

#include <QGuiApplication>
#include <QWidget>

namespace brivex {

ProgramStyle::ProgramStyle() : QProxyStyle(nullptr) {}

QIcon ProgramStyle::standardIcon(StandardPixmap pixmap, const QStyleOption *option,
                                 const QWidget *widget) const {
    const bool horizontal = pixmap == SP_ToolBarHorizontalExtensionButton;
    if (!horizontal && pixmap != SP_ToolBarVerticalExtensionButton)
        return QProxyStyle::standardIcon(pixmap, option, widget);
    // Without a widget, the application's layout direction decides.
    const bool rtl =
        widget ? widget->layoutDirection() == Qt::RightToLeft : QGuiApplication::isRightToLeft();
    // The key holds the base style's name, the arrow's orientation and the direction, so each
    // variant is kept apart; the lambda asks the base style for the picture under that key.
    const QString key =
        QStringLiteral("style|") + baseStyle()->name() +
        (horizontal ? QStringLiteral("|toolbar-ext-h") : QStringLiteral("|toolbar-ext-v")) +
        (rtl ? QStringLiteral("-rtl") : QString());
    return iconcache::icon(key, {16, 32},
                           [&] { return QProxyStyle::standardIcon(pixmap, option, widget); });
}

} // namespace brivex
