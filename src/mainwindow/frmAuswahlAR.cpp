/*
 * Shows a fixed table's values as a modal pick list and returns the row the user double-clicks.
 * Pick fills and selects the rows, publishes the dialog through current() for the length of exec,
 * and reads the picked row after it closes. The event filter on the list and its viewport closes
 * on Esc or a right click and keeps the list's tooltip set to the text of the row under the
 * pointer; showListToolTip shows that tooltip bound to the row.
 */
#include "mainwindow/frmAuswahlAR.h"

#include "core/foundation/ErrorHandling.h"
#include "platform/HelpersWidgets.h"
#include "platform/Units.h"

#include <QEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QToolTip>
#include <QVBoxLayout>

namespace brivex {

namespace {
// A QPointer, so current() gives nullptr once the dialog is gone.
QPointer<frmAuswahlAR> g_current;
} // namespace

frmAuswahlAR::frmAuswahlAR(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint) {
    setObjectName(QStringLiteral("frmAuswahlAR"));
    setModal(true);
    setFixedSize(twipsToPixels(3840), twipsToPixels(4155));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    lstAuswahl = new QListWidget(this);
    lstAuswahl->setObjectName(QStringLiteral("lstAuswahl"));
    lstAuswahl->setAccessibleName(QStringLiteral("Einträge"));
    lstAuswahl->setSelectionMode(QAbstractItemView::SingleSelection);
    // The system's menu colour as the background.
    QPalette pal = lstAuswahl->palette();
    // The list's background takes the palette's window colour.
    pal.setColor(QPalette::Base, pal.color(QPalette::Window));
    lstAuswahl->setPalette(pal);
    lstAuswahl->setMouseTracking(true);
    lstAuswahl->viewport()->setMouseTracking(true);
    layout->addWidget(lstAuswahl);

    // The list gets the keys, its viewport the mouse and tooltip events; both pass through
    // eventFilter.
    lstAuswahl->installEventFilter(this);
    lstAuswahl->viewport()->installEventFilter(this);
    connect(lstAuswahl, &QListWidget::itemDoubleClicked, this, [this] {
        // The row is stored before the close so that Pick can read it after exec returns.
        tryStep([&] { m_picked = lstAuswahl->currentRow(); });
        tryStep([&] { close(); });
    });
}

QStringList frmAuswahlAR::PickRows(const AdjustmentTable &t) {
    QStringList rows{QStringLiteral("0.00 EUR -> FEST")};
    if (t.values[1].isEmpty())
        return rows;
    const int last = std::min<int>(t.count, AdjustmentTable::Slots);
    for (int r = 1; r <= last; ++r) {
        const QString &v = t.values[size_t(r)];
        if (v.isEmpty())
            continue;
        const QString &rem = t.remarks[size_t(r)];
        rows << (rem.isEmpty() ? v : v + QStringLiteral(" -> ") + rem);
    }
    return rows;
}

int frmAuswahlAR::Pick(QWidget *owner, const AdjustmentTable &table, const QString &caption) {
    frmAuswahlAR dlgWin(owner);
    dlgWin.lstAuswahl->clear();
    dlgWin.lstAuswahl->addItems(PickRows(table));
    dlgWin.lstAuswahl->setCurrentRow(0);
    dlgWin.setWindowTitle(caption);
    dlgWin.lstAuswahl->setAccessibleName(caption);
    g_current = &dlgWin;
    dlgWin.exec();
    // Cleared before the stack dialog is destroyed.
    g_current = nullptr;
    return dlgWin.PickedIndex();
}

frmAuswahlAR *frmAuswahlAR::current() { return g_current; }

bool frmAuswahlAR::showListToolTip(QListWidget *list, QEvent *e) {
    auto *he = static_cast<QHelpEvent *>(e);
    const QString tip = list->toolTip();
    if (tip.isEmpty()) {
        QToolTip::hideText();
        return true;
    }
    // Over a row the tooltip is held to that row's rectangle, elsewhere to the whole viewport.
    const int r = rowAtPoint(list, he->pos());
    QRect area = list->viewport()->rect();
    if (r >= 0 && list->itemAt(he->pos()))
        area = list->visualItemRect(list->item(r));
    QToolTip::showText(he->globalPos(), tip, list->viewport(), area);
    return true;
}

bool frmAuswahlAR::eventFilter(QObject *watched, QEvent *e) {
    if (watched == lstAuswahl && e->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(e)->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    if (watched == lstAuswahl->viewport()) {
        if (e->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent *>(e)->button() == Qt::RightButton) {
            tryStep([&] { close(); });
            return true;
        }
        if (e->type() == QEvent::ToolTip)
            return showListToolTip(lstAuswahl, e);
        if (e->type() == QEvent::MouseMove) {
            tryStep([&] {
                const int r =
                    rowAtPoint(lstAuswahl, static_cast<QMouseEvent *>(e)->position().toPoint());
                // Row 0, the fixed entry, and points off the rows get no tooltip.
                const QString tip = (r >= 1 && r <= lstAuswahl->count() - 1)
                                        ? lstAuswahl->item(r)->text()
                                        : QString();
                // Written only on a change, so moving within one row leaves the shown tooltip
                // alone.
                if (lstAuswahl->toolTip() != tip)
                    lstAuswahl->setToolTip(tip);
            });
        }
    }
    return QDialog::eventFilter(watched, e);
}

} // namespace brivex
