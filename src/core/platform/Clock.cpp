/*
 * now() reads the system clock until setNow stores a base time. From then on it returns that base,
 * either frozen or plus the real time elapsed since the last setNow or advance.
 */
#include "core/platform/Clock.h"

#include <QElapsedTimer>
#include <optional>

namespace brivex::clock {
namespace {
std::optional<QDateTime> g_base;
bool g_frozen = true;
QElapsedTimer g_since;
} // namespace

QDateTime now() {
    if (!g_base)
        return QDateTime::currentDateTime();
    if (g_frozen)
        return *g_base;
    return g_base->addMSecs(g_since.elapsed());
}

void setNow(const QDateTime &t, bool frozen) {
    g_base = t;
    g_frozen = frozen;
    g_since.start();
}

void advance(qint64 msecs) {
    if (!g_base)
        return;
    *g_base = now().addMSecs(msecs);
    g_since.start();
}

void reset() { g_base.reset(); }

} // namespace brivex::clock
