// The main window's document side: new, open, save and the last file; the
// font dialog; find and find again; the clipboard and editing commands.
// The file rules (the written name, the checks and the decoding of a file
// read for the editor) are in DocumentFile, widget-free.
#include "mainwindow/frmMain.h"

#include "core/editor/DocumentFile.h"
#include "core/foundation/AppState.h"
#include "core/foundation/ErrorHandling.h"
#include "core/foundation/Settings.h"
#include "core/platform/Dialogs.h"
#include "core/platform/SafeWrite.h"
#include "editor/EditorSide.h"
#include "editor/frmFontDialog.h"
#include "foundation/CommonControls.h"
#include "foundation/XP_ProgressBar.h"
#include "foundation/frmWait.h"
#include "platform/PaintHold.h"
#include "platform/PlainFormat.h"
#include "platform/RtfDocument.h"
#include "platform/Units.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMimeData>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QTextCharFormat>

#include <cmath>
#include <optional>

namespace brivex {

namespace {

const char *const kOpenFilter =
    "RTF-Dokument (*.rtf)|*.rtf|Textdatei (*.txt)|*.txt|Alle Dateien (*.*)|*.*";
const char *const kSaveFilter = "RTF-Dokument (*.rtf)|*.rtf";
constexpr int kFileDialogFlags = 6148;

void hourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
void pointerNormal() {
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

QString captionFor(const QString &version, const QString &path) {
    return QStringLiteral("Brivex v") + version + QStringLiteral(" - ") + path;
}

// A whole size without decimals, else with the locale's separator.
QString sizeText(double size) {
    if (size == std::floor(size))
        return QString::number(qint64(size));
    return QLocale().toString(size, 'g', 7);
}

// Keeps the window alive while a long document is built into the editor:
// once the load has taken longer than document::busyAfterMs(), the events
// other than the user's input run every tenth of a second or so, so the
// window repaints and the busy pointer shows. The editor itself is not drawn
// half-built (it keeps its old picture until the load is done), and a close
// of the window waits for the end of the load.
class LoadPump : public QObject {
  public:
    LoadPump(QWidget *window, QWidget *editor) : m_window(window), m_editor(editor) {
        m_clock.start();
    }
    void operator()() {
        const qint64 now = m_clock.elapsed();
        if (now < document::busyAfterMs() || now - m_last < 100)
            return;
        if (!m_pumping) {
            m_pumping = true;
            m_editorHeld.emplace(std::initializer_list<QWidget *>{m_editor},
                                 PaintHold::Then::Repaint);
            if (m_window)
                m_window->installEventFilter(this);
        }
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        m_last = m_clock.elapsed();
    }
    std::function<void()> function() {
        return [this] { (*this)(); };
    }

  protected:
    bool eventFilter(QObject *o, QEvent *e) override {
        if (o == m_window && e->type() == QEvent::Close) {
            e->ignore();
            return true;
        }
        return false;
    }

  private:
    QPointer<QWidget> m_window, m_editor;
    QElapsedTimer m_clock;
    qint64 m_last = -1000;
    bool m_pumping = false;
    std::optional<PaintHold> m_editorHeld;
};

} // namespace

// The main window's controls that the document side reads and changes.
struct DocumentControls {
    QWidget *window; // its title names the document; the parent of the dialogs
    RichBox *rtfText;
    StatusBar *StatusBar1;
    QAction *mnuLastFile, *mnuFindAgain;
    CommonDialog *CommonDialog1;
    QLabel *lblFontAtt;
    EditorSide *editor; // stores the document before a change
    // The window's state that the document commands read and change.
    DocumentState &document;
    EditorState &editorState;
    const ProgramSettings &settings;
    const LastCalculation &lastCalc;
};

// State of the document side that lives as long as the window.
class DocumentSide : public QObject {
  public:
    DocumentSide(const DocumentControls &controls, QObject *parent)
        : QObject(parent), ui(controls) {}

    const DocumentControls ui;
    // The font dialog keeps its values between uses.
    FontValues fontValues;
    // Where the last match of find began (-1: none).
    int lastMatch = -1;

