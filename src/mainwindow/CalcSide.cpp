/*
 * Drives the calculator side of the main window: the letter-height list with its parallel price
 * list, the surcharge and discount combos with their percent and euro fields, the piece count, the
 * hand amount, and the calculator list with its total. Pricing is done by c.calc(); CalcSide calls
 * it after input that can change a price and reads the results from last (net price, adjustment
 * sum, add-on per piece). Handlers wrap their steps in tryStep, or in trapErrors under a label.
 * The combos and the calculator list also pass their events through eventFilter.
 */
#include "mainwindow/CalcSide.h"

#include "core/editor/LetteringRecord.h"
#include "core/foundation/AppState.h"
#include "core/foundation/ErrorHandling.h"
#include "core/mainwindow/Calc.h"
#include "core/platform/Dialogs.h"
#include "core/pricelists/PriceList.h"
#include "foundation/CommonControls.h"
#include "mainwindow/LetterHeightList.h"
#include "mainwindow/NumberEdit.h"
#include "mainwindow/frmAuswahlAR.h"
#include "platform/HelpersWidgets.h"

#include <QAction>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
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

// The amount is read from the number the row's text starts with; a null item counts as zero.
Currency rowAmount(const QListWidgetItem *it) {
    return it ? Currency::fromDouble(LeadingNumber(it->text())) : Currency();
}

} // namespace

CalcSide::CalcSide(CalcControls controls, const ProgramSettings &settings, QObject *parent)
    : QObject(parent), c(std::move(controls)), settings(settings) {
    setObjectName(QStringLiteral("CalcSide"));

    // Letter heights: every change of the highlighted row, however it comes,
    // and every click on a row.
    LetterHeightList *heights = c.cboBuchstabenhöhe;
    // Both signals reprice: a click on the row that is already highlighted changes no selection,
    // so only itemClicked arrives then.
    connect(heights, &QListWidget::itemSelectionChanged, this, [this] { c.calc(); });
    connect(heights, &QListWidget::itemClicked, this, [this] { c.calc(); });
    connect(heights, &LetterHeightList::clickedBelowRows, this,
            [this] { tryStep([&] { c.calc(); }); });
    connect(heights, &LetterHeightList::pointerMoved, this,
            [this](const QPoint &pos) { heightTooltip(pos); });
    connect(heights, &LetterHeightList::menuRequested, this,
            [this](const QPoint &globalPos) { popup(c.mnuEdit, globalPos); });
    connect(heights, &LetterHeightList::editRequested, this, [this] { c.editPriceList(); });

    // Surcharge and discount fields: Enter moves on in their cycle.
    const std::array<NumberEdit *, 4> cycle = {c.txtProzent, c.txtRabatt, c.txtProzentDM,
                                               c.txtRabattDM};
    for (size_t i = 0; i < cycle.size(); ++i) {
        // Enter goes to the next field, and the last goes back to the first: txtProzent,
        // txtRabatt, txtProzentDM, txtRabattDM, txtProzent.
        NumberEdit *f = cycle[i], *next = cycle[(i + 1) % cycle.size()];
        connect(f, &NumberEdit::enterPressed, this, [next] { next->setFocus(Qt::TabFocusReason); });
        connect(f, &NumberEdit::focusLeft, this, [this, f] { fieldFocusOut(f); });
    }

    // Fixed combos: programmatic selections run the choice handling too; a
    // choice of the item already selected comes only as activated.
    for (QComboBox *combo : {c.cboAufpreis, c.cboRabatt}) {
        combo->installEventFilter(this);
        // The flag stays set until the event loop turns, so the activated signal that follows the
        // same user choice is swallowed and the choice is handled once. A programmatic change
        // brings no activated signal, so the zero timer clears the flag instead.
        connect(combo, &QComboBox::currentIndexChanged, this, [this, combo] {
            comboChanged = true;
            QTimer::singleShot(0, this, [this] { comboChanged = false; });
            comboChoice(combo);
        });
        connect(combo, &QComboBox::activated, this, [this, combo] {
            if (comboChanged) {
                comboChanged = false;
                return;
            }
            comboChoice(combo);
        });
    }

    // Calculator list and its total.
    c.cboCalc->installEventFilter(this);
    // Tracking on the viewport delivers MouseMove with no button pressed, which the per-row tips
    // in eventFilter need.
    c.cboCalc->viewport()->installEventFilter(this);
    c.cboCalc->setMouseTracking(true);
    c.cboCalc->viewport()->setMouseTracking(true);
    connect(c.cboCalc, &QListWidget::itemClicked, this, [this] { calcRowTipCurrent(); });
    connect(c.cboCalc, &QListWidget::currentRowChanged, this, [this] { calcRowTipCurrent(); });
    c.lblRCalc->setMouseTracking(true);
    c.lblRCalc->installEventFilter(this);

    // Piece count and hand amount: Enter prices.
    for (NumberEdit *f : {c.txtStück, c.txtAddPerHand})
        connect(f, &NumberEdit::enterPressed, this, [this] { tryStep([&] { c.calc(); }); });
    connect(c.txtStück, &QLineEdit::textChanged, this, [this] { piecesChanged(); });
    connect(c.txtStück, &NumberEdit::focusLeft, this, [this] { piecesFocusOut(); });
    connect(c.txtAddPerHand, &QLineEdit::textChanged, this, [this] { handChanged(); });
    connect(c.txtAddPerHand, &NumberEdit::focusLeft, this, [this] { handFocusOut(); });
}

