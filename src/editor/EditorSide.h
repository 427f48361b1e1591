#pragma once
// The main window's editor side: the event handling of rtfText, the
// formatting toolbar (three picture toggles, three alignment buttons, font
// picker, size box, font label, the toolbar timer) and the undo store.
// frmMain owns one; its handlers live in editor/frmMain_editor.cpp, the undo
// commands in editor/frmMain_undo.cpp.
#include "editor/UndoStore.h"

#include <QObject>
#include <QString>

namespace brivex {

class frmMain;
class ImageBox;

class EditorSide : public QObject {
    Q_OBJECT
  public:
    explicit EditorSide(frmMain *m);

    frmMain *w;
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

    // "Wiederholen" enabled exactly while redo can bring a newer state back.
    void refreshRedo();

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
    // The key between its key down and key up (Windows key code, shift bits).
    int m_keyCode = 0, m_keyShift = 0;
    // Whether the key under way leaves the text as it is (pressed: at its
    // character, else at the edit it announces).
    bool keyChangesNothing(bool pressed) const;

  protected:
    bool eventFilter(QObject *o, QEvent *e) override;
};

} // namespace brivex