    // --- the question before a document is replaced ---------------------
    // 0 when nothing is to be asked, else the answer (Yes, No, Cancel). A
    // picture or a note is something to save though it is not priced.
    int askToSave() const {
        if ((ui.lastCalc.TextLength < 1 && ui.rtfText->textCounts().objects == 0) ||
            ui.document.DocumentSaved != 0)
            return 0;
        return dlg::MsgBox(QStringLiteral("Möchten Sie die Änderungen speichern?"),
                           int(dlg::YesNoCancel) + dlg::Question, QStringLiteral("Brivex"));
    }

    // --- the base format ------------------------------------------------
    static int baseColor() {
        return colorToValue(QApplication::palette().color(QPalette::ButtonText)) & 0xFFFFFF;
    }
    void giveBaseFormat() {
        RichBox *r = ui.rtfText;
        r->select(0, r->textLength());
        r->setSelFontName(QStringLiteral("Arial"));
        r->setSelFontSize(8);
        r->setSelBold(false);
        r->setSelItalic(false);
        r->setSelUnderline(false);
        r->setSelStrikeThru(false);
        r->setSelColor(baseColor());
    }
    // The base format as one character format, for text loaded in it.
    static QTextCharFormat baseCharFormat() {
        return plainArialFormat(8, colorFromValue(baseColor()));
    }

    // The focus back to the editor with the selection the command left: the
    // editor puts back the selection it remembers whenever it gets the
    // focus, so that is the one remembered.
    void focusEditor() {
        RichBox *r = ui.rtfText;
        ui.editorState.EditorSelStart = r->SelStart();
        ui.editorState.EditorSelLength = r->SelLength();
        r->setFocus();
    }

    void setPanel1(const QString &text) { ui.StatusBar1->setPanelText(1, text); }
    void showLastFile(const QString &path) {
        ui.mnuLastFile->setText(path);
        ui.mnuLastFile->setVisible(true);
    }

    void warnIfLong() {
        if (ui.rtfText->Text().size() <= document::LongTextWarningLength)
            return;
        dlg::MsgBox(
            QStringLiteral("Durch die komplexen Berechnungen kann es bei Dateien dieser Größe zu "
                           "Performanceverlusten kommen! Tip: Text in den Container laden, und "
                           "benötigte Textstücke über die Zwischenablage kopieren!"),
            int(dlg::OkOnly) + dlg::Exclamation, QStringLiteral("HINWEIS"));
    }

    // --- the save step ----------------------------------------------------
    // Shows the save dialog and writes the editor as RTF under the written
    // name; returns that name. Replacing an existing file is asked first;
    // the write is atomic, so a failure leaves the old file whole.
    QString saveStep() {
        CommonDialog *d = ui.CommonDialog1;
        d->InitDir = QDir::currentPath();
        d->Filter = QString::fromLatin1(kSaveFilter);
        d->Flags = kFileDialogFlags;
        d->CancelError = true;
        d->ShowSave();
        const QString written = document::writtenPath(d->FileName);
        if (QFileInfo::exists(written)) {
            const int answer = dlg::MsgBox(
                QStringLiteral("Die Datei \"%1\" ist bereits vorhanden.\r\n"
                               "Möchten Sie sie ersetzen?")
                    .arg(QDir::toNativeSeparators(written)),
                int(dlg::YesNo) + dlg::Exclamation + dlg::Default2, QStringLiteral("Brivex"));
            if (answer != dlg::Yes)
                throw AppError(err::DialogCancelled);
        }
        hourglass();
        QString why;
        if (!writeDocumentSafely(written, ui.rtfText->TextRTFBytes(), &why))
            throw AppError(75, why);
        ui.window->setWindowTitle(captionFor(ui.settings.VersionText, written));
        ui.document.DocumentPath = written;
        pointerNormal();
        return written;
    }

