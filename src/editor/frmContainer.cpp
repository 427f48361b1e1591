/*
 * A single text-container tool window, made on first use by get() and reached through the guarded
 * pointer below, so each get() after an unload builds a fresh window. Records come in through
 * AppendRecord, which rewrites the text as plain Arial or adds to its end. Files are opened and
 * saved as RTF through the dlg helpers. Printing copies the text into the hidden rtfMem1 buffer
 * and formats it there, so the visible text is never touched. The search text lives in the editor
 * state handed in by setEditorState, falling back to the window's own string. Closing only hides
 * the window, so its text survives until unload().
 */
#include "editor/frmContainer.h"

#include "core/editor/ContainerNews.h"
#include "core/editor/ContainerRules.h"
#include "core/editor/LetteringRecord.h"
#include "core/editor/OfferPrintout.h"
#include "core/foundation/AppState.h"
#include "core/foundation/ErrorHandling.h"
#include "core/foundation/Settings.h"
#include "core/platform/AppError.h"
#include "core/platform/DateFormat.h"
#include "core/platform/Dialogs.h"
#include "core/platform/ProgramFolder.h"
#include "core/platform/SafeWrite.h"
#include "foundation/CommonControls.h"
#include "foundation/frmAbout.h"
#include "platform/ClassicFont.h"
#include "platform/DesktopOpen.h"
#include "platform/ModalRun.h"
#include "platform/PlainFormat.h"
#include "platform/PrintRichText.h"
#include "platform/RichBox.h"
#include "platform/Units.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTextCursor>
#include <QUrl>

