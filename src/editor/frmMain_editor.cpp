// The main window's editor events and formatting toolbar: every key and
// mouse event of rtfText keeps the size box, the font picker and the toggles
// in step with the selection and re-prices the text; every character key
// press stores an undo snapshot first. The toggles, alignment buttons, font
// picker and size box act on the selection.
#include "editor/EditorSide.h"
#include "editor/frmPics.h"
#include "foundation/AppState.h"
#include "foundation/Currency.h"
#include "foundation/ErrorHandling.h"
#include "foundation/ctlAutoCompleteCombo.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/frmMain_widgets.h"
#include "platform/Dialogs.h"
#include "platform/Units.h"

#include <QAction>
#include <QComboBox>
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

// Holds back the repaints that widgets (and their children) ask for while it
// lives, for a passage that leaves them looking as before. Unlike
// setUpdatesEnabled(false) it asks for no repaint of the whole widget when
// it ends.
class HeldRepaints {
  public:
    explicit HeldRepaints(std::initializer_list<QWidget *> widgets) {
        for (QWidget *w : widgets)
            hold(w);
    }
    ~HeldRepaints() {
        for (const QPointer<QWidget> &w : m_held)
            if (w)
                w->setAttribute(Qt::WA_UpdatesDisabled, false);
    }
    HeldRepaints(const HeldRepaints &) = delete;
    HeldRepaints &operator=(const HeldRepaints &) = delete;

  private:
    void hold(QWidget *w) {
        if (!w || w->testAttribute(Qt::WA_UpdatesDisabled))
            return; // held already (by whoever held it, with its children)
        w->setAttribute(Qt::WA_UpdatesDisabled, true);
        m_held.emplace_back(w);
        for (QObject *o : w->children())
            if (auto *c = qobject_cast<QWidget *>(o); c && !c->isWindow())
                hold(c);
    }
    std::vector<QPointer<QWidget>> m_held;
};

} // namespace

EditorSide::EditorSide(frmMain *m) : QObject(m), w(m) {
    setObjectName(QStringLiteral("EditorSide"));
    RichBox *box = m->rtfText;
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
    // Undo that cannot store its steps any more says so once, after the key
    // that met it has gone through, and without taking the keys that follow.
    store.setNotice([this](const QString &text) {
        QTimer::singleShot(0, this, [text] {
            dlg::Notice(text, int(dlg::OkOnly) + dlg::Exclamation, QStringLiteral("Brivex"));
        });
    });
}

// ---------------------------------------------------------------------------
// Focus: the selection is remembered on the way out and put back on the way
// in, with its direction.

void EditorSide::lostFocus() {
    RichBox *box = w->rtfText;
    state::EditorSelStart = box->SelStart();
    state::EditorSelLength = box->SelLength();
    const QTextCursor c = box->textCursor();
    rememberedStart = state::EditorSelStart;
    rememberedLength = state::EditorSelLength;
    rememberedBackward = c.position() < c.anchor();
}

void EditorSide::gotFocus() {
    RichBox *box = w->rtfText;
    const int start = state::EditorSelStart, length = state::EditorSelLength;
    // A backward selection keeps its anchor where the user started it, as
    // long as nothing else has set the remembered selection since.
    const bool backward =
        rememberedBackward && length > 0 && start == rememberedStart && length == rememberedLength;
    QTextCursor c = box->textCursor();
    if (box->SelStart() == start && box->SelLength() == length &&
        (c.position() < c.anchor()) == backward)
        return; // already so: the caret's typing format stays
    box->select(start, length);
    if (backward) {
        c = box->textCursor();
        const int a = c.anchor(), p = c.position();
        if (a < p) {
            c.setPosition(p);
            c.setPosition(a, QTextCursor::KeepAnchor);
            box->setTextCursor(c);
        }
    }
}

// ---------------------------------------------------------------------------
// Synchronisation of the toolbar with the selection

void EditorSide::sizeSync() {
    QComboBox *b = w->cboFontSize;
    if (!b)
        return;
    const int i = b->currentIndex();
    // After the user typed into the box it stands on no entry.
    const QString entry =
        (i >= 0 && b->currentText() == b->itemText(i)) ? b->itemText(i) : QString();
    const std::optional<double> size = w->rtfText->SelFontSize();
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
    ctlAutoCompleteCombo *c = w->cboFontSelect;
    if (!c)
        return;
    const QString name = w->rtfText->SelFontName();
    if (name.isEmpty())
        return; // mixed fonts
    // After the user typed into the picker it stands on no entry.
    const QString listed = c->List(c->ListIndex());
    const QString entry = c->Text() == listed ? listed : QString();
    if (entry != name)
        c->setText(name);
}

