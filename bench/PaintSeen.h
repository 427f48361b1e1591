#pragma once
// For benches that time a command to the screen: notes the first paint of a
// widget after it was made, and lets the events run until that paint came
// (at most five seconds); keys sent up to the end of the paint they bring;
// the times of single iterations, reported as counters.
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QTest>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

class PaintSeen : public QObject {
  public:
    explicit PaintSeen(QWidget *w) { w->installEventFilter(this); }
    bool seen = false;

  protected:
    bool eventFilter(QObject *, QEvent *e) override {
        if (e->type() == QEvent::Paint)
            seen = true;
        return false;
    }
};

inline void untilPainted(PaintSeen &paint) {
    QElapsedTimer guard;
    guard.start();
    while (!paint.seen && guard.elapsed() < 5000)
        QApplication::processEvents();
}

// Sends the keys to `w` and lets the events run to the end of the paint they
// bring to `viewport`.
inline void keysToScreen(QWidget *w, QWidget *viewport,
                         std::initializer_list<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys) {
    PaintSeen paint(viewport);
    for (const auto &[key, mods] : keys)
        QTest::keyClick(w, key, mods);
    untilPainted(paint);
}

// Times of single iterations, reported as the counters "median_ms",
// "p90_ms", "worst_ms" and "over_16ms" (how many took longer than a frame).
class Times {
  public:
    void start() { m_t.start(); }
    void stop() { m_ms.push_back(double(m_t.nsecsElapsed()) / 1e6); }
    void report(benchmark::State &state) {
        if (m_ms.empty())
            return;
        std::sort(m_ms.begin(), m_ms.end());
        state.counters["median_ms"] = m_ms[m_ms.size() / 2];
        state.counters["p90_ms"] = m_ms[(m_ms.size() * 9) / 10];
        state.counters["worst_ms"] = m_ms.back();
        state.counters["over_16ms"] =
            double(m_ms.end() - std::upper_bound(m_ms.begin(), m_ms.end(), 16.0));
    }

  private:
    QElapsedTimer m_t;
    std::vector<double> m_ms;
};
