// The main window's editor events and formatting toolbar: every key and
// mouse event of rtfText keeps the size box, the font picker and the toggles
// in step with the selection and re-prices the text; every character key
// press stores an undo snapshot first. The toggles, alignment buttons, font
// picker and size box act on the selection.
#include "editor/EditorSide.h"
#include "core/foundation/AppState.h"
#include "core/foundation/Currency.h"
#include "core/foundation/ErrorHandling.h"
#include "core/platform/Dialogs.h"
#include "editor/frmPics.h"
#include "foundation/CommonControls.h"
#include "foundation/ctlAutoCompleteCombo.h"
#include "platform/PaintHold.h"
#include "platform/RichBox.h"
#include "platform/Units.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <initializer_list>
#include <vector>

namespace brivex {

namespace {

// A point size as the program shows it: "8", "10,5" in a German locale.
QString sizeText(double points) { return QLocale().toString(points); }

QEvent::Type writeSnapshotEvent() {
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

} // namespace

EditorSide::EditorSide(const EditorControls &controls, EditorState &editorState,
                       DocumentState &documentState, QObject *parent)
    : QObject(parent), ui(controls), editorState(editorState), documentState(documentState) {
    setObjectName(QStringLiteral("EditorSide"));
    RichBox *box = ui.rtfText;
    // every character key writes the whole document
    box->setKeepRtfReady(true);
    document.save = [box] { return box->TextRTFBytes(); };
    document.caret = [box] { return box->SelStart(); };
    document.revision = [box] { return box->revision(); };
    document.restore = [this, box](const QByteArray &rtf, int caret) {
        restoring = true;
        // The box replaces the paragraphs that differ; the others keep their
        // layout.
        box->restoreTextRTF(rtf);
        box->setSelStart(caret);
        restoring = false;
    };
    // The snapshot file of a key is written by the store's writer thread,
    // let go once the key's drawing is done (its event comes after the
    // window's repaint, which waits with a low priority too): a disk that is
    // slow to take a long document never holds up the keys, and the writing
    // does not take the key's own time. What the thread did is taken in by
    // the same event.
    const auto post = [this] {
        if (m_writePosted.exchange(true))
            return;
        QCoreApplication::postEvent(this, new QEvent(writeSnapshotEvent()),
                                    Qt::LowEventPriority - 1);
    };
    store.setWriteInBackground(post, post);
    // Undo that cannot store its steps any more says so once, after the key
    // that met it has gone through, and without taking the keys that follow.
    store.setNotice([this](const QString &text) {
        QTimer::singleShot(0, this, [text] {
            dlg::Notice(text, int(dlg::OkOnly) + dlg::Exclamation, QStringLiteral("Brivex"));
        });
    });
    wire();
}

// ---------------------------------------------------------------------------
// Synchronisation of the toolbar with the selection

void EditorSide::sizeSync() {
    QComboBox *b = ui.cboFontSize;
    const int i = b->currentIndex();
    // After the user typed into the box it stands on no entry.
    const QString entry =
        (i >= 0 && b->currentText() == b->itemText(i)) ? b->itemText(i) : QString();
    const std::optional<double> size = ui.rtfText->SelFontSize();
    if (!size)
        return;
    const QString text = sizeText(*size);
    if (entry == text)
        return;
    const QSignalBlocker block(b);
    const int k = b->findText(text);
    if (k >= 0 && k != i)
        b->setCurrentIndex(k);
    if (b->currentText() != text)
        b->setEditText(text);
}

void EditorSide::fontNameSync() {
    ctlAutoCompleteCombo *c = ui.cboFontSelect;
    const QString name = ui.rtfText->SelFontName();
    if (name.isEmpty())
        return; // mixed fonts
    // After the user typed into the picker it stands on no entry.
    const QString listed = c->List(c->ListIndex());
    const QString entry = c->Text() == listed ? listed : QString();
    if (entry != name)
        c->setText(name);
}

void EditorSide::showToggle(Attribute a, bool pressed) {
    ImageBox *b = a == Attribute::Bold     ? ui.cmdbold
                  : a == Attribute::Italic ? ui.cmdKursiv
                                           : ui.cmdUnterstrichen;
    QString &letter = a == Attribute::Bold     ? editorState.BoldState
                      : a == Attribute::Italic ? editorState.ItalicState
                                               : editorState.UnderlineState;
    const int base = a == Attribute::Bold ? 1 : a == Attribute::Italic ? 3 : 5;
    const int picture = pressed ? base + 1 : base;
    letter = pressed ? (a == Attribute::Bold     ? QStringLiteral("F")
                        : a == Attribute::Italic ? QStringLiteral("K")
                                                 : QStringLiteral("U"))
                     : QStringLiteral("S");
    const bool was = b->isChecked();
    b->Tag = pressed ? QStringLiteral("Unten") : QStringLiteral("Oben");
    if (b->isChecked() != was)
        b->announceState();
    if (b->face != picture) {
        b->setPicture(frmPics::get()->Picture(picture));
        b->face = picture;
    }
}

void EditorSide::toggleSync() {
    RichBox *box = ui.rtfText;
    tryStep([&] { showToggle(Attribute::Bold, box->SelBold().value_or(false)); });
    tryStep([&] { showToggle(Attribute::Italic, box->SelItalic().value_or(false)); });
    tryStep([&] { showToggle(Attribute::Underline, box->SelUnderline().value_or(false)); });
}

void EditorSide::fontLabel() {
    RichBox *box = ui.rtfText;
    const std::optional<double> size = box->SelFontSize();
    const QString caption = QStringLiteral("Font: ") + box->SelFontName() +
                            QStringLiteral("  /  Größe: ") + (size ? sizeText(*size) : QString()) +
                            QStringLiteral(" (") + editorState.BoldState + QLatin1Char('/') +
                            editorState.ItalicState + QLatin1Char('/') +
                            editorState.UnderlineState + QLatin1Char(')');
    if (ui.lblFontAtt->text() != caption)
        ui.lblFontAtt->setText(caption);
}

void EditorSide::focusDetour() {
    QListWidget *list = ui.cboBuchstabenhöhe;
    RichBox *box = ui.rtfText;
    const int row = list->currentRow();
    {
        // The focus comes back at once: neither control needs repainting for
        // the trip (the whole editor would be drawn again on every key).
        const PaintHold held({list, box}, PaintHold::Then::Keep);
        list->setFocus(Qt::OtherFocusReason);
        box->setFocus(Qt::OtherFocusReason);
        // A list without a chosen height keeps none (a list view that gets
        // the focus makes its first row current).
        if (row < 0 && list->currentRow() >= 0) {
            const QSignalBlocker block(list);
            list->setCurrentRow(-1);
        }
    }
    // The caret starts its blinking anew, shown.
    box->viewport()->update(box->cursorRect().adjusted(-4, 0, 4, 0));
}

// ---------------------------------------------------------------------------
// rtfText events

void EditorSide::keyDown(int keyCode, int shift) {
    m_keyCode = keyCode;
    m_keyShift = shift;
    tryStep([&] { sizeSync(); });
    tryStep([&] { fontNameSync(); });
    tryStep([&] { toggleSync(); });
    tryStep([&] { ui.calc(); });
}

// A key that will leave the text as it is: Backspace at the start, Delete
// at the end (nothing selected), Ctrl with a letter (the box types no
// control character; Ctrl+X and Ctrl+V announce their edit themselves).
bool EditorSide::keyChangesNothing(bool pressed) const {
    const RichBox *box = ui.rtfText;
    const bool plain = !(m_keyShift & (2 | 4));
    if (pressed && (m_keyShift & 2) && !(m_keyShift & 4) && m_keyCode >= 65 && m_keyCode <= 90)
        return true;
    if (box->SelLength() > 0)
        return false;
    if (pressed && m_keyCode == 8 && plain)
        return box->SelStart() == 0;
    if (!pressed && m_keyCode == 46 && plain)
        return box->SelStart() >= box->textLength();
    return false;
}

void EditorSide::keyPress() {
    // While the editor shows a stored state, a key that changes nothing
    // keeps what redo can bring back.
    if (snapshotOnKey && !(!store.isLive(ui.rtfText->revision()) && keyChangesNothing(true)))
        backup();
    ui.calc();
}

void EditorSide::keyUp() {
    m_keyCode = m_keyShift = 0;
    tryStep([&] { sizeSync(); });
    tryStep([&] { fontNameSync(); });
    tryStep([&] { toggleSync(); });
    tryStep([&] { fontLabel(); });
    tryStep([&] { focusDetour(); });
    tryStep([&] { ui.calc(); });
}

void EditorSide::change() {
    // Any change of the text clears the surcharge and discount entries and
    // marks the document as changed.
    for (QLineEdit *box : {ui.txtProzentDM, ui.txtProzent, ui.txtRabattDM, ui.txtRabatt})
        tryStep([box] { box->setText(QStringLiteral("0.00")); });
    documentState.DocumentSaved = 0;
    // A change after an undo leaves nothing to redo.
    tryStep([&] {
        if (!restoring && ui.mnuRedo->isEnabled() && !store.canRedo(ui.rtfText->revision()))
            ui.mnuRedo->setEnabled(false);
    });
}

void EditorSide::beforeEdit() {
    if (!(!store.isLive(ui.rtfText->revision()) && keyChangesNothing(false)))
        tryStep([&] { backup(); });
    if (m_calcQueued)
        return;
    m_calcQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_calcQueued = false;
        tryStep([&] { ui.calc(); });
    });
}

