/*
 * Widget helpers. AutoSizeComboBox widens a combo box's drop-down view, with errors handled under
 * the module's label convention. rowAtPoint maps a point of a list's viewport to a row index.
 */
#include "foundation/HelpersWidgets.h"
#include "foundation/ErrorHandling.h"
#include "platform/AppError.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QListWidget>

namespace brivex {

void AutoSizeComboBox(QComboBox *combo, int16_t width) {
    // A null combo becomes error 91 with its message, which trapErrors handles under this label.
    // Negative widths are set as 0.
    trapErrors(QStringLiteral("modGlobal-AutoSizeComboBox"), [&] {
        if (!combo)
            throw AppError(
                91, QStringLiteral("Objektvariable oder With-Blockvariable nicht festgelegt"));
        combo->view()->setMinimumWidth(width < 0 ? 0 : width);
    });
}

int rowAtPoint(const QListWidget *list, const QPoint &pos) {
    if (!list || list->count() == 0)
        return -1;
    // Points outside the viewport never name a row, even though itemAt might still find one.
    if (!list->viewport()->rect().contains(pos))
        return -1;
    if (QListWidgetItem *it = list->itemAt(pos))
        return list->row(it);
    // Below the last row: the nearest row is the last one shown there.
    for (int r = list->count() - 1; r >= 0; --r) {
        // From the last row back, the first shown row with a valid rectangle decides: a point at
        // or below its top gives that row, a point above it gives -1.
        const QRect rc = list->visualItemRect(list->item(r));
        if (rc.isValid() && !list->item(r)->isHidden())
            return pos.y() >= rc.top() ? r : -1;
    }
    return -1;
}

} // namespace brivex
