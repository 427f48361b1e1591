#pragma once
// Puts the number filter on a line edit: every change of its text by the user
// (typing, the clipboard, the middle button, a drop) passes FilterNumberText;
// a refused change leaves the text as it was and beeps. Where longest is
// given, a change that makes the text longer than it says is refused too.
#include "core/mainwindow/NumberInput.h"

#include <functional>

class QLineEdit;

namespace brivex {

void installNumberFilter(QLineEdit *field, NumberField kind,
                         std::function<int()> longest = nullptr);

} // namespace brivex
