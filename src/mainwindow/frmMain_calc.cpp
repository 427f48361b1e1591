// The main window's price calculation and its inputs: the letter-height list,
// the surcharge and discount fields and combos with their pick list, the
// calculator list and the piece count. Calc() reads the controls, the pure
// ComputeCalc() does the arithmetic, and Calc() writes back only what differs
// (so a mouse movement that changes nothing lays nothing out again).
#include "mainwindow/frmMain.h"

#include "editor/EditorSide.h"
#include "foundation/AppState.h"
#include "foundation/ErrorHandling.h"
#include "mainwindow/Calc.h"
#include "mainwindow/CalcSide.h"
#include "mainwindow/NumberFieldValidator.h"
#include "mainwindow/frmAuswahlAR.h"
#include "mainwindow/frmMain_widgets.h"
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
#include <QPushButton>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace brivex {

// ---------------------------------------------------------------------------
// Calc

int &frmMain::calcRuns() {
    static int runs = 0;
    return runs;
}

void frmMain::Calc() {
    ++calcRuns();
    trapErrors(QStringLiteral("MAIN-Calc"), [&] {
        if (!m_calcSide || !rtfText)
            return;
        CalcSide &side = *m_calcSide;
        CalcInput in;
        in.selLength = rtfText->SelLength();
        in.selStart = rtfText->SelStart();
        in.countBlanks = state::CountBlanks;
        if (in.selLength >= 1)
            in.selText = rtfText->SelText();

        // The priced height is the highlighted row: a row that is only current
        // (Qt makes one current when the list gets the focus) is not chosen.
        in.heightIndex = -1;
        if (cboBuchstabenhöhe)
            if (const QItemSelectionModel *sel = cboBuchstabenhöhe->selectionModel())
                if (const QModelIndexList rows = sel->selectedIndexes(); !rows.isEmpty())
                    in.heightIndex = rows.first().row();
        if (in.heightIndex >= 0) {
            if (QListWidgetItem *it = cboBuchstabenhöhe->item(in.heightIndex))
                in.heightName = it->text();
            if (List1)
                if (QListWidgetItem *it = List1->item(in.heightIndex))
                    in.priceCell = it->text();
        }
        if (txtStück)
            in.pieces = txtStück->text();
        if (txtProzentDM)
            in.surchargeEuro = txtProzentDM->text();
        if (txtRabattDM)
            in.discountEuro = txtRabattDM->text();
        if (cboAufpreis)
            in.fixedSurcharge = cboAufpreis->currentText();
        if (cboRabatt)
            in.fixedDiscount = cboRabatt->currentText();
        in.addOnPerPiece = state::AddOnPerPiece;
        in.vatPercent = state::VatPercent;
        in.heightUnit = state::HeightUnit;
        if (StatusBar1 && StatusBar1->panelCount() >= 1)
            in.panel1Text = StatusBar1->panelText(1);
        in.selFontName = rtfText->SelFontName();
        in.caretLine = rtfText->caretLine();

        // The line-break selection and the count come first: a run whose inputs are those of
        // the last run (a mouse movement, a key that changed nothing) has
        // nothing new to write but the enabled states.
        if (in.selLength >= 1 && in.selText == QStringLiteral("\r\n"))
            return;
        // The editor keeps the counts of its text and of the selection.
        in.countedLength =
            CountedLength(in.selLength < 1 ? rtfText->textCounts() : rtfText->selectionCounts(),
                          in.countBlanks == 1);
        in.selText.clear();
        const bool same = side.lastInput && *side.lastInput == in;
        if (!same) {
            side.lastInput.reset();
            side.lastResult = std::make_shared<const CalcResult>(ComputeCalc(in));
        }
        // Held on its own: writing a control may run Calc again.
        const std::shared_ptr<const CalcResult> result = side.lastResult;
        const CalcResult &r = *result;
        if (r.skipped)
            return;

        state::TextLength = r.textLength;
        state::NetPrice = r.netPrice;
        state::AdjustmentSum = r.adjustmentSum;

        QLabel *const labels[CalcLabelCount] = {
            lblTextlenBox,   lblTH,           lblPreisNetto,
            lblStückp,       lblPNettoAuf,    lblPreisNettoGesamt,
            lblBruttoGesamt, lblEURO,         lblEURObrutto,
            lblMwstAnteil,   lblMwstG,        lblMwstSatz,
            lblMwstG1,       lblAufpreisSolo, lblEinzelpreisZeichen,
            lblEinzelBrutto, lbltexthöhe};
        for (int i = 0; i < CalcLabelCount && !same; ++i) {
            const CalcLabelText &t = r.labels[size_t(i)];
            CalcSide::setCaption(labels[i], t.caption);
            if (t.tooltip)
                CalcSide::setTip(labels[i], *t.tooltip);
        }
        if (!same)
            for (QLabel *l : {lblPreisNettoGesamt, lblMwstG, lblBruttoGesamt, lblNettoDM, lblMwstG1,
                              lblBruttoDM})
                CalcSide::setForeColor(l, r.totalsColour);

        for (QWidget *c : std::initializer_list<QWidget *>{txtProzent, txtRabatt, txtProzentDM,
                                                           txtRabattDM, cboAufpreis, cboRabatt,
                                                           cmdAufpreisListe, cmdRabatteListe})
            CalcSide::setEnabledIf(c, r.inputsEnabled);
        const bool docs = r.documentCommandsEnabled;
        for (QAction *a : {mnuSave, mnuMarkAll, mnuCut, mnuCopy, mnuDelete, mnuPrint, mnuFind,
                           mnuSort, mnuSpelling, mnuNotiz})
            CalcSide::setEnabledIf(a, docs);
        for (QWidget *b :
             std::initializer_list<QWidget *>{cmdSave, cmdCopyAllToClipboard, cmdCut, cmdCopy,
                                              cmdPrint, cmdSpellcheck, cmdNotiz})
            CalcSide::setEnabledIf(b, docs);
        // Undo also while the store holds an older state than the one shown
        // (all text selected and deleted leaves nothing to count).
        const bool undo =
            docs || (m_editorSide && m_editorSide->store.canUndo(rtfText->revision()));
        CalcSide::setEnabledIf(mnuUndo, undo);
        CalcSide::setEnabledIf(cmdUndo, undo);

        if (!same && StatusBar1 && StatusBar1->panelCount() >= 2) {
            if (StatusBar1->panelToolTip(1) != r.panel1Tooltip)
                StatusBar1->setPanelToolTip(1, r.panel1Tooltip);
            if (StatusBar1->panelText(2) != r.panel2Text)
                StatusBar1->setPanelText(2, r.panel2Text);
        }

        // An arithmetic error is shown once until the inputs change.
        if (r.error) {
            const ArithmeticKey key{r.textLength,     in.priceCell,           in.pieces,
                                    in.surchargeEuro, in.discountEuro,        in.fixedSurcharge,
                                    in.fixedDiscount, in.addOnPerPiece.raw(), in.vatPercent};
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

const CalcResult &frmMain::lastCalc() const {
    static const CalcResult none;
    return m_calcSide && m_calcSide->lastResult ? *m_calcSide->lastResult : none;
}

QString frmMain::piecesText() const { return txtStück ? txtStück->text() : QString(); }

// ---------------------------------------------------------------------------
// Letter heights

bool frmMain::LoadLetterHeights(const QString &errorLabel) {
    if (!cboBuchstabenhöhe || !List1)
        return true;
    const PriceListReadResult read = ReadPriceList(HeightPriceList);
    // A reload takes the highlighted row away: the labels must not go on
    // pricing it.
    const bool hadChoice = !cboBuchstabenhöhe->selectedItems().isEmpty();
    {
        const QSignalBlocker b1(List1), b2(cboBuchstabenhöhe);
        List1->clear();
        cboBuchstabenhöhe->clear();
        for (int i = 0; i < read.list.count(); ++i) {
            cboBuchstabenhöhe->addItem(read.list.names.at(i));
            QString cell = read.list.cells.at(i);
            const qsizetype comma = cell.indexOf(QLatin1Char(','));
            if (comma >= 0)
                cell[comma] = QLatin1Char('.');
            List1->addItem(cell);
        }
        cboBuchstabenhöhe->setCurrentRow(-1);
    }
    if (hadChoice)
        Calc();
    if (!read.complete()) {
        handleError(AppError(err::InvalidArgument, AppError::describe(err::InvalidArgument) +
                                                       QStringLiteral("\r\r") + read.failureText()),
                    errorLabel);
        return false;
    }
    return true;
}

void frmMain::EditDatabase() {
    trapErrors(QStringLiteral("MAIN-EditDatabase"), [&] {
        LoadLetterHeights(QStringLiteral("MAIN-EditDatabase"));
        if (rtfText)
            rtfText->setFocus();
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
        if (!combo)
            return;
        const QSignalBlocker block(combo);
        combo->clear();
        combo->addItem(QStringLiteral("0.00 EUR"));
        combo->setCurrentIndex(0);
        for (int i = 1; i <= t.count; ++i) {
            if (i > AdjustmentTable::Slots)
                throw AppError(err::IndexOutOfRange);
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
        if (rtfText)
            rtfText->setFocus();
    });
}

// ---------------------------------------------------------------------------
// Wiring

void frmMain::wireCalc() { ConnectCalcHandlers(); }

void frmMain::ConnectCalcHandlers() {
    if (m_calcSide)
        return;
    auto *s = new CalcSide(this);
    m_calcSide = s;
    {
        // Until the first run the labels show their design captions.
        auto design = std::make_shared<CalcResult>();
        for (int i = 0; i < CalcLabelCount; ++i)
            if (const auto *l = findChild<QLabel *>(calcLabelName(CalcLabel(i))))
                design->labels[size_t(i)].caption = l->text();
        s->lastResult = std::move(design);
    }

    // The editor's key and mouse events run Calc from the editor side.

    // Letter heights.
    if (cboBuchstabenhöhe) {
        cboBuchstabenhöhe->installEventFilter(s);
        cboBuchstabenhöhe->viewport()->installEventFilter(s);
        cboBuchstabenhöhe->setMouseTracking(true);
        cboBuchstabenhöhe->viewport()->setMouseTracking(true);
        // Every change of the highlighted row, however it comes, and every
        // click on a row.
        connect(cboBuchstabenhöhe, &QListWidget::itemSelectionChanged, this, [this] { Calc(); });
        connect(cboBuchstabenhöhe, &QListWidget::itemClicked, this, [this] { Calc(); });
    }
    if (mnuDatabase)
        connect(mnuDatabase, &QAction::triggered, this, [this] { mnuDatabase_Click(); });
    if (mnuEditDatabase)
        connect(mnuEditDatabase, &QAction::triggered, this, [this] { mnuDatabase_Click(); });

    // Surcharge and discount fields.
    for (QLineEdit *f : {txtProzent, txtRabatt, txtProzentDM, txtRabattDM})
        if (f) {
            f->installEventFilter(s);
            installNumberFilter(f, NumberField::Decimal);
        }

    // Fixed combos: programmatic selections run the choice handling too; a
    // choice of the item already selected comes only as activated.
    for (QComboBox *c : {cboAufpreis, cboRabatt}) {
        if (!c)
            continue;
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
    if (cmdAufpreisListe)
        connect(cmdAufpreisListe, &QPushButton::clicked, this, [s] { s->pickList(true); });
    if (cmdRabatteListe)
        connect(cmdRabatteListe, &QPushButton::clicked, this, [s] { s->pickList(false); });
    if (cmdOptions)
        connect(cmdOptions, &QPushButton::clicked, this,
                [this] { OpenOptions(QStringLiteral("MAIN-cmdOptions")); });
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
    if (cmdAdd)
        connect(cmdAdd, &QPushButton::clicked, this, [s] { s->calcAdd(); });
    if (mnuCalcAdd)
        connect(mnuCalcAdd, &QAction::triggered, this, [s] { s->calcAdd(); });
    if (cmdSub)
        connect(cmdSub, &QPushButton::clicked, this,
                [s] { s->calcSub(QStringLiteral("MAIN-cmdSub_Click")); });
    if (mnuCalcSub)
        connect(mnuCalcSub, &QAction::triggered, this,
                [s] { s->calcSub(QStringLiteral("MAIN-mnuCalcSub")); });
    if (cmdDestroy)
        connect(cmdDestroy, &QPushButton::clicked, this,
                [s] { s->calcClear(QStringLiteral("MAIN-cmdDestroy_Click")); });
    if (mnuCalcClear)
        connect(mnuCalcClear, &QAction::triggered, this,
                [s] { s->calcClear(QStringLiteral("MAIN-mnuCalcClear")); });
    if (cmdClear)
        connect(cmdClear, &QPushButton::clicked, this,
                [s] { s->addToPrice(QStringLiteral("MAIN-cmdClear_Click")); });
    if (mnuCalcAddToPrice)
        connect(mnuCalcAddToPrice, &QAction::triggered, this,
                [s] { s->addToPrice(QStringLiteral("MAIN-mnuCalcAddToPrice_Click")); });
    if (cmdLöschen)
        connect(cmdLöschen, &QPushButton::clicked, this, [s] { s->oldPrice(); });
    if (mnuOldPrice)
        connect(mnuOldPrice, &QAction::triggered, this, [s] { s->oldPrice(); });
    if (cmdAddPerHand)
        connect(cmdAddPerHand, &QPushButton::clicked, this, [s] { s->addPerHand(); });

    // Piece count and hand amount.
    if (txtStück) {
        txtStück->installEventFilter(s);
        installNumberFilter(txtStück, NumberField::Whole);
        connect(txtStück, &QLineEdit::textChanged, this, [s] { s->piecesChanged(); });
    }
    if (txtAddPerHand) {
        txtAddPerHand->installEventFilter(s);
        installNumberFilter(txtAddPerHand, NumberField::DecimalComma);
        connect(txtAddPerHand, &QLineEdit::textChanged, this, [s] { s->handChanged(); });
    }
}

} // namespace brivex
