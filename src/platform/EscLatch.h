#pragma once
// The Esc key during a long loop. While a latch lives, an application event
// filter notes every press of Esc (the key still reaches its window). The loop
// calls poll() between its steps: pending events run, then the result says
// whether Esc was pressed since the latch began (or since reset()).
//
//     EscLatch esc;
//     for (...) { step(); if (esc.poll()) break; }
class QObject;

namespace brivex {

class EscLatch {
  public:
    EscLatch();
    ~EscLatch();
    EscLatch(const EscLatch &) = delete;
    EscLatch &operator=(const EscLatch &) = delete;

    // Runs pending events, then reports the latch.
    bool poll();
    // The latch without running events.
    bool pressed() const { return m_pressed; }
    void reset() { m_pressed = false; }

    // The innermost live latch (nullptr when no long loop runs).
    static EscLatch *active();

  private:
    friend class EscFilter;
    QObject *m_filter = nullptr;
    EscLatch *m_outer = nullptr;
    bool m_pressed = false;
};

} // namespace brivex