// --- letter heights and fixed combos ----------------------------------------

bool CalcSide::loadHeights(const QString &errorLabel) {
    QListWidget *heights = c.cboBuchstabenhöhe, *prices = c.List1;
    // hadChoice is read before the lists are cleared, since clearing removes the highlight.
    const PriceListReadResult read = ReadPriceList(HeightPriceList);
    // A reload takes the highlighted row away: the labels must not go on
    // pricing it.
    const bool hadChoice = !heights->selectedItems().isEmpty();
    {
        // Signals are blocked while clearing and filling; otherwise each selection change would
        // run c.calc() on a half-filled list.
        const QSignalBlocker b1(prices), b2(heights);
        prices->clear();
        heights->clear();
        QStringList cells = read.list.cells;
        for (QString &cell : cells) {
            // Only the first comma becomes a point: "12,50" becomes "12.50".
            const qsizetype comma = cell.indexOf(QLatin1Char(','));
            if (comma >= 0)
                cell[comma] = QLatin1Char('.');
        }
        // Each list filled in one insertion (a row at a time would lay the
        // view out again for each of a shop's thousands of heights).
        heights->addItems(read.list.names);
        prices->addItems(cells);
        heights->setCurrentRow(-1);
    }
    // Repriced only when a row had been highlighted, since the blocked signals did not report its
    // loss.
    if (hadChoice)
        c.calc();
    // The lists keep what was read even when the read is incomplete; the failure text is reported
    // and false returned.
    if (!read.complete()) {
        handleError(AppError(err::InvalidArgument, AppError::describe(err::InvalidArgument) +
                                                       QStringLiteral("\r\r") + read.failureText()),
                    errorLabel);
        return false;
    }
    return true;
}

void CalcSide::fillFixedCombos() {
    // Index 0 is the fixed no-adjustment item "0.00 EUR" and table entries follow from index 1, so
    // combo index k shows values[k].
    auto fill = [](QComboBox *combo, const AdjustmentTable &t) {
        const QSignalBlocker block(combo);
        combo->clear();
        combo->addItem(QStringLiteral("0.00 EUR"));
        combo->setCurrentIndex(0);
        for (int i = 1; i <= t.count; ++i) {
            // A count above Slots throws with the combo partly filled; the blocker still restores
            // signals as the stack unwinds.
            if (i > AdjustmentTable::Slots)
                throw AppError(err::IndexOutOfRange);
            combo->addItem(t.values[size_t(i)]);
        }
    };
    fill(c.cboAufpreis, settings.SurchargeTable);
    fill(c.cboRabatt, settings.DiscountTable);
    // The labels must not keep a price computed with the old items.
    c.calc();
}

// --- writing only what differs ------------------------------------------

