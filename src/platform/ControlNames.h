#pragma once
// Names for screen readers. Windows gives a control without a name of its own
// the text of the label placed before it; Qt names a control only from its
// caption or its buddy label. This stand-in gives every control of a window
// that has no accessible name, when the window is shown, the name a user
// sees beside it: the label that names it (to its left on the same line, or
// right above it), else its tooltip. A name given by the window stays.
#include <QString>

class QWidget;

namespace brivex::controlnames {

// Names the window's controls as they stand now (also for a control added
// later to a window already shown, by the filter of install()).
void nameControls(QWidget *window);
// The name nameControls gives control ("" when none is found).
QString derivedName(QWidget *control);
// True for the widgets a user operates: buttons, text fields, combo boxes,
// spin boxes, lists, tables, tab bars, sliders.
bool isControl(const QWidget *w);
// Installs the application filter that names the controls of every window
// when it is shown.
void install();

} // namespace brivex::controlnames
