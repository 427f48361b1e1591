#pragma once
// Hunspell with a dictionary of the system (Debian's hunspell-de-de gives
// /usr/share/hunspell/de_DE.aff and .dic) and the user's own word list
// "Benutzer.dic" in the per-user settings folder, one word per line (UTF-8).
// Nothing is loaded before the first question.
#include "core/platform/SpellEngine.h"

#include <QSet>
#include <QStringDecoder>
#include <QStringEncoder>

class Hunspell;

namespace brivex {

class HunspellEngine : public SpellEngine {
  public:
    // folder: where <language>.aff and <language>.dic are looked for;
    // personalFile: the user's word list.
    HunspellEngine(QString folder, QString language, QString personalFile);
    ~HunspellEngine() override;

    static QString defaultFolder();       // /usr/share/hunspell
    static QString defaultPersonalFile(); // <user config folder>/Benutzer.dic

    bool available() override;
    bool isCorrect(const QString &word) override;
    QStringList suggestions(const QString &word) override;
    bool addToPersonal(const QString &word, QString *error = nullptr) override;

    QString personalFile() const { return m_personalFile; }

  private:
    bool load();
    std::string encode(const QString &word);
    QString decode(const std::string &bytes);

    QString m_folder, m_language, m_personalFile;
    bool m_tried = false;
    std::unique_ptr<Hunspell> m_hunspell;
    QStringEncoder m_encoder;
    QStringDecoder m_decoder;
    QStringList m_personal;
};

} // namespace brivex