namespace brivex {

namespace {
// A QPointer turns null when the window is deleted, so isLoaded() reports false and get() builds a
// new one after unload().
QPointer<frmContainer> g_instance;
// The window to centre on when no other window is active; a deleted owner reads as null here.
QPointer<QWidget> g_owner;
// The editor state whose LastSearchText the find commands share; a borrowed pointer, cleared only
// through dropEditorState.
EditorState *g_editorState = nullptr;
// When nonzero, the next AppendRecord throws an AppError with this number and resets it to 0, so
// exactly one append fails.
int g_failNextAppend = 0;

// Description and pattern pairs separated by "|", in the form the dlg file dialogs are given.
const QString OpenFilter =
    QStringLiteral("RTF-Dokument (*.rtf)|*.rtf|Textdatei (*.txt)|*.txt|Alle Dateien (*.*)|*.*");
const QString SaveFilter = QStringLiteral("RTF-Dokument (*.rtf)|*.rtf");

// Fractional point sizes: 8.25 for the visible text and menus, 9.75 for the print buffer.
QFont arialFont(double points) {
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(points);
    return f;
}

// The busy pointer while a file is read or written.
struct BusyPointer {
    BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() {
        // Restores only if an override cursor is still set, so one pointer never pops more than it
        // pushed.
        if (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }
    BusyPointer(const BusyPointer &) = delete;
    BusyPointer &operator=(const BusyPointer &) = delete;
};

using placement::twips;

// The folder a file dialog starts in, with the last name preset.
QString dialogStart(const QString &fileName) {
    // An empty name starts in the current directory; a relative name such as "a.rtf" resolves
    // against it, while an absolute path stays as it is.
    if (fileName.isEmpty())
        return QDir::currentPath();
    return QDir::current().absoluteFilePath(fileName);
}
} // namespace

// Form_Load runs once for each new instance, so find-next starts disabled every time the window is
// rebuilt.
frmContainer *frmContainer::get() {
    if (!g_instance) {
        g_instance = new frmContainer;
        g_instance->Form_Load();
    }
    return g_instance;
}

bool frmContainer::isLoaded() { return !g_instance.isNull(); }

void frmContainer::unload() { delete g_instance.data(); }

void frmContainer::setOwnerWindow(QWidget *owner) { g_owner = owner; }
void frmContainer::setEditorState(EditorState *state) { g_editorState = state; }
// Only the pointer registered now is dropped; if another state was set since, that one stays.
void frmContainer::dropEditorState(const EditorState *state) {
    if (g_editorState == state)
        g_editorState = nullptr;
}

// Returned by reference so the search command can assign to it; without an editor state the window
// keeps its own string.
QString &frmContainer::lastSearchText() {
    return g_editorState ? g_editorState->LastSearchText : m_ownSearchText;
}

void frmContainer::failNextAppend(int errorNumber) { g_failNextAppend = errorNumber; }

frmContainer::frmContainer(QWidget *parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmContainer"));
    setWindowTitle(QStringLiteral("Text Container"));
    // A fixed tool window: no minimise or maximise box, not in the task bar.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // The window's own face (its menus); the text keeps the name Arial.
    QFont face = arialFace();
    // 8.25 point for the window face, matching the text's default size.
    face.setPointSizeF(8.25);
    setFont(face);

    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    setCentralWidget(client);

    m_rtfTextC = new RichBox(client);
    m_rtfTextC->setAccessibleName(QStringLiteral("Containertext"));
    m_rtfTextC->setObjectName(QStringLiteral("rtfTextC"));
    m_rtfTextC->setGeometry(twips(0, 0, 8535, 4575));
    // The font is set on the widget, the document default, the default format and the caret's
    // format, so an empty text and the first typed character all start as 8.25 Arial.
    m_rtfTextC->setFont(arialFont(8.25));
    m_rtfTextC->document()->setDefaultFont(arialFont(8.25));
    m_rtfTextC->setDefaultCharFormat(plainArialFormat(8.25));
    m_rtfTextC->setCurrentCharFormat(plainArialFormat(8.25));

    Command2 = new QPushButton(QStringLiteral("&Drucken"), client);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setFont(classicSansFont());
    Command2->setGeometry(twips(2760, 4680, 1455, 375));
    // Neither button becomes default just by taking focus; Command1's default flag is switched by
    // the focus handlers below, and keyPressEvent decides where Enter goes.
    Command2->setAutoDefault(false);

    Command1 = new QPushButton(QStringLiteral("&OK"), client);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setFont(classicSansFont());
    Command1->setGeometry(twips(4320, 4680, 1455, 375));
    Command1->setAutoDefault(false);
    Command1->setDefault(true);

    // A hidden scratch editor used only by PrintNow; its 9.75 point defaults never reach the
    // visible text.
    rtfMem1 = new RichBox(client);
    rtfMem1->setObjectName(QStringLiteral("rtfMem1"));
    rtfMem1->document()->setDefaultFont(arialFont(9.75));
    rtfMem1->setDefaultCharFormat(plainArialFormat(9.75));
    rtfMem1->setCurrentCharFormat(plainArialFormat(9.75));
    rtfMem1->hide();

    buildMenus();

    // OK only hides the window; the text stays for the next show.
    connect(Command1, &QPushButton::clicked, this, [this] { hide(); });
    connect(Command2, &QPushButton::clicked, this, [this] { PrintNow(); });
    connect(m_rtfTextC, &RichBox::GotFocus, this, [this] {
        // Enter makes a new line while the text has the focus.
        m_editorHasFocus = true;
        Command1->setDefault(false);
    });
    connect(m_rtfTextC, &RichBox::LostFocus, this, [this] {
        m_editorHasFocus = false;
        Command1->setDefault(true);
    });
    // Checked before the key takes effect: typing the first character into an empty text leaves
    // printing disabled until the next key or the next activation.
    connect(m_rtfTextC, &RichBox::KeyPress, this, [this](int &) {
        // Decided by the text before the key takes effect.
        setPrintEnabled(!m_rtfTextC->Text().isEmpty());
    });
    // Only the button number is passed on; the position is dropped.
    connect(m_rtfTextC, &RichBox::MouseDown, this,
            [this](int button, int, double, double) { rtfTextC_MouseDown(button); });

    // Fixed at the design size of the client area plus the menu bar's height, so the menus never
    // overlap the text.
    const QSize clientSize = twips(0, 0, DesignWidth, DesignHeight).size();
    setFixedSize(clientSize.width(), clientSize.height() + menuBar()->sizeHint().height());
}

void frmContainer::buildMenus() {
    // Adds an action, sets its shortcut only when one is given, limits the shortcut to this
    // window, and calls the member function when triggered.
    auto item = [this](QMenu *menu, QAction *&a, const char *name, const QString &caption,
                       const QKeySequence &key, void (frmContainer::*slot)()) {
        a = menu->addAction(caption);
        a->setObjectName(QString::fromUtf8(name));
        if (!key.isEmpty())
            a->setShortcut(key);
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, [this, slot] { (this->*slot)(); });
    };
    mnuDatei = menuBar()->addMenu(QStringLiteral("&Datei"));
    mnuDatei->setObjectName(QStringLiteral("mnuDatei"));
    item(mnuDatei, mnuOpen, "mnuOpen", QStringLiteral("Ö&ffen"), QKeySequence(Qt::CTRL | Qt::Key_O),
         &frmContainer::LoadNow);
    item(mnuDatei, mnuSave, "mnuSave", QStringLiteral("&Speichern"),
         QKeySequence(Qt::CTRL | Qt::Key_S), &frmContainer::SaveNow);
    mnuDatei->addSeparator();
    item(mnuDatei, mnuPrint, "mnuPrint", QStringLiteral("&Drucken"), QKeySequence(),
         &frmContainer::PrintNow);
    item(mnuDatei, mnuPrinterConfig, "mnuPrinterConfig", QStringLiteral("D&ruckereinrichtung"),
         QKeySequence(), &frmContainer::mnuPrinterConfig_Click);
    mnuDatei->addSeparator();
    // Added without the helper: it has no shortcut and only hides the window.
    mnuExit = mnuDatei->addAction(QStringLiteral("&Verlassen"));
    mnuExit->setObjectName(QStringLiteral("mnuExit"));
    connect(mnuExit, &QAction::triggered, this, [this] { hide(); });

