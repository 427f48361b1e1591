#pragma once
// The classic dialog face the windows ask for, and its stand-in on a desktop
// that lacks it.
#include <QFont>

namespace brivex {

// Maps "MS Sans Serif" to its metric twin Liberation Sans, once. main calls it
// at start; classicSansFont makes sure of it, so a window built without main
// (a test) gets the same face.
void substituteClassicFonts();

// "MS Sans Serif" at points (8.25 pt, the classic dialog size, unless told),
// proportional whatever the window's own font.
QFont classicSansFont(double points = 8.25);

} // namespace brivex