    // --- loading ----------------------------------------------------------
    // Puts a document that has been read and checked into the editor.
    // With `baseFormat` the load starts from the base format. The old text
    // is not formatted for it (and laid out once more) only to be thrown
    // away: an RTF file replaces every character and its format, so its
    // document is built once in the file's own formats, and a plain text is
    // loaded in the base format itself.
    // `pump` was started with the open, so that the checks of the file
    // count towards the wait before the window repaints.
    void show(const document::Content &c, bool baseFormat, LoadPump &pump) {
        RichBox *r = ui.rtfText;
        if (c.rtf)
            r->setTextRTF(c.rtfBytes, pump.function());
        else
            r->setText(c.plainText, baseFormat ? baseCharFormat() : r->currentCharFormat(),
                       pump.function());
    }

    // What an RTF document held that the editor cannot keep is said as it
    // opens, before a save can replace the file without it.
    static void tellLost(const QString &path, const document::Content &c) {
        if (!c.rtf)
            return;
        const unsigned lost = rtfdoc::lastLost();
        QStringList what;
        if (lost & rtf::LostObjects)
            what << QStringLiteral("eingebettete oder verknüpfte Objekte (ihr angezeigter Text "
                                   "bleibt erhalten)");
        if (lost & rtf::LostShapes)
            what << QStringLiteral("Zeichnungsobjekte und Formen (ihr Text bleibt erhalten)");
        if (lost & rtf::LostComments)
            what << QStringLiteral("Kommentare");
        if (lost & rtf::LostHidden)
            what << QStringLiteral("ausgeblendeter Text");
        if (what.isEmpty())
            return;
        dlg::MsgBox(QStringLiteral("Die Datei \"%1\" enthält, was der Editor nicht übernehmen "
                                   "kann:\r\n- %2\r\nWenn Sie das Dokument unter diesem Namen "
                                   "speichern, fehlt es danach in der Datei.")
                        .arg(QDir::toNativeSeparators(path), what.join(QStringLiteral("\r\n- "))),
                    int(dlg::OkOnly) + dlg::Exclamation, QStringLiteral("Brivex"));
    }

    // The open step: the dialog, then the file is read and checked before
    // anything in the window changes.
    void openStep() {
        CommonDialog *d = ui.CommonDialog1;
        d->InitDir = QDir::currentPath();
        d->Filter = QString::fromLatin1(kOpenFilter);
        d->Flags = kFileDialogFlags;
        d->CancelError = true;
        d->ShowOpen();
        const QString chosen = d->FileName;
        hourglass();
        LoadPump pump(ui.window, ui.rtfText);
        const document::Content content = document::readFile(chosen, pump.function());
        ui.document.DocumentPath = chosen;
        show(content, true, pump);
        showLastFile(chosen);
        ui.window->setWindowTitle(captionFor(ui.settings.VersionText, chosen));
        pointerNormal();
        ui.document.DocumentSaved = 1;
        tellLost(chosen, content);
    }

    // --- find ---------------------------------------------------------------
    void findFrom(int start) {
        RichBox *r = ui.rtfText;
        const QString what = ui.editorState.LastSearchText;
        if (what.isEmpty())
            return; // nothing to look for
        const int p = start <= r->textLength()
                          ? int(r->Text().indexOf(what, start, Qt::CaseInsensitive))
                          : -1;
        if (p >= 0) {
            r->select(p, int(what.size()));
            lastMatch = p;
            ui.mnuFindAgain->setEnabled(true);
        } else {
            r->select(0, 0);
            lastMatch = -1;
            dlg::MsgBox(QStringLiteral("Suchtext \"") + what + QStringLiteral("\" nicht gefunden!"),
                        dlg::OkOnly, QStringLiteral("Brivex"));
            ui.mnuFindAgain->setEnabled(false);
        }
    }

