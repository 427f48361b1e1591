#include "core/editor/LineSorter.h"

#include <cmath>
#include <limits>
#include <utility>

namespace brivex::sorter {

namespace {
constexpr char16_t CR = u'\r';

bool stop(const PassHooks &h) { return h.abort && h.abort(); }
} // namespace

std::optional<int> countLines(const QString &text, const PassHooks &hooks) {
    const qsizetype len = text.size();
    PercentFeed feed(int(len), hooks.progress);
    const QChar *d = text.constData();
    int count = 1;
    // Positions are 1-based as the bar shows them; k is the 0-based index.
    for (qsizetype k = 0; k < len; ++k) {
        if (d[k].unicode() == CR) {
            ++count;
            ++k; // the LF after the CR
            feed.set(k + 1);
        }
        if (stop(hooks))
            return std::nullopt;
    }
    return count;
}

std::optional<std::vector<QString>> splitLines(const QString &text, int count,
                                               const PassHooks &hooks) {
    const qsizetype len = text.size();
    PercentFeed feed(int(len), hooks.progress);
    std::vector<QString> lines(size_t(count > 0 ? count : 0));
    const QChar *d = text.constData();
    size_t i = 0;
    qsizetype start = 0;
    for (qsizetype k = 0; k < len; ++k) {
        if (stop(hooks))
            return std::nullopt;
        if (d[k].unicode() != CR)
            continue;
        if (i < lines.size())
            lines[i] = text.mid(start, k - start);
        ++k; // the LF after the CR
        feed.set(k + 1);
        start = k + 1;
        ++i;
    }
    if (i < lines.size() && start < len)
        lines[i] = text.mid(start);
    return lines;
}

bool shellSort(std::vector<QString> &lines, bool ascending, const SortHooks &hooks) {
    // 1-based indices as the progress bars count them: line j is lines[j - 1].
    const qsizetype n = qsizetype(lines.size());
    QString *L = lines.data() - 1;
    PercentFeed none;
    PercentFeed &upper = hooks.upper ? *hooks.upper : none;
    PercentFeed &lower = hooks.lower ? *hooks.lower : none;
    for (qsizetype gap = n / 2; gap > 0; gap /= 2) {
        if (hooks.pass && hooks.pass())
            return false;
        for (qsizetype i = gap; i <= n - 1; ++i) {
            qsizetype j = i - gap + 1;
            for (; j >= 1; j -= gap) {
                const int c = compareLines(L[j], L[j + gap]);
                if (ascending ? c <= 0 : c >= 0)
                    break;
                std::swap(L[j], L[j + gap]);
                lower.set(i);
            }
            upper.set(j);
        }
    }
    return true;
}

QString joinLines(const std::vector<QString> &lines,
                  const std::function<void(int value)> &progress) {
    qsizetype total = 0;
    for (const QString &l : lines)
        total += l.size() + 2;
    QString out;
    out.reserve(total);
    PercentFeed feed(int(lines.size()), progress);
    int k = 0;
    for (const QString &l : lines) {
        out += l;
        out += QLatin1String("\r\n");
        feed.set(++k);
    }
    return out;
}

namespace {
bool blank(QStringView line) {
    for (QChar c : line)
        if (c.unicode() != u' ')
            return false;
    return true;
}
} // namespace

QString removeBlankLines(const QString &text, const std::function<void(int value)> &progress) {
    QString out;
    out.reserve(text.size());
    const qsizetype len = text.size();
    PercentFeed feed(int(len), progress);
    qsizetype s = 0;
    while (s < len) {
        const qsizetype br = text.indexOf(QLatin1String("\r\n"), s);
        if (br < 0)
            break;
        const QStringView line = QStringView(text).mid(s, br - s);
        if (!blank(line)) {
            out += line;
            out += QLatin1String("\r\n");
        }
        s = br + 2;
        feed.set(s);
    }
    // Whatever follows the last line break is a line of its own.
    if (s < len) {
        const QStringView rest = QStringView(text).mid(s);
        if (!blank(rest))
            out += rest;
    }
    return out;
}

} // namespace brivex::sorter
