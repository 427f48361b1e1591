/*
 * Builds and runs the offer print dialog. The constructor lays out the controls, wires the buttons
 * and runs loadStep under trapErrors. loadStep enables options from what the OfferSource holds,
 * then restores customer, remark and the seven boxes from the settings store. cmdPrint_Click
 * gathers an OfferInput from the controls and the last calculation and prints it through the
 * hidden rich box, then optionally the container and the editor document, and writes the entries
 * back to the store. unloadDialog marks the dialog unloaded and hides it, and a dialog handed to
 * leaveLoaded is parked in one file-level QPointer until takeLeftLoaded hands it back.
 */
#include "editor/frmPrint.h"

#include "core/editor/OfferPrintout.h"
#include "core/foundation/AppState.h"
#include "core/foundation/Currency.h"
#include "core/foundation/ErrorHandling.h"
#include "core/foundation/Settings.h"
#include "core/foundation/SystemReport.h"
#include "core/mainwindow/Calc.h"
#include "core/platform/AppError.h"
#include "core/platform/DateFormat.h"
#include "core/platform/Dialogs.h"
#include "editor/frmContainer.h"
#include "foundation/CommonControls.h"
#include "platform/ClassicFont.h"
#include "platform/PrintRichText.h"
#include "platform/Printer.h"
#include "platform/RichBox.h"
#include "platform/Units.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextCursor>

#include <algorithm>
#include <cmath>

