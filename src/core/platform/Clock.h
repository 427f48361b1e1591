#pragma once
// The program's clock. Nothing else asks the system for the time, so tests
// set the moment instead of waiting for it.
#include <QDateTime>

namespace brivex::clock {

// The current local date and time (the test time when one is set; it then
// advances with the real time from the moment it was set, unless frozen).
QDateTime now();
inline QDate today() { return now().date(); }
inline QTime time() { return now().time(); }

// Test seam: from now on now() starts at t. frozen keeps it at t until the
// next setNow/advance.
void setNow(const QDateTime &t, bool frozen = true);
// Moves the test time on (no effect without a test time).
void advance(qint64 msecs);
// Back to the system clock.
void reset();

} // namespace brivex::clock
