#include "platform/PaintHold.h"

namespace brivex {

PaintHold::PaintHold(std::initializer_list<QWidget *> widgets, Then then) : m_then(then) {
    for (QWidget *w : widgets)
        hold(w);
}

void PaintHold::hold(QWidget *w) {
    if (!w)
        return;
    if (auto *own = dynamic_cast<HoldsOwnPaint *>(w)) {
        if (!own->paintHeld()) {
            own->holdPaint(true);
            m_held.emplace_back(w);
        }
    } else if (m_then == Then::Repaint) {
        // Qt's own switch, which repaints the widget whole when it is
        // switched back.
        if (w->updatesEnabled()) {
            w->setUpdatesEnabled(false);
            m_held.emplace_back(w);
        }
    } else {
        holdTree(w);
    }
}

// Held without the repaint that Qt's switch asks for when it ends.
void PaintHold::holdTree(QWidget *w) {
    if (w->testAttribute(Qt::WA_UpdatesDisabled))
        return; // held already (by whoever held it, with its children)
    w->setAttribute(Qt::WA_UpdatesDisabled, true);
    m_held.emplace_back(w);
    for (QObject *o : w->children())
        if (auto *c = qobject_cast<QWidget *>(o); c && !c->isWindow())
            holdTree(c);
}

PaintHold::~PaintHold() {
    for (const QPointer<QWidget> &w : m_held) {
        if (!w)
            continue;
        if (auto *own = dynamic_cast<HoldsOwnPaint *>(w.data()))
            own->holdPaint(false);
        else if (m_then == Then::Repaint)
            w->setUpdatesEnabled(true);
        else
            w->setAttribute(Qt::WA_UpdatesDisabled, false);
    }
}

} // namespace brivex