namespace brivex {

namespace {

using placement::px;
using placement::twips;

// Holds at most one parked dialog. Being a QPointer, it reads as null once that dialog is
// destroyed elsewhere, so the functions below only ever see a live dialog or null.
QPointer<frmPrint> g_leftLoaded;

// A stored check state: "0" or "1"; anything that is not a number is a type mismatch.
Qt::CheckState storedState(const QString &key) {
    // The value is trimmed first, so " 1 " reads as checked, and any nonzero number, such as "2"
    // or "-1", also counts as checked. Text such as "abc" fails toInt and throws.
    bool ok = false;
    const int v = settings::storeGet(key).trimmed().toInt(&ok);
    if (!ok)
        throw AppError(err::TypeMismatch);
    return v != 0 ? Qt::Checked : Qt::Unchecked;
}

// Writes the two values storedState reads back: "1" for checked, "0" otherwise.
QString stateText(const QCheckBox *c) {
    return c->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
}

// The copy count: the leading number rounded half to even, as a 16-bit integer.
int copyCount(const QString &text) {
    // With the default rounding mode, nearbyint rounds ties to even, so a leading number of 2.5
    // gives 2 and 3.5 gives 4. The negated range test also rejects NaN, which fails both
    // comparisons. txtCopies allows five characters, so "99999" is possible and throws Overflow
    // before any printing, while counts inside the range pass through unchanged.
    const double v = std::nearbyint(LeadingNumber(text));
    if (!(v >= -32768.0 && v <= 32767.0))
        throw AppError(err::Overflow);
    return int(v);
}
} // namespace

// Hands over the parked dialog and empties the slot, so a second call returns nullptr until
// leaveLoaded parks another one.
frmPrint *frmPrint::takeLeftLoaded() {
    frmPrint *w = g_leftLoaded.data();
    g_leftLoaded = nullptr;
    return w;
}

// Parking a different dialog deletes the one already parked. Passing nullptr therefore deletes the
// parked dialog and empties the slot, while passing the parked dialog again keeps it.
void frmPrint::leaveLoaded(frmPrint *w) {
    if (g_leftLoaded && g_leftLoaded != w)
        delete g_leftLoaded.data();
    g_leftLoaded = w;
}

frmPrint::frmPrint(OfferSource source, QWidget *parent)
    : EscIgnoringDialog(parent), m_main(std::move(source)) {
    buildLayout();
    connect(chkKPrint, &QCheckBox::toggled, this, [this] { chkKPrint_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdPrinterSetup, &QPushButton::clicked, this, [this] { cmdPrinterSetup_Click(); });
    // loadStep runs after the connections, so restoring chkKPrint also fires toggled. If a stored
    // state fails to parse, loadStep stops at that box, and the boxes after it and the printer
    // label keep the state buildLayout gave them.
    trapErrors(QStringLiteral("Print-FormLoad"), [&] { loadStep(); });
}

void frmPrint::buildLayout() {
    setObjectName(QStringLiteral("frmPrint"));
    setWindowTitle(QStringLiteral("Drucken"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setFixedSize(px(6540), px(5820));
    setFont(QFont(QStringLiteral("Arial"), 10)); // 9.75 pt
    QFont windowFont(QStringLiteral("Arial"));
    windowFont.setPointSizeF(9.75);
    setFont(windowFont);
    const QFont controlFont = classicSansFont(8);

    // Every named control gets controlFont instead of the 9.75 pt window font. fraZusatz then sets
    // its own font afterwards.
    auto named = [&](QWidget *w, const char *name) {
        w->setObjectName(QString::fromUtf8(name));
        w->setFont(controlFont);
    };
    // The rows of a frame share the room below its caption, so the last one
    // stays inside the frame's border whatever the caption takes.
    auto check = [&](QGroupBox *frame, const char *name, const QString &text, int row, int rows) {
        auto *c = new QCheckBox(text, frame);
        named(c, name);
        frame->ensurePolished();
        // contentsRect is read after ensurePolished so the style's border and caption are already
        // counted, and 2 pixels are kept free at the bottom. Example: an adjusted room 80 pixels
        // high split into 5 rows gives step 16, so the rows start at top, top+16, and so on up to
        // top+64. A taller room is capped at 18 per row.
        const QRect room = frame->contentsRect().adjusted(0, 0, 0, -2);
        const int step = std::min(18, room.height() / rows);
        // The box spans the frame's width less 8 pixels on each side.
        c->setGeometry(8, room.top() + row * step, px(3375) - 16, step);
        return c;
    };

    fraPrint = new QGroupBox(QStringLiteral("Drucken von"), this);
    named(fraPrint, "fraPrint");
    fraPrint->setGeometry(twips(240, 240, 3375, 1575));
    chkCPrint = check(fraPrint, "chkCPrint", QStringLiteral("&Containertext"), 0, 5);
    chkFPrint = check(fraPrint, "chkFPrint", QStringLiteral("Eigene &Firmenanschrift"), 1, 5);
    chkKPrint = check(fraPrint, "chkKPrint", QStringLiteral("&Kommentar"), 2, 5);
    chkTD = check(fraPrint, "chkTD", QStringLiteral("Datum  / &Uhrzeit"), 3, 5);
    chkTD->setChecked(true);
    chkCalcPrint = check(fraPrint, "chkCalcPrint",
                         QStringLiteral("&Zusätzliche Information (Preise, etc.)"), 4, 5);
    chkCalcPrint->setChecked(true);

    fraZusatz = new QGroupBox(QStringLiteral("Erweiterte Optionen"), this);
    named(fraZusatz, "fraZusatz");
    fraZusatz->setFont(QFont(QStringLiteral("Arial"), 8));
    fraZusatz->setGeometry(twips(240, 1920, 3375, 855));
    chkMark = check(fraZusatz, "chkMark", QStringLiteral("Nur &markierten Text drucken"), 0, 2);
    // loadStep enables this box only when the editor has a selection.
    chkMark->setEnabled(false);
    chkOrig = check(fraZusatz, "chkOrig",
                    QStringLiteral("&Text zusätzlich formatiert drucken (1:1)"), 1, 2);

    cmdPrinterSetup = new QPushButton(QStringLiteral("Drucker &Einrichten"), this);
    named(cmdPrinterSetup, "cmdPrinterSetup");
    cmdPrinterSetup->setToolTip(QStringLiteral("Drucker Konfigurieren"));
    cmdPrinterSetup->setGeometry(twips(3720, 360, 2535, 495));
    cmdPrinterSetup->setAutoDefault(false);

    Label1 = new QLabel(QStringLiteral("Anzahl Kopien:"), this);
    named(Label1, "Label1");
    Label1->setGeometry(twips(3720, 990, 1095, 255));

    txtCopies = new QLineEdit(QStringLiteral("1"), this);
    named(txtCopies, "txtCopies");
    txtCopies->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtCopies->setMaxLength(5);
    txtCopies->setToolTip(QStringLiteral("Anzahl der Kopien"));
    txtCopies->setGeometry(twips(5520, 960, 735, 285));
    // Mouse tracking delivers MouseMove without a pressed button, so merely hovering makes the box
    // read-only in eventFilter until the next key press or focus-in. Without a context menu, no
    // menu paste reaches the text past the digit filter.
    txtCopies->setMouseTracking(true);
    txtCopies->setContextMenuPolicy(Qt::NoContextMenu);
    txtCopies->installEventFilter(this);

    lblKunde = new QLabel(QStringLiteral("Kunde (Name, Anschrift ...)"), this);
    named(lblKunde, "lblKunde");
    lblKunde->setGeometry(twips(3720, 1320, 2055, 255));

    txtKunde = new QLineEdit(this);
    named(txtKunde, "txtKunde");
    txtKunde->setGeometry(twips(3720, 1560, 2535, 1215));
    txtKunde->installEventFilter(this);

    lblComment = new QLabel(QStringLiteral("Bemerkung:"), this);
    named(lblComment, "lblComment");
    lblComment->setGeometry(twips(240, 2880, 855, 255));
    // Wide enough for its text in the fonts found here.
    lblComment->resize(std::max(lblComment->width(), lblComment->sizeHint().width()),
                       lblComment->height());

    txtComment = new QPlainTextEdit(this);
    named(txtComment, "txtComment");
    txtComment->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtComment->setTabChangesFocus(true);
    txtComment->setGeometry(twips(240, 3120, 6015, 1335));
    txtComment->installEventFilter(this);

    lblStdPrinter = new QLabel(this);
    lblStdPrinter->setObjectName(QStringLiteral("lblStdPrinter"));
    lblStdPrinter->setFrameShape(QFrame::Box);
    lblStdPrinter->setAlignment(Qt::AlignCenter);
    lblStdPrinter->setGeometry(twips(240, 4560, 6015, 360));

    cmdCancel = new QPushButton(QStringLiteral("&Abbrechen"), this);
    named(cmdCancel, "cmdCancel");
    cmdCancel->setToolTip(QStringLiteral("Abbrechen"));
    cmdCancel->setGeometry(twips(240, 5040, 1935, 615));
    // Cancel is the only default button, so Enter activates it rather than printing. eventFilter
    // takes the default away while the customer or remark field has focus.
    cmdCancel->setDefault(true);

    cmdPrint = new QPushButton(QStringLiteral("&Drucken"), this);
    named(cmdPrint, "cmdPrint");
    cmdPrint->setToolTip(QStringLiteral("Drucken"));
    cmdPrint->setGeometry(twips(4320, 5040, 1935, 615));
    cmdPrint->setAutoDefault(false);

    // Never shown: it only holds the offer text while it is formatted and printed.
    rtfPrint = new RichBox(this);
    rtfPrint->setObjectName(QStringLiteral("rtfPrint"));
    rtfPrint->hide();

    setTabOrder(chkCPrint, chkFPrint);
    setTabOrder(chkFPrint, chkKPrint);
    setTabOrder(chkKPrint, chkTD);
    setTabOrder(chkTD, chkCalcPrint);
    setTabOrder(chkCalcPrint, chkMark);
    setTabOrder(chkMark, chkOrig);
    setTabOrder(chkOrig, cmdPrinterSetup);
    setTabOrder(cmdPrinterSetup, txtCopies);
    setTabOrder(txtCopies, txtKunde);
    setTabOrder(txtKunde, txtComment);
    setTabOrder(txtComment, cmdCancel);
    setTabOrder(cmdCancel, cmdPrint);

    // rect() is in local coordinates, so this centres the dialog on the parent's frame. Without a
    // parent, the dialog keeps the position Qt gives it.
    if (parentWidget()) {
        const QRect pr = parentWidget()->frameGeometry();
        move(pr.center() - rect().center());
    }
}

// Enables options from the source: container text only when the container holds records, company
// address and prices only when present, and selection-only when the editor has a selection. The
// stored states then overwrite the checked states set here but not the enabled states, so a
// disabled box can come back checked.
void frmPrint::loadStep() {
    chkKPrint_Click();
    chkCPrint->setEnabled(m_main.containerHoldsRecords());
    const bool hasAddress = !m_main.companyAddress().isEmpty();
    chkFPrint->setEnabled(hasAddress);
    chkFPrint->setChecked(hasAddress);
    const QString &gross = m_main.lastCalc().label(CalcLabel::lblBruttoGesamt).caption;
    // LeadingNumber reads the number that starts the caption. A total that reads as 0 leaves the
    // price block both disabled and unchecked.
    const bool hasTotal = LeadingNumber(gross) != 0;
    chkCalcPrint->setEnabled(hasTotal);
    chkCalcPrint->setChecked(hasTotal);
    chkMark->setEnabled(m_main.editor().SelLength() >= 1);
    rtfPrint->clear();

    txtKunde->setText(settings::storeGet(QStringLiteral("Kunde")));
    txtComment->setPlainText(settings::storeGet(QStringLiteral("Kommentar")));
    QCheckBox *const boxes[] = {chkCPrint,    chkFPrint, chkKPrint, chkTD,
                                chkCalcPrint, chkMark,   chkOrig};
    for (int i = 0; i < 7; ++i) {
        // Keys S1 to S7 follow the array order, from chkCPrint to chkOrig. cmdPrint_Click writes
        // them in the same order, so both arrays must stay aligned.
        boxes[i]->setCheckState(storedState(QStringLiteral("S") + QString::number(i + 1)));
        // setCheckState emits toggled only on a change, so this explicit call keeps the remark
        // controls in step when the stored state equals the current one.
        if (boxes[i] == chkKPrint)
            chkKPrint_Click();
    }
    showDefaultPrinter();
}

void frmPrint::showDefaultPrinter() {
    QString name, driver, port;
    // ReadDefaultPrinter fills all three out-parameters, but only the name is shown.
    ReadDefaultPrinter(name, driver, port);
    lblStdPrinter->setText(QStringLiteral("Aktueller Drucker: ") + name);
}

// The remark text is kept while it is disabled; cmdPrint_Click only uses it when chkKPrint is
// checked.
void frmPrint::chkKPrint_Click() {
    const bool on = chkKPrint->isChecked();
    txtComment->setEnabled(on);
    lblComment->setEnabled(on);
}

// Cancel, the close box and a successful print all end here. The widget is only hidden, not
// deleted. Clearing the parked slot when it holds this dialog keeps takeLeftLoaded from returning
// an unloaded dialog.
void frmPrint::unloadDialog() {
    m_loaded = false;
    hide();
    if (g_leftLoaded == this)
        g_leftLoaded = nullptr;
}

void frmPrint::cmdCancel_Click() { unloadDialog(); }

void frmPrint::cmdPrinterSetup_Click() {
    trapErrors(QStringLiteral("Print-mnuPrinterSetup"), [&] {
        CommonDialog dialog(this);
        dialog.Flags = CommonDialog::PrintSetup;
        dialog.ShowPrinter();
        // The label is refreshed after the setup dialog returns, so a printer chosen there is
        // shown at once.
        showDefaultPrinter();
    });
}

void frmPrint::cmdPrint_Click() {
    try {
        const RichBox &editor = m_main.editor();
        rtfPrint->clear();
        // The dialog is hidden before printing. Only the success path reaches unloadDialog, so
        // after any error the dialog stays hidden with m_loaded still true.
        hide();
        // The copy count is applied before the printer check, so a bad count throws Overflow even
        // when no printer exists.
        Printer::setCopies(copyCount(txtCopies->text()));
        if (!Printer::available())
            throw AppError(err::PrinterError);

        OfferInput in;
        in.withCompany = chkFPrint->isChecked();
        in.companyAddress = m_main.companyAddress();
        in.customer = txtKunde->text();
        in.withRemark = chkKPrint->isChecked();
        in.remark = txtComment->toPlainText();
        in.withDateTime = chkTD->isChecked();
        in.date = currentDateText();
        in.time = currentTimeText();
        // chkMark counts only while the editor still has a selection; otherwise the whole text is
        // quoted.
        const bool onlySelection = chkMark->isChecked() && editor.SelLength() > 0;
        in.quoted = onlySelection ? editor.SelText() : editor.Text();
        in.withPrices = chkCalcPrint->isChecked();
        if (in.withPrices) {
            OfferPriceLines &p = in.prices;
            p.fontName = editor.SelFontName();
            // The values as the main window shows them.
            const CalcResult &calc = m_main.lastCalc();
            // Captions are copied as the main window displays them; nothing is recalculated here.
            auto shown = [&calc](CalcLabel l) { return calc.label(l).caption; };
            p.textLength = shown(CalcLabel::lblTextlenBox);
            p.heightUnit = m_main.heightUnit();
            p.height = shown(CalcLabel::lbltexthöhe);
            p.unitNet = shown(CalcLabel::lblEinzelpreisZeichen);
            p.unitGross = shown(CalcLabel::lblEinzelBrutto);
            p.pieces = m_main.piecesText();
            p.pieceNet = shown(CalcLabel::lblStückp);
            p.netAll = shown(CalcLabel::lblPreisNetto);
            p.adjustment = shown(CalcLabel::lblAufpreisSolo);
            p.netTotal = shown(CalcLabel::lblPNettoAuf);
            p.vatRate = shown(CalcLabel::lblMwstSatz);
            p.vatShare = shown(CalcLabel::lblMwstAnteil);
            p.grossTotal = shown(CalcLabel::lblBruttoGesamt);
        }
        // The offer is composed into the hidden box, then given a plain print format at size 10
        // before printing.
        rtfPrint->setText(OfferPrintoutText(in));
        SetPlainPrintFormat(*rtfPrint->document(), 10);

        const QString title = settings::appTitle();
        // Builds the footer anew for each document that uses it. The container printout gets the
        // bare title as its footer and a date and time header instead.
        auto footer = [&] {
            return DocumentFooter(title, m_main.documentPanelText(), m_main.documentPath());
        };
        // Printing order: the offer, then the container text, then the formatted document, each as
        // its own PrintRichText call.
        PrintRichText(*rtfPrint->document(), 1440, QString(), footer(), font());
        if (chkCPrint->isChecked()) {
            PrintRichText(frmContainer::get()->document(), 1440,
                          ContainerPrintoutHeader(currentDateText(), currentTimeText()), title,
                          font());
        }
        if (chkOrig->isChecked()) {
            PrintRichText(*editor.document(), 1440, FormattedTextHeader(editor.SelFontName()),
                          footer(), font());
        }

        // The store is written only after all printing went through. An exception skips this, so
        // the previous entries stay stored.
        settings::storeSet(QStringLiteral("Kunde"), txtKunde->text());
        settings::storeSet(QStringLiteral("Kommentar"), txtComment->toPlainText());
        QCheckBox *const boxes[] = {chkCPrint,    chkFPrint, chkKPrint, chkTD,
                                    chkCalcPrint, chkMark,   chkOrig};
        for (int i = 0; i < 7; ++i)
            settings::storeSet(QStringLiteral("S") + QString::number(i + 1), stateText(boxes[i]));
        unloadDialog();
    } catch (const AppError &e) {
        // A missing printer only shows a message and returns. Other AppErrors and any other
        // exception go to the handlers with the context name.
        if (e.number == err::PrinterError) {
            dlg::MsgBox(QStringLiteral("Fehler: Kein Drucker installiert!"), dlg::OkOnly,
                        QStringLiteral("Brivex Print Control"));
            return;
        }
        handleError(e, QStringLiteral("Print-mnuPrint"));
    } catch (...) {
        handleCurrentException(QStringLiteral("Print-mnuPrint"));
    }
}

bool frmPrint::eventFilter(QObject *o, QEvent *e) {
    if (o == txtCopies) {
        switch (e->type()) {
        case QEvent::FocusIn:
            txtCopies->setReadOnly(false);
            // The queued call selects the text again after the current event has been handled, so
            // the selection also holds once the focus change has finished.
            QMetaObject::invokeMethod(
                txtCopies, [this] { txtCopies->selectAll(); }, Qt::QueuedConnection);
            txtCopies->selectAll();
            break;
        case QEvent::MouseMove:
            txtCopies->setReadOnly(true);
            break;
        // Editing and navigation keys and a single digit pass to the box; any other key with text
        // is swallowed. Example: "7" passes, "a" or "-" is swallowed, and Left passes because its
        // text is empty.
        case QEvent::KeyPress: {
            auto *k = static_cast<QKeyEvent *>(e);
            txtCopies->setReadOnly(false);
            const QString t = k->text();
            switch (k->key()) {
            case Qt::Key_Backspace:
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Escape:
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
                return false;
            default:
                break;
            }
            if (t.isEmpty())
                return false; // navigation keys, modifiers
            if (t.size() == 1 && t.at(0) >= QLatin1Char('0') && t.at(0) <= QLatin1Char('9'))
                return false;
            return true; // swallowed
        }
        default:
            break;
        }
    } else if (o == txtKunde || o == txtComment) {
        if (e->type() == QEvent::FocusIn)
            cmdCancel->setDefault(false);
        else if (e->type() == QEvent::FocusOut)
            cmdCancel->setDefault(true);
    }
    // Everything not returned above, including every event for other objects, goes on to the base
    // filter.
    return QDialog::eventFilter(o, e);
}

void frmPrint::closeEvent(QCloseEvent *e) {
    // The close box unloads the dialog exactly as Cancel does before the base class handles the
    // event.
    unloadDialog();
    QDialog::closeEvent(e);
}

} // namespace brivex
