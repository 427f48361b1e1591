#include "core/editor/LineSorter.h"

#include <cmath>
#include <limits>
#include <stdexcept>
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

namespace {
// A line as the sort moves it: its first units packed into keys, four to a
// key (zero past its end), where its characters are and where it came from;
// one cache line. Most comparisons end at the keys, without touching the
// characters.
constexpr int Keys = 6;
constexpr qsizetype KeyUnits = 4 * Keys;

struct alignas(64) SortEntry {
    quint64 k[Keys];
    const QChar *data;
    qint32 size;
    qint32 from;
};

SortEntry entryOf(const QString &line, qint32 from) {
    SortEntry e{};
    const QChar *d = line.constData();
    const qsizetype n = line.size();
    for (int w = 0; w < Keys; ++w) {
        quint64 k = 0;
        for (qsizetype u = 4 * w; u < 4 * w + 4; ++u)
            k = (k << 16) | (u < n ? quint64(d[u].unicode()) : 0);
        e.k[w] = k;
    }
    e.data = d;
    e.size = qint32(n);
    e.from = from;
    return e;
}

// The same sign as compareLines on the two lines. A unit past the end packs
// as 0, below every unit but 0 itself: keys that differ order the lines as
// their units do; equal keys leave the first min(KeyUnits, sizes) units equal.
int compareEntries(const SortEntry &a, const SortEntry &b) {
    for (int w = 0; w < Keys; ++w)
        if (a.k[w] != b.k[w])
            return a.k[w] < b.k[w] ? -1 : 1;
    const qsizetype m = std::min<qsizetype>({KeyUnits, a.size, b.size});
    return compareUnits(QStringView(a.data + m, a.size - m), QStringView(b.data + m, b.size - m));
}

// Puts the lines into the order of the entries when it goes, whether the sort
// completed, stopped or failed on the way.
class ApplyOrder {
  public:
    ApplyOrder(std::vector<QString> &lines, std::vector<SortEntry> &entries)
        : m_lines(lines), m_entries(entries), m_out(lines.size()) {}
    ~ApplyOrder() {
        for (size_t p = 0; p < m_entries.size(); ++p)
            m_out[p] = std::move(m_lines[size_t(m_entries[p].from)]);
        m_lines.swap(m_out);
    }
    ApplyOrder(const ApplyOrder &) = delete;
    ApplyOrder &operator=(const ApplyOrder &) = delete;

  private:
    std::vector<QString> &m_lines;
    std::vector<SortEntry> &m_entries;
    std::vector<QString> m_out;
};
} // namespace

bool shellSort(std::vector<QString> &lines, bool ascending, const SortHooks &hooks) {
    const qsizetype n = qsizetype(lines.size());
    if (n > std::numeric_limits<qint32>::max())
        throw std::length_error("too many lines");
    std::vector<SortEntry> entries;
    entries.reserve(size_t(n));
    for (qsizetype i = 0; i < n; ++i)
        entries.push_back(entryOf(lines[size_t(i)], qint32(i)));
    const ApplyOrder apply(lines, entries);
    // 1-based indices as the progress bars count them: line j is E[j].
    SortEntry *E = entries.data() - 1;
    // The bars' values as the sort sets them, and as last handed on.
    constexpr qsizetype Unset = std::numeric_limits<qsizetype>::min();
    qsizetype upper = Unset, lower = Unset, upperOut = Unset, lowerOut = Unset;
    const auto handOn = [&] {
        if (upper != upperOut && hooks.upper)
            hooks.upper(int(upper));
        if (lower != lowerOut && hooks.lower)
            hooks.lower(int(lower));
        upperOut = upper;
        lowerOut = lower;
    };
    constexpr int StepsPerHandOn = 4096;
    int untilHandOn = StepsPerHandOn;
    for (qsizetype gap = n / 2; gap > 0; gap /= 2) {
        if (hooks.pass && hooks.pass())
            return false;
        for (qsizetype i = gap; i <= n - 1; ++i) {
            qsizetype j = i - gap + 1;
            for (; j >= 1; j -= gap) {
                const int c = compareEntries(E[j], E[j + gap]);
                if (ascending ? c <= 0 : c >= 0)
                    break;
                std::swap(E[j], E[j + gap]);
                lower = i;
            }
            upper = j;
            if (--untilHandOn == 0) {
                handOn();
                untilHandOn = StepsPerHandOn;
            }
        }
        handOn();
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
    // Kept lines are the text's own characters with their line breaks: they
    // are copied in runs, between the blank lines; a text without any comes
    // back as it is.
    QString out;
    bool dropped = false;
    qsizetype keptFrom = 0; // start of the kept run not copied yet
    const auto drop = [&](qsizetype from, qsizetype to) {
        if (!dropped) {
            out.reserve(text.size());
            dropped = true;
        }
        out += QStringView(text).mid(keptFrom, from - keptFrom);
        keptFrom = to;
    };
    const qsizetype len = text.size();
    PercentFeed feed(int(len), progress);
    qsizetype s = 0;
    while (s < len) {
        const qsizetype br = text.indexOf(QLatin1String("\r\n"), s);
        if (br < 0)
            break;
        if (blank(QStringView(text).mid(s, br - s)))
            drop(s, br + 2);
        s = br + 2;
        feed.set(s);
    }
    // Whatever follows the last line break is a line of its own.
    if (s < len && blank(QStringView(text).mid(s)))
        drop(s, len);
    if (!dropped)
        return text;
    out += QStringView(text).mid(keptFrom);
    return out;
}

} // namespace brivex::sorter