void CalcSide::setCaption(QLabel *l, const QString &text) {
    // Only changes are written, so an unchanged text causes no relayout or resize.
    if (l->text() == text)
        return;
    l->setText(text);
    // Labels that size themselves to their text follow it.
    if (dynamicProperty(l, "autoSize").toBool())
        l->resize(l->sizeHint());
}
void CalcSide::setTip(QWidget *widget, const QString &tip) {
    if (widget->toolTip() != tip)
        widget->setToolTip(tip);
}
void CalcSide::setEnabledIf(QWidget *widget, bool on) {
    if (widget->isEnabled() != on)
        widget->setEnabled(on);
}
void CalcSide::setEnabledIf(QAction *a, bool on) {
    if (a->isEnabled() != on)
        a->setEnabled(on);
}
void CalcSide::setForeColor(QWidget *widget, int programColour) {
    const QColor colour = programColor(programColour);
    QPalette pal = widget->palette();
    // Both roles are set, since labels paint with WindowText and edit fields with Text.
    if (pal.color(QPalette::WindowText) == colour && pal.color(QPalette::Text) == colour)
        return;
    pal.setColor(QPalette::WindowText, colour);
    pal.setColor(QPalette::Text, colour);
    widget->setPalette(pal);
}

void CalcSide::fieldFocusOut(NumberEdit *le) {
    // txtProzent and txtRabatt hold percentages, the DM fields euro amounts; each field has the
    // matching field of the other kind as its partner.
    const bool percent = (le == c.txtProzent || le == c.txtRabatt);
    NumberEdit *partner = le == c.txtProzent     ? c.txtProzentDM
                          : le == c.txtRabatt    ? c.txtRabattDM
                          : le == c.txtProzentDM ? c.txtProzent
                                                 : c.txtRabatt;
    // Every leaving converts anew from the net price of now: the piece
    // count or the height may have changed since the field was typed in.
    tryStep([&] {
        if (percent) {
            // The whole amount, however long: the field's limit is for typing.
            if (auto euro = EuroFromPercent(last.NetPrice, le->text()))
                partner->setProgramText(*euro);
        } else {
            // A percentage of a net price of 0 cannot be told: the
            // percent field is left empty.
            auto pct = PercentFromEuro(last.NetPrice, le->text());
            partner->setProgramText(pct.value_or(QString()));
        }
    });
    tryStep([&] {
        // A field that reads as 0, or is empty, is set to "0.00"; the inner test avoids rewriting
        // text that is already "0.00".
        if (LeadingNumberTyped(le->text()) == 0 || le->text().isEmpty())
            if (le->text() != QStringLiteral("0.00"))
                le->setText(QStringLiteral("0.00"));
    });
    tryStep([&] { c.calc(); });
}

void CalcSide::comboChoice(QComboBox *combo) {
    const bool surcharge = combo == c.cboAufpreis;
    trapErrors(
        surcharge ? QStringLiteral("MAIN-cboAufpreis") : QStringLiteral("MAIN-cboRabatt"), [&] {
            const int k = combo->currentIndex();
            if (k < 0)
                return;
            // The two captions read "1","2" after a surcharge choice and "2","1" after a discount
            // choice.
            setCaption(c.lblcboChange1, surcharge ? QStringLiteral("1") : QStringLiteral("2"));
            setCaption(c.lblcboChange2, surcharge ? QStringLiteral("2") : QStringLiteral("1"));
            const AdjustmentTable &t = surcharge ? settings.SurchargeTable : settings.DiscountTable;
            if (k > 0) {
                // Remarks stand at the same index as values; an index above Slots gets an empty
                // remark, and the tip is the item text followed by the remark in parentheses.
                const QString remark =
                    k <= AdjustmentTable::Slots ? t.remarks[size_t(k)] : QString();
                setTip(combo,
                       combo->currentText() + QStringLiteral(" (") + remark + QStringLiteral(")"));
            }
            // An empty item falls back to index 0, whose own handling prices; this pass ends
            // without pricing.
            if (combo->currentText().isEmpty()) {
                combo->setCurrentIndex(0); // runs this handling again
                return;
            }
            c.calc();
        });
}

void CalcSide::pickList(bool surcharge) {
    trapErrors(surcharge ? QStringLiteral("MAIN-cmdAufpreisliste_Click")
                         : QStringLiteral("MAIN-cmdRabatteListe_Click"),
               [&] {
                   const int picked = frmAuswahlAR::Pick(
                       c.window, surcharge ? settings.SurchargeTable : settings.DiscountTable,
                       surcharge ? QStringLiteral("Auswahl Aufpreise")
                                 : QStringLiteral("Auswahl Rabatte"));
                   QComboBox *combo = surcharge ? c.cboAufpreis : c.cboRabatt;
                   // Only table items are taken, from index 1 to count - 1; index 0 or a value
                   // outside that range leaves the combo as it is. Picking the current item again
                   // changes no index and so brings no signal, which is why it is handled
                   // directly.
                   if (picked >= 1 && picked < combo->count()) {
                       if (combo->currentIndex() == picked)
                           comboChoice(combo);
                       else
                           combo->setCurrentIndex(picked);
                   }
               });
}

