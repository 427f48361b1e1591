/*
 * Runs the roll-goods dialog: a PriceListEditor holds the foil list, and the calculator below it
 * prices a cut of the selected row. The editor reaches the calculator through three callbacks, and
 * the three dimension fields reach it through eventFilter. Both paths end in calc, which wraps
 * calcCore in trapErrors and blanks the results when it fails. cmdNotiz_Click recalculates and
 * appends the result as a record to the container, while m_closing and m_enterMove stop the
 * focus-out calculation during closing or an Enter move.
 */
#include "pricelists/frmVoll.h"

#include "core/foundation/AppState.h"
#include "core/foundation/ErrorHandling.h"
#include "core/platform/Dialogs.h"
#include "editor/frmContainer.h"
#include "platform/ModalRun.h"
#include "pricelists/PriceListEditor.h"

#include <QAction>
#include <QEventLoop>
#include <QFocusEvent>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTimer>

namespace brivex {

namespace {
QFont sansFont() { return classicSansFont(); }
} // namespace

frmVoll::frmVoll(const ProgramSettings &settings, QWidget *parent)
    : EscIgnoringDialog(parent), m_settings(settings) {
    setObjectName(QStringLiteral("frmVoll"));
    setWindowTitle(QStringLiteral("Rollenware kalkulieren"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSizeF(8.25);
    setFont(arial);
    setFixedSize(twipsToPixels({0, 0, 7095, 7215}).size());

    // The editor exists before calculatorStates runs at the end, since that reads its rows, and
    // the callbacks are set only after buildCalculator, so none can reach a control not yet built.
    m_editor = new PriceListEditor(this, PriceListEditorDesign::voll(), m_settings);
    buildCalculator();
    m_editor->onSelectionClick = [this] { calc(); };
    m_editor->onTimerTick = [this] { calculatorStates(); };
    m_editor->onSaved = [this] {
        m_editor->clearBoxes();
        accept();
    };

    // Load: the list is read here; the calculator starts from its design values.
    if (m_editor->readList()) {
        // After a successful read the view button starts enabled only when the container already
        // holds text.
        tryStep([&] { cmdContainerLook->setEnabled(frmContainer::get()->hasText()); });
        m_unit = RollUnit::Metre;
    }
    // Runs whether or not the list was read: with no rows the whole calculator frame starts
    // disabled.
    calculatorStates();
}

frmVoll::~frmVoll() {
    // No recalculation while the fields go away.
    m_closing = true;
    // Removing the filters as well keeps any later event of the three boxes from reaching
    // eventFilter while this object is destroyed.
    for (QLineEdit *e : {txtHöhe, txtBreite, txtStück})
        e->removeEventFilter(this);
}

void frmVoll::Control_Scroll(QWidget *list) { m_editor->Control_Scroll(list); }

void frmVoll::buildCalculator() {
    auto px = [](int l, int t, int w, int h) { return twipsToPixels({l, t, w, h}); };
    auto label = [](QWidget *parent, const QString &text, const QRect &g) {
        auto *l = new QLabel(text, parent);
        l->setFont(sansFont());
        l->setGeometry(g);
        return l;
    };
    auto field = [this](QWidget *parent, const char *name, const QString &text, const QRect &g) {
        auto *e = new QLineEdit(text, parent);
        e->setObjectName(QString::fromUtf8(name));
        e->setFont(sansFont());
        e->setGeometry(g);
        // Each field gets the dialog as its event filter; that is how focus changes and keys of
        // the three boxes reach eventFilter.
        e->installEventFilter(this);
        return e;
    };

    fraCalc = new QGroupBox(QStringLiteral("Rollenware kalkulieren"), this);
    fraCalc->setObjectName(QStringLiteral("fraCalc"));
    fraCalc->setGeometry(px(120, 4800, 5040, 1440));

    label(fraCalc, QStringLiteral("Länge"), px(120, 240, 1095, 255));
    txtHöhe = field(fraCalc, "txtHöhe", QStringLiteral("1.00"), px(120, 480, 1095, 285));
    txtHöhe->setMaxLength(15);
    label(fraCalc, QStringLiteral("Breite"), px(1320, 240, 1095, 255));
    txtBreite = field(fraCalc, "txtBreite", QStringLiteral("1.00"), px(1320, 480, 1095, 285));
    txtBreite->setMaxLength(15);
    label(fraCalc, QStringLiteral("Stück"), px(2520, 240, 735, 255));
    txtStück = field(fraCalc, "txtStück", QStringLiteral("1"), px(2520, 480, 735, 285));
    txtStück->setAlignment(Qt::AlignCenter);

    Picture1 = new QWidget(fraCalc);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(px(3480, 180, 1440, 840));
    auto option = [&](const char *name, const QString &text, const QString &tip, int top) {
        auto *o = new QRadioButton(text, Picture1);
        o->setObjectName(QString::fromUtf8(name));
        o->setFont(sansFont());
        o->setToolTip(tip);
        o->setGeometry(px(0, top, 1440, 255));
        return o;
    };
    Option1 =
        option("Option1", QStringLiteral("in mm"), QStringLiteral("Angaben in Millimeter"), 0);
    Option2 =
        option("Option2", QStringLiteral("in cm"), QStringLiteral("Angaben in Zentimeter"), 280);
    Option3 = option("Option3", QStringLiteral("in m"), QStringLiteral("Angaben in Meter"), 560);
    // Option3 starts checked to match m_unit's metre default. calcCore reads the unit from these
    // buttons, while m_unit, set by the click handlers below, is what the record and sm() report.
    Option3->setChecked(true);

    cmdNotiz = new QPushButton(fraCalc);
    cmdNotiz->setObjectName(QStringLiteral("cmdNotiz"));
    cmdNotiz->setIcon(QIcon::fromTheme(QStringLiteral("document-export"),
                                       style()->standardIcon(QStyle::SP_ArrowRight)));
    cmdNotiz->setToolTip(QStringLiteral("Text in Container"));
    cmdNotiz->setAutoDefault(false);
    cmdNotiz->setGeometry(px(120, 900, 495, 420));
    cmdContainerLook = new QPushButton(fraCalc);
    cmdContainerLook->setObjectName(QStringLiteral("cmdContainerLook"));
    cmdContainerLook->setIcon(
        QIcon::fromTheme(QStringLiteral("document-preview"),
                         style()->standardIcon(QStyle::SP_FileDialogContentsView)));
    cmdContainerLook->setToolTip(QStringLiteral("Container einsehen"));
    cmdContainerLook->setAutoDefault(false);
    cmdContainerLook->setEnabled(false);
    cmdContainerLook->setGeometry(px(720, 900, 495, 420));

    fraPreis = new QGroupBox(this);
    fraPreis->setObjectName(QStringLiteral("fraPreis"));
    fraPreis->setGeometry(px(120, 6300, 5040, 855));
    const QString resultStyle = QStringLiteral("QLabel { color: rgb(0, 255, 0); background: rgb(0, "
                                               "0, 128); font-weight: bold; padding-right: 3px; }");
    label(fraPreis, QStringLiteral("Preis netto:"), px(120, 150, 1560, 285));
    lblPreis = label(fraPreis, QStringLiteral("0,00 EUR"), px(1800, 120, 3120, 300));
    lblPreis->setObjectName(QStringLiteral("lblPreis"));
    lblPreis->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblPreis->setStyleSheet(resultStyle);
    label(fraPreis, QStringLiteral("Preis brutto:"), px(120, 480, 1560, 285));
    lblPBrutto = label(fraPreis, QStringLiteral("0,00 EUR"), px(1800, 450, 3120, 300));
    lblPBrutto->setObjectName(QStringLiteral("lblPBrutto"));
    lblPBrutto->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblPBrutto->setStyleSheet(resultStyle);

    connect(Option1, &QRadioButton::clicked, this, [this] {
        m_unit = RollUnit::Millimetre;
        calc();
    });
    connect(Option2, &QRadioButton::clicked, this, [this] {
        m_unit = RollUnit::Centimetre;
        calc();
    });
    connect(Option3, &QRadioButton::clicked, this, [this] {
        m_unit = RollUnit::Metre;
        calc();
    });
    connect(cmdNotiz, &QPushButton::clicked, this, [this] { cmdNotiz_Click(); });
    connect(cmdContainerLook, &QPushButton::clicked, this, [this] { cmdContainerLook_Click(); });
}

// The timer's two calculator states.
void frmVoll::calculatorStates() {
    // The frame is enabled only while the list has rows.
    fraCalc->setEnabled(m_editor->rows().count() > 0);
    cmdNotiz->setEnabled(shownTotalIsNotZero());
}

// By the amount shown, not the unrounded one: a total that reads "0,00 EUR"
// gives no record.
bool frmVoll::shownTotalIsNotZero() const {
    // A failed calc writes exactly this zero text into the label, so the check answers false then
    // as well.
    return lblPreis->text() != Currency().format(QStringLiteral("EUR"));
}

void frmVoll::calcCore() {
    // A field whose leading number is 0 is rewritten to its default before anything is read, so
    // calcRollGoods never gets a zero length, width or count; a width reading "0" becomes "1.00"
    // and is priced as 1.
    if (LeadingNumber(txtHöhe->text()) == 0)
        txtHöhe->setText(QStringLiteral("1.00"));
    if (LeadingNumber(txtBreite->text()) == 0)
        txtBreite->setText(QStringLiteral("1.00"));
    if (LeadingNumber(txtStück->text()) == 0)
        txtStück->setText(QStringLiteral("1"));
    const double L = LeadingNumber(txtHöhe->text());
    const double B = LeadingNumber(txtBreite->text());
    const double N = LeadingNumber(txtStück->text());
    const int row = m_editor->rows().selected();
    // With no row selected the price is 0.
    const double P = row >= 0 ? LeadingNumber(m_editor->rows().cells().at(row)) : 0.0;
    // Option3 is tested first; with no button checked the calculation uses millimetres.
    RollUnit unit = RollUnit::Millimetre;
    if (Option3->isChecked())
        unit = RollUnit::Metre;
    else if (Option2->isChecked())
        unit = RollUnit::Centimetre;
    // m_result keeps the whole result for a record; m_temp and m_temp2 hold the piece and net
    // values that Temp() and Temp2() return.
    const RollGoodsResult r = calcRollGoods(L, B, unit, P, N, m_settings.VatPercent);
    m_result = r;
    m_temp = r.piece;
    m_temp2 = r.net;
    lblPreis->setText(r.net.format(QStringLiteral("EUR")));
    lblPBrutto->setText(r.gross.format(QStringLiteral("EUR")));
}

bool frmVoll::calc() {
    bool ok = false;
    // ok is set only after calcCore returns, so calc returns false whenever calcCore threw.
    trapErrors(QStringLiteral("VOLL-calc"), [&] {
        try {
            calcCore();
            ok = true;
        } catch (...) {
            // No stale figures after a failed calculation: the results read
            // zero and nothing can be sent to the container.
            m_result = RollGoodsResult();
            m_temp = Currency();
            m_temp2 = Currency();
            lblPreis->setText(Currency().format(QStringLiteral("EUR")));
            lblPBrutto->setText(Currency().format(QStringLiteral("EUR")));
            cmdNotiz->setEnabled(false);
            throw;
        }
    });
    return ok;
}

void frmVoll::cmdNotiz_Click() {
    // The record shows a fresh calculation of what the fields say now.
    if (!calc() || !shownTotalIsNotZero())
        return;
    trapErrors(QStringLiteral("VOLL-cmdNotiz"), [&] {
        const int row = m_editor->rows().selected();
        RollGoodsRecordData d;
        // Without a selected row the record has no foil name or price cell, matching the price of
        // 0 used by calcCore.
        if (row >= 0) {
            d.foilName = m_editor->rows().names().at(row);
            d.priceCell = m_editor->rows().cells().at(row);
        }
        // The texts are taken after calc, so a field calcCore reset appears with its default.
        d.piecesText = txtStück->text();
        d.lengthText = txtHöhe->text();
        d.widthText = txtBreite->text();
        d.unit = m_unit;
        d.vatPercent = m_settings.VatPercent;
        d.result = m_result;
        // Appended whole, in one step; the container tells the main window.
        frmContainer::get()->AppendRecord(rollGoodsRecordText(d));
        cmdContainerLook->setEnabled(true);
        txtHöhe->setFocus();
    });
}

void frmVoll::cmdContainerLook_Click() { modal::show(frmContainer::get()); }

void frmVoll::done(int r) {
    // Unload: the boxes are emptied; unsaved rows are dropped.
    m_closing = true;
    m_editor->clearBoxes();
    m_editor->Timer1->stop();
    QDialog::done(r);
}

// True means the key is discarded. Keys without text pass; a comma is swallowed and a dot inserted
// instead, so typing "1,5" gives "1.5"; digits, dots and backspace pass; every other character is
// dropped, in txtStück too.
bool frmVoll::filterDimensionKey(QLineEdit *box, QKeyEvent *e) {
    if (isNonCharacterKey(e))
        return false;
    const QString t = e->text();
    if (t.isEmpty())
        return false;
    const QChar c = t.at(0);
    if (c == QLatin1Char(',')) {
        box->insert(QStringLiteral("."));
        return true;
    }
    if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.') ||
        c.unicode() == 8)
        return false;
    if (e->key() == Qt::Key_Backspace)
        return false;
    return true;
}

bool frmVoll::eventFilter(QObject *watched, QEvent *event) {
    auto *box = qobject_cast<QLineEdit *>(watched);
    if (!box || (box != txtHöhe && box != txtBreite && box != txtStück))
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        // Deferred until the current event is handled, so the mouse press that gave the focus
        // cannot undo the selection; typing then replaces the whole text.
        QTimer::singleShot(0, box, [box] { box->selectAll(); });
        break;
    case QEvent::FocusOut: {
        // Leaving the box calculates; a message box or a menu taking the
        // focus for a moment, or Enter (which calculates itself), does not.
        const Qt::FocusReason why = static_cast<QFocusEvent *>(event)->reason();
        if (!m_closing && !m_enterMove && why != Qt::ActiveWindowFocusReason &&
            why != Qt::PopupFocusReason)
            calc();
        break;
    }
    case QEvent::ShortcutOverride: {
        // Accepting the override keeps Return and Enter from being taken as a shortcut, so they
        // arrive below as a KeyPress.
        auto *ke = static_cast<QKeyEvent *>(event);
        if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter)
            event->accept();
        break;
    }
    case QEvent::KeyPress: {
        auto *ke = static_cast<QKeyEvent *>(event);
        if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
            QLineEdit *next = box == txtHöhe ? txtBreite : box == txtBreite ? txtHöhe : txtHöhe;
            // Enter toggles between txtHöhe and txtBreite and goes from txtStück to txtHöhe;
            // m_enterMove is up only during setFocus, so that move's focus-out does not calculate
            // and the single calc follows.
            m_enterMove = true;
            next->setFocus();
            m_enterMove = false;
            calc();
            return true;
        }
        const bool discard = filterDimensionKey(box, ke);
        // The filter sees the key before txtStück inserts it, so this calc prices the old count
        // and the KeyRelease calc the new one: typing 2 after "1" calculates with 1, then with 12.
        if (box == txtStück && !ke->text().isEmpty() && !isNonCharacterKey(ke))
            calc();
        return discard;
    }
    case QEvent::KeyRelease:
        if (box == txtStück)
            calc();
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace brivex