void EditorSide::mouseDown(int button, double x, double y) {
    if (button & 2) {
        tryStep([&] {
            const double dpiX = std::max(1, ui.rtfText->logicalDpiX()),
                         dpiY = std::max(1, ui.rtfText->logicalDpiY());
            const QPoint at(twipsToPixels(x, dpiX), twipsToPixels(y, dpiY));
            ui.mnuBearbeiten->exec(ui.rtfText->viewport()->mapToGlobal(at));
        });
        tryStep([&] { ui.rtfText->setFocus(); });
    }
    tryStep([&] { sizeSync(); });
    tryStep([&] { fontNameSync(); });
}

void EditorSide::mouseMove() {
    tryStep([&] { sizeSync(); });
    tryStep([&] { fontNameSync(); });
    tryStep([&] { ui.calc(); });
}

void EditorSide::tick() {
    tryStep([&] { toggleSync(); });
    tryStep([&] { fontLabel(); });
}

// ---------------------------------------------------------------------------
// Toolbar. Each formatting command stores the document before it (so one
// undo takes back exactly that change) and marks a change it made as unsaved.

void EditorSide::markFormatChange(quint64 revisionBefore) {
    if (ui.rtfText->revision() == revisionBefore)
        return;
    documentState.DocumentSaved = 0;
    tryStep([&] { refreshRedo(); });
}

