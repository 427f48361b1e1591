#pragma once
// Dates and times in the German Windows defaults, independent of Qt's own
// locale formats (whose German short date has a two-digit year).
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include "core/platform/Clock.h"

namespace brivex {

inline const QString ShortDateFormat = QStringLiteral("dd.MM.yyyy");
inline const QString TimeFormat = QStringLiteral("HH:mm:ss");

inline QString formatDate(const QDate &d) { return d.toString(ShortDateFormat); }
inline QString formatTime(const QTime &t) { return t.toString(TimeFormat); }
// Today's date and the current time, read from the clock one after the other.
inline QString currentDateText() { return formatDate(clock::today()); }
inline QString currentTimeText() { return formatTime(clock::time()); }
// "dd.MM.yyyy" back to a date (also "d.M.yyyy"); invalid when it is none.
inline QDate parseDate(const QString &text) {
    QDate d = QDate::fromString(text.trimmed(), ShortDateFormat);
    if (!d.isValid())
        d = QDate::fromString(text.trimmed(), QStringLiteral("d.M.yyyy"));
    return d;
}

} // namespace brivex
