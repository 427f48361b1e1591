#pragma once
// A number field of the main window (the surcharge and discount fields, the
// piece count, the hand amount). It keeps its own rules:
// - every way text enters it passes the number filter of its kind;
// - getting the focus selects the whole text and remembers it;
// - a mouse press makes it read only until a character is typed;
// - of the keys with a character only the digits, Backspace and, in a
//   decimal field, the point and the comma pass; the clipboard shortcuts
//   are discarded; cursor keys and Tab pass;
// - Return and Enter go no further than the field: enterPressed() tells.
// A window switch or a pop-up menu is no change of the focus for these
// rules.
#include "core/mainwindow/NumberInput.h"

#include <QLineEdit>

#include <optional>

namespace brivex {

class NumberEdit : public QLineEdit {
    Q_OBJECT
  public:
    NumberEdit(NumberField kind, const QString &text, QWidget *parent = nullptr);

  signals:
    void enterPressed();
    // The focus went elsewhere; edited: the text is not the one it had when
    // the field got the focus (true as well when that was not seen).
    void focusLeft(bool edited);

  protected:
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

  private:
    // False when the key is discarded.
    bool keyPasses(const QKeyEvent *e);

    NumberField m_kind;
    std::optional<QString> m_textAtFocus;
};

} // namespace brivex
