#pragma once
// The main window's editor side: the event handling of rtfText, the
// formatting toolbar (three picture toggles, three alignment buttons, font
// picker, size box, font label, the toolbar timer), the undo store and the
// undo commands. frmMain owns one and hands it the controls it works with;
// its handlers live in editor/EditorSide.cpp, the undo commands and the
// selection kept across a focus change in editor/EditorSideUndo.cpp.
#include "core/editor/UndoStore.h"
#include "core/foundation/AppState.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QTimer;

namespace brivex {

class ctlAutoCompleteCombo;
class ImageBox;
class RichBox;

// The main window's controls that the editor side reads and changes, and the
// window's price calculation, which the side runs after its edits. The
// window fills it in its constructor; every control is there.
struct EditorControls {
    RichBox *rtfText = nullptr;
    ImageBox *cmdbold = nullptr, *cmdKursiv = nullptr, *cmdUnterstrichen = nullptr;
    QPushButton *cmdLeft = nullptr, *cmdCenter = nullptr, *cmdRight = nullptr;
    ctlAutoCompleteCombo *cboFontSelect = nullptr;
    QComboBox *cboFontSize = nullptr;
    QLabel *lblFontAtt = nullptr;
    QListWidget *cboBuchstabenhöhe = nullptr; // the focus detour's way
    QLineEdit *txtProzentDM = nullptr, *txtProzent = nullptr, *txtRabattDM = nullptr,
              *txtRabatt = nullptr; // emptied by a change of the text
    QPushButton *cmdUndo = nullptr;
    QAction *mnuUndo = nullptr, *mnuRedo = nullptr;
    QMenu *mnuBearbeiten = nullptr; // the editor's context menu
    QTimer *tmrCalc = nullptr;      // the toolbar's tick
    std::function<void()> calc;
};

class EditorSide : public QObject {
    Q_OBJECT
  public:
    // Connects the events of the controls, which stay the window's. The
    // editor's state and the document's state are the window's too; the side
    // keeps them up to date.
    EditorSide(const EditorControls &controls, EditorState &editorState,
               DocumentState &documentState, QObject *parent);

    const EditorControls ui;
    EditorState &editorState;
    DocumentState &documentState;
    UndoStore store;
    UndoDocument document; // rtfText as the store sees it

    // The remembered selection's direction: true when the caret stood at its
    // start (a selection made backwards), for the values it was stored with.
    bool rememberedBackward = false;
    int rememberedStart = -1, rememberedLength = -1;

    // --- rtfText events ---------------------------------------------------
    void gotFocus();
    void lostFocus();
    void keyDown(int keyCode, int shift);
    void keyPress();
    void keyUp();
    void change();
    // The editor is about to change its text by an edit of its own (paste,
    // cut, a deleting key, a drop): the state before it is stored, and the
    // prices follow once the edit is through.
    void beforeEdit();
    void mouseDown(int button, double x, double y);
    void mouseMove();
    void tick(); // tmrCalc

    // --- steps --------------------------------------------------------------
    void sizeSync();
    void fontNameSync();
    void toggleSync();
    void fontLabel();
    void focusDetour();

    // --- toolbar ------------------------------------------------------------
    enum class Attribute { Bold, Italic, Underline };
    void toggle(Attribute a);
    void align(int alignment);
    void fontSelectClick();
    void fontSizeClick();

    // --- undo (EditorSideUndo.cpp) -------------------------------------------
    // Disables mnuUndo/mnuRedo and deletes the undo snapshots.
    void clearUndo();
    // Stores an undo snapshot of the whole document; every change of the
    // editor text (typing, cut, paste, delete, sort, spell check) calls it
    // before the change, then runs the calculation.
    void backup();
    // The same before the whole text is replaced (the sort's write).
    void backupBeforeReplace();
    // Undo (cmdUndo: fromButton, mnuUndo) and redo (mnuRedo), one change each.
    void undo(bool fromButton = false);
    void redo();
    // "Wiederholen" enabled exactly while redo can bring a newer state back.
    void refreshRedo();
    // Deletes the undo snapshots that runs which ended without emptying
    // their store left in the temporary folder (start-up).
    static void removeSnapshotLeftovers();

    // A formatting command changed the document: it is unsaved now (the price
    // boxes stay as they are).
    void markFormatChange(quint64 revisionBefore);

    // The toggle's pressed (true) or released face, tag and state letter.
    void showToggle(Attribute a, bool pressed);

    bool restoring = false; // a snapshot is being loaded
    // A character key stores an undo snapshot first; benchmarks switch this
    // off to time the key alone.
    bool snapshotOnKey = true;
    bool m_comboChanged = false; // a currentIndexChanged of the size box awaits its activated
    bool m_calcQueued = false;   // a calculation after an edit of the box is on its way
    // The writer thread's news of written snapshots waits for its event.
    std::atomic<bool> m_writePosted = false;
    // The key between its key down and key up (Windows key code, shift bits).
    int m_keyCode = 0, m_keyShift = 0;
    // Whether the key under way leaves the text as it is (pressed: at its
    // character, else at the edit it announces).
    bool keyChangesNothing(bool pressed) const;

  protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    bool event(QEvent *e) override;

  private:
    void wire();
    void backupWith(const UndoDocument &doc);
};

} // namespace brivex
