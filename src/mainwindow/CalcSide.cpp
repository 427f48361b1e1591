#include "mainwindow/CalcSide.h"

#include "mainwindow/frmMain.h"

#include "editor/LetteringRecord.h"
#include "foundation/AppState.h"
#include "foundation/CommonControls.h"
#include "foundation/ErrorHandling.h"
#include "foundation/HelpersWidgets.h"
#include "mainwindow/Calc.h"
#include "mainwindow/frmAuswahlAR.h"
#include "platform/Dialogs.h"
#include "pricelists/PriceList.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace brivex {

namespace {

// An amount as a calculator row: "0.00 EUR" with a point.
QString rowText(Currency c) { return c.formatDot(QStringLiteral("EUR")); }

Currency rowAmount(const QListWidgetItem *it) {
    return it ? Currency::fromDouble(LeadingNumber(it->text())) : Currency();
}

} // namespace

CalcSide::CalcSide(frmMain *m) : QObject(m), w(m) { setObjectName(QStringLiteral("CalcSide")); }

// --- writing only what differs ------------------------------------------

void CalcSide::setCaption(QLabel *l, const QString &text) {
    if (!l || l->text() == text)
        return;
    l->setText(text);
    // Labels that size themselves to their text follow it.
    if (dynamicProperty(l, "autoSize").toBool())
        l->resize(l->sizeHint());
}
void CalcSide::setTip(QWidget *w, const QString &tip) {
    if (w && w->toolTip() != tip)
        w->setToolTip(tip);
}
void CalcSide::setEnabledIf(QWidget *w, bool on) {
    if (w && w->isEnabled() != on)
        w->setEnabled(on);
}
void CalcSide::setEnabledIf(QAction *a, bool on) {
    if (a && a->isEnabled() != on)
        a->setEnabled(on);
}
void CalcSide::setForeColor(QWidget *w, int programColour) {
    if (!w)
        return;
    const QColor c = programColor(programColour);
    QPalette pal = w->palette();
    if (pal.color(QPalette::WindowText) == c && pal.color(QPalette::Text) == c)
        return;
    pal.setColor(QPalette::WindowText, c);
    pal.setColor(QPalette::Text, c);
    w->setPalette(pal);
}

bool CalcSide::isField(QObject *o) const {
    return o == w->txtProzent || o == w->txtRabatt || o == w->txtProzentDM || o == w->txtRabattDM;
}

QLineEdit *CalcSide::nextField(QObject *o) const {
    if (o == w->txtProzent)
        return w->txtRabatt;
    if (o == w->txtRabatt)
        return w->txtProzentDM;
    if (o == w->txtProzentDM)
        return w->txtRabattDM;
    return w->txtProzent;
}

bool CalcSide::filterKey(QLineEdit *le, QKeyEvent *ke, const QString &allowed, QChar from,
                         QChar to) {
    if (ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab)
        return false; // focus moves on
    const QString text = ke->text();
    const bool ctrlClip =
        (ke->modifiers() & Qt::ControlModifier) &&
        (ke->key() == Qt::Key_C || ke->key() == Qt::Key_V || ke->key() == Qt::Key_X);
    if (text.isEmpty() && !ctrlClip)
        return false; // no character: cursor keys etc.
    le->setReadOnly(false);
    if (ctrlClip)
        return true;
    if (text.size() != 1)
        return true;
    QChar c = text.at(0);
    if (!from.isNull() && c == from) {
        le->insert(QString(to));
        return true;
    }
    if (c.unicode() == 8)
        return false; // Backspace
    if ((c.isDigit() && c.unicode() < 128) || allowed.contains(c))
        return false;
    return true;
}

void CalcSide::fieldFocusIn(QLineEdit *le) {
    le->selectAll();
    le->setReadOnly(false);
    textAtFocus.insert(le, le->text());
}

void CalcSide::fieldFocusOut(QLineEdit *le) {
    const bool changed = !textAtFocus.contains(le) || textAtFocus.value(le) != le->text();
    textAtFocus.remove(le);
    const bool percent = (le == w->txtProzent || le == w->txtRabatt);
    QLineEdit *partner = le == w->txtProzent     ? w->txtProzentDM
                         : le == w->txtRabatt    ? w->txtRabattDM
                         : le == w->txtProzentDM ? w->txtProzent
                                                 : w->txtRabatt;
    if (changed) {
        tryStep([&] {
            if (percent) {
                if (auto euro = EuroFromPercent(state::NetPrice, le->text())) {
                    // An amount longer than the euro field would be cut to
                    // its first digits and priced so: it takes the overflow
                    // path instead.
                    if (partner->maxLength() > 0 && euro->size() > partner->maxLength())
                        euro = QStringLiteral("1e308");
                    partner->setText(*euro);
                }
            } else {
                // A percentage of a net price of 0 cannot be told: the
                // percent field is left empty.
                auto pct = PercentFromEuro(state::NetPrice, le->text());
                partner->setText(pct.value_or(QString()));
            }
        });
    }
    tryStep([&] {
        if (LeadingNumberTyped(le->text()) == 0 || le->text().isEmpty())
            if (le->text() != QStringLiteral("0.00"))
                le->setText(QStringLiteral("0.00"));
    });
    tryStep([&] { w->Calc(); });
}

