#pragma once
// Puts the number filter on a line edit: every change of its text by the user
// (typing, the clipboard, the middle button, a drop) passes FilterNumberText;
// a refused change leaves the text as it was and beeps.
#include "core/mainwindow/NumberInput.h"

class QLineEdit;

namespace brivex {

void installNumberFilter(QLineEdit *field, NumberField kind);

} // namespace brivex
