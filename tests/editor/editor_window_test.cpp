// The editor's events and the formatting toolbar through the real main
// window: one typed character step by step, the keys that deliver a
// character, text from the input method and auto-repeat, the toggles, the
// right-button menu, the size box, the font label and the focus detour.
#include "EditorWindow.h"
#include "TestEnv.h"
#include "editor/frmFontDialog.h"
#include "editor/frmPics.h"
#include "foundation/CommonControls.h"
#include "foundation/ctlAutoCompleteCombo.h"
#include "foundation/modFont.h"

#include <QAction>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QTextCursor>
#include <QTimer>

using namespace brivex;

namespace {

// Adds to the editor window fixture the entries that the toolbar's size list and font picker need,
// and helpers that fill and read the four price boxes, whose texts show whether an edit reset
// them.
class EditorEvents : public test::EditorWindow {
  protected:
    void SetUp() override {
        EditorWindow::SetUp();
        // The order of these entries is relied on: index 4 is "12", and the count of six is
        // checked after a typed size to show that nothing was added.
        for (const char *s : {"8", "9", "10", "11", "12", "14"})
            test::child<QComboBox>(w, "cboFontSize")->addItem(QString::fromLatin1(s));
        // Both families are used by name: the picker test finds "Liberation Serif" by its text,
        // and the label test gives each letter a different family.
        test::child<ctlAutoCompleteCombo>(w, "cboFontSelect")
            ->AddItems({QStringLiteral("Liberation Sans"), QStringLiteral("Liberation Serif")});
    }
    // Writes the same text into all four price boxes, so a test can see whether a later step
    // clears them.
    void priceBoxes(const QString &text) {
        for (QLineEdit *b :
             {test::child<NumberEdit>(w, "txtProzentDM"), test::child<NumberEdit>(w, "txtProzent"),
              test::child<NumberEdit>(w, "txtRabattDM"), test::child<NumberEdit>(w, "txtRabatt")})
            b->setText(text);
    }
    // Reads the boxes in the same order as priceBoxes, so the result compares with QStringList(4,
    // "5.00") or joins to "0.00,0.00,0.00,0.00".
    QStringList priceBoxTexts() const {
        QStringList t;
        for (QLineEdit *b :
             {test::child<NumberEdit>(w, "txtProzentDM"), test::child<NumberEdit>(w, "txtProzent"),
              test::child<NumberEdit>(w, "txtRabattDM"), test::child<NumberEdit>(w, "txtRabatt")})
            t << b->text();
        return t;
    }
};

TEST_F(EditorEvents, OneTypedCharacterStepByStep) {
    typeText(QStringLiteral("ab"));
    priceBoxes(QStringLiteral("5.00"));
    // Setting the flag to 1 lets the test see the character reset it to 0.
    document().DocumentSaved = 1;
    const int snapshots = store().count();
    // What each step of the character sees (the watchers run after the
    // window's own handlers).
    QStringList seen;
    // Each entry reads step:label:new snapshots, so "press:2:1" means that at the key press the
    // length label still showed 2 and one snapshot had already been stored.
    auto watch = [&](const char *step) {
        seen << QString::fromLatin1(step) + QLatin1Char(':') +
                    test::child<QLabel>(w, "lblTextlenBox")->text() + QLatin1Char(':') +
                    QString::number(store().count() - snapshots);
    };
    QObject::connect(box, &RichBox::KeyDown, w.get(), [&] { watch("down"); });
    QObject::connect(box, &RichBox::KeyPress, w.get(), [&] { watch("press"); });
    // The price box texts are recorded here to show that they read 0.00 by the time the Change
    // watchers run.
    QObject::connect(box, &RichBox::Change, w.get(), [&] {
        watch("change");
        seen << priceBoxTexts().join(QLatin1Char(','));
    });
    QObject::connect(box, &RichBox::KeyUp, w.get(), [&] { watch("up"); });

    // Only the difference is checked, because the earlier typing has already raised the count.
    const int runs = MainWindowProbe::calcRuns();
    typeText(QStringLiteral("c"));
    EXPECT_EQ(MainWindowProbe::calcRuns() - runs, 4);
    // The snapshot appears at the press, before the character is in the text, and the length label
    // moves from 2 to 3 only at key up.
    EXPECT_EQ(seen, (QStringList{"down:2:0", "press:2:1", "change:2:1", "0.00,0.00,0.00,0.00",
                                 "up:3:1"}));
    EXPECT_EQ(document().DocumentSaved, 0);
    EXPECT_EQ(test::child<QLabel>(w, "lblTextlenBox")->text(), "3");
    // The snapshot holds the text before the character.
    const QByteArray rtf = test::readBytes(store().file(store().count()));
    EXPECT_TRUE(rtf.contains("ab"));
    EXPECT_FALSE(rtf.contains("abc"));

    // Cursor keys and Delete: key down and the two key ups; Delete stores
    // the document before it deletes.
    seen.clear();
    // Left gives only down and up with no snapshot; Delete adds a Change with one snapshot. Each
    // key raises calcRuns by 3.
    for (Qt::Key k : {Qt::Key_Left, Qt::Key_Delete}) {
        const int before = MainWindowProbe::calcRuns();
        key(k);
        EXPECT_EQ(MainWindowProbe::calcRuns() - before, 3) << k;
    }
    EXPECT_EQ(box->Text(), "ab");
    // Two snapshots since the start: one for "c" and one for Delete. Left stored none.
    EXPECT_EQ(store().count() - snapshots, 2);
    // After Delete the label shows 2 only at its key up; Change still sees 3.
    EXPECT_EQ(seen, (QStringList{"down:3:1", "up:3:1", "down:3:1", "change:3:2",
                                 "0.00,0.00,0.00,0.00", "up:2:2"}));
}

// Each case records whether a single key stores a snapshot: editing keys, letters with or without
// Shift, and Ctrl+E do; moves, Alt or Ctrl with a digit, modifiers alone, Insert and F7 do not.
TEST_F(EditorEvents, WhichKeysStoreASnapshot) {
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        bool snapshot;
    };
    const Case cases[] = {
        {Qt::Key_Backspace, Qt::NoModifier, true}, {Qt::Key_Return, Qt::NoModifier, true},
        {Qt::Key_Tab, Qt::NoModifier, true},       {Qt::Key_Q, Qt::NoModifier, true},
        {Qt::Key_Q, Qt::ShiftModifier, true},      {Qt::Key_E, Qt::ControlModifier, true},
        {Qt::Key_Delete, Qt::NoModifier, true},    {Qt::Key_Left, Qt::NoModifier, false},
        {Qt::Key_Q, Qt::AltModifier, false},       {Qt::Key_1, Qt::ControlModifier, false},
        {Qt::Key_Home, Qt::NoModifier, false},     {Qt::Key_Insert, Qt::NoModifier, false},
        {Qt::Key_Shift, Qt::ShiftModifier, false}, {Qt::Key_Control, Qt::ControlModifier, false},
        {Qt::Key_F7, Qt::NoModifier, false},
    };
    for (const Case &c : cases) {
        // The caret goes to the end, so Delete removes nothing there, yet it is still expected to
        // store a snapshot; the decision depends on the key, not on a change to the text.
        typeText(QStringLiteral("xy")); // a change since the last snapshot
        box->setSelStart(box->textLength());
        const int before = store().count();
        key(c.key, c.mods);
        EXPECT_EQ(store().count() - before, c.snapshot ? 1 : 0) << c.key << " " << int(c.mods);
    }
}

