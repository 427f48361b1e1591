#pragma once
// The spelling checker behind the spell check: whether a word is right, what
// it could be instead, and the user's own words, kept between runs.
#include <QString>
#include <QStringList>
#include <memory>

namespace brivex {

// An interface of the core (the spell session asks it), with nothing of its
// own defined outside this header: its type information, which the spell
// session's objects refer to, comes with every user.
class SpellEngine {
  public:
    virtual ~SpellEngine() = default;
    // Loads the dictionary on first use; false when there is none.
    virtual bool available() = 0;
    virtual bool isCorrect(const QString &word) = 0;
    virtual QStringList suggestions(const QString &word) = 0;
    // Takes the word into the user's own word list (kept between runs).
    // False, with a German sentence in *error, when the list cannot be saved;
    // the word counts as right for this run in any case.
    virtual bool addToPersonal(const QString &word, QString *error = nullptr) = 0;
};

namespace spell {
// The program's engine (Hunspell with the German dictionary), made on first
// use; a test may put its own in place or drop it (nullptr) so the next use
// makes a fresh one.
SpellEngine &engine();
void setEngine(std::unique_ptr<SpellEngine> engine);
} // namespace spell

} // namespace brivex
