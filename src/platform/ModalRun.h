#pragma once
// Running a window modally, for every window that opens another: a dialog
// runs its exec(), any other window a modal loop of its own until it is
// hidden or closed. Every window shown this way is logged by its objectName,
// so tests can see which windows a command opened.
#include <QStringList>
#include <functional>

class QWidget;

namespace brivex::modal {

// Shows a window modally (QDialog::exec, or a modal loop for a main window)
// and returns when it is hidden or closed. In dialog test mode the window is
// not run unless hook() is set; then the hook is called with the window (it
// may click in it) instead of its modal loop.
void show(QWidget *window);
// The modal run itself, as show() does it outside test mode (a test's hook
// calls it to run the real loops).
void run(QWidget *window);

// Test seam: the objectNames of the windows show() was given, in order
// ("frmVoll", "frmTermine" ...).
QStringList &shownWindows();
// Test seam: what show() calls in test mode instead of the modal loop.
std::function<void(QWidget *)> &hook();

} // namespace brivex::modal
