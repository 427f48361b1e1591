#pragma once
// The one hold on painting: widgets kept from painting while a passage
// changes them.
#include <QPointer>
#include <QWidget>

#include <initializer_list>
#include <vector>

namespace brivex {

// A control that keeps its own picture while its paint is held, rather than
// painting nothing (the progress bar: a step only stores its value, and a
// run of events paints it at most once a display frame).
class HoldsOwnPaint {
  public:
    virtual void holdPaint(bool hold) = 0;
    virtual bool paintHeld() const = 0;

  protected:
    ~HoldsOwnPaint() = default;
};

// Holds the paint of widgets, their children with them, while it lives: they
// ask for no repaint, so nothing of a passage that changes them shows half
// done. A control that HoldsOwnPaint holds it its own way. When the hold
// ends, each widget it held paints again: with Then::Repaint it is
// repainted whole (the passage changed what it shows), with Then::Keep it
// keeps its picture until something asks for a repaint (the passage left
// it looking as before). A widget already held (by an outer hold) is left
// to that hold. Widgets may go away while held.
class PaintHold {
  public:
    enum class Then { Repaint, Keep };
    PaintHold(std::initializer_list<QWidget *> widgets, Then then);
    // Holds one more widget (a passage that finds out on its way that it
    // needs to).
    void hold(QWidget *widget);
    ~PaintHold();
    PaintHold(const PaintHold &) = delete;
    PaintHold &operator=(const PaintHold &) = delete;

  private:
    void holdTree(QWidget *w);
    Then m_then;
    std::vector<QPointer<QWidget>> m_held;
};

} // namespace brivex
