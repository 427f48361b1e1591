#pragma once
// Start-up measurement: with BRIVEX_FIRST_PAINT set in the environment, the
// first paint of a watched window prints "painted <ns>" (the monotonic clock
// once that frame is on screen), then, after a short idle moment, "rss <kB>"
// (the resident memory of the idle program), and ends the application. The
// start-up benchmark reads both lines; without the variable nothing happens.
// Header only, so the bare comparison window of the benchmark uses the same
// measurement without linking anything of ours.
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <ctime>

namespace brivex::firstpaint {

inline bool requested() { return qEnvironmentVariableIsSet("BRIVEX_FIRST_PAINT"); }

// Resident memory of this process in kB (VmRSS), or -1.
inline long residentKb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

class Probe : public QObject {
  public:
    explicit Probe(QWidget *window) : QObject(QCoreApplication::instance()), m_window(window) {}

    bool eventFilter(QObject *o, QEvent *e) override {
        // A paint of the hidden window (drawn into an image) is no frame.
        if (e->type() != QEvent::Paint || m_done || !m_window || !m_window->isVisible() ||
            !o->isWidgetType() || static_cast<QWidget *>(o)->window() != m_window)
            return false;
        m_done = true;
        QCoreApplication::instance()->removeEventFilter(this);
        // The paint that runs now ends with the frame being handed to the
        // display; the posted call runs right after that.
        QTimer::singleShot(0, this, [this] {
            timespec ts{};
            clock_gettime(CLOCK_MONOTONIC, &ts);
            std::printf("painted %lld\n", (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec);
            std::fflush(stdout);
            QTimer::singleShot(250, this, [] {
                std::printf("rss %ld\n", residentKb());
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        });
        return false;
    }

  private:
    QPointer<QWidget> m_window;
    bool m_done = false;
};

// Watches window's first paint when the measurement is asked for.
inline void watch(QWidget *window) {
    if (!requested() || !QCoreApplication::instance())
        return;
    QCoreApplication::instance()->installEventFilter(new Probe(window));
}

} // namespace brivex::firstpaint