    mnuBearbeiten = menuBar()->addMenu(QStringLiteral("&Bearbeiten"));
    mnuBearbeiten->setObjectName(QStringLiteral("mnuBearbeiten"));
    item(mnuBearbeiten, mnuUndo, "mnuUndo", QStringLiteral("&Rückgängig"),
         QKeySequence(Qt::CTRL | Qt::Key_U), &frmContainer::mnuUndo_Click);
    mnuBearbeiten->addSeparator();
    item(mnuBearbeiten, mnuCut, "mnuCut", QStringLiteral("&Ausschneiden"),
         QKeySequence(Qt::CTRL | Qt::Key_X), &frmContainer::mnuCut_Click);
    item(mnuBearbeiten, mnuCopy, "mnuCopy", QStringLiteral("&Kopieren"),
         QKeySequence(Qt::CTRL | Qt::Key_C), &frmContainer::mnuCopy_Click);
    item(mnuBearbeiten, mnuPaste, "mnuPaste", QStringLiteral("&Einfügen"),
         QKeySequence(Qt::CTRL | Qt::Key_V), &frmContainer::mnuPaste_Click);
    item(mnuBearbeiten, mnuClear, "mnuClear", QStringLiteral("&Löschen"),
         QKeySequence(Qt::Key_Delete), &frmContainer::mnuClear_Click);
    item(mnuBearbeiten, mnuMarkAll, "mnuMarkAll", QStringLiteral("Alles &markieren"),
         QKeySequence(Qt::CTRL | Qt::Key_A), &frmContainer::mnuMarkAll_Click);
    mnuBearbeiten->addSeparator();
    item(mnuBearbeiten, mnuSearch, "mnuSearch", QStringLiteral("Su&chen"),
         QKeySequence(Qt::CTRL | Qt::Key_F), &frmContainer::mnuSearch_Click);
    item(mnuBearbeiten, m_mnuFindNext, "mnuFindNext", QStringLiteral("&Weitersuchen"),
         QKeySequence(Qt::Key_F3), &frmContainer::mnuFindNext_Click);