    // --- font dialog -------------------------------------------------------
    void fontDialog(bool fromButton) {
        RichBox *r = ui.rtfText;
        frmWait *wait = frmWait::instance(ui.window);
        wait->show();
        if (fromButton)
            hourglass();
        if (wait->VBUProgress1) {
            wait->VBUProgress1->setMin(0);
            wait->VBUProgress1->setMax(99);
            wait->VBUProgress1->setValue(99);
        }
        // What the selection has throughout; the rest keeps the dialog's
        // last value and is applied only when the user changes it.
        FontFields known;
        const QString name = r->SelFontName();
        known.name = !name.isEmpty();
        if (known.name)
            fontValues.name = name;
        if (auto v = r->SelUnderline())
            fontValues.underline = *v;
        else
            known.underline = false;
        if (auto v = r->SelBold())
            fontValues.bold = *v;
        else
            known.bold = false;
        if (auto v = r->SelItalic())
            fontValues.italic = *v;
        else
            known.italic = false;
        if (auto v = r->SelFontSize())
            fontValues.size = *v;
        else
            known.size = false;
        if (auto v = r->SelStrikeThru())
            fontValues.strike = *v;
        else
            known.strike = false;
        if (auto v = r->SelColor())
            fontValues.color = *v;
        else
            known.color = false;
        wait->hide();
        if (fromButton)
            pointerNormal();

        frmFontDialog dialog(ui.window);
        dialog.setValues(fontValues, known);
        if (dialog.run() != QDialog::Accepted)
            throw AppError(err::DialogCancelled);
        const FontValues v = dialog.values();
        const FontFields apply = dialog.fieldsToApply();
        if (apply.name)
            fontValues.name = v.name;
        if (apply.size)
            fontValues.size = v.size;
        if (apply.bold)
            fontValues.bold = v.bold;
        if (apply.italic)
            fontValues.italic = v.italic;
        if (apply.underline)
            fontValues.underline = v.underline;
        if (apply.strike)
            fontValues.strike = v.strike;
        if (apply.color)
            fontValues.color = v.color;

        // The document before the change, as the toolbar's formatting keeps it.
        const quint64 before = r->revision();
        if (r->SelLength() > 0)
            ui.editor->backup();
        if (apply.name)
            r->setSelFontName(v.name);
        if (apply.size)
            r->setSelFontSize(v.size);
        if (apply.color)
            r->setSelColor(v.color);
        if (apply.bold)
            r->setSelBold(v.bold);
        if (apply.italic)
            r->setSelItalic(v.italic);
        if (apply.underline)
            r->setSelUnderline(v.underline);
        if (apply.strike)
            r->setSelStrikeThru(v.strike);
        // A change of the document is unsaved, as any other.
        if (r->revision() != before)
            ui.document.DocumentSaved = 0;

        const auto size = r->SelFontSize();
        ui.lblFontAtt->setText(QStringLiteral("Font: ") + r->SelFontName() +
                               QStringLiteral("  /  Größe: ") +
                               (size ? sizeText(*size) : QString()) + QStringLiteral(" (S/S/S)"));
        focusEditor();
    }
};

// ---------------------------------------------------------------------------
// Documents

void frmMain::LoadNow() {
    DocumentSide *s = m_documentSide;
    trapErrors(QStringLiteral("MAIN-LoadNow"), [&] {
        const int answer = s->askToSave();
        if (answer == dlg::Cancel)
            return;
        if (answer == dlg::Yes) {
            s->saveStep();
            // The document is on disk now, whatever the open dialog brings.
            m_document.DocumentSaved = 1;
            CommonDialog1->FileName.clear();
        }
        s->openStep();
        s->setPanel1(m_document.DocumentPath);
        m_editorSide->clearUndo();
    });
}

void frmMain::SaveNow() {
    DocumentSide *s = m_documentSide;
    trapErrors(QStringLiteral("MAIN-SaveNow"), [&] {
        s->saveStep();
        s->showLastFile(m_document.DocumentPath);
        settings::storeSet(QStringLiteral("LastFile"), m_document.DocumentPath);
        m_document.DocumentSaved = 1;
        s->setPanel1(m_document.DocumentPath);
        m_editorSide->clearUndo();
    });
}

bool frmMain::NewDoc() {
    DocumentSide *s = m_documentSide;
    bool done = false;
    trapErrors(QStringLiteral("MAIN-NewDoc"), [&] {
        const int answer = s->askToSave();
        if (answer == dlg::Cancel)
            return;
        if (answer == dlg::Yes) {
            s->saveStep();
            s->showLastFile(m_document.DocumentPath);
            m_document.DocumentSaved = 1;
        }
        rtfText->setTextRTF(QString());
        m_editorSide->clearUndo();
        s->setPanel1(QString());
        s->giveBaseFormat();
        done = true;
    });
    return done;
}

void frmMain::cmdNew_Click() {
    // A cancelled New (the question or the save dialog) changes nothing.
    if (NewDoc()) {
        for (QLineEdit *box : {txtProzentDM, txtProzent, txtRabattDM, txtRabatt})
            tryStep([box] { box->setText(QStringLiteral("0.00")); });
        tryStep([this] { txtStück->setText(QStringLiteral("1")); });
        mnuUndo->setEnabled(false);
        // The labels, the commands and the next question see the empty editor.
        tryStep([this] { Calc(); });
    }
    tryStep([this] { m_documentSide->focusEditor(); });
}

void frmMain::cmdOpen_Click() {
    tryStep([this] { LoadNow(); });
    tryStep([this] { m_documentSide->warnIfLong(); });
    tryStep([this] { Calc(); });
    tryStep([this] { m_documentSide->focusEditor(); });
}

void frmMain::cmdSave_Click() {
    SaveNow();
    tryStep([this] { m_documentSide->focusEditor(); });
}

void frmMain::mnuSave_Click() { SaveNow(); }

bool frmMain::SaveDocumentAtExit() {
    // The save step of the Save command: the replace question on the name
    // written, the write to a temporary file renamed over the old one, a
    // failure said in German with the file's name (thrown to the exit, which
    // then keeps the program open with the document).
    const QString written = m_documentSide->saveStep();
    settings::storeSet(QStringLiteral("LastFile"), written);
    return true;
}

void frmMain::mnuLastFile_Click() {
    DocumentSide *s = m_documentSide;
    trapErrors(QStringLiteral("MAIN-mnuLastFile"), [&] {
        // The file the command opens: the document path as it stands now
        // (a save on the way renames the current document, not this one).
        const QString last = m_document.DocumentPath;
        const int answer = s->askToSave();
        if (answer == dlg::Cancel) {
            Calc();
            s->focusEditor();
            return;
        }
        if (answer == dlg::Yes)
            s->saveStep();
        hourglass();
        document::Content content;
        {
            LoadPump pump(this, rtfText);
            content = document::readFile(last, pump.function());
            s->show(content, false, pump);
        }
        m_document.DocumentPath = last;
        if (answer == dlg::Yes)
            setWindowTitle(captionFor(m_settings.VersionText, last));
        s->setPanel1(last);
        pointerNormal();
        DocumentSide::tellLost(last, content);
        s->warnIfLong();
        // A document just read from disk has no unsaved changes, and the
        // snapshots of the one before it are of no use any more.
        m_editorSide->clearUndo();
        m_document.DocumentSaved = 1;
        Calc();
        s->focusEditor();
    });
}

// ---------------------------------------------------------------------------
// Font dialog

void frmMain::FontDialog(bool fromButton) {
    DocumentSide *s = m_documentSide;
    trapErrors(fromButton ? QStringLiteral("MAIN-cmdFontMenu_Click")
                          : QStringLiteral("MAIN-mnuFontmenu"),
               [&] { s->fontDialog(fromButton); });
}

// ---------------------------------------------------------------------------
// Find

void frmMain::mnuFind_Click() {
    DocumentSide *s = m_documentSide;
    tryStep([&] {
        const std::optional<QString> answer = dlg::InputBoxOrCancel(
            QStringLiteral(
                "Bitte geben Sie den gesuchten Text ein. Wenn Sie den Text weiter nach gleichen "
                "Wörtern durchsuchen wollen, rufen Sie die Funktion 'Weitersuchen' auf."),
            QStringLiteral("Suchen"), m_editorState.LastSearchText);
        // Cancel is no search: nothing moves and find again stays as it was.
        if (!answer)
            return;
        m_editorState.LastSearchText = *answer;
        // A new search starts at the caret itself.
        s->findFrom(rtfText->SelStart());
    });
    tryStep([this] { m_documentSide->focusEditor(); });
}

void frmMain::mnuFindAgain_Click() {
    DocumentSide *s = m_documentSide;
    tryStep([&] {
        // One character after the last match while it is still selected,
        // else from the caret.
        const int start = rtfText->SelStart();
        const bool onMatch = s->lastMatch >= 0 && start == s->lastMatch && rtfText->SelLength() > 0;
        s->findFrom(onMatch ? start + 1 : start);
    });
    tryStep([this] { m_documentSide->focusEditor(); });
}

// ---------------------------------------------------------------------------
// Clipboard and editing. The commands that change the text store the
// document before the change, so one undo takes exactly that change back.

void frmMain::EditCut() {
    tryStep([this] { m_editorSide->backup(); });
    tryStep([this] { rtfText->Cut(); });
    tryStep([this] { Calc(); });
    tryStep([this] { m_documentSide->focusEditor(); });
}

void frmMain::EditCopy() {
    tryStep([this] { rtfText->Copy(); });
    tryStep([this] { Calc(); });
    tryStep([this] { m_documentSide->focusEditor(); });
}

void frmMain::EditPaste() {
    tryStep([this] { m_editorSide->backup(); });
    tryStep([this] { rtfText->Paste(); });
    tryStep([this] { Calc(); });
    tryStep([this] { m_documentSide->focusEditor(); });
}

void frmMain::EditDelete() {
    tryStep([this] { m_editorSide->backup(); });
    tryStep([this] { rtfText->Clear(); });
    tryStep([this] { Calc(); });
    tryStep([this] { m_documentSide->focusEditor(); });
}

void frmMain::mnuMarkAll_Click() {
    tryStep([this] {
        const int length = rtfText->textLength();
        rtfText->select(0, length);
        m_editorState.EditorSelStart = 0;
        m_editorState.EditorSelLength = length;
    });
    tryStep([this] { m_documentSide->focusEditor(); });
}

void frmMain::cmdCopyAllToClipboard_Click() {
    tryStep([this] {
        QClipboard *cb = QApplication::clipboard();
        cb->clear();
        auto *data = new QMimeData;
        data->setText(rtfText->Text());
        cb->setMimeData(data);
    });
    tryStep([this] { m_documentSide->focusEditor(); });
}

// ---------------------------------------------------------------------------
// Wiring

void frmMain::wireDocument() {
    if (m_documentSide)
        return;
    m_documentSide =
        new DocumentSide(DocumentControls{this, rtfText, StatusBar1, mnuLastFile, mnuFindAgain,
                                          CommonDialog1, lblFontAtt, m_editorSide, m_document,
                                          m_editorState, m_settings, lastCalculation()},
                         this);
    auto on = [this](QAction *a, auto f) { connect(a, &QAction::triggered, this, f); };
    auto onClick = [this](QPushButton *b, auto f) { connect(b, &QPushButton::clicked, this, f); };
    onClick(cmdNew, [this] { cmdNew_Click(); });
    on(mnuNeu, [this] { cmdNew_Click(); });
    onClick(cmdOpen, [this] { cmdOpen_Click(); });
    on(mnuOpen, [this] { cmdOpen_Click(); });
    onClick(cmdSave, [this] { cmdSave_Click(); });
    on(mnuSave, [this] { mnuSave_Click(); });
    on(mnuLastFile, [this] { mnuLastFile_Click(); });

    onClick(cmdFontMenu, [this] { FontDialog(true); });
    on(mnuFontmenu, [this] { FontDialog(false); });
    on(mnuFind, [this] { mnuFind_Click(); });
    on(mnuFindAgain, [this] { mnuFindAgain_Click(); });

    onClick(cmdCut, [this] { EditCut(); });
    on(mnuCut, [this] { EditCut(); });
    onClick(cmdCopy, [this] { EditCopy(); });
    on(mnuCopy, [this] { EditCopy(); });
    onClick(cmdPaste, [this] { EditPaste(); });
    on(mnuPaste, [this] { EditPaste(); });
    on(mnuDelete, [this] { EditDelete(); });
    on(mnuMarkAll, [this] { mnuMarkAll_Click(); });
    onClick(cmdCopyAllToClipboard, [this] { cmdCopyAllToClipboard_Click(); });
}

QString frmMain::documentPanelText() const { return StatusBar1->panelText(1); }

} // namespace brivex
