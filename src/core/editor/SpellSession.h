#pragma once
// One run of the spell check over a plain text, without any window: finds
// the words the engine does not know, one after the other, and applies the
// user's answers to the text.
//
// Words are runs of letters (umlauts and ß included) with hyphens inside
// them. Skipped: words in capitals only (lettering is often set in
// capitals), words holding digits, single letters, and whole web and mail
// addresses. A word followed by "." counts as right when the engine knows
// it with its period (the abbreviations "usw.", "bzw.", "Nr." ...).
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

namespace brivex {

class SpellEngine;

namespace spell {

struct WordSpan {
    qsizetype start = 0;
    qsizetype length = 0;
    bool operator==(const WordSpan &) const = default;
};

// The next word worth checking at or after from; length 0 when none is left.
WordSpan nextWord(const QString &text, qsizetype from);
// All of them (tests, benchmarks).
std::vector<WordSpan> checkableWords(const QString &text);

// The sentence (or the line) around the span, at most a few hundred
// characters; wordAt receives the span's start within it.
QString sentenceAround(const QString &text, WordSpan span, qsizetype *wordAt);

// One accepted correction: the characters [start, start + length) of the
// text as it stood at that moment became text.
struct Edit {
    qsizetype start = 0;
    qsizetype length = 0;
    QString text;
    bool operator==(const Edit &) const = default;
};

class Session {
  public:
    Session(QString text, SpellEngine &engine);

    // Moves to the next unknown word (applying "Immer ändern" and "Alle
    // ignorieren" on the way); false at the end of the text.
    bool next();
    QString word() const { return m_text.mid(m_current.start, m_current.length); }
    WordSpan current() const { return m_current; }
    QString sentence(qsizetype *wordAt) const { return sentenceAround(m_text, m_current, wordAt); }
    QStringList suggestions();

    // The answers. Each moves past the current word; next() finds the one after.
    // A correction ending in "." for a word that a period follows keeps that
    // period as the only one.
    void change(const QString &to);
    void changeAll(const QString &to);
    void ignore();
    void ignoreAll();
    // Into the user's word list; false (with *error) when it could not be saved.
    bool addToDictionary(QString *error = nullptr);

    QString text() const { return m_text; }
    bool changed() const { return m_changed; }
    // The corrections in the order they were made; applied one after the
    // other to the text the session began with, they give text().
    const std::vector<Edit> &edits() const { return m_edits; }

  private:
    bool known(const QString &word);
    void replaceCurrent(const QString &to);

    QString m_text;
    SpellEngine &m_engine;
    qsizetype m_pos = 0;
    WordSpan m_current;
    bool m_changed = false;
    std::vector<Edit> m_edits;
    QHash<QString, QString> m_changeAll;
    QSet<QString> m_ignoreAll;
    QHash<QString, bool> m_known;
};

} // namespace spell
} // namespace brivex
