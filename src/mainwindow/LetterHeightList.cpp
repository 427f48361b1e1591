#include "mainwindow/LetterHeightList.h"

#include "mainwindow/frmAuswahlAR.h"
#include "platform/HelpersWidgets.h"

#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QTimer>

namespace brivex {

LetterHeightList::LetterHeightList(QWidget *parent) : QListWidget(parent) {
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
}

void LetterHeightList::focusInEvent(QFocusEvent *e) {
    // Getting the focus (Tab, the end of its pop-up menu) makes Qt set a
    // current row without highlighting it; no row is chosen until the user
    // picks one, so that row is not current either.
    QTimer::singleShot(0, this, [this] {
        const QListWidgetItem *cur = currentItem();
        if (!cur || cur->isSelected())
            return;
        const QSignalBlocker block(this);
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        viewport()->update();
    });
    QListWidget::focusInEvent(e);
}

void LetterHeightList::keyPressEvent(QKeyEvent *e) {
    if (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) {
        QListWidget::keyPressEvent(e); // focus moves on
        return;
    }
    if (e->key() == Qt::Key_Insert || e->key() == Qt::Key_Delete)
        emit editRequested();
    // Every other key is discarded.
}

bool LetterHeightList::viewportEvent(QEvent *e) {
    const QEvent::Type t = e->type();
    if (t == QEvent::MouseMove) {
        const auto *me = static_cast<QMouseEvent *>(e);
        emit pointerMoved(me->position().toPoint());
        // Dragging into the empty space below the rows keeps the highlight.
        if ((me->buttons() & Qt::LeftButton) && !itemAt(me->position().toPoint()))
            return true;
    } else if ((t == QEvent::MouseButtonPress || t == QEvent::MouseButtonDblClick) &&
               static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton &&
               !itemAt(static_cast<QMouseEvent *>(e)->position().toPoint())) {
        // A click below the rows never leaves the list without a highlight
        // while the labels price the old row.
        pickBelowRows(static_cast<QMouseEvent *>(e)->position().toPoint());
        return true;
    } else if (t == QEvent::MouseButtonPress &&
               static_cast<QMouseEvent *>(e)->button() == Qt::RightButton) {
        emit menuRequested(static_cast<QMouseEvent *>(e)->globalPosition().toPoint());
        return true;
    } else if (t == QEvent::ToolTip) {
        if (frmAuswahlAR::showListToolTip(this, e))
            return true;
    }
    return QListWidget::viewportEvent(e);
}

QItemSelectionModel::SelectionFlags LetterHeightList::selectionCommand(const QModelIndex &index,
                                                                       const QEvent *event) const {
    const QItemSelectionModel::SelectionFlags command = QListWidget::selectionCommand(index, event);
    // Ctrl on the chosen row would take the choice away.
    if (index.isValid() && (command & QItemSelectionModel::Deselect))
        return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
    return command;
}

void LetterHeightList::pickBelowRows(const QPoint &viewportPos) {
    if (focusPolicy() & Qt::ClickFocus)
        setFocus(Qt::MouseFocusReason);
    const int r = rowAtPoint(this, viewportPos);
    if (r < 0)
        return;
    setCurrentRow(r, QItemSelectionModel::ClearAndSelect);
    emit clickedBelowRows();
}

} // namespace brivex
