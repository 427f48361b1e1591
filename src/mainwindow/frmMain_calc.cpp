// The main window's price calculation and its inputs: the letter-height list,
// the surcharge and discount fields and combos with their pick list, the
// calculator list and the piece count. Calc() reads the controls, the pure
// ComputeCalc() does the arithmetic, and Calc() writes back only what differs
// (so a mouse movement that changes nothing lays nothing out again).
#include "mainwindow/frmMain.h"

#include "foundation/ErrorHandling.h"
#include "mainwindow/AppState.h"
#include "mainwindow/Calc.h"
#include "mainwindow/PriceList.h"
#include "mainwindow/frmAuswahlAR.h"
#include "mainwindow/frmMain_widgets.h"
#include "platform/Dialogs.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace brivex {

namespace {

// --- writing only what differs ------------------------------------------

void setCaption(QLabel *l, const QString &text) {
    if (!l || l->text() == text) return;
    l->setText(text);
    // Labels that size themselves to their text follow it.
    if (l->property("autoSize").toBool()) l->resize(l->sizeHint());
}
void setTip(QWidget *w, const QString &tip) {
    if (w && w->toolTip() != tip) w->setToolTip(tip);
}
void setEnabledIf(QWidget *w, bool on) {
    if (w && w->isEnabled() != on) w->setEnabled(on);
}
void setEnabledIf(QAction *a, bool on) {
    if (a && a->isEnabled() != on) a->setEnabled(on);
}
void setForeColor(QWidget *w, int programColour) {
    if (!w) return;
    const QColor c = programColor(programColour);
    QPalette pal = w->palette();
    if (pal.color(QPalette::WindowText) == c && pal.color(QPalette::Text) == c) return;
    pal.setColor(QPalette::WindowText, c);
    pal.setColor(QPalette::Text, c);
    w->setPalette(pal);
}

// An amount as a calculator row: "0.00 EUR" with a point.
QString rowText(Currency c) { return c.formatDot(QStringLiteral("EUR")); }

Currency rowAmount(const QListWidgetItem *it) {
    return it ? Currency::fromDouble(LeadingNumber(it->text())) : Currency();
}

// The inputs that decide the arithmetic of a run; an error is reported once
// until one of them changes.
struct ArithmeticKey {
    int32_t textLength = 0;
    QString priceCell, pieces, surchargeEuro, discountEuro, fixedSurcharge, fixedDiscount;
    int64_t addOn = 0;
    int16_t vat = 0;
    bool operator==(const ArithmeticKey &) const = default;
};

} // namespace

// ---------------------------------------------------------------------------
// The calculation side's own state and event handling.

class CalcSide : public QObject {
public:
    explicit CalcSide(frmMain *m) : QObject(m), w(m) { setObjectName(QStringLiteral("CalcSide")); }

    frmMain *w;
    std::optional<ArithmeticKey> reportedError; // error already shown for these inputs
    QHash<QObject *, QString> textAtFocus;      // field texts when they got the focus
    bool comboChanged = false;                  // a currentIndexChanged awaits its activated
    std::optional<CalcInput> lastInput;         // inputs of the last complete run
    std::shared_ptr<const CalcResult> lastResult; // and what they gave

    bool isField(QObject *o) const {
        return o == w->txtProzent || o == w->txtRabatt || o == w->txtProzentDM || o == w->txtRabattDM;
    }

    // --- surcharge and discount fields -----------------------------------

    QLineEdit *nextField(QObject *o) const {
        if (o == w->txtProzent) return w->txtRabatt;
        if (o == w->txtRabatt) return w->txtProzentDM;
        if (o == w->txtProzentDM) return w->txtRabattDM;
        return w->txtProzent;
    }

