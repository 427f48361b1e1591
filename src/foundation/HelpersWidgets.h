#pragma once
// Helpers shared by several windows that work on widgets.
#include <cstdint>

class QComboBox;
class QListWidget;
class QPoint;

namespace brivex {

// Makes the drop-down list of the combo box at least width pixels wide,
// whatever its items. Errors follow the convention
// ("modGlobal-AutoSizeComboBox").
void AutoSizeComboBox(QComboBox *combo, int16_t width);

// The row a list's hit test names for a point of its viewport: the row under
// it, the last shown row for a point below the rows, -1 outside the viewport,
// for an empty list or for no list.
int rowAtPoint(const QListWidget *list, const QPoint &viewportPos);

} // namespace brivex