void EditorSide::toggle(Attribute a) {
    RichBox *box = ui.rtfText;
    ImageBox *b = a == Attribute::Bold     ? ui.cmdbold
                  : a == Attribute::Italic ? ui.cmdKursiv
                                           : ui.cmdUnterstrichen;
    const quint64 before = box->revision();
    if (box->SelLength() > 0)
        tryStep([&] { backup(); });
    // The toggle decides by its own state, not by the selection's.
    const bool press = b->Tag == QStringLiteral("Oben");
    tryStep([&] { showToggle(a, press); });
    tryStep([&] {
        if (a == Attribute::Bold)
            box->setSelBold(press);
        else if (a == Attribute::Italic)
            box->setSelItalic(press);
        else
            box->setSelUnderline(press);
    });
    tryStep([&] { box->setFocus(); });
    markFormatChange(before);
}

void EditorSide::align(int alignment) {
    RichBox *box = ui.rtfText;
    const quint64 before = box->revision();
    tryStep([&] { backup(); });
    tryStep([&] { box->setSelAlignment(alignment); });
    tryStep([&] { box->setFocus(); });
    markFormatChange(before);
}

void EditorSide::fontSelectClick() {
    ctlAutoCompleteCombo *c = ui.cboFontSelect;
    RichBox *box = ui.rtfText;
    const quint64 before = box->revision();
    const QString entry = c->List(c->ListIndex());
    if (!entry.isEmpty()) {
        if (box->SelLength() > 0)
            tryStep([&] { backup(); });
        tryStep([&] { box->setSelFontName(entry); });
    }
    tryStep([&] { c->setToolTip(c->Text()); });
    tryStep([&] { c->Refresh(); });
    tryStep([&] { box->setFocus(); });
    markFormatChange(before);
}

void EditorSide::fontSizeClick() {
    QComboBox *b = ui.cboFontSize;
    RichBox *box = ui.rtfText;
    const quint64 before = box->revision();
    const int i = b->currentIndex();
    const QString entry = i >= 0 ? b->itemText(i) : QString();
    const double points = LeadingNumber(entry);
    if (points > 0) {
        if (box->SelLength() > 0)
            tryStep([&] { backup(); });
        tryStep([&] { box->setSelFontSize(points); });
    }
    tryStep([&] { b->setToolTip(QStringLiteral("Größe: ") + entry); });
    tryStep([&] { box->setFocus(); });
    markFormatChange(before);
}