void CalcSide::listTotal() {
    // The total counts every row, checked or not; only addToPrice looks at the check marks.
    Currency total;
    for (int i = 0; i < c.cboCalc->count(); ++i)
        total += rowAmount(c.cboCalc->item(i));
    setCaption(c.lblRCalc, total.format(QStringLiteral("EUR")));
}

void CalcSide::appendRow(const QString &text) {
    auto *it = new QListWidgetItem(text);
    // New rows start checked, so addToPrice includes them until the user unchecks them.
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    it->setCheckState(Qt::Checked);
    c.cboCalc->addItem(it);
}

void CalcSide::calcAdd() {
    tryStep([&] {
        // The row is the net price plus the adjustments from the last calculation; nothing is
        // added while the net price is zero.
        const Currency value = last.NetPrice + last.AdjustmentSum;
        if (last.NetPrice != Currency())
            appendRow(rowText(value));
    });
    tryStep([&] { listTotal(); });
}

void CalcSide::calcSub(const QString &label) {
    trapErrors(label, [&] {
        // The highlighted row is removed only while there is a net price; the total is refreshed
        // either way.
        if (last.NetPrice != Currency()) {
            const int row = c.cboCalc->currentRow();
            if (row >= 0)
                delete c.cboCalc->takeItem(row);
            c.calc();
        }
        listTotal();
    });
}

void CalcSide::calcClear(const QString &label) {
    trapErrors(label, [&] {
        // The question is asked only when there are rows; answering No leaves both the list and
        // its total unchanged.
        if (c.cboCalc->count() > 0) {
            dlg::Beep();
            const int answer = dlg::MsgBox(
                QStringLiteral(
                    "Sind Sie sicher das Sie alle Werte aus dem Rechner entfernen möchten?"),
                dlg::YesNo, QStringLiteral("Rechner löschen"));
            if (answer == dlg::No)
                return;
            c.cboCalc->clear();
        }
        listTotal();
    });
}

void CalcSide::addToPrice(const QString &label) {
    trapErrors(label, [&] {
        // The old add-on is cleared and the count set to 1 before summing; setText runs
        // piecesChanged, which acts only above 1000000.
        last.AddOnPerPiece = Currency();
        c.txtStück->setText(QStringLiteral("1"));
        Currency sum;
        for (int i = 0; i < c.cboCalc->count(); ++i) {
            QListWidgetItem *it = c.cboCalc->item(i);
            if (it->checkState() == Qt::Checked)
                sum += rowAmount(it);
        }
        // Only checked rows count: with 10.00 checked and 5.00 unchecked, the add-on per piece
        // becomes 10.00.
        last.AddOnPerPiece = sum;
        c.calc();
    });
}

void CalcSide::oldPrice() {
    // Goes back to the price without any add-on from the calculator.
    tryStep([&] { last.AddOnPerPiece = Currency(); });
    tryStep([&] { c.calc(); });
}

void CalcSide::addPerHand() {
    trapErrors(QStringLiteral("MAIN-cmdAddPerHand"), [&] {
        const std::optional<double> v = ParseTypedNumber(c.txtAddPerHand->text());
        // Text that does not parse beeps and adds no row; an amount of zero adds none either, but
        // the total is refreshed in both cases.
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
        QListWidgetItem *it = c.cboCalc->currentItem();
        // The tip shows the current row's full text, or is cleared when no row is current.
        setTip(c.cboCalc, it ? it->text() : QString());
    });
}

void CalcSide::heightTooltip(const QPoint &pos) {
    // Each pointer move over the list reprices before the tip is built.
    tryStep([&] { c.calc(); });
    tryStep([&] {
        QListWidget *l = c.cboBuchstabenhöhe;
        const int r = rowAtPoint(l, pos);
        QString tip;
        if (r >= 0 && r < l->count()) {
            // List1 holds the price at the same row index; a missing price row reads as an empty
            // cell.
            const QString cell = r < c.List1->count() ? c.List1->item(r)->text() : QString();
            // A row named with its unit ("20 mm") does not get it twice.
            tip = HeightWithUnit(l->item(r)->text(), settings.HeightUnit) +
                  QStringLiteral(" Höhe = ") + FormatTwoDecimals(LeadingNumber(cell)) +
                  QStringLiteral(" EUR");
        }
        setTip(l, tip);
    });
}

