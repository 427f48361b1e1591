#pragma once
// A field whose value goes into a Windows-1252 data file (the planner's
// appointments, the price-list names, the remarks of the surcharge and
// discount tables) takes only the characters that file can hold, however
// the text comes in: typed, pasted, dropped, by the middle button or an
// input method. A text holding any other character ("✓", "→", "Ω", "中")
// is refused whole, with a beep and a notice that names the field, the file
// and the characters, so nothing is ever turned into "?" without a word.
#include <QString>
#include <QValidator>

class QLineEdit;

namespace brivex {

class AnsiTextValidator : public QValidator {
  public:
    // field: the field's name as its label gives it; file: the data file's name.
    AnsiTextValidator(const QString &field, const QString &file, QObject *parent);
    State validate(QString &input, int &pos) const override;

    // The notice for characters (as cp1252::missing gives them) refused in the field.
    static QString message(const QString &field, const QString &file, const QString &characters);

  private:
    void tell();

    QString m_field;
    QString m_file;
    mutable QString m_refused; // characters of refused input not told yet
    QString m_told;            // those of the last notice
};

// Sets the validator on the field.
void keepToWindows1252(QLineEdit *edit, const QString &field, const QString &file);

} // namespace brivex