    mnuAbout = menuBar()->addMenu(QStringLiteral("&?"));
    mnuAbout->setObjectName(QStringLiteral("mnuAbout"));
    item(mnuAbout, mnuHelp, "mnuHelp", QStringLiteral("&Hilfe"), QKeySequence(Qt::CTRL | Qt::Key_H),
         &frmContainer::mnuHelp_Click);
    mnuAbout->addSeparator();
    item(mnuAbout, mnuÜber, "mnuÜber", QStringLiteral("&Über"),
         QKeySequence(Qt::CTRL | Qt::Key_F12), &frmContainer::mnuAbout_Click);
}

// Find-next stays off until a search command finds something.
void frmContainer::Form_Load() { m_mnuFindNext->setEnabled(false); }

// ---------------------------------------------------------------------------
// Showing and hiding

void frmContainer::closeEvent(QCloseEvent *e) {
    // The close is refused and the window hidden instead, so the instance and its text are kept.
    e->ignore();
    hide();
}

// With an owner whose frame centre is (800,500) and a 600x400 frame, the window moves to
// (500,300). With no visible owner it is centred on its screen's available area.
void frmContainer::showEvent(QShowEvent *e) {
    // Centred on the window that opens it.
    QWidget *owner = QApplication::activeWindow();
    if (owner == this)
        owner = nullptr;
    if (!owner)
        owner = g_owner;
    if (owner && owner->isVisible()) {
        move(owner->frameGeometry().center() -
             QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
    } else if (QScreen *s = screen()) {
        move(s->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    }
    QMainWindow::showEvent(e);
    Form_Activate();
}

bool frmContainer::event(QEvent *e) {
    // Each activation refreshes the print commands, since the text may have changed while the
    // window was inactive.
    if (e->type() == QEvent::WindowActivate)
        Form_Activate();
    return QMainWindow::event(e);
}

void frmContainer::Form_Activate() { setPrintEnabled(!m_rtfTextC->Text().isEmpty()); }

void frmContainer::keyPressEvent(QKeyEvent *e) {
    // OK is the default button except while the text has the focus; a
    // focused button takes Enter itself.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !m_editorHasFocus) {
        auto *focused = qobject_cast<QPushButton *>(QApplication::focusWidget());
        QPushButton *target = focused && focused->window() == this ? focused : Command1;
        if (target->isEnabled())
            target->click();
        e->accept();
        return;
    }
    QMainWindow::keyPressEvent(e);
}

// The button and the menu item are always switched together.
void frmContainer::setPrintEnabled(bool on) {
    Command2->setEnabled(on);
    mnuPrint->setEnabled(on);
}

// ---------------------------------------------------------------------------
// Records

void frmContainer::AppendRecord(const QString &record) {
    if (g_failNextAppend) {
        const int n = g_failNextAppend;
        g_failNextAppend = 0;
        throw AppError(n);
    }
    // The container afterwards: the whole text as plain text, regular Arial,
    // whatever the caret's format was, the caret at the start and an empty
    // undo buffer.
    QTextCursor start(m_rtfTextC->document());
    m_rtfTextC->setTextCursor(start);
    m_rtfTextC->setCurrentCharFormat(plainArialFormat(8.25));
    // The fast path requires an earlier append (revision not 0), a revision that still equals the
    // one recorded then, and a non-empty text. Otherwise setText rebuilds everything from Text(),
    // which drops all formatting the user applied.
    if (m_recordsOnlyRevision != 0 && m_rtfTextC->revision() == m_recordsOnlyRevision &&
        m_rtfTextC->textLength() > 0) {
        // Nothing changed since the last record made it plain: the record
        // only goes on at the end, and the text before it is not written
        // again.
        const QTextCharFormat fmt = m_rtfTextC->currentCharFormat();
        m_rtfTextC->appendText(record, fmt);
        m_rtfTextC->setCurrentCharFormat(fmt);
    } else {
        m_rtfTextC->setText(m_rtfTextC->Text() + record);
    }
    // Recorded after the append, so the next record takes the fast path as long as revision()
    // still returns this value.
    m_recordsOnlyRevision = m_rtfTextC->revision();
    // Announced only once the record is in the text.
    ContainerNews::instance().announceRecord();
}

bool frmContainer::hasText() const { return !m_rtfTextC->Text().isEmpty(); }

QString frmContainer::text() const { return m_rtfTextC->Text(); }

void frmContainer::setText(const QString &text) { m_rtfTextC->setText(text); }

// The RTF bytes, with formatting; text() gives plain text only.
QByteArray frmContainer::content() const { return m_rtfTextC->TextRTFBytes(); }

void frmContainer::setContent(const QByteArray &rtf) { m_rtfTextC->setTextRTF(rtf); }

const QTextDocument &frmContainer::document() const { return *m_rtfTextC->document(); }

void frmContainer::ClearText() { m_rtfTextC->setText(QString()); }

// ---------------------------------------------------------------------------
// Files

bool frmContainer::saveSteps() {
    // Returns false only when the user refuses to replace the file; a failed write throws, and the
    // caller's trapErrors reports it.
    const QString chosen =
        dlg::GetSaveFileName(this, QString(), dialogStart(m_fileName), SaveFilter);
    m_fileName = chosen;
    // The name actually written may differ from the chosen one, and the dialog's own overwrite
    // check saw only the chosen name.
    const QString target = ContainerSaveName(chosen);
    // A name the dialog did not see (".rtf" appended) is confirmed here.
    if (target != chosen && QFileInfo::exists(target)) {
        const int answer =
            dlg::MsgBox(QStringLiteral("Die Datei \"") + QDir::toNativeSeparators(target) +
                            QStringLiteral("\" existiert bereits.\rMöchten Sie sie ersetzen?"),
                        dlg::YesNo + dlg::Exclamation + dlg::Default2, QStringLiteral("Speichern"));
        if (answer != dlg::Yes)
            return false;
    }
    // The busy pointer covers only the write, not the dialogs before it.
    BusyPointer busy;
    QString why;
    if (!writeDocumentSafely(target, m_rtfTextC->TextRTFBytes(), &why))
        throw AppError(75, why);
    return true;
}

void frmContainer::SaveNow() {
    trapErrors(QStringLiteral("CONTAINER-SaveNow"), [&] { saveSteps(); });
}

void frmContainer::LoadNow() {
    trapErrors(QStringLiteral("CONTAINER-LoadNow"), [&] {
        // Cancel stops the load; Yes saves first, and a refused replace stops the load as well.
        const int answer = dlg::MsgBox(QStringLiteral("Möchten Sie die Änderungen speichern?"),
                                       dlg::YesNoCancel + dlg::Question, QStringLiteral("Brivex"));
        if (answer == dlg::Cancel)
            return;
        if (answer == dlg::Yes) {
            if (!saveSteps())
                return;
            // After saving, the open dialog starts in the current directory with no name preset.
            m_fileName.clear();
        }
        const QString path =
            dlg::GetOpenFileName(this, QString(), dialogStart(m_fileName), OpenFilter);
        // The opened path becomes the preset for the next save dialog.
        m_fileName = path;
        QByteArray data;
        {
            BusyPointer busy;
            QFile f(path);
            // An empty path, for example when no file was chosen, raises FileNotFound before any
            // read.
            if (path.isEmpty() || !f.exists())
                throw AppError(err::FileNotFound);
            if (!f.open(QIODevice::ReadOnly))
                throw AppError(f.error() == QFileDevice::PermissionsError ? err::PermissionDenied
                                                                          : 75);
            data = f.readAll();
            if (f.error() != QFileDevice::NoError)
                throw AppError(75);
        }
        QString why;
        // Content that fails the check is reported with its reason and path, and the text stays as
        // it was.
        if (!IsDocumentContent(data, &why)) {
            dlg::MsgBox(why + QStringLiteral("\r\r") + QDir::toNativeSeparators(path),
                        dlg::OkOnly + dlg::Exclamation, QStringLiteral("Öffnen"));
            return;
        }
        BusyPointer busy;
        // Read whole first: the text is replaced only by a complete document.
        m_rtfTextC->setTextRTF(data);
    });
}

// ---------------------------------------------------------------------------
// Printing

void frmContainer::PrintNow() {
    // Both print commands stay off while printing so a second print cannot start, and the Restore
    // guard switches them back on.
    setPrintEnabled(false);
    struct Restore {
        frmContainer *w;
        ~Restore() {
            // Back on every path, errors included.
            w->setPrintEnabled(true);
            w->m_rtfTextC->setFocus();
        }
    } restore{this};
    trapErrors(QStringLiteral("CONTAINER-mnuPrint"), [&] {
        // Cleared first and given the plain format, so the new text does not inherit the caret's
        // format from the previous print.
        rtfMem1->setText(QString());
        // The buffer is a plain copy: the container's own text and formats stay.
        rtfMem1->setCurrentCharFormat(plainArialFormat(9.75));
        // The printout text is built from the whole text together with the current selection and
        // its length.
        rtfMem1->setText(ContainerPrintoutText(m_rtfTextC->Text(), m_rtfTextC->SelText(),
                                               m_rtfTextC->SelLength()));
        // The whole buffer is forced to plain 9.75 Arial, overriding any format that setText
        // carried in.
        QTextCursor all(rtfMem1->document());
        all.select(QTextCursor::Document);
        all.setCharFormat(plainArialFormat(9.75));
        PrintRichText(*rtfMem1->document(), 1440,
                      ContainerPrintoutHeader(currentDateText(), currentTimeText()),
                      settings::appTitle(), font());
    });
}

void frmContainer::mnuPrinterConfig_Click() {
    trapErrors(QStringLiteral("CONTAINER-mnuPrinterConfig"), [&] {
        CommonDialog dialog(this);
        // A cancelled dialog then counts as an error, which trapErrors catches; focus returns to
        // the text either way.
        dialog.CancelError = true;
        dialog.ShowPrinter();
    });
    m_rtfTextC->setFocus();
}

// ---------------------------------------------------------------------------
// Editing

void frmContainer::mnuUndo_Click() {
    tryStep([&] {
        // One step back, then the buffer is emptied: a second Undo just beeps until a new edit is
        // made.
        if (m_rtfTextC->CanUndo()) {
            m_rtfTextC->Undo();
            m_rtfTextC->EmptyUndoBuffer();
        } else {
            dlg::Beep();
        }
    });
    m_rtfTextC->setFocus();
}

void frmContainer::mnuCut_Click() {
    tryStep([&] { m_rtfTextC->Cut(); });
    m_rtfTextC->setFocus();
}

void frmContainer::mnuCopy_Click() {
    tryStep([&] { m_rtfTextC->Copy(); });
    m_rtfTextC->setFocus();
}

void frmContainer::mnuPaste_Click() {
    tryStep([&] { m_rtfTextC->Paste(); });
}

void frmContainer::mnuClear_Click() {
    tryStep([&] { m_rtfTextC->Clear(); });
    m_rtfTextC->setFocus();
}

void frmContainer::mnuMarkAll_Click() {
    // Selects from position 0 over the whole text length.
    tryStep([&] { m_rtfTextC->select(0, m_rtfTextC->textLength()); });
}

void frmContainer::rtfTextC_MouseDown(int button) {
    // Only button 2 opens the Bearbeiten menu at the pointer; every other button falls through to
    // the editor.
    if (button != 2)
        return;
    tryStep([&] { mnuBearbeiten->exec(QCursor::pos()); });
    m_rtfTextC->setFocus();
}

// ---------------------------------------------------------------------------
// Find

void frmContainer::mnuSearch_Click() {
    tryStep([&] {
        // The box is prefilled with the last search text, and its answer is written back through
        // lastSearchText(), so the main window sees it too when an editor state is set.
        lastSearchText() = dlg::InputBox(
            QStringLiteral(
                "Bitte geben Sie den gesuchten Text ein. Wenn Sie den Text weiter nach gleichen "
                "Wörtern durchsuchen wollen, rufen Sie die Funktion 'Weitersuchen' auf."),
            QStringLiteral("Suchen"), lastSearchText());
    });
    // The search runs right away, starting at the caret.
    findFromCaret(true);
}

void frmContainer::mnuFindNext_Click() { findFromCaret(false); }

void frmContainer::findFromCaret(bool fromFindCommand) {
    tryStep([&] {
        const QString what = lastSearchText();
        // The search starts at SelStart; a hit selects exactly the length of the search text.
        const int hit = FindAfterCaret(m_rtfTextC->Text(), what, m_rtfTextC->SelStart());
        if (hit >= 0) {
            m_rtfTextC->select(hit, int(what.size()));
            // Only the search command switches find-next on; find-next keeps it as it is when it
            // hits.
            if (fromFindCommand)
                m_mnuFindNext->setEnabled(true);
        } else {
            // A miss moves the caret to the start and switches find-next off until the next
            // successful search command.
            m_rtfTextC->select(0, 0);
            dlg::MsgBox(NotFoundText(what), dlg::OkOnly);
            m_mnuFindNext->setEnabled(false);
        }
    });
    m_rtfTextC->setFocus();
}

// ---------------------------------------------------------------------------
// Help and about

void frmContainer::mnuHelp_Click() { desktop::openHelp(); }

void frmContainer::mnuAbout_Click() {
    tryStep([&] {
        // The about box lives on the stack for the modal run and is destroyed when it ends.
        frmAbout box(this);
        modal::show(&box);
    });
}

} // namespace brivex