// Alt with any key, and Ctrl with anything but a letter, type no character
// and announce none; Ctrl with a letter announces its control character.
TEST_F(EditorEvents, KeysWithAltOrCtrlDeliverNoCharacter) {
    typeText(QStringLiteral("x"));
    QList<int> delivered;
    // KeyPress hands over the character by reference; each announced character is collected here.
    QObject::connect(box, &RichBox::KeyPress, w.get(), [&](int &ch) { delivered << ch; });
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
    } none[] = {{Qt::Key_Q, Qt::AltModifier},
                {Qt::Key_N, Qt::AltModifier},
                {Qt::Key_1, Qt::AltModifier},
                {Qt::Key_Q, Qt::AltModifier | Qt::ShiftModifier},
                {Qt::Key_1, Qt::ControlModifier},
                {Qt::Key_Period, Qt::ControlModifier | Qt::ShiftModifier},
                {Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier}};
    // None of these keys changes the text, and the later check shows that none of them announced a
    // character either.
    for (const auto &c : none) {
        key(c.key, c.mods);
        EXPECT_EQ(box->Text(), "x") << c.key << " " << int(c.mods);
    }
    EXPECT_TRUE(delivered.isEmpty()) << delivered.size();
    key(Qt::Key_E, Qt::ControlModifier);
    // E is the fifth letter, so Ctrl+E announces control character 5, and the text still stays
    // "x".
    EXPECT_EQ(delivered, QList<int>{5});
    EXPECT_EQ(box->Text(), "x");
}

