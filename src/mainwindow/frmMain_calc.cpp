// The main window's price calculation. Calc() reads the controls, the pure
// ComputeCalc() does the arithmetic, and Calc() writes back only what differs
// (so a mouse movement that changes nothing lays nothing out again). Its
// inputs (the letter-height list, the surcharge and discount fields and
// combos with their pick list, the calculator list and the piece count) are
// handled by the calculation side, which wireCalc() makes with its controls.
#include "mainwindow/frmMain.h"

#include "core/foundation/AppState.h"
#include "core/foundation/ErrorHandling.h"
#include "core/mainwindow/Calc.h"
#include "editor/EditorSide.h"
#include "foundation/CommonControls.h"
#include "mainwindow/CalcSide.h"

#include <QAction>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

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
        if (!m_calcSide)
            return;
        CalcSide &side = *m_calcSide;
        CalcInput in;
        in.selLength = rtfText->SelLength();
        in.selStart = rtfText->SelStart();
        in.countBlanks = m_settings.CountBlanks;
        if (in.selLength >= 1)
            in.selText = rtfText->SelText();

        // The priced height is the highlighted row: a row that is only current
        // (Qt makes one current when the list gets the focus) is not chosen.
        in.heightIndex = -1;
        if (const QModelIndexList rows = cboBuchstabenhöhe->selectionModel()->selectedIndexes();
            !rows.isEmpty())
            in.heightIndex = rows.first().row();
        if (in.heightIndex >= 0) {
            if (QListWidgetItem *it = cboBuchstabenhöhe->item(in.heightIndex))
                in.heightName = it->text();
            if (QListWidgetItem *it = List1->item(in.heightIndex))
                in.priceCell = it->text();
        }
        in.pieces = txtStück->text();
        in.surchargeEuro = txtProzentDM->text();
        in.discountEuro = txtRabattDM->text();
        in.fixedSurcharge = cboAufpreis->currentText();
        in.fixedDiscount = cboRabatt->currentText();
        in.addOnPerPiece = m_calcSide->last.AddOnPerPiece;
        in.vatPercent = m_settings.VatPercent;
        in.heightUnit = m_settings.HeightUnit;
        if (StatusBar1->panelCount() >= 1)
            in.panel1Text = StatusBar1->panelText(1);
        in.selFontName = rtfText->SelFontName();
        in.caretLine = rtfText->caretLine();

        // The line-break selection and the count come first: a run whose inputs are those of
        // the last run (a mouse movement, a key that changed nothing) has
        // nothing new to write but the enabled states.
        if (in.selLength >= 1 && in.selText == QStringLiteral("\r\n"))
            return;
        // The editor keeps the counts of its text and of the selection.
        const TextCounts counts =
            in.selLength < 1 ? rtfText->textCounts() : rtfText->selectionCounts();
        in.countedLength = CountedLength(counts, in.countBlanks == 1);
        in.countedObjects = int32_t(counts.objects);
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

        m_calcSide->last.TextLength = r.textLength;
        m_calcSide->last.NetPrice = r.netPrice;
        m_calcSide->last.AdjustmentSum = r.adjustmentSum;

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

        if (!same && StatusBar1->panelCount() >= 2) {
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

QString frmMain::piecesText() const { return txtStück->text(); }

LastCalculation &frmMain::lastCalculation() { return m_calcSide->last; }

// ---------------------------------------------------------------------------
// Letter heights

bool frmMain::LoadLetterHeights(const QString &errorLabel) {
    return m_calcSide->loadHeights(errorLabel);
}

void frmMain::EditDatabase() {
    trapErrors(QStringLiteral("MAIN-EditDatabase"), [&] {
        LoadLetterHeights(QStringLiteral("MAIN-EditDatabase"));
        rtfText->setFocus();
    });
}

void frmMain::mnuDatabase_Click() {
    LaunchData();
    EditDatabase();
}

// ---------------------------------------------------------------------------
// Fixed combos

void frmMain::FillFixedCombos() { m_calcSide->fillFixedCombos(); }

void frmMain::OpenOptions(const QString &errorLabel) {
    trapErrors(errorLabel, [&] {
        LaunchOptions();
        FillFixedCombos();
        rtfText->setFocus();
    });
}

// ---------------------------------------------------------------------------
// Wiring

void frmMain::wireCalc() {
    CalcControls c;
    c.cboBuchstabenhöhe = cboBuchstabenhöhe;
    c.List1 = List1;
    c.txtProzent = txtProzent;
    c.txtRabatt = txtRabatt;
    c.txtProzentDM = txtProzentDM;
    c.txtRabattDM = txtRabattDM;
    c.txtStück = txtStück;
    c.txtAddPerHand = txtAddPerHand;
    c.cboAufpreis = cboAufpreis;
    c.cboRabatt = cboRabatt;
    c.lblcboChange1 = lblcboChange1;
    c.lblcboChange2 = lblcboChange2;
    c.cboCalc = cboCalc;
    c.lblRCalc = lblRCalc;
    c.mnuEdit = mnuEdit;
    c.mnuEditCalc = mnuEditCalc;
    c.rtfText = rtfText;
    c.window = this;
    c.calc = [this] { Calc(); };
    c.editPriceList = [this] { mnuDatabase_Click(); };
    auto *s = new CalcSide(std::move(c), m_settings, this);
    m_calcSide = s;
    {
        // Until the first run the labels show their design captions.
        auto design = std::make_shared<CalcResult>();
        for (int i = 0; i < CalcLabelCount; ++i)
            if (const auto *l = findChild<QLabel *>(calcLabelName(CalcLabel(i))))
                design->labels[size_t(i)].caption = l->text();
        s->lastResult = std::move(design);
    }

    // The editor's key and mouse events run Calc from the editor side; the
    // side's own controls are connected by the side. Here the buttons and
    // menu items of its commands.
    connect(mnuDatabase, &QAction::triggered, this, [this] { mnuDatabase_Click(); });
    connect(mnuEditDatabase, &QAction::triggered, this, [this] { mnuDatabase_Click(); });
    connect(cmdAufpreisListe, &QPushButton::clicked, s, [s] { s->pickList(true); });
    connect(cmdRabatteListe, &QPushButton::clicked, s, [s] { s->pickList(false); });
    connect(cmdOptions, &QPushButton::clicked, this,
            [this] { OpenOptions(QStringLiteral("MAIN-cmdOptions")); });
    connect(mnuEinstellungen, &QAction::triggered, this,
            [this] { OpenOptions(QStringLiteral("MAIN-mnuEinstellungen_Click")); });

    // Calculator list.
    connect(cmdAdd, &QPushButton::clicked, s, [s] { s->calcAdd(); });
    connect(mnuCalcAdd, &QAction::triggered, s, [s] { s->calcAdd(); });
    connect(cmdSub, &QPushButton::clicked, s,
            [s] { s->calcSub(QStringLiteral("MAIN-cmdSub_Click")); });
    connect(mnuCalcSub, &QAction::triggered, s,
            [s] { s->calcSub(QStringLiteral("MAIN-mnuCalcSub")); });
    connect(cmdDestroy, &QPushButton::clicked, s,
            [s] { s->calcClear(QStringLiteral("MAIN-cmdDestroy_Click")); });
    connect(mnuCalcClear, &QAction::triggered, s,
            [s] { s->calcClear(QStringLiteral("MAIN-mnuCalcClear")); });
    connect(cmdClear, &QPushButton::clicked, s,
            [s] { s->addToPrice(QStringLiteral("MAIN-cmdClear_Click")); });
    connect(mnuCalcAddToPrice, &QAction::triggered, s,
            [s] { s->addToPrice(QStringLiteral("MAIN-mnuCalcAddToPrice_Click")); });
    connect(cmdLöschen, &QPushButton::clicked, s, [s] { s->oldPrice(); });
    connect(mnuOldPrice, &QAction::triggered, s, [s] { s->oldPrice(); });
    connect(cmdAddPerHand, &QPushButton::clicked, s, [s] { s->addPerHand(); });
}

} // namespace brivex
