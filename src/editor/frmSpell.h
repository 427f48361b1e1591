#pragma once
// "Rechtschreibprüfung": the modal dialog of the spell check. It shows each
// word the checker does not know in its sentence with suggestions, and
// closes by itself when the end of the text is reached.
#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTextEdit;

namespace brivex {

namespace spell {
class Session;
}

class frmSpell : public QDialog {
    Q_OBJECT
  public:
    explicit frmSpell(spell::Session &session, QWidget *owner = nullptr);
    ~frmSpell() override;

    // Moves to the first unknown word; the dialog is finished at once when
    // there is none.
    void start();
    // True when the end of the text was reached (not cancelled).
    bool finished() const { return m_finished; }
    bool cancelled() const { return m_cancelled; }

  private:
    // Controls, each with its objectName.
    QLabel *lblNotFound = nullptr;
    QTextEdit *txtSentence = nullptr;
    QLabel *lblChangeTo = nullptr;
    QLineEdit *txtChangeTo = nullptr;
    QLabel *lblSuggestions = nullptr;
    QListWidget *lstSuggestions = nullptr;
    QPushButton *cmdChange = nullptr;
    QPushButton *cmdChangeAll = nullptr;
    QPushButton *cmdIgnore = nullptr;
    QPushButton *cmdIgnoreAll = nullptr;
    QPushButton *cmdAdd = nullptr;
    QPushButton *cmdCancel = nullptr;

  protected:
    void reject() override;

  private:
    void advance();
    void showCurrent();

    spell::Session &m_session;
    bool m_finished = false;
    bool m_cancelled = false;
};

} // namespace brivex