TEST_F(EditorEvents, InputMethodTextAndAutoRepeatStoreOneSnapshotPerCharacter) {
    typeText(QStringLiteral("x"));
    // "ä" composed from a dead key and a letter arrives as committed text.
    int before = store().count();
    // A committed string without preedit text is how the input method delivers the finished
    // character.
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("ä"));
    QApplication::sendEvent(box, &commit);
    EXPECT_EQ(box->Text(), "xä");
    EXPECT_EQ(store().count() - before, 1);

    // A held key: three presses, the last two repeated, one release.
    before = store().count();
    // The first press is not auto-repeat and the next two are. Each inserts one "m" and stores one
    // snapshot; the release stores none, so the count rises by 3.
    for (bool repeat : {false, true, true}) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_M, Qt::NoModifier, QStringLiteral("m"), repeat);
        QApplication::sendEvent(box, &press);
    }
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_M, Qt::NoModifier, QStringLiteral("m"));
    QApplication::sendEvent(box, &release);
    EXPECT_EQ(box->Text(), "xämmm");
    EXPECT_EQ(store().count() - before, 3);
    // Three undos remove the three "m"s one at a time, which shows there is one snapshot per
    // repeated character.
    for (int i = 0; i < 3; ++i)
        key(Qt::Key_U, Qt::ControlModifier);
    EXPECT_EQ(box->Text(), "xä");
}

