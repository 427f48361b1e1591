/*
 * Edits the program settings in a fixed-size dialog: the surcharge and discount tables (through
 * two AdjustmentTableEditor instances working on the settings' tables), the height unit, the VAT
 * rate, two yes/no options, the reminder sound and the company address. The constructor must call
 * build before Form_Load, because Form_Load fills the controls that build creates. Some values go
 * into the shared settings as soon as they change (unit, sound, reset, VAT when its field is
 * left). The address is saved only on OK, and the rest in done, whose saving block runs only once.
 * An event filter limits what the VAT field and the unit box accept.
 */
#include "pricelists/frmOptions.h"

#include "core/foundation/AppState.h"
#include "core/foundation/Currency.h"
#include "core/foundation/ErrorHandling.h"
#include "core/platform/Cp1252.h"
#include "core/platform/Dialogs.h"
#include "platform/AnsiTextValidator.h"
#include "platform/Units.h"
#include "pricelists/AdjustmentTableEditor.h"
#include "pricelists/PriceListEditor.h"

#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace brivex {

namespace {
QFont sansFont() { return classicSansFont(); }
// The order matters: index 0 must stay "mm", because the reset selects index 0 and then sets "mm"
// as its text. takeValidUnit checks membership case-sensitively, so "MM" is not accepted.
const QStringList Units{QStringLiteral("mm"), QStringLiteral("cm"), QStringLiteral("m"),
                        QStringLiteral("inch"), QStringLiteral("Zoll")};
} // namespace

