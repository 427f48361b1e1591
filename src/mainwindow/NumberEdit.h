#pragma once
// A number field of the main window (the surcharge and discount fields, the
// piece count, the hand amount). It keeps its own rules:
// - every way text enters it passes the number filter of its kind;
// - getting the focus selects the whole text and remembers it;
// - a mouse press makes it read only until a character is typed;
// - of the keys with a character only the digits, Backspace and, in a
//   decimal field, the point and the comma pass; the clipboard shortcuts
//   are discarded; cursor keys, Tab, undo and redo pass;
// - Return and Enter go no further than the field: enterPressed() tells;
// - a length limit binds what the user types, not what the program writes
//   there (setProgramText()): a longer text stays whole, and the user can
//   shorten it but not lengthen it.
// A window switch or a pop-up menu is no change of the focus for these
// rules.
#include "core/mainwindow/NumberInput.h"

#include <QLineEdit>

namespace brivex {

class NumberEdit : public QLineEdit {
    Q_OBJECT
  public:
    NumberEdit(NumberField kind, const QString &text, QWidget *parent = nullptr);

    // The most characters the user can type in (0: no limit).
    void setTypedLimit(int characters);
    // Writes a text of the program's own, whole even when it is longer than
    // the typed limit.
    void setProgramText(const QString &text);

  signals:
    void enterPressed();
    // The focus went elsewhere.
    void focusLeft();

  protected:
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

  private:
    // False when the key is discarded.
    bool keyPasses(const QKeyEvent *e);

    // The line edit's own limit follows the text down to the typed limit.
    void fitLimitToText();

    NumberField m_kind;
    int m_typedLimit = 0;
    // The longest text the user may make in the field now.
    int m_longest = 32767;
};

} // namespace brivex