TEST_F(EditorEvents, BoldToggleOverAPartlyBoldSelection) {
    typeText(QStringLiteral("abcd"));
    // Only "ab" becomes bold, so selecting all four letters gives a mixed selection.
    box->select(0, 2);
    box->setSelBold(true);
    box->select(0, 4);
    priceBoxes(QStringLiteral("5.00"));
    document().DocumentSaved = 1;
    key(Qt::Key_Shift, Qt::ShiftModifier); // a key that changes nothing syncs the toggles
    // A mixed selection syncs as not bold: tag "Oben", state "S" and picture 1.
    EXPECT_EQ(test::child<ImageBox>(w, "cmdbold")->Tag, "Oben");
    EXPECT_EQ(editorState().BoldState, "S");
    EXPECT_EQ(test::child<ImageBox>(w, "cmdbold")->pixmap().toImage(),
              frmPics::get()->Picture(1).toImage());

    // A click while the tag is "Oben" sets bold on the whole selection and flips the toggle to
    // "Unten", state "F" and picture 2. Focus goes back to the editor.
    QTest::mouseClick(test::child<ImageBox>(w, "cmdbold"), Qt::LeftButton);
    EXPECT_EQ(box->SelBold(), std::optional<bool>(true));
    EXPECT_EQ(test::child<ImageBox>(w, "cmdbold")->Tag, "Unten");
    EXPECT_EQ(editorState().BoldState, "F");
    EXPECT_EQ(test::child<ImageBox>(w, "cmdbold")->pixmap().toImage(),
              frmPics::get()->Picture(2).toImage());
    EXPECT_TRUE(box->hasFocus());
    // Unsaved, but the price boxes stay.
    EXPECT_EQ(document().DocumentSaved, 0);
    EXPECT_EQ(priceBoxTexts(), QStringList(4, QStringLiteral("5.00")));
    // The label follows at the next key release.
    EXPECT_FALSE(test::child<QLabel>(w, "lblFontAtt")->text().endsWith("(F/S/S)"));
    key(Qt::Key_Shift, Qt::ShiftModifier);
    EXPECT_TRUE(test::child<QLabel>(w, "lblFontAtt")->text().endsWith("(F/S/S)"))
        << test::child<QLabel>(w, "lblFontAtt")->text().toStdString();

    // One undo takes back exactly the formatting.
    key(Qt::Key_U, Qt::ControlModifier);
    EXPECT_EQ(box->Text(), "abcd");
    // "cd" were never bold, so reading false here shows that the undo removed bold from them as
    // well.
    box->select(2, 2);
    EXPECT_EQ(box->SelBold(), std::optional<bool>(false));

    // The second click on the toggle (tag "Unten") clears the attribute.
    box->select(0, 4);
    key(Qt::Key_Shift, Qt::ShiftModifier);
    // After the undo the mixed selection syncs back to "Oben", so the tag is forced to "Unten" to
    // drive the clearing branch.
    test::child<ImageBox>(w, "cmdbold")->Tag = QStringLiteral("Unten");
    QTest::mouseClick(test::child<ImageBox>(w, "cmdbold"), Qt::LeftButton);
    EXPECT_EQ(box->SelBold(), std::optional<bool>(false));
    EXPECT_EQ(test::child<ImageBox>(w, "cmdbold")->Tag, "Oben");
}

// Underline acts on the press of any button, the right one included; italic acts only on the
// release that completes a left click.
TEST_F(EditorEvents, UnderlineTogglesOnThePressOfAnyButton) {
    typeText(QStringLiteral("abc"));
    box->select(0, 3);
    QTest::mousePress(test::child<ImageBox>(w, "cmdUnterstrichen"), Qt::RightButton);
    EXPECT_EQ(box->SelUnderline(), std::optional<bool>(true));
    EXPECT_EQ(test::child<ImageBox>(w, "cmdUnterstrichen")->Tag, "Unten");
    EXPECT_EQ(editorState().UnderlineState, "U");
    QTest::mouseRelease(test::child<ImageBox>(w, "cmdUnterstrichen"), Qt::RightButton);
    // Italic reacts to a click only.
    QTest::mousePress(test::child<ImageBox>(w, "cmdKursiv"), Qt::LeftButton);
    // After the press alone, italic is still unset; it is set only once the release completes the
    // click.
    EXPECT_EQ(box->SelItalic(), std::optional<bool>(false));
    QTest::mouseRelease(test::child<ImageBox>(w, "cmdKursiv"), Qt::LeftButton);
    EXPECT_EQ(box->SelItalic(), std::optional<bool>(true));
    EXPECT_EQ(editorState().ItalicState, "K");
}