    // Key filter of a number field. allowed: the characters that pass besides
    // the digits and Backspace; from -> to: a character typed as another.
    // Returns true when the key is swallowed.
    static bool filterKey(QLineEdit *le, QKeyEvent *ke, const QString &allowed, QChar from, QChar to) {
        if (ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab) return false; // focus moves on
        const QString text = ke->text();
        const bool ctrlClip = (ke->modifiers() & Qt::ControlModifier) &&
                              (ke->key() == Qt::Key_C || ke->key() == Qt::Key_V || ke->key() == Qt::Key_X);
        if (text.isEmpty() && !ctrlClip) return false; // no character: cursor keys etc.
        le->setReadOnly(false);
        if (ctrlClip) return true;
        if (text.size() != 1) return true;
        QChar c = text.at(0);
        if (!from.isNull() && c == from) {
            le->insert(QString(to));
            return true;
        }
        if (c.unicode() == 8) return false; // Backspace
        if ((c.isDigit() && c.unicode() < 128) || allowed.contains(c)) return false;
        return true;
    }

    void fieldFocusIn(QLineEdit *le) {
        le->selectAll();
        le->setReadOnly(false);
        textAtFocus.insert(le, le->text());
    }

    // The coupling of a percent field with its euro field when one of them
    // loses the focus. Only a field whose text the user changed rewrites its
    // partner; a partner that cannot be derived (net price 0) stays as it is.
    void fieldFocusOut(QLineEdit *le) {
        const bool changed = !textAtFocus.contains(le) || textAtFocus.value(le) != le->text();
        textAtFocus.remove(le);
        const bool percent = (le == w->txtProzent || le == w->txtRabatt);
        QLineEdit *partner = le == w->txtProzent   ? w->txtProzentDM
                             : le == w->txtRabatt  ? w->txtRabattDM
                             : le == w->txtProzentDM ? w->txtProzent
                                                     : w->txtRabatt;
        if (changed) {
            tryStep([&] {
                if (percent) {
                    if (auto euro = EuroFromPercent(state::NetPrice, le->text())) partner->setText(*euro);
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
                if (le->text() != QStringLiteral("0.00")) le->setText(QStringLiteral("0.00"));
        });
        tryStep([&] { w->Calc(); });
    }

    // --- fixed combos ------------------------------------------------------

    void comboChoice(QComboBox *combo) {
        const bool surcharge = combo == w->cboAufpreis;
        trapErrors(surcharge ? QStringLiteral("MAIN-cboAufpreis") : QStringLiteral("MAIN-cboRabatt"), [&] {
            const int k = combo->currentIndex();
            if (k < 0) return;
            setCaption(w->lblcboChange1, surcharge ? QStringLiteral("1") : QStringLiteral("2"));
            setCaption(w->lblcboChange2, surcharge ? QStringLiteral("2") : QStringLiteral("1"));
            const AdjustmentTable &t = surcharge ? state::SurchargeTable : state::DiscountTable;
            if (k > 0) {
                const QString remark = k <= AdjustmentTable::Slots ? t.remarks[size_t(k)] : QString();
                setTip(combo, combo->currentText() + QStringLiteral(" (") + remark + QStringLiteral(")"));
            }
            if (combo->currentText().isEmpty()) {
                combo->setCurrentIndex(0); // runs this handling again
                return;
            }
            w->Calc();
        });
    }

    void pickList(bool surcharge) {
        trapErrors(surcharge ? QStringLiteral("MAIN-cmdAufpreisliste_Click")
                             : QStringLiteral("MAIN-cmdRabatteListe_Click"),
                   [&] {
                       const int picked = frmAuswahlAR::Pick(
                           w, surcharge ? state::SurchargeTable : state::DiscountTable,
                           surcharge ? QStringLiteral("Auswahl Aufpreise") : QStringLiteral("Auswahl Rabatte"));
                       QComboBox *combo = surcharge ? w->cboAufpreis : w->cboRabatt;
                       if (picked >= 1 && combo && picked < combo->count()) {
                           if (combo->currentIndex() == picked)
                               comboChoice(combo);
                           else
                               combo->setCurrentIndex(picked);
                       }
                   });
    }

    // --- calculator list ---------------------------------------------------

    void listTotal() {
        Currency total;
        for (int i = 0; i < w->cboCalc->count(); ++i) total += rowAmount(w->cboCalc->item(i));
        setCaption(w->lblRCalc, total.format(QStringLiteral("EUR")));
    }

    void appendRow(const QString &text) {
        auto *it = new QListWidgetItem(text);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(Qt::Checked);
        w->cboCalc->addItem(it);
    }

    void calcAdd() {
        tryStep([&] {
            const Currency value = state::NetPrice + state::AdjustmentSum;
            if (state::NetPrice != Currency()) appendRow(rowText(value));
        });
        tryStep([&] { listTotal(); });
    }

    void calcSub(const QString &label) {
        trapErrors(label, [&] {
            if (state::NetPrice != Currency()) {
                const int row = w->cboCalc->currentRow();
                if (row >= 0) delete w->cboCalc->takeItem(row);
                w->Calc();
            }
            listTotal();
        });
    }

    void calcClear(const QString &label) {
        trapErrors(label, [&] {
            if (w->cboCalc->count() > 0) {
                dlg::Beep();
                const int answer = dlg::MsgBox(
                    QStringLiteral("Sind Sie sicher das Sie alle Werte aus dem Rechner entfernen möchten?"),
                    dlg::YesNo, QStringLiteral("Rechner löschen"));
                if (answer == dlg::No) return;
                w->cboCalc->clear();
            }
            listTotal();
        });
    }

    void addToPrice(const QString &label) {
        trapErrors(label, [&] {
            state::AddOnPerPiece = Currency();
            w->txtStück->setText(QStringLiteral("1"));
            Currency sum;
            for (int i = 0; i < w->cboCalc->count(); ++i) {
                QListWidgetItem *it = w->cboCalc->item(i);
                if (it->checkState() == Qt::Checked) sum += rowAmount(it);
            }
            state::AddOnPerPiece = sum;
            w->Calc();
        });
    }

    void oldPrice() {
        tryStep([&] { state::AddOnPerPiece = Currency(); });
        tryStep([&] { w->Calc(); });
    }

    void addPerHand() {
        trapErrors(QStringLiteral("MAIN-cmdAddPerHand"), [&] {
            const std::optional<double> v = ParseTypedNumber(w->txtAddPerHand->text());
            if (!v) {
                dlg::Beep(); // not a number: refused
            } else {
                const Currency amount = Currency::fromDouble(*v);
                if (amount != Currency()) appendRow(rowText(amount));
            }
            listTotal();
        });
    }

    void calcRowTipCurrent() {
        tryStep([&] {
            QListWidgetItem *it = w->cboCalc->currentItem();
            setTip(w->cboCalc, it ? it->text() : QString());
        });
    }

    // --- letter-height list ------------------------------------------------

    void heightTooltip(const QPoint &pos) {
        tryStep([&] { w->Calc(); });
        tryStep([&] {
            QListWidget *l = w->cboBuchstabenhöhe;
            const int r = frmAuswahlAR::rowAtPoint(l, pos);
            QString tip;
            if (r >= 0 && r < l->count()) {
                const QString cell = (w->List1 && r < w->List1->count()) ? w->List1->item(r)->text() : QString();
                tip = l->item(r)->text() + QLatin1Char(' ') + state::HeightUnit + QStringLiteral(" Höhe = ") +
                      FormatTwoDecimals(LeadingNumber(cell)) + QStringLiteral(" EUR");
            }
            setTip(l, tip);
        });
    }

    void popup(QMenu *menu, const QPoint &globalPos) {
        tryStep([&] {
            if (menu) menu->exec(globalPos);
        });
        tryStep([&] {
            if (w->rtfText) w->rtfText->setFocus();
        });
    }

    // --- piece count and hand amount ---------------------------------------

    void piecesChanged() {
        tryStep([&] {
            if (LeadingNumberTyped(w->txtStück->text()) > 1000000) {
                dlg::Beep();
                w->txtStück->setText(QStringLiteral("1"));
                w->Calc();
            }
        });
    }
    void piecesFocusOut() {
        tryStep([&] {
            if (!(LeadingNumberTyped(w->txtStück->text()) > 0)) {
                w->txtStück->setText(QStringLiteral("1"));
                w->Calc(); // the labels must not keep the price of the old count
            }
        });
    }
    void handChanged() {
        tryStep([&] {
            if (LeadingNumberTyped(w->txtAddPerHand->text()) > 1000000) {
                dlg::Beep();
                w->txtAddPerHand->setText(QStringLiteral("0"));
            }
        });
    }
    void handFocusOut() {
        tryStep([&] {
            const std::optional<double> v = ParseTypedNumber(w->txtAddPerHand->text());
            if (!(v.value_or(0) > 0)) w->txtAddPerHand->setText(QStringLiteral("0"));
        });
    }

    // --- events --------------------------------------------------------------

    bool eventFilter(QObject *o, QEvent *e) override {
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
                if (realFocus()) fieldFocusIn(le);
                break;
            case QEvent::FocusOut:
                if (realFocus()) fieldFocusOut(le);
                break;
            case QEvent::MouseButtonPress:
                le->setReadOnly(true);
                break;
            case QEvent::KeyPress: {
                auto *ke = static_cast<QKeyEvent *>(e);
                if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
                    if (QLineEdit *n = nextField(o)) n->setFocus(Qt::TabFocusReason);
                    return true;
                }
                return filterKey(le, ke, QStringLiteral("."), QLatin1Char(','), QLatin1Char('.'));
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
                if (realFocus()) pieces ? piecesFocusOut() : handFocusOut();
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
                              : filterKey(le, ke, QStringLiteral(","), QLatin1Char('.'), QLatin1Char(','));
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
                if (!ke->text().isEmpty() && ke->text().at(0).isPrint()) return true;
            }
            return false;
        }

        if (o == w->cboBuchstabenhöhe) {
            if (t == QEvent::KeyPress) {
                auto *ke = static_cast<QKeyEvent *>(e);
                if (ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab) return false; // focus moves on
                if (ke->key() == Qt::Key_Insert || ke->key() == Qt::Key_Delete) w->mnuDatabase_Click();
                return true; // every other key is discarded
            }
            return false;
        }
        if (w->cboBuchstabenhöhe && o == w->cboBuchstabenhöhe->viewport()) {
            if (t == QEvent::MouseMove) {
                heightTooltip(static_cast<QMouseEvent *>(e)->position().toPoint());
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
                    const int r = frmAuswahlAR::rowAtPoint(w->cboCalc, static_cast<QMouseEvent *>(e)->position().toPoint());
                    setTip(w->cboCalc, r >= 0 ? rowAmount(w->cboCalc->item(r)).format(QStringLiteral("EUR")) : QString());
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
        if (o == w->cboCalc && t == QEvent::FocusIn && realFocus()) calcRowTipCurrent();

        if (o == w->lblRCalc && (t == QEvent::MouseMove || t == QEvent::Enter)) {
            tryStep([&] { setTip(w->lblRCalc, QStringLiteral("Gesamtsumme des Rechners: ") + w->lblRCalc->text()); });
        }
        return false;
    }
};

// ---------------------------------------------------------------------------
// Calc

void frmMain::Calc() {
    trapErrors(QStringLiteral("MAIN-Calc"), [&] {
        if (!m_calcSide || !rtfText) return;
        CalcInput in;
        in.selLength = rtfText->SelLength();
        if (in.selLength >= 1)
            in.selText = rtfText->SelText();
        else
            in.text = rtfText->Text();

        in.heightIndex = cboBuchstabenhöhe ? cboBuchstabenhöhe->currentRow() : -1;
        if (in.heightIndex >= 0) {
            if (QListWidgetItem *it = cboBuchstabenhöhe->item(in.heightIndex)) in.heightName = it->text();
            if (List1)
                if (QListWidgetItem *it = List1->item(in.heightIndex)) in.priceCell = it->text();
        }
        if (txtStück) in.pieces = txtStück->text();
        if (txtProzentDM) in.surchargeEuro = txtProzentDM->text();
        if (txtRabattDM) in.discountEuro = txtRabattDM->text();
        if (cboAufpreis) in.fixedSurcharge = cboAufpreis->currentText();
        if (cboRabatt) in.fixedDiscount = cboRabatt->currentText();
        in.addOnPerPiece = state::AddOnPerPiece;
        in.vatPercent = state::VatPercent;
        in.heightUnit = state::HeightUnit;
        in.countBlanks = state::CountBlanks;
        if (StatusBar1 && StatusBar1->panelCount() >= 1) in.panel1Text = StatusBar1->panelText(1);
        in.selFontName = rtfText->SelFontName();
        in.caretLine = rtfText->caretLine();
        in.selStart = rtfText->SelStart();

        // Step 0 and the count come first: a run whose inputs are those of
        // the last run (a mouse movement, a key that changed nothing) has
        // nothing new to write but the enabled states.
        if (in.selLength >= 1 && in.selText == QStringLiteral("\r\n")) return;
        in.countedLength = CountedLength(in.selLength >= 1 ? in.selText : in.text, in.countBlanks == 1);
        in.selText.clear();
        in.text.clear();
        CalcSide &side = *m_calcSide;
        const bool same = side.lastInput && *side.lastInput == in;
        if (!same) {
            side.lastInput.reset();
            side.lastResult = std::make_shared<const CalcResult>(ComputeCalc(in));
        }
        // Held on its own: writing a control may run Calc again.
        const std::shared_ptr<const CalcResult> result = side.lastResult;
        const CalcResult &r = *result;
        if (r.skipped) return;

        state::TextLength = r.textLength;
        state::NetPrice = r.netPrice;
        state::AdjustmentSum = r.adjustmentSum;

        QLabel *const labels[CalcLabelCount] = {
            lblTextlenBox, lblTH,     lblPreisNetto, lblStückp,       lblPNettoAuf,    lblPreisNettoGesamt,
            lblBruttoGesamt, lblEURO, lblEURObrutto, lblMwstAnteil,   lblMwstG,        lblMwstSatz,
            lblMwstG1,     lblAufpreisSolo, lblEinzelpreisZeichen, lblEinzelBrutto, lbltexthöhe};
        for (int i = 0; i < CalcLabelCount && !same; ++i) {
            const CalcLabelText &t = r.labels[size_t(i)];
            setCaption(labels[i], t.caption);
            if (t.tooltip) setTip(labels[i], *t.tooltip);
        }
        if (!same)
            for (QLabel *l : {lblPreisNettoGesamt, lblMwstG, lblBruttoGesamt, lblNettoDM, lblMwstG1, lblBruttoDM})
                setForeColor(l, r.totalsColour);

        for (QWidget *c : std::initializer_list<QWidget *>{txtProzent, txtRabatt, txtProzentDM, txtRabattDM,
                                                           cboAufpreis, cboRabatt, cmdAufpreisListe,
                                                           cmdRabatteListe})
            setEnabledIf(c, r.inputsEnabled);
        const bool docs = r.documentCommandsEnabled;
        for (QAction *a : {mnuSave, mnuMarkAll, mnuCut, mnuCopy, mnuDelete, mnuPrint, mnuUndo, mnuFind,
                           mnuSort, mnuSpelling, mnuNotiz})
            setEnabledIf(a, docs);
        for (QWidget *b : std::initializer_list<QWidget *>{cmdSave, cmdCopyAllToClipboard, cmdCut, cmdCopy,
                                                           cmdPrint, cmdUndo, cmdSpellcheck, cmdNotiz})
            setEnabledIf(b, docs);

        if (!same && StatusBar1 && StatusBar1->panelCount() >= 2) {
            if (StatusBar1->panelToolTip(1) != r.panel1Tooltip) StatusBar1->setPanelToolTip(1, r.panel1Tooltip);
            if (StatusBar1->panelText(2) != r.panel2Text) StatusBar1->setPanelText(2, r.panel2Text);
        }

        // An arithmetic error is shown once until the inputs change.
        if (r.error) {
            const ArithmeticKey key{r.textLength,       in.priceCell,      in.pieces,
                                    in.surchargeEuro,   in.discountEuro,   in.fixedSurcharge,
                                    in.fixedDiscount,   in.addOnPerPiece.raw(), in.vatPercent};
            if (m_calcSide->reportedError != key) {
                m_calcSide->reportedError = key;
                handleError(*r.error, QStringLiteral("MAIN-Calc"));
            }
        } else {
            m_calcSide->reportedError.reset();
        }
        side.lastInput = std::move(in);
    });
}

// ---------------------------------------------------------------------------
// Letter heights

bool frmMain::LoadLetterHeights(const QString &errorLabel) {
    if (!cboBuchstabenhöhe || !List1) return true;
    const PriceListReadResult read = ReadPriceList(HeightPriceList);
    {
        const QSignalBlocker b1(List1), b2(cboBuchstabenhöhe);
        List1->clear();
        cboBuchstabenhöhe->clear();
        for (int i = 0; i < read.list.count(); ++i) {
            cboBuchstabenhöhe->addItem(read.list.names.at(i));
            QString cell = read.list.cells.at(i);
            const qsizetype comma = cell.indexOf(QLatin1Char(','));
            if (comma >= 0) cell[comma] = QLatin1Char('.');
            List1->addItem(cell);
        }
        cboBuchstabenhöhe->setCurrentRow(-1);
    }
    if (!read.complete()) {
        handleError(AppError(err::InvalidArgument,
                             AppError::describe(err::InvalidArgument) + QStringLiteral("\r\r") + read.failureText()),
                    errorLabel);
        return false;
    }
    return true;
}

void frmMain::EditDatabase() {
    trapErrors(QStringLiteral("MAIN-EditDatabase"), [&] {
        LoadLetterHeights(QStringLiteral("MAIN-EditDatabase"));
        if (rtfText) rtfText->setFocus();
    });
}

void frmMain::mnuDatabase_Click() {
    LaunchData();
    EditDatabase();
}

// ---------------------------------------------------------------------------
// Fixed combos

void frmMain::FillFixedCombos() {
    auto fill = [](QComboBox *combo, const AdjustmentTable &t) {
        if (!combo) return;
        const QSignalBlocker block(combo);
        combo->clear();
        combo->addItem(QStringLiteral("0.00 EUR"));
        combo->setCurrentIndex(0);
        for (int i = 1; i <= t.count; ++i) {
            if (i > AdjustmentTable::Slots) throw AppError(err::IndexOutOfRange);
            combo->addItem(t.values[size_t(i)]);
        }
    };
    fill(cboAufpreis, state::SurchargeTable);
    fill(cboRabatt, state::DiscountTable);
    // The labels must not keep a price computed with the old items.
    Calc();
}

void frmMain::OpenOptions(const QString &errorLabel) {
    trapErrors(errorLabel, [&] {
        LaunchOptions();
        FillFixedCombos();
        if (rtfText) rtfText->setFocus();
    });
}

// ---------------------------------------------------------------------------
// Wiring

void frmMain::wireCalc() { ConnectCalcHandlers(); }

void frmMain::ConnectCalcHandlers() {
    if (m_calcSide) return;
    auto *s = new CalcSide(this);
    m_calcSide = s;

    // Every key and every mouse movement over the editor prices what it now
    // holds or selects (the window's own key release runs Calc as well).
    if (rtfText) {
        connect(rtfText, &RichBox::KeyDown, this, [this] { tryStep([&] { Calc(); }); });
        connect(rtfText, &RichBox::KeyPress, this, [this] { tryStep([&] { Calc(); }); });
        connect(rtfText, &RichBox::KeyUp, this, [this] { tryStep([&] { Calc(); }); });
        connect(rtfText, &RichBox::MouseMove, this, [this] { Calc(); });
    }

    // Letter heights.
    if (cboBuchstabenhöhe) {
        cboBuchstabenhöhe->installEventFilter(s);
        cboBuchstabenhöhe->viewport()->installEventFilter(s);
        cboBuchstabenhöhe->setMouseTracking(true);
        cboBuchstabenhöhe->viewport()->setMouseTracking(true);
        connect(cboBuchstabenhöhe, &QListWidget::currentRowChanged, this, [this] { Calc(); });
        connect(cboBuchstabenhöhe, &QListWidget::itemClicked, this, [this] { Calc(); });
    }
    if (mnuDatabase) connect(mnuDatabase, &QAction::triggered, this, [this] { mnuDatabase_Click(); });
    if (mnuEditDatabase) connect(mnuEditDatabase, &QAction::triggered, this, [this] { mnuDatabase_Click(); });

    // Surcharge and discount fields.
    for (QLineEdit *f : {txtProzent, txtRabatt, txtProzentDM, txtRabattDM})
        if (f) f->installEventFilter(s);

    // Fixed combos: programmatic selections run the choice handling too; a
    // choice of the item already selected comes only as activated.
    for (QComboBox *c : {cboAufpreis, cboRabatt}) {
        if (!c) continue;
        c->installEventFilter(s);
        connect(c, &QComboBox::currentIndexChanged, this, [s, c] {
            s->comboChanged = true;
            QTimer::singleShot(0, s, [s] { s->comboChanged = false; });
            s->comboChoice(c);
        });
        connect(c, &QComboBox::activated, this, [s, c] {
            if (s->comboChanged) {
                s->comboChanged = false;
                return;
            }
            s->comboChoice(c);
        });
    }
    if (cmdAufpreisListe) connect(cmdAufpreisListe, &QPushButton::clicked, this, [s] { s->pickList(true); });
    if (cmdRabatteListe) connect(cmdRabatteListe, &QPushButton::clicked, this, [s] { s->pickList(false); });
    if (cmdOptions)
        connect(cmdOptions, &QPushButton::clicked, this, [this] { OpenOptions(QStringLiteral("MAIN-cmdOptions")); });
    if (mnuEinstellungen)
        connect(mnuEinstellungen, &QAction::triggered, this,
                [this] { OpenOptions(QStringLiteral("MAIN-mnuEinstellungen_Click")); });

    // Calculator list.
    if (cboCalc) {
        cboCalc->installEventFilter(s);
        cboCalc->viewport()->installEventFilter(s);
        cboCalc->setMouseTracking(true);
        cboCalc->viewport()->setMouseTracking(true);
        connect(cboCalc, &QListWidget::itemClicked, this, [s] { s->calcRowTipCurrent(); });
        connect(cboCalc, &QListWidget::currentRowChanged, this, [s] { s->calcRowTipCurrent(); });
    }
    if (lblRCalc) {
        lblRCalc->setMouseTracking(true);
        lblRCalc->installEventFilter(s);
    }
    if (cmdAdd) connect(cmdAdd, &QPushButton::clicked, this, [s] { s->calcAdd(); });
    if (mnuCalcAdd) connect(mnuCalcAdd, &QAction::triggered, this, [s] { s->calcAdd(); });
    if (cmdSub) connect(cmdSub, &QPushButton::clicked, this, [s] { s->calcSub(QStringLiteral("MAIN-cmdSub_Click")); });
    if (mnuCalcSub)
        connect(mnuCalcSub, &QAction::triggered, this, [s] { s->calcSub(QStringLiteral("MAIN-mnuCalcSub")); });
    if (cmdDestroy)
        connect(cmdDestroy, &QPushButton::clicked, this, [s] { s->calcClear(QStringLiteral("MAIN-cmdDestroy_Click")); });
    if (mnuCalcClear)
        connect(mnuCalcClear, &QAction::triggered, this, [s] { s->calcClear(QStringLiteral("MAIN-mnuCalcClear")); });
    if (cmdClear)
        connect(cmdClear, &QPushButton::clicked, this, [s] { s->addToPrice(QStringLiteral("MAIN-cmdClear_Click")); });
    if (mnuCalcAddToPrice)
        connect(mnuCalcAddToPrice, &QAction::triggered, this,
                [s] { s->addToPrice(QStringLiteral("MAIN-mnuCalcAddToPrice_Click")); });
    if (cmdLöschen) connect(cmdLöschen, &QPushButton::clicked, this, [s] { s->oldPrice(); });
    if (mnuOldPrice) connect(mnuOldPrice, &QAction::triggered, this, [s] { s->oldPrice(); });
    if (cmdAddPerHand) connect(cmdAddPerHand, &QPushButton::clicked, this, [s] { s->addPerHand(); });

    // Piece count and hand amount.
    if (txtStück) {
        txtStück->installEventFilter(s);
        connect(txtStück, &QLineEdit::textChanged, this, [s] { s->piecesChanged(); });
    }
    if (txtAddPerHand) {
        txtAddPerHand->installEventFilter(s);
        connect(txtAddPerHand, &QLineEdit::textChanged, this, [s] { s->handChanged(); });
    }
}

} // namespace brivex