void CalcSide::comboChoice(QComboBox *combo) {
    const bool surcharge = combo == w->cboAufpreis;
    trapErrors(
        surcharge ? QStringLiteral("MAIN-cboAufpreis") : QStringLiteral("MAIN-cboRabatt"), [&] {
            const int k = combo->currentIndex();
            if (k < 0)
                return;
            setCaption(w->lblcboChange1, surcharge ? QStringLiteral("1") : QStringLiteral("2"));
            setCaption(w->lblcboChange2, surcharge ? QStringLiteral("2") : QStringLiteral("1"));
            const AdjustmentTable &t = surcharge ? state::SurchargeTable : state::DiscountTable;
            if (k > 0) {
                const QString remark =
                    k <= AdjustmentTable::Slots ? t.remarks[size_t(k)] : QString();
                setTip(combo,
                       combo->currentText() + QStringLiteral(" (") + remark + QStringLiteral(")"));
            }
            if (combo->currentText().isEmpty()) {
                combo->setCurrentIndex(0); // runs this handling again
                return;
            }
            w->Calc();
        });
}

void CalcSide::pickList(bool surcharge) {
    trapErrors(surcharge ? QStringLiteral("MAIN-cmdAufpreisliste_Click")
                         : QStringLiteral("MAIN-cmdRabatteListe_Click"),
               [&] {
                   const int picked = frmAuswahlAR::Pick(
                       w, surcharge ? state::SurchargeTable : state::DiscountTable,
                       surcharge ? QStringLiteral("Auswahl Aufpreise")
                                 : QStringLiteral("Auswahl Rabatte"));
                   QComboBox *combo = surcharge ? w->cboAufpreis : w->cboRabatt;
                   if (picked >= 1 && combo && picked < combo->count()) {
                       if (combo->currentIndex() == picked)
                           comboChoice(combo);
                       else
                           combo->setCurrentIndex(picked);
                   }
               });
}

void CalcSide::listTotal() {
    Currency total;
    for (int i = 0; i < w->cboCalc->count(); ++i)
        total += rowAmount(w->cboCalc->item(i));
    setCaption(w->lblRCalc, total.format(QStringLiteral("EUR")));
}

void CalcSide::appendRow(const QString &text) {
    auto *it = new QListWidgetItem(text);
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    it->setCheckState(Qt::Checked);
    w->cboCalc->addItem(it);
}

void CalcSide::calcAdd() {
    tryStep([&] {
        const Currency value = state::NetPrice + state::AdjustmentSum;
        if (state::NetPrice != Currency())
            appendRow(rowText(value));
    });
    tryStep([&] { listTotal(); });
}

void CalcSide::calcSub(const QString &label) {
    trapErrors(label, [&] {
        if (state::NetPrice != Currency()) {
            const int row = w->cboCalc->currentRow();
            if (row >= 0)
                delete w->cboCalc->takeItem(row);
            w->Calc();
        }
        listTotal();
    });
}

void CalcSide::calcClear(const QString &label) {
    trapErrors(label, [&] {
        if (w->cboCalc->count() > 0) {
            dlg::Beep();
            const int answer = dlg::MsgBox(
                QStringLiteral(
                    "Sind Sie sicher das Sie alle Werte aus dem Rechner entfernen möchten?"),
                dlg::YesNo, QStringLiteral("Rechner löschen"));
            if (answer == dlg::No)
                return;
            w->cboCalc->clear();
        }
        listTotal();
    });
}

void CalcSide::addToPrice(const QString &label) {
    trapErrors(label, [&] {
        state::AddOnPerPiece = Currency();
        w->txtStück->setText(QStringLiteral("1"));
        Currency sum;
        for (int i = 0; i < w->cboCalc->count(); ++i) {
            QListWidgetItem *it = w->cboCalc->item(i);
            if (it->checkState() == Qt::Checked)
                sum += rowAmount(it);
        }
        state::AddOnPerPiece = sum;
        w->Calc();
    });
}

void CalcSide::oldPrice() {
    tryStep([&] { state::AddOnPerPiece = Currency(); });
    tryStep([&] { w->Calc(); });
}