bool EditorSide::event(QEvent *e) {
    if (e->type() == writeSnapshotEvent()) {
        m_writePosted = false;
        tryStep([&] { store.startWrites(); });
        tryStep([&] { store.collectWrites(); });
        return true;
    }
    return QObject::event(e);
}

bool EditorSide::eventFilter(QObject *o, QEvent *e) {
    // A size typed into the box is never applied: Enter does nothing there.
    if (o == ui.cboFontSize->lineEdit() && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Wiring

void EditorSide::wire() {
    RichBox *box = ui.rtfText;
    // The window keeps its own undo of whole snapshots.
    box->document()->setUndoRedoEnabled(false);

    connect(box, &RichBox::GotFocus, this, [this] { gotFocus(); });
    connect(box, &RichBox::LostFocus, this, [this] { lostFocus(); });
    connect(box, &RichBox::KeyDown, this, [this](int &code, int shift) { keyDown(code, shift); });
    connect(box, &RichBox::KeyPress, this, [this] { keyPress(); });
    connect(box, &RichBox::KeyUp, this, [this] { keyUp(); });
    connect(box, &RichBox::Change, this, [this] { change(); });
    connect(box, &RichBox::BeforeEdit, this, [this] { beforeEdit(); });
    connect(box, &RichBox::MouseDown, this,
            [this](int button, int, double x, double y) { mouseDown(button, x, y); });
    connect(box, &RichBox::MouseMove, this, [this] { mouseMove(); });
    connect(ui.tmrCalc, &QTimer::timeout, this, [this] { tick(); });

    // The toggles show the faces of the picture holder.
    using A = Attribute;
    for (auto [toggleBox, a] : {std::pair{ui.cmdbold, A::Bold}, std::pair{ui.cmdKursiv, A::Italic},
                                std::pair{ui.cmdUnterstrichen, A::Underline}}) {
        toggleBox->setButtonLook(false);
        toggleBox->setToggle(true);
        showToggle(a, false);
    }
    editorState.BoldState = editorState.ItalicState = editorState.UnderlineState =
        QStringLiteral("S");
    connect(ui.cmdbold, &ImageBox::clicked, this, [this] { toggle(A::Bold); });
    connect(ui.cmdKursiv, &ImageBox::clicked, this, [this] { toggle(A::Italic); });
    // Underline reacts to the press of any button already.
    connect(ui.cmdUnterstrichen, &ImageBox::mousePressed, this, [this] { toggle(A::Underline); });

    connect(ui.cmdLeft, &QPushButton::clicked, this, [this] { align(RichBox::alignLeft); });
    connect(ui.cmdCenter, &QPushButton::clicked, this, [this] { align(RichBox::alignCenter); });
    connect(ui.cmdRight, &QPushButton::clicked, this, [this] { align(RichBox::alignRight); });

    connect(ui.cboFontSelect, &ctlAutoCompleteCombo::Click, this, [this] { fontSelectClick(); });
    QComboBox *size = ui.cboFontSize;
    // A drop-down box with an editable text, whose typed text is never
    // taken as an entry.
    size->setEditable(true);
    size->setInsertPolicy(QComboBox::NoInsert);
    size->lineEdit()->installEventFilter(this);
    QObject::disconnect(size->lineEdit(), &QLineEdit::returnPressed, size, nullptr);
    QObject::disconnect(size->lineEdit(), &QLineEdit::editingFinished, size, nullptr);
    // An entry chosen by code runs the click handling too; a choice of
    // the entry already chosen comes only as activated.
    connect(size, &QComboBox::currentIndexChanged, this, [this] {
        m_comboChanged = true;
        QTimer::singleShot(0, this, [this] { m_comboChanged = false; });
        fontSizeClick();
    });
    connect(size, &QComboBox::activated, this, [this] {
        if (m_comboChanged) {
            m_comboChanged = false;
            return;
        }
        fontSizeClick();
    });

    connect(ui.cmdUndo, &QPushButton::clicked, this, [this] { undo(true); });
    connect(ui.mnuUndo, &QAction::triggered, this, [this] { undo(false); });
    connect(ui.mnuRedo, &QAction::triggered, this, [this] { redo(); });
}

} // namespace brivex
