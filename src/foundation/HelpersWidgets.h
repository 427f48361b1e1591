#pragma once
// Helpers shared by several windows that work on widgets.
#include <cstdint>

class QComboBox;

namespace brivex {

// Makes the drop-down list of the combo box at least width pixels wide,
// whatever its items. Errors follow the convention
// ("modGlobal-AutoSizeComboBox").
void AutoSizeComboBox(QComboBox *combo, int16_t width);

} // namespace brivex
