#pragma once
// The main window's list of letter heights. It keeps its own rules:
// - only a row the user picks is chosen: getting the focus (Tab, the end of
//   its pop-up menu) does not leave Qt's unhighlighted current row behind;
// - keys do not move through the rows: Insert and Delete ask for the price
//   list (editRequested()), Tab moves the focus on, every other key is
//   discarded;
// - a left click (or double click) below the last row picks that row, as
//   the list's hit test names it, and tells so (clickedBelowRows()); a drag
//   into that space keeps the highlighted row;
// - the right button asks for the pop-up menu (menuRequested()) without
//   touching the rows;
// - the pointer moving over the rows is told (pointerMoved()), and the
//   list's own tooltip follows it;
// - a click on a row, with Ctrl or without, leaves that row chosen: the
//   list has a single choice and never none once one is made.
#include <QListWidget>

namespace brivex {

class LetterHeightList : public QListWidget {
    Q_OBJECT
  public:
    explicit LetterHeightList(QWidget *parent = nullptr);

  signals:
    void editRequested();
    void clickedBelowRows();
    void menuRequested(const QPoint &globalPos);
    void pointerMoved(const QPoint &viewportPos);

  protected:
    void focusInEvent(QFocusEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    bool viewportEvent(QEvent *e) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event) const override;

  private:
    void pickBelowRows(const QPoint &viewportPos);
};

} // namespace brivex