void EditorSide::showToggle(Attribute a, bool pressed) {
    ImageBox *b = a == Attribute::Bold     ? w->cmdbold
                  : a == Attribute::Italic ? w->cmdKursiv
                                           : w->cmdUnterstrichen;
    QString &letter = a == Attribute::Bold     ? state::BoldState
                      : a == Attribute::Italic ? state::ItalicState
                                               : state::UnderlineState;
    const int base = a == Attribute::Bold ? 1 : a == Attribute::Italic ? 3 : 5;
    const int picture = pressed ? base + 1 : base;
    letter = pressed ? (a == Attribute::Bold     ? QStringLiteral("F")
                        : a == Attribute::Italic ? QStringLiteral("K")
                                                 : QStringLiteral("U"))
                     : QStringLiteral("S");
    if (!b)
        return;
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
    RichBox *box = w->rtfText;
    tryStep([&] { showToggle(Attribute::Bold, box->SelBold().value_or(false)); });
    tryStep([&] { showToggle(Attribute::Italic, box->SelItalic().value_or(false)); });
    tryStep([&] { showToggle(Attribute::Underline, box->SelUnderline().value_or(false)); });
}

void EditorSide::fontLabel() {
    if (!w->lblFontAtt)
        return;
    RichBox *box = w->rtfText;
    const std::optional<double> size = box->SelFontSize();
    const QString caption = QStringLiteral("Font: ") + box->SelFontName() +
                            QStringLiteral("  /  Größe: ") + (size ? sizeText(*size) : QString()) +
                            QStringLiteral(" (") + state::BoldState + QLatin1Char('/') +
                            state::ItalicState + QLatin1Char('/') + state::UnderlineState +
                            QLatin1Char(')');
    if (w->lblFontAtt->text() != caption)
        w->lblFontAtt->setText(caption);
}

void EditorSide::focusDetour() {
    QListWidget *list = w->cboBuchstabenhöhe;
    if (!list)
        return;
    RichBox *box = w->rtfText;
    const int row = list->currentRow();
    {
        // The focus comes back at once: neither control needs repainting for
        // the trip (the whole editor would be drawn again on every key).
        const HeldRepaints held{list, box};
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
    tryStep([&] { w->Calc(); });
}

// A key that will leave the text as it is: Backspace at the start, Delete
// at the end (nothing selected), Ctrl with a letter (the box types no
// control character; Ctrl+X and Ctrl+V announce their edit themselves).
bool EditorSide::keyChangesNothing(bool pressed) const {
    const RichBox *box = w->rtfText;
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
    if (snapshotOnKey && !(!store.isLive(w->rtfText->revision()) && keyChangesNothing(true)))
        w->Backup();
    w->Calc();
}

void EditorSide::keyUp() {
    m_keyCode = m_keyShift = 0;
    tryStep([&] { sizeSync(); });
    tryStep([&] { fontNameSync(); });
    tryStep([&] { toggleSync(); });
    tryStep([&] { fontLabel(); });
    tryStep([&] { focusDetour(); });
    tryStep([&] { w->Calc(); });
}

void EditorSide::change() {
    // Any change of the text clears the surcharge and discount entries and
    // marks the document as changed.
    for (QLineEdit *box : {w->txtProzentDM, w->txtProzent, w->txtRabattDM, w->txtRabatt})
        if (box)
            tryStep([box] { box->setText(QStringLiteral("0.00")); });
    state::DocumentSaved = 0;
    // A change after an undo leaves nothing to redo.
    tryStep([&] {
        if (!restoring && w->mnuRedo && w->mnuRedo->isEnabled() &&
            !store.canRedo(w->rtfText->revision()))
            w->mnuRedo->setEnabled(false);
    });
}

void EditorSide::refreshRedo() {
    if (w->mnuRedo)
        w->mnuRedo->setEnabled(store.canRedo(w->rtfText->revision()));
}

void EditorSide::beforeEdit() {
    if (!(!store.isLive(w->rtfText->revision()) && keyChangesNothing(false)))
        tryStep([&] { w->Backup(); });
    if (m_calcQueued)
        return;
    m_calcQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_calcQueued = false;
        tryStep([&] { w->Calc(); });
    });
}

