#include "core/editor/TextMirror.h"

#include <algorithm>

namespace brivex {

namespace {

constexpr char16_t kParagraph = 0x2029;
constexpr char16_t kLine = 0x2028;

// Text() form of raw characters: paragraph breaks CR LF, line breaks 0x0B.
void appendTextForm(QString &out, QStringView raw) {
    const QChar *p = raw.data();
    const qsizetype n = raw.size();
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i].unicode();
        if (c == kParagraph || c == kLine) {
            out.append(p + runStart, i - runStart);
            if (c == kParagraph)
                out.append(QLatin1String("\r\n"));
            else
                out.append(QChar(0x0B));
            runStart = i + 1;
        }
    }
    out.append(p + runStart, n - runStart);
}

} // namespace

TextMirror::TextMirror() : m_starts{0} {}

void TextMirror::reset(const QString &raw) {
    ++m_revision;
    if (raw == m_raw)
        return;
    m_raw = raw;
    const TextCounts c = countText(m_raw);
    m_rawPairs = c.pairs;
    m_blanks = c.blanks;
    m_astral = c.astral;
    m_objects = c.objects;
    m_starts.assign(1, 0);
    for (qsizetype i = 0; i < m_raw.size(); ++i)
        if (m_raw.at(i).unicode() == kParagraph)
            m_starts.push_back(i + 1);
    ++m_version;
}

bool TextMirror::contentsChange(qsizetype position, qsizetype removed, const QString &added) {
    ++m_revision;
    const qsizetype len = m_raw.size();
    const qsizetype from = std::clamp<qsizetype>(position, 0, len);
    const qsizetype oldEnd =
        std::clamp<qsizetype>(position + std::max<qsizetype>(0, removed), from, len);
    if (oldEnd - from == added.size() &&
        QStringView(m_raw).mid(from, oldEnd - from) == QStringView(added))
        return false;
    const bool textKept = m_textVersion == m_version && patchText(from, oldEnd, added);
    replace(from, oldEnd, added);
    ++m_version;
    if (textKept)
        m_textVersion = m_version;
    return true;
}

// [from, oldEnd) becomes `chunk`: the counts are taken over that range and
// the character on each side of it, before and after, so a CR LF pair or a
// surrogate pair that the edit splits or joins at either edge is counted
// right.
void TextMirror::replace(qsizetype from, qsizetype oldEnd, const QString &chunk) {
    const qsizetype lo = std::max<qsizetype>(0, from - 1);
    const TextCounts before =
        countText(QStringView(m_raw).mid(lo, std::min<qsizetype>(oldEnd + 1, m_raw.size()) - lo));
    if (from == 0 && oldEnd == m_raw.size())
        m_raw = chunk; // the whole text: shares the chunk's characters
    else
        m_raw.replace(from, oldEnd - from, chunk);
    const TextCounts after = countText(QStringView(m_raw).mid(
        lo, std::min<qsizetype>(from + chunk.size() + 1, m_raw.size()) - lo));
    m_rawPairs += after.pairs - before.pairs;
    m_blanks += after.blanks - before.blanks;
    m_astral += after.astral - before.astral;
    m_objects += after.objects - before.objects;

    // Paragraphs that start inside the old range lose their start; those
    // after it move; breaks in the chunk start new ones.
    const qsizetype delta = chunk.size() - (oldEnd - from);
    auto first = std::upper_bound(m_starts.begin(), m_starts.end(), from);
    auto last = std::upper_bound(first, m_starts.end(), oldEnd);
    if (delta != 0)
        for (auto it = last; it != m_starts.end(); ++it)
            *it += delta;
    std::vector<qsizetype> added;
    for (qsizetype i = 0; i < chunk.size(); ++i)
        if (chunk.at(i).unicode() == kParagraph)
            added.push_back(from + i + 1);
    if (last - first == qsizetype(added.size())) {
        std::copy(added.begin(), added.end(), first);
    } else {
        const auto at = m_starts.erase(first, last);
        m_starts.insert(at, added.begin(), added.end());
    }
}

