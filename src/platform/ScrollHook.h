#pragma once
// The scroll hook: a hooked list tells the window that holds it when it is
// scrolled vertically, before the list itself moves.
//
// The window offers Control_Scroll in one of these forms and is found as the
// hooked control's window (QWidget::window()):
// - it derives from ScrollHookClient;
// - or it has an invokable method (slot or Q_INVOKABLE) Control_Scroll(qintptr)
//   or Control_Scroll(QWidget*).
// The handle passed is scrollHandle(control). A window without the operation,
// or a failure inside it, is passed over; the list scrolls as usual.
#include <QtGlobal>

class QAbstractScrollArea;
class QWidget;

namespace brivex {

class ScrollHookClient {
  public:
    virtual ~ScrollHookClient() = default;
    virtual void Control_Scroll(qintptr &handle) = 0;
};

// The handle by which the hook names a control (stable for its lifetime).
qintptr scrollHandle(const QWidget *control);

// Adds the control to the hook. A control that is already hooked raises error
// 457 and keeps its one hook. A control destroyed while hooked leaves the hook
// by itself.
void HookScroll(QAbstractScrollArea *control);
// Removes the control from the hook; a control that is not hooked is passed
// over. Never raises.
void UnhookScroll(QAbstractScrollArea *control);
// True while the control is hooked.
bool isScrollHooked(const QAbstractScrollArea *control);

} // namespace brivex