void EditorSide::mouseDown(int button, double x, double y) {
    if (button & 2) {
        tryStep([&] {
            if (!w->mnuBearbeiten)
                return;
            const double dpiX = std::max(1, w->rtfText->logicalDpiX()),
                         dpiY = std::max(1, w->rtfText->logicalDpiY());
            const QPoint at(twipsToPixels(x, dpiX), twipsToPixels(y, dpiY));
            w->mnuBearbeiten->exec(w->rtfText->viewport()->mapToGlobal(at));
        });
        tryStep([&] { w->rtfText->setFocus(); });
    }
    tryStep([&] { sizeSync(); });
    tryStep([&] { fontNameSync(); });
}

void EditorSide::mouseMove() {
    tryStep([&] { sizeSync(); });
    tryStep([&] { fontNameSync(); });
    tryStep([&] { w->Calc(); });
}

void EditorSide::tick() {
    tryStep([&] { toggleSync(); });
    tryStep([&] { fontLabel(); });
}

// ---------------------------------------------------------------------------
// Toolbar. Each formatting command stores the document before it (so one
// undo takes back exactly that change) and marks a change it made as unsaved.

void EditorSide::markFormatChange(quint64 revisionBefore) {
    if (w->rtfText->revision() == revisionBefore)
        return;
    state::DocumentSaved = 0;
    tryStep([&] { refreshRedo(); });
}

void EditorSide::toggle(Attribute a) {
    RichBox *box = w->rtfText;
    ImageBox *b = a == Attribute::Bold     ? w->cmdbold
                  : a == Attribute::Italic ? w->cmdKursiv
                                           : w->cmdUnterstrichen;
    if (!b)
        return;
    const quint64 before = box->revision();
    if (box->SelLength() > 0)
        tryStep([&] { w->Backup(); });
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
    RichBox *box = w->rtfText;
    const quint64 before = box->revision();
    tryStep([&] { w->Backup(); });
    tryStep([&] { box->setSelAlignment(alignment); });
    tryStep([&] { box->setFocus(); });
    markFormatChange(before);
}

void EditorSide::fontSelectClick() {
    ctlAutoCompleteCombo *c = w->cboFontSelect;
    RichBox *box = w->rtfText;
    const quint64 before = box->revision();
    const QString entry = c->List(c->ListIndex());
    if (!entry.isEmpty()) {
        if (box->SelLength() > 0)
            tryStep([&] { w->Backup(); });
        tryStep([&] { box->setSelFontName(entry); });
    }
    tryStep([&] { c->setToolTip(c->Text()); });
    tryStep([&] { c->Refresh(); });
    tryStep([&] { box->setFocus(); });
    markFormatChange(before);
}

void EditorSide::fontSizeClick() {
    QComboBox *b = w->cboFontSize;
    RichBox *box = w->rtfText;
    const quint64 before = box->revision();
    const int i = b->currentIndex();
    const QString entry = i >= 0 ? b->itemText(i) : QString();
    const double points = LeadingNumber(entry);
    if (points > 0) {
        if (box->SelLength() > 0)
            tryStep([&] { w->Backup(); });
        tryStep([&] { box->setSelFontSize(points); });
    }
    tryStep([&] { b->setToolTip(QStringLiteral("Größe: ") + entry); });
    tryStep([&] { box->setFocus(); });
    markFormatChange(before);
}

