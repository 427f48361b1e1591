#pragma once
// For benches that time a command to the screen: notes the first paint of a
// widget after it was made, and lets the events run until that paint came
// (at most five seconds).
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QWidget>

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
