#pragma once
// Installs what the widget-free parts ask of the desktop: the boxes and file
// dialogs, the mouse pointer reset of the error convention, the system
// queries of the error report and the names of the controls for screen
// readers (ControlNames.h). Called once, after the application object
// exists, by the program and by the tests of the windows.

namespace brivex {

void installDesktopUi();

} // namespace brivex