bool EditorSide::eventFilter(QObject *o, QEvent *e) {
    // A size typed into the box is never applied: Enter does nothing there.
    if (w->cboFontSize && o == w->cboFontSize->lineEdit() && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Wiring

void frmMain::removeSnapshotLeftovers() {
    // This run's own snapshots are locked and stay.
    tryStep([] { UndoStore::removeLeftovers(QDir::tempPath()); });
}

void frmMain::wireEditor() {
    if (m_editorSide || !rtfText)
        return;
    auto *s = new EditorSide(this);
    m_editorSide = s;

    // The window keeps its own undo of whole snapshots.
    rtfText->document()->setUndoRedoEnabled(false);

    connect(rtfText, &RichBox::GotFocus, s, [s] { s->gotFocus(); });
    connect(rtfText, &RichBox::LostFocus, s, [s] { s->lostFocus(); });
    connect(rtfText, &RichBox::KeyDown, s, [s](int &code, int shift) { s->keyDown(code, shift); });
    connect(rtfText, &RichBox::KeyPress, s, [s] { s->keyPress(); });
    connect(rtfText, &RichBox::KeyUp, s, [s] { s->keyUp(); });
    connect(rtfText, &RichBox::Change, s, [s] { s->change(); });
    connect(rtfText, &RichBox::BeforeEdit, s, [s] { s->beforeEdit(); });
    connect(rtfText, &RichBox::MouseDown, s,
            [s](int button, int, double x, double y) { s->mouseDown(button, x, y); });
    connect(rtfText, &RichBox::MouseMove, s, [s] { s->mouseMove(); });
    if (tmrCalc)
        connect(tmrCalc, &QTimer::timeout, s, [s] { s->tick(); });

    // The toggles show the faces of the picture holder.
    using A = EditorSide::Attribute;
    for (auto [box, a] : {std::pair{cmdbold, A::Bold}, std::pair{cmdKursiv, A::Italic},
                          std::pair{cmdUnterstrichen, A::Underline}}) {
        if (!box)
            continue;
        box->setButtonLook(false);
        box->setToggle(true);
        s->showToggle(a, false);
    }
    state::BoldState = state::ItalicState = state::UnderlineState = QStringLiteral("S");
    if (cmdbold)
        connect(cmdbold, &ImageBox::clicked, s, [s] { s->toggle(EditorSide::Attribute::Bold); });
    if (cmdKursiv)
        connect(cmdKursiv, &ImageBox::clicked, s,
                [s] { s->toggle(EditorSide::Attribute::Italic); });
    // Underline reacts to the press of any button already.
    if (cmdUnterstrichen)
        connect(cmdUnterstrichen, &ImageBox::mousePressed, s,
                [s] { s->toggle(EditorSide::Attribute::Underline); });

    if (cmdLeft)
        connect(cmdLeft, &QPushButton::clicked, s, [s] { s->align(RichBox::alignLeft); });
    if (cmdCenter)
        connect(cmdCenter, &QPushButton::clicked, s, [s] { s->align(RichBox::alignCenter); });
    if (cmdRight)
        connect(cmdRight, &QPushButton::clicked, s, [s] { s->align(RichBox::alignRight); });

    if (cboFontSelect)
        connect(cboFontSelect, &ctlAutoCompleteCombo::Click, s, [s] { s->fontSelectClick(); });
    if (cboFontSize) {
        // A drop-down box with an editable text, whose typed text is never
        // taken as an entry.
        cboFontSize->setEditable(true);
        cboFontSize->setInsertPolicy(QComboBox::NoInsert);
        cboFontSize->lineEdit()->installEventFilter(s);
        QObject::disconnect(cboFontSize->lineEdit(), &QLineEdit::returnPressed, cboFontSize,
                            nullptr);
        QObject::disconnect(cboFontSize->lineEdit(), &QLineEdit::editingFinished, cboFontSize,
                            nullptr);
        // An entry chosen by code runs the click handling too; a choice of
        // the entry already chosen comes only as activated.
        connect(cboFontSize, &QComboBox::currentIndexChanged, s, [s] {
            s->m_comboChanged = true;
            QTimer::singleShot(0, s, [s] { s->m_comboChanged = false; });
            s->fontSizeClick();
        });
        connect(cboFontSize, &QComboBox::activated, s, [s] {
            if (s->m_comboChanged) {
                s->m_comboChanged = false;
                return;
            }
            s->fontSizeClick();
        });
    }

    if (cmdUndo)
        connect(cmdUndo, &QPushButton::clicked, this, [this] { Undo(true); });
    if (mnuUndo)
        connect(mnuUndo, &QAction::triggered, this, [this] { Undo(false); });
    if (mnuRedo)
        connect(mnuRedo, &QAction::triggered, this, [this] { Redo(); });
}

void frmMain::deleteEditorSide() {
    delete m_editorSide;
    m_editorSide = nullptr;
}

} // namespace brivex