// Unlike a typed character, an alignment button marks the document unsaved but leaves the price
// boxes at 5.00, and it gives focus back to the editor.
TEST_F(EditorEvents, AlignmentButtonsMarkTheDocumentUnsaved) {
    typeText(QStringLiteral("abc"));
    priceBoxes(QStringLiteral("5.00"));
    document().DocumentSaved = 1;
    const std::pair<QPushButton *, int> buttons[] = {
        {test::child<QPushButton>(w, "cmdCenter"), RichBox::alignCenter},
        {test::child<QPushButton>(w, "cmdRight"), RichBox::alignRight},
        {test::child<QPushButton>(w, "cmdLeft"), RichBox::alignLeft}};
    for (auto [button, alignment] : buttons) {
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(box->SelAlignment(), std::optional<int>(alignment));
        EXPECT_TRUE(box->hasFocus());
    }
    EXPECT_EQ(document().DocumentSaved, 0);
    EXPECT_EQ(priceBoxTexts(), QStringList(4, QStringLiteral("5.00")));
}

TEST_F(EditorEvents, RightButtonShowsTheEditMenuWithItsStates) {
    typeText(QStringLiteral("abc"));
    // Disabling Paste lets the test see that the popup copies each action's enabled state.
    test::child<QAction>(w, "mnuPaste")->setEnabled(false);
    QStringList shown;
    // The zero-delay timer fires inside the popup's own event loop, after the menu is open; it
    // records the menu and closes it so the press can return.
    QTimer::singleShot(0, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction *a : menu->actions())
            if (!a->isSeparator())
                shown << a->text() + (a->isEnabled() ? "" : " (aus)");
        menu->close();
    });
    // The menu opens on the press of the right button, before any release.
    QTest::mousePress(box->viewport(), Qt::RightButton, {}, QPoint(20, 10));
    QApplication::processEvents();
    QStringList expected;
    for (QAction *a : test::child<QMenu>(w, "mnuBearbeiten")->actions())
        if (!a->isSeparator())
            expected << a->text() + (a->isEnabled() ? "" : " (aus)");
    // The popup lists the same actions as the Bearbeiten menu, in the same order and with the same
    // states.
    EXPECT_EQ(shown, expected);
    EXPECT_TRUE(shown.contains("&Einfügen (aus)"));
    EXPECT_EQ(w->focusWidget(), box);
    QTest::mouseRelease(box->viewport(), Qt::RightButton, {}, QPoint(20, 10));

    // The left button shows nothing.
    bool popup = false;
    // For the left click the timer only checks whether any popup opened.
    QTimer::singleShot(0, [&] { popup = QApplication::activePopupWidget() != nullptr; });
    QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
    QApplication::processEvents();
    EXPECT_FALSE(popup);
}

TEST_F(EditorEvents, ATypedSizeIsNeverApplied) {
    typeText(QStringLiteral("abc"));
    box->select(0, 3);
    // A pick from the list applies the size and writes it into the tooltip.
    test::child<QComboBox>(w, "cboFontSize")->setCurrentIndex(4); // "12", picked: applied
    EXPECT_EQ(box->SelFontSize(), std::optional<double>(12));
    EXPECT_EQ(test::child<QComboBox>(w, "cboFontSize")->toolTip(), "Größe: 12");
    QLineEdit *edit = test::child<QComboBox>(w, "cboFontSize")->lineEdit();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, "13");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(box->SelFontSize(), std::optional<double>(12));
    // Still six entries: Enter did not add "13" to the list.
    EXPECT_EQ(test::child<QComboBox>(w, "cboFontSize")->count(), 6);
    // Typing an entry's text and Enter is no pick either.
    edit->selectAll();
    QTest::keyClicks(edit, "8");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(box->SelFontSize(), std::optional<double>(12));
    // The next event in the editor shows the selection's size again.
    box->setFocus();
    // Any editor event resyncs the box to the selection's size, which is still 12.
    QTest::mouseMove(box->viewport(), QPoint(30, 12));
    EXPECT_EQ(test::child<QComboBox>(w, "cboFontSize")->currentText(), "12");
}

