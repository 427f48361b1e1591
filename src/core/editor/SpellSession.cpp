/*
 * Finds, one after another, the words of a text that the spell engine rejects, and applies the
 * user's answers to that text. nextWord picks the candidates and skips whole address chunks and
 * words that fail worthChecking. Session keeps a scan position, m_pos; next() moves it past known,
 * ignored and "change all" words and stops on the first unknown one. Each answer then moves m_pos
 * past the current word, and m_known caches the engine's verdicts.
 */
#include "core/editor/SpellSession.h"

#include "core/platform/SpellEngine.h"

namespace brivex::spell {

namespace {
bool wordChar(QChar c) { return c.isLetterOrNumber() || c.isMark(); }
bool hyphen(QChar c) { return c == QLatin1Char('-'); }
bool space(QChar c) { return c.isSpace(); }

// A whitespace-delimited chunk that is a web or mail address.
bool isAddress(QStringView chunk) {
    if (chunk.contains(QLatin1Char('@')))
        return true;
    qsizetype i = 0;
    while (i < chunk.size() && !chunk[i].isLetterOrNumber())
        ++i;
    const QStringView rest = chunk.mid(i);
    for (const char *p : {"http://", "https://", "ftp://", "www.", "mailto:", "file://"})
        if (rest.startsWith(QLatin1String(p), Qt::CaseInsensitive))
            return true;
    return false;
}

// A word needs two or more characters, no digit and at least one lowercase letter, so "ABC", "A4"
// and "x" are skipped while "Abc" is checked.
bool worthChecking(QStringView w) {
    if (w.size() < 2)
        return false;
    bool lower = false;
    for (QChar c : w) {
        if (c.isDigit())
            return false;
        if (c.isLower())
            lower = true;
    }
    return lower;
}
} // namespace

WordSpan nextWord(const QString &text, qsizetype from) {
    const qsizetype n = text.size();
    qsizetype i = from;
    while (i < n) {
        // Skip to the start of a word.
        while (i < n && !wordChar(text[i]))
            ++i;
        if (i >= n)
            break;
        // An address is skipped whole, up to the next blank.
        qsizetype cs = i;
        while (cs > 0 && !space(text[cs - 1]))
            --cs;
        qsizetype ce = i;
        while (ce < n && !space(text[ce]))
            ++ce;
        if (isAddress(QStringView(text).mid(cs, ce - cs))) {
            i = ce;
            continue;
        }
        qsizetype e = i;
        // A hyphen joins only when it is not the word's first character and a word character
        // follows it, so "ab-" ends before the '-' while "E-Mail" stays one word.
        while (e < n && (wordChar(text[e]) ||
                         (hyphen(text[e]) && e + 1 < n && wordChar(text[e + 1]) && e > i)))
            ++e;
        const QStringView w = QStringView(text).mid(i, e - i);
        if (worthChecking(w))
            return {i, e - i};
        i = e;
    }
    return {n, 0};
}

std::vector<WordSpan> checkableWords(const QString &text) {
    std::vector<WordSpan> out;
    for (WordSpan s = nextWord(text, 0); s.length > 0; s = nextWord(text, s.start + s.length))
        out.push_back(s);
    return out;
}

QString sentenceAround(const QString &text, WordSpan span, qsizetype *wordAt) {
    constexpr qsizetype reach = 200;
    auto lineBreak = [](QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); };
    auto ends = [](QChar c) {
        return c == QLatin1Char('.') || c == QLatin1Char('!') || c == QLatin1Char('?');
    };
    // The start moves back at most 200 characters and stops after a line break or after a '.', '!'
    // or '?' followed by a blank. The end moves forward at most 200 and stops before a line break
    // or just after such a mark that a blank or the text end follows.
    qsizetype s = span.start;
    while (s > 0 && span.start - s < reach && !lineBreak(text[s - 1]) &&
           !(s >= 2 && space(text[s - 1]) && ends(text[s - 2])))
        --s;
    qsizetype e = span.start + span.length;
    while (e < text.size() && e - span.start < reach && !lineBreak(text[e])) {
        if (ends(text[e]) && (e + 1 >= text.size() || space(text[e + 1]))) {
            ++e;
            break;
        }
        ++e;
    }
    while (s < span.start && space(text[s]))
        ++s;
    if (wordAt)
        *wordAt = span.start - s;
    return text.mid(s, e - s);
}

Session::Session(QString text, SpellEngine &engine) : m_text(std::move(text)), m_engine(engine) {}

bool Session::known(const QString &word) {
    auto it = m_known.constFind(word);
    if (it != m_known.constEnd())
        return *it;
    const bool ok = m_engine.isCorrect(word);
    m_known.insert(word, ok);
    return ok;
}

bool Session::next() {
    for (;;) {
        const WordSpan s = nextWord(m_text, m_pos);
        if (s.length == 0) {
            m_current = {m_text.size(), 0};
            m_pos = m_text.size();
            return false;
        }
        m_current = s;
        const QString w = word();
        if (auto it = m_changeAll.constFind(w); it != m_changeAll.constEnd()) {
            replaceCurrent(*it);
            continue;
        }
        const qsizetype end = s.start + s.length;
        const bool period = end < m_text.size() && m_text[end] == QLatin1Char('.');
        // A word followed directly by '.' is also tried with the period, so "usw" counts as known
        // when the engine knows "usw.".
        if (m_ignoreAll.contains(w) || known(w) || (period && known(w + QLatin1Char('.')))) {
            m_pos = s.start + s.length;
            continue;
        }
        return true;
    }
}

QStringList Session::suggestions() {
    return m_current.length ? m_engine.suggestions(word()) : QStringList();
}

void Session::replaceCurrent(const QString &toIn) {
    QString to = toIn;
    const qsizetype end = m_current.start + m_current.length;
    // If the correction ends in '.' and a '.' already follows the word, the correction's own
    // period is dropped: "bzw." for "bzw" before "." leaves one period.
    if (to.endsWith(QLatin1Char('.')) && end < m_text.size() && m_text[end] == QLatin1Char('.'))
        to.chop(1);
    if (to != word()) {
        m_edits.push_back({m_current.start, m_current.length, to});
        m_text.replace(m_current.start, m_current.length, to);
        m_changed = true;
    }
    m_pos = m_current.start + to.size();
}

void Session::change(const QString &to) { replaceCurrent(to); }

void Session::changeAll(const QString &to) {
    m_changeAll.insert(word(), to);
    replaceCurrent(to);
}

void Session::ignore() { m_pos = m_current.start + m_current.length; }

void Session::ignoreAll() {
    m_ignoreAll.insert(word());
    ignore();
}

bool Session::addToDictionary(QString *error) {
    const QString w = word();
    m_known.insert(w, true);
    ignore();
    return m_engine.addToPersonal(w, error);
}

} // namespace brivex::spell
