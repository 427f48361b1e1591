#pragma once
// Key codes and shift states as the program's key handlers know them: the
// classic virtual-key numbers (A = 65, Enter = 13, F1 = 112, Delete = 46),
// with the punctuation keys of a German keyboard on the codes from 186 up.
#include <Qt>

namespace brivex {

// Virtual-key code of a Qt key; 0 for keys that have none.
int windowsKeyCode(int qtKey, Qt::KeyboardModifiers mods);
// Shift state bits: 1 Shift, 2 Ctrl, 4 Alt.
int shiftState(Qt::KeyboardModifiers mods);

} // namespace brivex
