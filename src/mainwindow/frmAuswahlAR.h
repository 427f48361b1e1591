#pragma once
// The pick list of a fixed surcharge or discount table: every value with its
// remark. A double-click picks the selected row; Esc, a right click or the
// close box close the window without a pick.
#include "core/foundation/AppState.h"

#include <QDialog>
#include <QStringList>

class QListWidget;

namespace brivex {

class frmAuswahlAR : public QDialog {
    Q_OBJECT
  public:
    explicit frmAuswahlAR(QWidget *owner = nullptr);

  private:
    // Controls, each with its objectName.
    QListWidget *lstAuswahl = nullptr;

  public:
    // Rows of the pick list of a table: "0.00 EUR -> FEST", then every
    // non-empty value of slots 1..count with " -> " and its remark (the value
    // alone when the remark is empty); nothing more when slot 1 is empty.
    static QStringList PickRows(const AdjustmentTable &table);

    // Loads the window, fills it with the table's rows, selects row 0, sets
    // the caption and shows it modally. Returns the row double-clicked, -1
    // when nothing was picked.
    static int Pick(QWidget *owner, const AdjustmentTable &table, const QString &caption);

    // The currently open pick list (tests), or nullptr.
    static frmAuswahlAR *current();

    // A list whose tooltip follows the row under the pointer: shows the
    // list's own tooltip for a tooltip event of its viewport (an item view
    // would otherwise look for item tooltips only), held while the pointer
    // stays on that row. Returns true: the event is handled.
    static bool showListToolTip(QListWidget *list, QEvent *toolTipEvent);

    // The row double-clicked; -1 until one is.
    int PickedIndex() const { return m_picked; }

  protected:
    bool eventFilter(QObject *watched, QEvent *e) override;

  private:
    int m_picked = -1;
};

} // namespace brivex
