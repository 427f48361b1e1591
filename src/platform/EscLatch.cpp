/*
 * Latches nest through g_active: each constructor saves the current innermost latch and each
 * destructor restores it, so latches must end in the reverse order of their creation. Each latch
 * installs its own application filter, and that filter only sets the latch's flag.
 */
#include "platform/EscLatch.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>

namespace brivex {

namespace {
EscLatch *g_active = nullptr;
}

class EscFilter : public QObject {
  public:
    explicit EscFilter(EscLatch *latch) : m_latch(latch) {}
    bool eventFilter(QObject *, QEvent *e) override {
        if ((e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride) &&
            static_cast<QKeyEvent *>(e)->key() == Qt::Key_Escape)
            m_latch->m_pressed = true;
        // Returning false lets Esc go on to its window; ShortcutOverride is watched as well, since
        // a shortcut may take Esc before any KeyPress arrives.
        return false;
    }

  private:
    EscLatch *m_latch;
};

EscLatch::EscLatch() : m_outer(g_active) {
    // Without an application object no filter is made, and the latch then never sets.
    if (QCoreApplication *app = QCoreApplication::instance()) {
        m_filter = new EscFilter(this);
        app->installEventFilter(m_filter);
    }
    g_active = this;
}

EscLatch::~EscLatch() {
    if (m_filter) {
        if (QCoreApplication *app = QCoreApplication::instance())
            app->removeEventFilter(m_filter);
        delete m_filter;
    }
    g_active = m_outer;
}

bool EscLatch::poll() {
    QCoreApplication::processEvents();
    return m_pressed;
}

EscLatch *EscLatch::active() { return g_active; }

} // namespace brivex
