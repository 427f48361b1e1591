#pragma once
// The classic dialog face the windows ask for, and its stand-in on a desktop
// that lacks it.
#include <QFont>
#include <QString>

namespace brivex {

// Maps "MS Sans Serif" to its metric twin Liberation Sans, once. main calls it
// at start; classicSansFont makes sure of it, so a window built without main
// (a test) gets the same face.
void substituteClassicFonts();

// The installed family that a font asking for `family` is drawn with: the
// family itself when the font database has it, else the first of its
// substitutes it has, else the desktop's best match for the name (with the
// generic family of the style hint). The windows' own faces ("MS Sans Serif",
// "Arial") are asked for through it: a family the database lacks makes the
// text engine fetch a sorted list of every installed font as its fallbacks,
// which on a machine with hundreds of fonts costs milliseconds and memory for
// each family, style and script asked for. Cached per name and hint.
QString presentFace(const QString &family, QFont::StyleHint hint = QFont::AnyStyle);

// The application's default font (the desktop's, often a generic name such
// as "Sans Serif") asked for by the face it is drawn with, so the controls
// that keep it do not each send the text engine to its fallbacks. Once the
// application object exists.
void presentApplicationFont();

// "MS Sans Serif" at points (8.25 pt, the classic dialog size, unless told),
// proportional whatever the window's own font, asked for by the face it is
// drawn with (presentFace).
QFont classicSansFont(double points = 8.25);

// Arial at its face as presentFace finds it, for the program's own pictures
// and labels (not for the user's text, whose font names are kept as given).
QFont arialFace();

} // namespace brivex
