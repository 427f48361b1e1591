#pragma once
// Helpers shared by several windows that work on widgets.
#include <QPushButton>

#include <cstdint>

class QComboBox;
class QListWidget;
class QPoint;

namespace brivex {

// Makes the drop-down list of the combo box at least width pixels wide,
// whatever its items. Errors follow the convention
// ("modGlobal-AutoSizeComboBox").
void AutoSizeComboBox(QComboBox *combo, int16_t width);

// The row a list's hit test names for a point of its viewport: the row under
// it, the last shown row for a point below the rows, -1 outside the viewport,
// for an empty list or for no list.
int rowAtPoint(const QListWidget *list, const QPoint &viewportPos);

// A push button whose caption wraps onto a second line when it is wider
// than the button, as the classic buttons did; margin is the space kept
// free above and below the caption.
class WrapButton : public QPushButton {
  public:
    explicit WrapButton(const QString &caption, QWidget *parent = nullptr, int margin = 1)
        : QPushButton(caption, parent), m_margin(margin) {}

  protected:
    void paintEvent(QPaintEvent *) override;

  private:
    int m_margin;
};

// Moves a dialog about to be shown so that it is centred over the window of
// its parent, or over the screen when it has none.
void centreOverOwner(QWidget *dialog);

} // namespace brivex
