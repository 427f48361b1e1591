#pragma once
// The line sort of the editor without any window: the count and split passes
// over the plain text, the shell sort with halved gaps, the join and the
// removal of blank lines. The passes over the text report their progress
// through callbacks that fire only when the whole percentage of its bar
// changes, and ask an abort callback where the sort driver polls the Esc key;
// the sort hands its bars' latest values on now and then.
//
// Texts are the editor's plain text: lines separated by CR LF.
#include "core/foundation/BarPercent.h"

#include <QString>
#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace brivex::sorter {

// Follows one bar: hands the value on only when its whole percentage differs
// from the last one handed on (the first value always goes out).
class PercentFeed {
  public:
    PercentFeed() = default;
    PercentFeed(int max, std::function<void(int value)> sink)
        : m_max(max), m_sink(std::move(sink)) {}
    void set(qint64 value) {
        if (!m_sink)
            return;
        // The percentage grows with the value (for a positive maximum): a
        // value between two that gave the last percentage gives it too.
        // The sort sets a bar at every exchange; most need no division.
        if (m_known && m_max > 0 && value >= m_lo && value <= m_hi)
            return;
        const std::optional<int> p = barPercent(value, 0, m_max);
        if (!p)
            return;
        if (m_known && *p == m_last) {
            m_lo = std::min(m_lo, value);
            m_hi = std::max(m_hi, value);
            return;
        }
        m_known = true;
        m_last = *p;
        m_lo = m_hi = value;
        m_sink(int(value));
    }
    int max() const { return m_max; }

  private:
    int m_max = 0;
    std::function<void(int)> m_sink;
    bool m_known = false;
    int m_last = 0;
    qint64 m_lo = 0, m_hi = 0; // values known to give m_last
};

// What a pass over the text is told and asked.
struct PassHooks {
    // The position reached (1-based, as the bar's value), only when its
    // percentage of the text's length changes.
    std::function<void(int value)> progress;
    // True when the user asked to stop (polled at every character).
    std::function<bool()> abort;
};

// Count pass: 1 + the number of line breaks. A CR ends a line and the
// character after it (the LF) is passed over. Nothing when aborted.
std::optional<int> countLines(const QString &text, const PassHooks &hooks = {});

// Split pass: the lines without their breaks, count of them (from
// countLines). An LF that does not follow a CR stays a character of its line.
// Nothing when aborted.
std::optional<std::vector<QString>> splitLines(const QString &text, int count,
                                               const PassHooks &hooks = {});

// Code unit by code unit (UTF-16, no locale, case-sensitive); of two lines of
// which one begins the other the shorter one is smaller.
inline int compareUnits(QStringView a, QStringView b) {
    const char16_t *x = a.utf16(), *y = b.utf16();
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i)
        if (x[i] != y[i])
            return x[i] < y[i] ? -1 : 1;
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}
inline int compareLines(const QString &a, const QString &b) {
    return compareUnits(QStringView(a), QStringView(b));
}

struct SortHooks {
    // Runs once before every gap pass; true stops the sort there.
    std::function<bool()> pass;
    // The upper bar (the inner index where an insertion step stopped) and
    // the lower bar (the outer index at the last exchange): their latest
    // values, every few thousand insertion steps and at the end of each pass,
    // when they changed since they were handed on.
    std::function<void(int value)> upper;
    std::function<void(int value)> lower;
};

// Shell sort with halved gaps (N/2, N/4, ..., 1) in place. Returns false when
// stopped by the pass hook; the lines then keep the order reached.
bool shellSort(std::vector<QString> &lines, bool ascending, const SortHooks &hooks = {});

// Every line followed by CR LF. progress gets the 1-based line number.
QString joinLines(const std::vector<QString> &lines,
                  const std::function<void(int value)> &progress = {});

// The text without its blank lines (empty or spaces only; a tab is not a
// blank). Every kept line ends in CR LF; the text after the last line break
// is kept as it is unless it is blank. progress gets the position after each
// line break.
QString removeBlankLines(const QString &text, const std::function<void(int value)> &progress = {});

} // namespace brivex::sorter
