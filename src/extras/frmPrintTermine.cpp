/*
 * Runs the appointment print dialog. Four exclusive options pick the rows to print, two masked
 * date fields give a period, and a digits-only box gives the number of copies. The constructor
 * copies both appointment lists, so the dialog prints what the planner held when it opened.
 * cmdPrint_Click checks the dates, sets the copies and has printoutText build the text from the
 * chosen list. It puts that text into a hidden text edit and prints the document, closing the
 * dialog with accept on success. The event filter selects a field's text on focus and locks the
 * copies box against mouse input.
 */
#include "extras/frmPrintTermine.h"

#include "core/foundation/ErrorHandling.h"
#include "core/foundation/Settings.h"
#include "core/foundation/SystemReport.h"
#include "core/platform/AppError.h"
#include "core/platform/Clock.h"
#include "core/platform/DateFormat.h"
#include "core/platform/Dialogs.h"
#include "foundation/XP_ProgressBar.h"
#include "platform/ClassicFont.h"
#include "platform/DigitsValidator.h"
#include "platform/PrintRichText.h"
#include "platform/Printer.h"
#include "platform/Units.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>

namespace brivex {

using namespace appointments;

namespace {
using placement::place;
using placement::px; // The copies box: its leading number; none or 0 prints one copy.
// Example: "3" gives three copies and "0" is raised to one; the validator and the maximum length
// of three keep the text to at most three digits.
int copyCount(const QString &text) {
    const int n = appointments::fieldValue(text);
    return n < 1 ? 1 : n;
}
} // namespace

frmPrintTermine::frmPrintTermine(const Lists &rows, QWidget *parent)
    : QDialog(parent), m_rows(rows) {
    setObjectName(QStringLiteral("frmPrintTermine"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setFixedSize(px(4695), px(3255));
    setFont(classicSansFont());

    Frame1 = new QGroupBox(QStringLiteral("Ausdrucken"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    place(Frame1, 120, 120, 4455, 1455);
    // toggled fires for the button that turns off as well as for the one that turns on; only the
    // latter calls optionClick, so one change of option runs it once.
    auto option = [&](const char *name, const QString &caption, int l, int t, int w) {
        auto *o = new QRadioButton(caption, Frame1);
        o->setObjectName(QString::fromLatin1(name));
        place(o, l, t, w, 255);
        connect(o, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                optionClick();
        });
        return o;
    };
    Option1 = option("Option1", QStringLiteral("&Alle Termine"), 120, 300, 2200);
    Option3 = option("Option3", QStringLiteral("&Heutige Termine"), 120, 660, 2200);
    Option2 = option("Option2", QStringLiteral("Bestimmter &Zeitraum ..."), 120, 1020, 2400);
    Option4 = option("Option4", QStringLiteral("Alte &Termine"), 2640, 300, 1700);
    cmdPrinterConfig = new QPushButton(QStringLiteral("Drucker &Einrichten"), Frame1);
    cmdPrinterConfig->setObjectName(QStringLiteral("cmdPrinterConfig"));
    cmdPrinterConfig->setAutoDefault(false);
    place(cmdPrinterConfig, 2640, 900, 1695, 435);

    Frame2 = new QGroupBox(QStringLiteral("Bestimmter Zeitraum ..."), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    place(Frame2, 120, 1680, 3495, 615);
    // The mask accepts digits only and shows each blank place as an underscore; the event filter
    // installed here selects the whole text on focus.
    auto dateBox = [&](const char *labelName, const QString &caption, const char *name, int left) {
        auto *l = new QLabel(caption, Frame2);
        l->setObjectName(QString::fromLatin1(labelName));
        place(l, left, 285, 375, 255);
        auto *e = new QLineEdit(Frame2);
        e->setObjectName(QString::fromLatin1(name));
        e->setInputMask(QStringLiteral("99.99.9999;_"));
        e->installEventFilter(this);
        place(e, left + 390, 240, 1155, 300);
        return std::pair{l, e};
    };
    std::tie(Label1, txtvon) = dateBox("Label1", QStringLiteral("von"), "txtvon", 120);
    std::tie(Label2, txtbis) = dateBox("Label2", QStringLiteral("bis"), "txtbis", 1800);

    Label3 = new QLabel(QStringLiteral("Kopien"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    place(Label3, 3735, 1755, 840, 255);
    txtCopies = new QLineEdit(QStringLiteral("1"), this);
    txtCopies->setObjectName(QStringLiteral("txtCopies"));
    txtCopies->setAlignment(Qt::AlignCenter);
    txtCopies->setMaxLength(3);
    // Digits only, typed, pasted or dropped.
    txtCopies->setValidator(new DigitsValidator(txtCopies));
    txtCopies->installEventFilter(this);
    place(txtCopies, 3750, 2010, 825, 285);

    VBUProgress1 = new XP_ProgressBar(this);
    VBUProgress1->setObjectName(QStringLiteral("VBUProgress1"));
    VBUProgress1->setBrushStyle(0);
    VBUProgress1->setColor(12937777);
    place(VBUProgress1, 120, 2340, 4455, 135);
    VBUProgress1->hide();

    Command1 = new QPushButton(QStringLiteral("&Abbrechen"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    Command1->setAutoDefault(true);
    place(Command1, 120, 2520, 1815, 615);
    cmdPrint = new QPushButton(QStringLiteral("&Drucken"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdPrint->setAutoDefault(false);
    place(cmdPrint, 2760, 2520, 1815, 615);

    // Never shown: it only holds the document that is formatted and printed.
    rtfTextP = new QTextEdit(this);
    rtfTextP->setObjectName(QStringLiteral("rtfTextP"));
    rtfTextP->hide();

    connect(Command1, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdPrinterConfig, &QPushButton::clicked, this, [this] { cmdPrinterConfig_Click(); });

    // Load: today's appointments, the period fields on today and disabled.
    Option3->setChecked(true);
    // Option3 is not the period option, so this leaves the period group and both date fields
    // disabled.
    optionClick();
    // Both fields start on today because cmdPrint_Click checks both dates whatever option is
    // chosen.
    txtvon->setText(currentDateText());
    txtbis->setText(currentDateText());
    showPrinterCaption();
}

// Called at start and after the printer setup, so the title names whichever printer is the default
// at that time.
void frmPrintTermine::showPrinterCaption() {
    QString name, driver, port;
    ReadDefaultPrinter(name, driver, port);
    setWindowTitle(QStringLiteral("Termine drucken auf ") + name);
}

void frmPrintTermine::optionClick() {
    const bool period = Option2->isChecked();
    for (QWidget *w : {static_cast<QWidget *>(Frame2), static_cast<QWidget *>(Label1),
                       static_cast<QWidget *>(Label2), static_cast<QWidget *>(txtvon),
                       static_cast<QWidget *>(txtbis)})
        w->setEnabled(period);
}

// The options are exclusive, so at most one test succeeds; with none checked the result is Today.
PrintChoice frmPrintTermine::choice() const {
    if (Option4->isChecked())
        return PrintChoice::Old;
    if (Option1->isChecked())
        return PrintChoice::All;
    if (Option2->isChecked())
        return PrintChoice::Period;
    return PrintChoice::Today;
}

void frmPrintTermine::cmdPrint_Click() {
    try {
        // The masked text as shown: a field left partly blank is no date.
        auto dateOf = [](const QLineEdit *e) {
            // For example, a year typed with only two digits keeps two underscores in the shown
            // text, so parsing fails and the date is invalid.
            return QDate::fromString(e->displayText(), ShortDateFormat);
        };
        const QDate from = dateOf(txtvon), to = dateOf(txtbis);
        // The from field is checked before the to field, so with both wrong the focus goes to the
        // from field.
        for (auto [box, date] : {std::pair{txtvon, from}, std::pair{txtbis, to}}) {
            if (date.isValid())
                continue;
            dlg::Beep();
            dlg::MsgBox(QStringLiteral("     Falsches Datum!"), dlg::OkOnly, settings::appTitle());
            box->setFocus();
            return;
        }
        const PrintChoice c = choice();
        // Only a period needs its order checked; equal dates pass, as only an end strictly before
        // the start is refused.
        if (c == PrintChoice::Period && to < from) {
            dlg::Beep();
            dlg::MsgBox(
                QStringLiteral("Das Ende des Zeitraums (bis) liegt vor seinem Anfang (von)!"),
                dlg::OkOnly, settings::appTitle());
            txtbis->setFocus();
            return;
        }
        // The copy count is handed over before the printer check, so it is set even when no
        // printer is found.
        Printer::setCopies(copyCount(txtCopies->text()));
        // This error is caught below and answered with its own message, and the dialog stays open.
        if (!Printer::available())
            throw AppError(err::PrinterError);

        cmdPrint->setEnabled(false);
        // The Old choice prints the old list; every other choice prints from the current list,
        // which printoutText gets together with the choice, today and both dates.
        const QStringList &rows = c == PrintChoice::Old ? m_rows.old : m_rows.current;
        VBUProgress1->show();
        VBUProgress1->setMin(0);
        // The range runs over the row indexes, so five rows give 0 to 4; the bar is set to its end
        // only once printoutText has returned, with no steps in between.
        VBUProgress1->setMax(int(rows.size()) - 1);
        const QString text = printoutText(rows, c, clock::today(), from, to);
        VBUProgress1->setValue(int(rows.size()) - 1);

        rtfTextP->setPlainText(text);
        SetPlainPrintFormat(*rtfTextP->document(), 10);
        PrintRichText(*rtfTextP->document(), 1440,
                      printoutHeader(c == PrintChoice::Old, clock::now()),
                      QStringLiteral("Brivex 1.4"), font());
        accept();
    } catch (const AppError &e) {
        // A missing printer gets its own message box and no error report; any other AppError goes
        // to handleError under this routine's name.
        if (e.number == err::PrinterError) {
            dlg::MsgBox(QStringLiteral("Fehler: Kein Drucker installiert!"), dlg::OkOnly,
                        QStringLiteral("Brivex Print Control"));
            return;
        }
        handleError(e, QStringLiteral("Termine-command2Print"));
    } catch (...) {
        handleCurrentException(QStringLiteral("Termine-command2Print"));
    }
}

// The caption is refreshed after the setup dialog, as a different default printer may have been
// chosen there.
void frmPrintTermine::cmdPrinterConfig_Click() {
    trapErrors(QStringLiteral("Termine-cmdDruckerEinrichten"), [this] {
        Printer::showSetupDialog(this);
        showPrinterCaption();
    });
}

// For the three line edits every branch returns false, so each event still reaches its field;
// other objects go to the base filter.
bool frmPrintTermine::eventFilter(QObject *watched, QEvent *e) {
    auto *edit = qobject_cast<QLineEdit *>(watched);
    if (!edit)
        return QDialog::eventFilter(watched, e);
    if (e->type() == QEvent::FocusIn) {
        if (edit == txtCopies)
            edit->setReadOnly(false);
        // Deferred to the next pass of the event loop, so the selection is made after the focus
        // event and any click that brought it have been handled.
        QTimer::singleShot(0, edit, &QLineEdit::selectAll);
    } else if (edit == txtCopies && e->type() == QEvent::KeyPress) {
        // A key press makes the copies box writable again after a mouse move has locked it.
        edit->setReadOnly(false);
    } else if (edit == txtCopies && e->type() == QEvent::MouseMove) {
        edit->setReadOnly(true); // nothing pasted or dragged in with the mouse
    }
    return false;
}

} // namespace brivex