void CalcSide::addPerHand() {
    trapErrors(QStringLiteral("MAIN-cmdAddPerHand"), [&] {
        const std::optional<double> v = ParseTypedNumber(w->txtAddPerHand->text());
        if (!v) {
            dlg::Beep(); // not a number: refused
        } else {
            const Currency amount = Currency::fromDouble(*v);
            if (amount != Currency())
                appendRow(rowText(amount));
        }
        listTotal();
    });
}

void CalcSide::calcRowTipCurrent() {
    tryStep([&] {
        QListWidgetItem *it = w->cboCalc->currentItem();
        setTip(w->cboCalc, it ? it->text() : QString());
    });
}

void CalcSide::heightTooltip(const QPoint &pos) {
    tryStep([&] { w->Calc(); });
    tryStep([&] {
        QListWidget *l = w->cboBuchstabenhöhe;
        const int r = rowAtPoint(l, pos);
        QString tip;
        if (r >= 0 && r < l->count()) {
            const QString cell =
                (w->List1 && r < w->List1->count()) ? w->List1->item(r)->text() : QString();
            // A row named with its unit ("20 mm") does not get it twice.
            tip = HeightWithUnit(l->item(r)->text(), state::HeightUnit) +
                  QStringLiteral(" Höhe = ") + FormatTwoDecimals(LeadingNumber(cell)) +
                  QStringLiteral(" EUR");
        }
        setTip(l, tip);
    });
}

void CalcSide::heightClickBelowRows(const QPoint &pos) {
    QListWidget *l = w->cboBuchstabenhöhe;
    if (l->focusPolicy() & Qt::ClickFocus)
        l->setFocus(Qt::MouseFocusReason);
    const int r = rowAtPoint(l, pos);
    if (r < 0)
        return;
    l->setCurrentRow(r, QItemSelectionModel::ClearAndSelect);
    tryStep([&] { w->Calc(); }); // the list's click
}

void CalcSide::popup(QMenu *menu, const QPoint &globalPos) {
    tryStep([&] {
        if (menu)
            menu->exec(globalPos);
    });
    tryStep([&] {
        if (w->rtfText)
            w->rtfText->setFocus();
    });
}

void CalcSide::piecesChanged() {
    tryStep([&] {
        if (LeadingNumberTyped(w->txtStück->text()) > 1000000) {
            dlg::Beep();
            w->txtStück->setText(QStringLiteral("1"));
            w->Calc();
        }
    });
}

void CalcSide::piecesFocusOut() {
    tryStep([&] {
        if (!(LeadingNumberTyped(w->txtStück->text()) > 0)) {
            w->txtStück->setText(QStringLiteral("1"));
            w->Calc(); // the labels must not keep the price of the old count
        }
    });
}

void CalcSide::handChanged() {
    tryStep([&] {
        if (LeadingNumberTyped(w->txtAddPerHand->text()) > 1000000) {
            dlg::Beep();
            w->txtAddPerHand->setText(QStringLiteral("0"));
        }
    });
}

void CalcSide::handFocusOut() {
    tryStep([&] {
        const std::optional<double> v = ParseTypedNumber(w->txtAddPerHand->text());
        if (!(v.value_or(0) > 0))
            w->txtAddPerHand->setText(QStringLiteral("0"));
    });
}