TEST_F(EditorEvents, FontPickerAppliesItsEntry) {
    typeText(QStringLiteral("abc"));
    box->select(0, 3);
    // The index is looked up by text, so the test does not depend on the order in which AddItems
    // sorts or keeps the names.
    test::child<ctlAutoCompleteCombo>(w, "cboFontSelect")
        ->setListIndex(test::child<ctlAutoCompleteCombo>(w, "cboFontSelect")
                           ->Combo1()
                           ->findText(QStringLiteral("Liberation Serif")));
    EXPECT_EQ(box->SelFontName(), "Liberation Serif");
    EXPECT_EQ(test::child<ctlAutoCompleteCombo>(w, "cboFontSelect")->toolTip(), "Liberation Serif");
    EXPECT_TRUE(box->hasFocus());
    // The sync puts the caret's font back into the picker.
    box->setSelStart(0);
    box->select(0, 0);
    // The picker is set to the wrong family by hand; the key's sync overwrites it with the font at
    // the caret, which lies in the Serif-formatted "abc".
    test::child<ctlAutoCompleteCombo>(w, "cboFontSelect")
        ->setText(QStringLiteral("Liberation Sans"));
    key(Qt::Key_Right);
    EXPECT_EQ(test::child<ctlAutoCompleteCombo>(w, "cboFontSelect")->Text(), "Liberation Serif");
}

TEST_F(EditorEvents, FontLabelWithMixedFontsAndSizes) {
    typeText(QStringLiteral("ab"));
    box->select(0, 1);
    box->setSelFontName(QStringLiteral("Liberation Sans"));
    box->setSelFontSize(10);
    box->select(1, 1);
    box->setSelFontName(QStringLiteral("Liberation Serif"));
    box->setSelFontSize(12);
    box->select(0, 1);
    // The selection is only "a", in Sans at size 10, and the modifier key alone triggers the sync.
    key(Qt::Key_Shift, Qt::ShiftModifier);
    EXPECT_EQ(test::child<QLabel>(w, "lblFontAtt")->text(),
              "Font: Liberation Sans  /  Größe: 10 (S/S/S)");
    // These texts are kept to show that a mixed selection blanks the label's name and size but
    // leaves the picker and the size box as they were.
    const QString picker = test::child<ctlAutoCompleteCombo>(w, "cboFontSelect")->Text(),
                  size = test::child<QComboBox>(w, "cboFontSize")->currentText();
    box->select(0, 2);
    key(Qt::Key_Shift, Qt::ShiftModifier);
    EXPECT_EQ(test::child<QLabel>(w, "lblFontAtt")->text(), "Font:   /  Größe:  (S/S/S)");
    EXPECT_EQ(test::child<ctlAutoCompleteCombo>(w, "cboFontSelect")->Text(), picker);
    EXPECT_EQ(test::child<QComboBox>(w, "cboFontSize")->currentText(), size);
    // The timer writes the label too.
    box->select(1, 1);
    box->setSelBold(true);
    // tick() runs the side timer's work directly; with "b" now bold the label shows Serif, 12 and
    // F.
    side().tick();
    EXPECT_EQ(test::child<QLabel>(w, "lblFontAtt")->text(),
              "Font: Liberation Serif  /  Größe: 12 (F/S/S)");
}