void CalcSide::popup(QMenu *menu, const QPoint &globalPos) {
    // exec() blocks until the menu closes; afterwards the focus goes back to the text editor.
    tryStep([&] { menu->exec(globalPos); });
    tryStep([&] { c.rtfText->setFocus(); });
}

void CalcSide::piecesChanged() {
    tryStep([&] {
        // Counts above 1000000 are refused: typing 2000000 beeps, resets the count to 1 and
        // reprices.
        if (LeadingNumberTyped(c.txtStück->text()) > 1000000) {
            dlg::Beep();
            c.txtStück->setText(QStringLiteral("1"));
            c.calc();
        }
    });
}

void CalcSide::piecesFocusOut() {
    tryStep([&] {
        // A count of zero or below is set to 1 when the field is left.
        if (!(LeadingNumberTyped(c.txtStück->text()) > 0)) {
            c.txtStück->setText(QStringLiteral("1"));
            c.calc(); // the labels must not keep the price of the old count
        }
    });
}

void CalcSide::handChanged() {
    tryStep([&] {
        // Unlike the piece count, a reset hand amount does not reprice, since it only feeds rows
        // added by hand.
        if (LeadingNumberTyped(c.txtAddPerHand->text()) > 1000000) {
            dlg::Beep();
            c.txtAddPerHand->setText(QStringLiteral("0"));
        }
    });
}

void CalcSide::handFocusOut() {
    tryStep([&] {
        const std::optional<double> v = ParseTypedNumber(c.txtAddPerHand->text());
        // Text that does not parse, or a value that is not above 0, is set to "0" when the field
        // is left.
        if (!(v.value_or(0) > 0))
            c.txtAddPerHand->setText(QStringLiteral("0"));
    });
}

bool CalcSide::eventFilter(QObject *o, QEvent *e) {
    const QEvent::Type t = e->type();

    if (o == c.cboAufpreis || o == c.cboRabatt) {
        // Typed characters do not jump to an item; the arrow keys still move.
        if (t == QEvent::KeyPress) {
            auto *ke = static_cast<QKeyEvent *>(e);
            // Printable characters are swallowed so that the combo does not jump to a matching
            // item; keys with no text, such as the arrows, pass on.
            if (!ke->text().isEmpty() && ke->text().at(0).isPrint())
                return true;
        }
        return false;
    }

    if (o == c.cboCalc->viewport()) {
        if (t == QEvent::MouseMove) {
            tryStep([&] {
                const int r =
                    rowAtPoint(c.cboCalc, static_cast<QMouseEvent *>(e)->position().toPoint());
                // The tip is the amount of the row under the pointer in EUR format; off the rows
                // it is cleared.
                setTip(c.cboCalc, r >= 0
                                      ? rowAmount(c.cboCalc->item(r)).format(QStringLiteral("EUR"))
                                      : QString());
            });
        } else if (t == QEvent::MouseButtonPress &&
                   static_cast<QMouseEvent *>(e)->button() == Qt::RightButton) {
            popup(c.mnuEditCalc, static_cast<QMouseEvent *>(e)->globalPosition().toPoint());
            // A right click opens the menu and is consumed, so it does not select a row.
            return true;
        } else if (t == QEvent::ToolTip) {
            return frmAuswahlAR::showListToolTip(c.cboCalc, e);
        }
        return false;
    }
    // Window switches and pop-up menus are no focus change of the window.
    if (o == c.cboCalc && t == QEvent::FocusIn) {
        const Qt::FocusReason r = static_cast<QFocusEvent *>(e)->reason();
        // Only a real focus move refreshes the tip.
        if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason)
            calcRowTipCurrent();
    }

    if (o == c.lblRCalc && (t == QEvent::MouseMove || t == QEvent::Enter)) {
        tryStep([&] {
            setTip(c.lblRCalc, QStringLiteral("Gesamtsumme des Rechners: ") + c.lblRCalc->text());
        });
    }
    // All other events continue to their targets.
    return false;
}

} // namespace brivex