// Carries the current Text() over an edit: only the changed range is
// converted, so a typed key does not rebuild the whole text. Called before
// the characters change; false when the text cannot be patched.
bool TextMirror::patchText(qsizetype from, qsizetype oldEnd, const QString &chunk) {
    const QStringView removed = QStringView(m_raw).mid(from, oldEnd - from);
    // the paragraph breaks before `from` are the same before and after
    const qsizetype textFrom = from + paragraphAt(from);
    const qsizetype textRemoved = removed.size() + removed.count(QChar(kParagraph));
    if (textFrom + textRemoved > m_text.size())
        return false;
    if (removed.isEmpty() && chunk.size() == 1 && chunk.at(0).unicode() != kParagraph &&
        chunk.at(0).unicode() != kLine) {
        m_text.insert(textFrom, chunk.at(0));
    } else {
        QString repl;
        repl.reserve(chunk.size() + 16);
        appendTextForm(repl, chunk);
        m_text.replace(textFrom, textRemoved, repl);
    }
    return true;
}

int TextMirror::paragraphAt(qsizetype pos) const {
    pos = std::clamp<qsizetype>(pos, 0, m_raw.size());
    return int(std::upper_bound(m_starts.begin(), m_starts.end(), pos) - m_starts.begin()) - 1;
}

QString TextMirror::text() const {
    if (m_textVersion != m_version) {
        QString out;
        out.reserve(textLength());
        appendTextForm(out, m_raw);
        m_text = std::move(out);
        m_textVersion = m_version;
    }
    return m_text;
}

QString TextMirror::textOf(qsizetype from, qsizetype to) const {
    from = std::clamp<qsizetype>(from, 0, m_raw.size());
    to = std::clamp<qsizetype>(to, from, m_raw.size());
    if (from == to)
        return QString();
    if (from == 0 && to == m_raw.size())
        return text();
    if (m_rangeTextVersion != m_version || m_rangeTextFrom != from || m_rangeTextTo != to) {
        QString out;
        out.reserve(to - from + 16);
        appendTextForm(out, QStringView(m_raw).mid(from, to - from));
        m_rangeText = std::move(out);
        m_rangeTextVersion = m_version;
        m_rangeTextFrom = from;
        m_rangeTextTo = to;
    }
    return m_rangeText;
}

qsizetype TextMirror::toTextPos(qsizetype raw) const {
    raw = std::clamp<qsizetype>(raw, 0, m_raw.size());
    return raw + paragraphAt(raw);
}

qsizetype TextMirror::toRawPos(qsizetype textPos) const {
    textPos = std::clamp<qsizetype>(textPos, 0, textLength());
    // the last paragraph whose Text() start is at or before textPos
    int lo = 0, hi = paragraphCount() - 1;
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        if (m_starts[size_t(mid)] + mid <= textPos)
            lo = mid;
        else
            hi = mid - 1;
    }
    const qsizetype start = m_starts[size_t(lo)];
    const qsizetype end = lo + 1 < paragraphCount() ? m_starts[size_t(lo) + 1] - 1 : m_raw.size();
    return start + std::min(textPos - (start + lo), end - start);
}

TextCounts TextMirror::counts() const {
    // every paragraph break is one CR LF of Text()
    const qsizetype breaks = paragraphCount() - 1;
    return TextCounts{m_raw.size() + breaks, m_rawPairs + breaks, m_blanks, m_astral, m_objects};
}

TextCounts TextMirror::countsOf(qsizetype from, qsizetype to) const {
    from = std::clamp<qsizetype>(from, 0, m_raw.size());
    to = std::clamp<qsizetype>(to, from, m_raw.size());
    if (from == 0 && to == m_raw.size())
        return counts();
    if (m_rangeCountsVersion != m_version || m_rangeCountsFrom != from || m_rangeCountsTo != to) {
        const TextCounts c = countText(QStringView(m_raw).mid(from, to - from));
        // the breaks in the range: paragraphs that start in (from, to]
        const qsizetype breaks = std::upper_bound(m_starts.begin(), m_starts.end(), to) -
                                 std::upper_bound(m_starts.begin(), m_starts.end(), from);
        m_rangeCounts =
            TextCounts{c.chars + breaks, c.pairs + breaks, c.blanks, c.astral, c.objects};
        m_rangeCountsVersion = m_version;
        m_rangeCountsFrom = from;
        m_rangeCountsTo = to;
    }
    return m_rangeCounts;
}

} // namespace brivex