bool CalcSide::eventFilter(QObject *o, QEvent *e) {
    const QEvent::Type t = e->type();
    // Window switches and pop-up menus are no focus change of the window.
    auto realFocus = [e] {
        const Qt::FocusReason r = static_cast<QFocusEvent *>(e)->reason();
        return r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason;
    };

    if (isField(o)) {
        auto *le = static_cast<QLineEdit *>(o);
        switch (t) {
        case QEvent::FocusIn:
            if (realFocus())
                fieldFocusIn(le);
            break;
        case QEvent::FocusOut:
            if (realFocus())
                fieldFocusOut(le);
            break;
        case QEvent::MouseButtonPress:
            le->setReadOnly(true);
            break;
        case QEvent::KeyPress: {
            auto *ke = static_cast<QKeyEvent *>(e);
            if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
                if (QLineEdit *n = nextField(o))
                    n->setFocus(Qt::TabFocusReason);
                return true;
            }
            // A comma passes to the number filter, which reads it as the
            // point (or, after German grouping, as the decimal comma).
            return filterKey(le, ke, QStringLiteral(".,"), QChar(), QChar());
        }
        default:
            break;
        }
        return false;
    }

    if (o == w->txtStück || o == w->txtAddPerHand) {
        auto *le = static_cast<QLineEdit *>(o);
        const bool pieces = o == w->txtStück;
        switch (t) {
        case QEvent::FocusIn:
            if (realFocus()) {
                le->selectAll();
                le->setReadOnly(false);
            }
            break;
        case QEvent::FocusOut:
            if (realFocus())
                pieces ? piecesFocusOut() : handFocusOut();
            break;
        case QEvent::MouseButtonPress:
            le->setReadOnly(true);
            break;
        case QEvent::KeyPress: {
            auto *ke = static_cast<QKeyEvent *>(e);
            if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
                tryStep([&] { w->Calc(); });
                return true;
            }
            return pieces ? filterKey(le, ke, QString(), QChar(), QChar())
                          : filterKey(le, ke, QStringLiteral(",."), QChar(), QChar());
        }
        default:
            break;
        }
        return false;
    }

    if (o == w->cboAufpreis || o == w->cboRabatt) {
        // Typed characters do not jump to an item; the arrow keys still move.
        if (t == QEvent::KeyPress) {
            auto *ke = static_cast<QKeyEvent *>(e);
            if (!ke->text().isEmpty() && ke->text().at(0).isPrint())
                return true;
        }
        return false;
    }

    if (o == w->cboBuchstabenhöhe) {
        if (t == QEvent::FocusIn) {
            // Getting the focus (Tab, the end of its pop-up menu) makes Qt set
            // a current row without highlighting it; no row is chosen until
            // the user picks one, so that row is not current either.
            QPointer<QListWidget> l = w->cboBuchstabenhöhe;
            QTimer::singleShot(0, l, [l] {
                const QListWidgetItem *cur = l ? l->currentItem() : nullptr;
                if (!cur || cur->isSelected())
                    return;
                const QSignalBlocker block(l);
                l->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
                l->viewport()->update();
            });
            return false;
        }
        if (t == QEvent::KeyPress) {
            auto *ke = static_cast<QKeyEvent *>(e);
            if (ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab)
                return false; // focus moves on
            if (ke->key() == Qt::Key_Insert || ke->key() == Qt::Key_Delete)
                w->mnuDatabase_Click();
            return true; // every other key is discarded
        }
        return false;
    }
    if (w->cboBuchstabenhöhe && o == w->cboBuchstabenhöhe->viewport()) {
        QListWidget *l = w->cboBuchstabenhöhe;
        if (t == QEvent::MouseMove) {
            const auto *me = static_cast<QMouseEvent *>(e);
            heightTooltip(me->position().toPoint());
            // Dragging into the empty space below the rows keeps the highlight.
            if ((me->buttons() & Qt::LeftButton) && !l->itemAt(me->position().toPoint()))
                return true;
        } else if ((t == QEvent::MouseButtonPress || t == QEvent::MouseButtonDblClick) &&
                   static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton &&
                   !l->itemAt(static_cast<QMouseEvent *>(e)->position().toPoint())) {
            // A click below the rows picks the nearest row, the last one, as
            // the list's own hit test names it; it never leaves the list
            // without a highlight while the labels price the old row.
            heightClickBelowRows(static_cast<QMouseEvent *>(e)->position().toPoint());
            return true;
        } else if (t == QEvent::MouseButtonPress &&
                   static_cast<QMouseEvent *>(e)->button() == Qt::RightButton) {
            popup(w->mnuEdit, static_cast<QMouseEvent *>(e)->globalPosition().toPoint());
            return true;
        } else if (t == QEvent::ToolTip) {
            return frmAuswahlAR::showListToolTip(w->cboBuchstabenhöhe, e);
        }
        return false;
    }

    if (w->cboCalc && o == w->cboCalc->viewport()) {
        if (t == QEvent::MouseMove) {
            tryStep([&] {
                const int r =
                    rowAtPoint(w->cboCalc, static_cast<QMouseEvent *>(e)->position().toPoint());
                setTip(w->cboCalc,
                       r >= 0 ? rowAmount(w->cboCalc->item(r)).format(QStringLiteral("EUR"))
                              : QString());
            });
        } else if (t == QEvent::MouseButtonPress &&
                   static_cast<QMouseEvent *>(e)->button() == Qt::RightButton) {
            popup(w->mnuEditCalc, static_cast<QMouseEvent *>(e)->globalPosition().toPoint());
            return true;
        } else if (t == QEvent::ToolTip) {
            return frmAuswahlAR::showListToolTip(w->cboCalc, e);
        }
        return false;
    }
    if (o == w->cboCalc && t == QEvent::FocusIn && realFocus())
        calcRowTipCurrent();

    if (o == w->lblRCalc && (t == QEvent::MouseMove || t == QEvent::Enter)) {
        tryStep([&] {
            setTip(w->lblRCalc, QStringLiteral("Gesamtsumme des Rechners: ") + w->lblRCalc->text());
        });
    }
    return false;
}

} // namespace brivex