// The font dialog from its key, really run and answered by the user: what it
// changes is unsaved (the exit asks) and one undo takes it back. It lists
// every family once, as the toolbar's picker does.
TEST_F(EditorEvents, FontDialogChangesAreUnsavedAndUndoable) {
    typeText(QStringLiteral("Schild"));
    dlg::scriptFileName(env.file(QStringLiteral("Schild")));
    // Saving first, with the scripted file name, sets the flag to 1, so a later change is visible
    // as a drop to 0.
    key(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(document().DocumentSaved, 1);
    key(Qt::Key_A, Qt::ControlModifier);
    const std::optional<double> sizeBefore = box->SelFontSize();
    // The dialog picks 14, so the current size has to differ from it for the change to be seen.
    ASSERT_NE(sizeBefore, std::optional<double>(14));

    QStringList listed;
    // The hook stands in for running the dialog: a timer owned by the dialog fires inside exec's
    // loop, reads the family list, picks 14 and presses OK, and exec's result is returned.
    frmFontDialog::execHook() = [&](frmFontDialog *d) {
        QTimer::singleShot(0, d, [&, d] {
            for (int i = 0; i < test::child<QListWidget>(d, "lstFont")->count(); ++i)
                listed << test::child<QListWidget>(d, "lstFont")->item(i)->text();
            test::child<QListWidget>(d, "lstSize")
                ->setCurrentItem(test::child<QListWidget>(d, "lstSize")
                                     ->findItems(QStringLiteral("14"), Qt::MatchExactly)
                                     .first());
            test::child<QPushButton>(d, "cmdOK")->click();
        });
        return d->exec();
    };
    // Ctrl+F1 opens the font dialog through the hook above.
    key(Qt::Key_F1, Qt::ControlModifier);
    // The desktop gives the activation back once the dialog is gone.
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get(), 30000));
    EXPECT_EQ(box->SelFontSize().value_or(0), 14);
    EXPECT_EQ(document().DocumentSaved, 0);

    // The dialog's families equal installedFamilies(), with no " [" suffix and no two names that
    // are equal when case-folded.
    EXPECT_EQ(listed, installedFamilies());
    QSet<QString> once;
    for (const QString &f : listed) {
        EXPECT_FALSE(f.contains(QStringLiteral(" ["))) << f.toStdString();
        EXPECT_FALSE(once.contains(f.toCaseFolded())) << f.toStdString();
        once.insert(f.toCaseFolded());
    }

    // Cancel at the save question keeps the window open, and exactly one message box is shown,
    // with the save prompt.
    dlg::scriptAnswer(dlg::Cancel);
    EXPECT_FALSE(w->close());
    ASSERT_EQ(dlg::shownBoxes().size(), 1u);
    EXPECT_EQ(dlg::shownBoxes()[0].prompt, "Möchten Sie die Änderungen speichern?");

    // One undo restores the size from before the dialog and leaves the text unchanged.
    key(Qt::Key_U, Qt::ControlModifier);
    EXPECT_EQ(box->Text(), "Schild");
    key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(box->SelFontSize(), sizeBefore);
}

TEST_F(EditorEvents, FocusDetourKeepsTheSelectionAndItsDirection) {
    typeText(QStringLiteral("abcdef"));
    QTextCursor c = box->textCursor();
    c.setPosition(5);
    // The anchor stays at 5 and the cursor ends at 1, so the selection runs right to left over
    // four characters.
    c.setPosition(1, QTextCursor::KeepAnchor); // selected from right to left
    box->setTextCursor(c);
    key(Qt::Key_Shift, Qt::ShiftModifier); // key up: the detour
    EXPECT_TRUE(box->hasFocus());
    // The state keeps the start and length, while the cursor itself still keeps anchor 5 and
    // position 1 after the detour.
    EXPECT_EQ(editorState().EditorSelStart, 1);
    EXPECT_EQ(editorState().EditorSelLength, 4);
    EXPECT_EQ(box->textCursor().anchor(), 5);
    EXPECT_EQ(box->textCursor().position(), 1);
    // Shift+Left goes on from the end the user moved.
    key(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(box->SelStart(), 0);
    EXPECT_EQ(box->SelLength(), 5);
    // The detour leaves a list without a chosen height as it was.
    test::child<LetterHeightList>(w, "cboBuchstabenhöhe")->addItem(QStringLiteral("50"));
    // Row -1 means that no height is chosen, and the detour must not pick one.
    test::child<LetterHeightList>(w, "cboBuchstabenhöhe")->setCurrentRow(-1);
    key(Qt::Key_Shift, Qt::ShiftModifier);
    EXPECT_EQ(test::child<LetterHeightList>(w, "cboBuchstabenhöhe")->currentRow(), -1);
}

} // namespace