frmOptions::frmOptions(ProgramSettings &settings, QWidget *parent)
    : EscIgnoringDialog(parent), m_settings(settings) {
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("Einstellungen"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFont(sansFont());
    setFixedSize(twipsToPixels({0, 0, 10560, 6465}).size());
    build();
    Form_Load();
}

frmOptions::~frmOptions() {
    // With m_closed set, the VAT field's queued refocus and the focus-out handling do nothing
    // while the window is being torn down. Removing the filter keeps a late focus change from
    // reaching eventFilter.
    m_closed = true;
    txtMwst->removeEventFilter(this);
}

void frmOptions::build() {
    using placement::place;
    auto label = [&](QWidget *parent, const QString &text, int l, int t, int w, int h) {
        auto *lb = new QLabel(text, parent);
        lb->setFont(sansFont());
        place(lb, l, t, w, h);
        return lb;
    };
    auto frame = [&](const QString &title, int l, int t, int w, int h) {
        auto *g = new QGroupBox(title, this);
        g->setFont(sansFont());
        place(g, l, t, w, h);
        return g;
    };
    // Each option gets the same 1200 x 255 twip size, so only the left and top corners differ
    // between the four buttons.
    auto option = [&](QWidget *parent, const char *name, const QString &text, int l, int t) {
        auto *o = new QRadioButton(text, parent);
        o->setObjectName(QString::fromUtf8(name));
        o->setFont(sansFont());
        place(o, l, t, 1200, 255);
        return o;
    };

    // The doubled ampersand shows a literal "&" in the title instead of marking a mnemonic.
    fraTables = frame(QStringLiteral("Feste Prozente && Rabatte"), 120, 120, 6975, 5655);
    fraTables->setObjectName(QStringLiteral("fraTables"));
    auto *intro =
        label(fraTables,
              QStringLiteral(
                  "Hier können Sie Ihre festen Aufpreise und Rabatte festlegen. Wahlweise in % "
                  "oder Euro. "),
              120, 360, 6735, 315);
    intro->setWordWrap(true);
    auto *line = new QFrame(fraTables);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    place(line, 3465, 720, 30, 4815);
    m_surcharges = new AdjustmentTableEditor(
        fraTables, AdjustmentEditorDesign::surcharges(m_settings.SurchargeTable));
    m_discounts = new AdjustmentTableEditor(
        fraTables, AdjustmentEditorDesign::discounts(m_settings.DiscountTable));

    QGroupBox *general = frame(QStringLiteral("Allgemeine Einstellungen"), 7200, 120, 3255, 1095);
    label(general, QStringLiteral("Maßeinheit:"), 120, 300, 1215, 255);
    cboMaßeinheit = new QComboBox(general);
    cboMaßeinheit->setObjectName(QStringLiteral("cboMaßeinheit"));
    cboMaßeinheit->setEditable(true);
    cboMaßeinheit->setInsertPolicy(QComboBox::NoInsert);
    cboMaßeinheit->addItems(Units);
    cboMaßeinheit->setToolTip(
        QStringLiteral("Hier können Sie die Maßeinheit Ihrer Berechnungsgrundlage auswählen"));
    cboMaßeinheit->lineEdit()->installEventFilter(this);
    // The unit is chosen from the list: no text reaches the box any other
    // way, neither typed nor pasted (Shift+Insert, the middle button, the
    // context menu) nor dropped. The list still sets the text.
    cboMaßeinheit->lineEdit()->setReadOnly(true);
    cboMaßeinheit->lineEdit()->setAcceptDrops(false);
    cboMaßeinheit->installEventFilter(this);
    place(cboMaßeinheit, 1440, 240, 1695, 315);
    label(general, QStringLiteral("Mwst. Satz in %"), 120, 690, 1215, 255);
    txtMwst = new QLineEdit(general);
    txtMwst->setObjectName(QStringLiteral("txtMwst"));
    // Together with the digit-only key filter, two characters limit the rate to 0 through 99;
    // takeVat then rejects 0.
    txtMwst->setMaxLength(2);
    txtMwst->setToolTip(QStringLiteral("Hier die aktuelle Mwst. in % eintragen"));
    txtMwst->installEventFilter(this);
    place(txtMwst, 1440, 660, 495, 285);
    label(general, QStringLiteral("(max. 1-99)"), 2040, 690, 1095, 255);

    QGroupBox *onTop =
        frame(QStringLiteral("Taschenrechner immer im Vordergrund"), 7200, 1320, 3255, 495);
    optYES = option(onTop, "optYES", QStringLiteral("Ja"), 240, 210);
    optNo = option(onTop, "optNo", QStringLiteral("Nein"), 1680, 210);
    // These defaults hold only until Form_Load checks the button that matches the settings.
    optNo->setChecked(true);
    // Each answer carries its question (the window holds two "Ja" and "Nein").
    optYES->setAccessibleName(QStringLiteral("Taschenrechner immer im Vordergrund: Ja"));
    optNo->setAccessibleName(QStringLiteral("Taschenrechner immer im Vordergrund: Nein"));

    QGroupBox *blanks =
        frame(QStringLiteral("Leerzeichen im Text mitzählen"), 7200, 1920, 3255, 615);
    optYes2 = option(blanks, "optYes2", QStringLiteral("Ja"), 240, 270);
    optNo2 = option(blanks, "optNo2", QStringLiteral("Nein"), 1680, 270);
    optYes2->setChecked(true);
    optYes2->setAccessibleName(QStringLiteral("Leerzeichen im Text mitzählen: Ja"));
    optNo2->setAccessibleName(QStringLiteral("Leerzeichen im Text mitzählen: Nein"));

    QGroupBox *sound = frame(QStringLiteral("Sound für Terminerinnerung"), 7200, 2640, 3255, 615);
    lblSound = new QLabel(sound);
    lblSound->setObjectName(QStringLiteral("lblSound"));
    lblSound->setFrameShape(QFrame::Box);
    lblSound->setFont(sansFont());
    place(lblSound, 120, 240, 2535, 285);
    Command1 = new QPushButton(QStringLiteral("..."), sound);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setAutoDefault(false);
    Command1->setAccessibleName(QStringLiteral("Sound für Terminerinnerung auswählen"));
    place(Command1, 2760, 240, 375, 285);

    label(this, QStringLiteral("Tragen Sie hier Ihre Firmenanschrift ein:"), 7200, 3360, 3255, 255);
    txtFirmaAnschrift = new QPlainTextEdit(this);
    txtFirmaAnschrift->setObjectName(QStringLiteral("txtFirmaAnschrift"));
    txtFirmaAnschrift->setTabChangesFocus(true);
    txtFirmaAnschrift->installEventFilter(this);
    place(txtFirmaAnschrift, 7200, 3600, 3255, 2175);

    cmdAbbrechen = new QPushButton(QStringLiteral("&Rücksetzen"), this);
    cmdAbbrechen->setObjectName(QStringLiteral("cmdAbbrechen"));
    cmdAbbrechen->setToolTip(QStringLiteral("Alle Werte auf Auslieferungswerte zurücksetzen"));
    cmdAbbrechen->setAutoDefault(false);
    place(cmdAbbrechen, 3840, 5880, 3255, 495);
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    place(cmdOK, 7200, 5880, 3255, 495);

    // Both signals write HeightUnit: the first fires when an item is chosen from the list, the
    // second when the edit text changes, for example through setEditText in Form_Load or the
    // reset.
    connect(cboMaßeinheit, &QComboBox::currentTextChanged, this,
            [this](const QString &t) { m_settings.HeightUnit = t; });
    connect(cboMaßeinheit->lineEdit(), &QLineEdit::textChanged, this,
            [this](const QString &t) { m_settings.HeightUnit = t; });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdAbbrechen, &QPushButton::clicked, this, [this] { cmdAbbrechen_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
}

void frmOptions::Form_Load() {
    trapErrors(QStringLiteral("OPTIONS-FormLoad"), [&] {
        (m_settings.CountBlanks == 1 ? optYes2 : optNo2)->setChecked(true);
        QString address = m_settings.CompanyAddress;
        // The plain-text box works with "\n" line breaks; cmdOK_Click turns them back into "\r\n"
        // pairs for the settings.
        address.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        txtFirmaAnschrift->setPlainText(address);
        txtMwst->setText(QString::number(m_settings.VatPercent));
        // If the stored unit is not in the list, findText returns -1 and the selection stays as it
        // was. setEditText still shows the stored text, and the next line writes that shown text
        // back.
        const int unit = cboMaßeinheit->findText(m_settings.HeightUnit);
        if (unit >= 0)
            cboMaßeinheit->setCurrentIndex(unit);
        cboMaßeinheit->setEditText(m_settings.HeightUnit);
        m_settings.HeightUnit = cboMaßeinheit->currentText();
        // The rate is re-read from the field, so the line edit's two-character limit applies: a
        // stored 150 is truncated to "15", and 15 is saved.
        m_settings.VatPercent = int16_t(LeadingNumber(txtMwst->text()));
        m_surcharges->fill();
        m_discounts->fill();
        (m_settings.CalculatorOnTop != 0 ? optYES : optNo)->setChecked(true);
        lblSound->setText(m_settings.ReminderSoundFile);
        lblSound->setToolTip(m_settings.ReminderSoundFile);
    });
}

// Only rates strictly between 0 and 100 are accepted: "19" gives 19, while "0" is refused and the
// old rate stays.
bool frmOptions::takeVat(bool beepIfBad) {
    const double v = LeadingNumber(txtMwst->text());
    if (v > 0 && v < 100) {
        m_settings.VatPercent = int16_t(v);
        return true;
    }
    if (beepIfBad) {
        // Refused: the rate in force stays, and the focus goes back into the
        // field (once the focus change under way has ended) to mend it.
        dlg::Beep();
        // The call is deferred and bound to txtMwst, so it is dropped if the field no longer
        // exists. It is also skipped once the dialog is closing or hidden, so the focus is not
        // pulled back into a closed window.
        QTimer::singleShot(0, txtMwst, [this] {
            if (!m_closed && isVisible())
                txtMwst->setFocus(Qt::OtherFocusReason);
        });
    }
    return false;
}

void frmOptions::txtMwst_LostFocus() { takeVat(true); }

void frmOptions::takeValidUnit() {
    // A text that is none of the five units (pasted or dropped in) becomes "mm".
    if (!Units.contains(cboMaßeinheit->currentText())) {
        cboMaßeinheit->setEditText(QStringLiteral("mm"));
        m_settings.HeightUnit = QStringLiteral("mm");
    }
}

// Each step runs in its own tryStep call. accept then goes through done below, which saves the
// rate, the options and the table edits.
void frmOptions::cmdOK_Click() {
    tryStep([&] { takeValidUnit(); });
    tryStep([&] {
        QString address = txtFirmaAnschrift->toPlainText();
        // Pairs already present are collapsed first so none becomes "\r\r\n". For example,
        // "A\r\nB\nC" becomes "A\nB\nC" and then "A\r\nB\r\nC".
        address.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        address.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        m_settings.CompanyAddress = address;
    });
    tryStep([&] { accept(); });
}

// Every close passes through here, including the window's close button, which rejects the dialog.
// The m_closed guard runs the saving block only once, even if done is called twice. Setting
// m_closed first also stops the VAT field's focus-out handling during the close.
void frmOptions::done(int r) {
    if (!m_closed) {
        m_closed = true;
        // A rate typed just before closing counts even when the field was
        // never left.
        takeVat(false);
        m_settings.CalculatorOnTop = optYES->isChecked() ? 1 : 0;
        m_settings.CountBlanks = optYes2->isChecked() ? 1 : 0;
        // Ends any row still being changed in either table editor before the window closes.
        m_surcharges->leaveEditMode();
        m_discounts->leaveEditMode();
    }
    QDialog::done(r);
}

// The reset puts the VAT and unit into the settings at once and clears both tables through their
// editors. The address box is only emptied, and the settings get the new address only on OK. The
// two options reach the settings in done, and the sound file is left as it is.
void frmOptions::cmdAbbrechen_Click() {
    dlg::Beep();
    if (dlg::MsgBox(QStringLiteral("Sind Sie sicher das Sie alle Werte zurücksetzen möchten?"),
                    dlg::YesNo,
                    QStringLiteral("Achtung! Rücksetzen auf Standardwerte")) != dlg::Yes)
        return;
    txtMwst->setText(QStringLiteral("19"));
    m_settings.VatPercent = int16_t(LeadingNumber(txtMwst->text()));
    m_surcharges->clearTable();
    m_discounts->clearTable();
    cboMaßeinheit->setCurrentIndex(0);
    cboMaßeinheit->setEditText(QStringLiteral("mm"));
    m_settings.HeightUnit = QStringLiteral("mm");
    optNo->setChecked(true);
    // Each answer carries its question (the window holds two "Ja" and "Nein").
    optYES->setAccessibleName(QStringLiteral("Taschenrechner immer im Vordergrund: Ja"));
    optNo->setAccessibleName(QStringLiteral("Taschenrechner immer im Vordergrund: Nein"));
    optYes2->setChecked(true);
    optYes2->setAccessibleName(QStringLiteral("Leerzeichen im Text mitzählen: Ja"));
    optNo2->setAccessibleName(QStringLiteral("Leerzeichen im Text mitzählen: Nein"));
    txtFirmaAnschrift->clear();
    m_surcharges->resetFields();
    m_discounts->resetFields();
}

void frmOptions::Command1_Click() {
    const QString file =
        dlg::GetOpenFileName(this, QStringLiteral("Bitte eine .wav Datei auswählen"), QString(),
                             QStringLiteral("Audiodatei (*.wav)|*.wav"), false);
    // An empty name means the file dialog was cancelled, so the current sound stays.
    if (file.isEmpty())
        return;
    // The path goes into Tandrel.ini: one it cannot hold is told, and the
    // sound chosen before stays.
    const QString refused = cp1252::missing(file);
    if (!refused.isEmpty()) {
        dlg::Beep();
        dlg::MsgBox(AnsiTextValidator::message(QStringLiteral("Sound für Terminerinnerung"),
                                               QStringLiteral("Tandrel.ini"), refused) +
                        QStringLiteral("\r\r") + QDir::toNativeSeparators(file),
                    int(dlg::OkOnly) + dlg::Exclamation,
                    QStringLiteral("Zeichen nicht speicherbar"));
        return;
    }
    m_settings.ReminderSoundFile = file;
    lblSound->setText(file);
    lblSound->setToolTip(file);
}

bool frmOptions::eventFilter(QObject *watched, QEvent *event) {
    const QEvent::Type type = event->type();
    if (watched == txtMwst) {
        if (type == QEvent::FocusIn) {
            // The call is deferred because a mouse click that gave the focus would place the
            // cursor after FocusIn and clear an immediate selection.
            txtMwst->setReadOnly(false);
            QTimer::singleShot(0, txtMwst, [this] { txtMwst->selectAll(); });
        } else if (type == QEvent::FocusOut) {
            // Leaving the field counts; its own context menu or another
            // window taking the activation does not.
            const Qt::FocusReason why = static_cast<QFocusEvent *>(event)->reason();
            if (!m_closed && why != Qt::PopupFocusReason && why != Qt::ActiveWindowFocusReason)
                txtMwst_LostFocus();
        } else if (type == QEvent::MouseButtonPress) {
            txtMwst->setReadOnly(true);
        } else if (type == QEvent::KeyPress) {
            auto *ke = static_cast<QKeyEvent *>(event);
            const QString t = ke->text();
            // Keys without text, such as the arrow keys, and the keys that isNonCharacterKey lets
            // through are never blocked. For a typed character, only digits, backspace (character
            // code 8) and Enter pass. For example, "5" reaches the field, while "a" or "," is
            // swallowed by returning true.
            if (!t.isEmpty() && !isNonCharacterKey(ke)) {
                txtMwst->setReadOnly(false);
                const QChar c = t.at(0);
                const bool pass = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                                  c.unicode() == 8 || ke->key() == Qt::Key_Backspace ||
                                  ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter;
                if (!pass)
                    return true;
            }
        }
        return false;
    }
    if (watched == cboMaßeinheit->lineEdit() || watched == cboMaßeinheit) {
        // The combo holds the focus and hands keys and focus changes to its
        // line edit itself, so both are watched.
        if (type == QEvent::FocusIn) {
            QTimer::singleShot(0, cboMaßeinheit,
                               [this] { cboMaßeinheit->lineEdit()->selectAll(); });
        } else if (type == QEvent::KeyPress) {
            // No typed character reaches the box (nor a paste, cut or delete);
            // the unit is chosen from the list.
            auto *ke = static_cast<QKeyEvent *>(event);
            const int key = ke->key();
            // Only the keys that confirm, cancel or move the focus pass. Arrow keys carry no text
            // and are not blocked, so they can still step through the list. Every other key with
            // text, and Delete and Backspace, is swallowed.
            const bool passes = key == Qt::Key_Return || key == Qt::Key_Enter ||
                                key == Qt::Key_Escape || key == Qt::Key_Tab ||
                                key == Qt::Key_Backtab;
            if (!passes &&
                (!ke->text().isEmpty() || key == Qt::Key_Delete || key == Qt::Key_Backspace))
                return true;
        } else if (type == QEvent::FocusOut) {
            // Leaving the box corrects any text that is not one of the five units to "mm" before
            // it stays in the settings.
            takeValidUnit();
        }
        return false;
    }
    if (watched == txtFirmaAnschrift) {
        // While the address has the focus, Enter starts a new line.
        if (type == QEvent::FocusIn)
            cmdOK->setDefault(false);
        // OK becomes the default button again, so outside the address box Enter still presses OK.
        if (type == QEvent::FocusOut)
            cmdOK->setDefault(true);
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace brivex
