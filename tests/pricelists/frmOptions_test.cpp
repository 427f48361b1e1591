// The settings dialog and its two table editors through their named controls.
#include "pricelists/frmOptions.h"

#include "TestEnv.h"
#include "core/formats/IniFile.h"
#include "core/foundation/AppState.h"
#include "core/foundation/Settings.h"
#include "core/platform/Dialogs.h"
#include "foundation/XP_ProgressBar.h"
#include "pricelists/AdjustmentTableEditor.h"
#include "support/UserInput.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using namespace brivex;
using namespace brivex::test;

namespace {

// Fixture for the options dialog: SetUp fills the settings object with known values, and open()
// builds a dialog on that object and looks up the surcharge editor's controls by object name.
// Tests change settings before open() to vary what the dialog loads, and read settings again
// afterwards to see what the dialog took.
class FrmOptionsTest : public BrivexTest {
  protected:
    void SetUp() override {
        // A rate of 16 differs from the 19 that the reset restores, so
        // ResetAsksThenRestoresTheDefaults can tell a restored rate from a kept one.
        settings.VatPercent = 16;
        settings.HeightUnit = QStringLiteral("mm");
        settings.CountBlanks = 1;
        settings.CalculatorOnTop = 0;
        settings.ReminderSoundFile = QStringLiteral("/snd/Chimes.wav");
        // Stored with CRLF: the address box is expected to show a bare LF, and OK is expected to
        // turn the box's LF back into CRLF.
        settings.CompanyAddress = QStringLiteral("Schilder Meier\r\nHauptstr. 1");
        settings.SurchargeTable = AdjustmentTable{};
        // A count of 1 means the table holds only its fixed first row, so the list opens with one
        // item and the counter reads "1/100".
        settings.SurchargeTable.count = 1;
        settings.DiscountTable = AdjustmentTable{};
        settings.DiscountTable.count = 1;
    }
    // Each call makes a new dialog, and the unique_ptr deletes any earlier one, so a test may open
    // twice on the same settings. The window is made active after exposure so that clicks and
    // typed keys land in it. The cached pointers belong to the newest dialog only.
    void open() {
        win = std::make_unique<frmOptions>(settings);
        win->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(win.get(), 30000));
        QApplication::setActiveWindow(win.get());
        list = child<QListWidget>(win.get(), "cboAufpreis");
        amount = child<QLineEdit>(win.get(), "txtEingabeAR");
        remark = child<QLineEdit>(win.get(), "txtToolTip");
        add = child<QPushButton>(win.get(), "cmdAHin");
        counter = child<QLabel>(win.get(), "Label11");
        pct = child<QRadioButton>(win.get(), "optAPro");
        eur = child<QRadioButton>(win.get(), "optADM");
    }
    // Chooses the unit first, then fills amount and remark and clicks the add button. While the
    // editor is in change mode, the same button commits the change instead of adding a row.
    void addRow(const QString &a, const QString &r, bool percent = false) {
        (percent ? pct : eur)->setChecked(true);
        amount->setText(a);
        remark->setText(r);
        add->click();
    }
    // The dialog receives this object and edits it in place: its changes show up here without any
    // save call.
    ProgramSettings settings;
    std::unique_ptr<frmOptions> win;
    QListWidget *list = nullptr;
    QLineEdit *amount = nullptr, *remark = nullptr;
    QPushButton *add = nullptr;
    QLabel *counter = nullptr;
    QRadioButton *pct = nullptr, *eur = nullptr;
};

} // namespace

TEST_F(FrmOptionsTest, LoadShowsTheModuleValues) {
    // Both flags are set against their SetUp values, so the checked buttons must follow what was
    // loaded.
    settings.CountBlanks = 0;
    settings.CalculatorOnTop = 1;
    open();
    EXPECT_EQ(win->windowTitle(), QStringLiteral("Einstellungen"));
    EXPECT_EQ(child<QLineEdit>(win.get(), "txtMwst")->text(), QStringLiteral("16"));
    EXPECT_EQ(child<QComboBox>(win.get(), "cboMaßeinheit")->currentText(), QStringLiteral("mm"));
    EXPECT_TRUE(child<QRadioButton>(win.get(), "optNo2")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(win.get(), "optYES")->isChecked());
    EXPECT_EQ(child<QLabel>(win.get(), "lblSound")->text(), QStringLiteral("/snd/Chimes.wav"));
    EXPECT_EQ(child<QPlainTextEdit>(win.get(), "txtFirmaAnschrift")->toPlainText(),
              QStringLiteral("Schilder Meier\nHauptstr. 1"));
    EXPECT_EQ(list->count(), 1);
    // The fixed row of an empty table shows a zero amount and "FEST" as its remark.
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("0.00 EUR -> FEST"));
    // The counter shows the rows in use over the table's capacity of 100.
    EXPECT_EQ(counter->text(), QStringLiteral("1/100"));
    win->close(); // close box: the options are taken
    // Unlike the company address in UnitAddressAndBlankCounting, these flags survive the close
    // box.
    EXPECT_EQ(settings.CountBlanks, 0);
    EXPECT_EQ(settings.CalculatorOnTop, 1);
}

// The typed rate must reach settings both when Tab leaves the field and when OK is pressed while
// the field still has the focus.
TEST_F(FrmOptionsTest, VatIsTakenWhenLeftAndWhenClosed) {
    open();
    auto *mwst = child<QLineEdit>(win.get(), "txtMwst");
    QTest::mouseClick(mwst, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return mwst->hasFocus(); }, 30000));
    // Everything is selected first, so the typed digit replaces the old rate instead of joining
    // it.
    mwst->selectAll();
    QTest::keyClicks(mwst, "7");
    QTest::keyClick(mwst, Qt::Key_Tab);
    EXPECT_EQ(settings.VatPercent, 7);
    QTest::mouseClick(mwst, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return mwst->hasFocus(); }, 30000));
    mwst->selectAll();
    QTest::keyClicks(mwst, "a1");
    EXPECT_EQ(mwst->text(), QStringLiteral("1")); // letters discarded (the whole text was selected)
    // The field holds "1" after the previous step, so of "99" only the first 9 fits before the
    // two-character limit stops input.
    QTest::keyClicks(mwst, "99");
    EXPECT_EQ(mwst->text(), QStringLiteral("19"));   // two characters at most
    child<QPushButton>(win.get(), "cmdOK")->click(); // typed, never left
    EXPECT_EQ(settings.VatPercent, 19);
}

// The dialog edits the settings it is given and writes nothing itself: the
// files get the values when its caller saves them.
TEST_F(FrmOptionsTest, EditsTheSettingsItIsGivenAndWritesNoFile) {
    // No file exists after OK, because OK only updated settings. A later SaveSettings call writes
    // the new rate into the settings file as CRLF-terminated INI text.
    open();
    auto *mwst = child<QLineEdit>(win.get(), "txtMwst");
    QTest::mouseClick(mwst, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return mwst->hasFocus(); }, 30000));
    mwst->selectAll();
    QTest::keyClicks(mwst, "7");
    addRow(QStringLiteral("5"), QStringLiteral("Eilauftrag"), true);
    child<QPushButton>(win.get(), "cmdOK")->click();
    EXPECT_EQ(settings.VatPercent, 7);
    // The percent row is stored with its unit as "5 %", at index 1 right behind the fixed row.
    EXPECT_EQ(settings.SurchargeTable.values[1], QStringLiteral("5 %"));
    EXPECT_EQ(settings.SurchargeTable.count, 2);
    EXPECT_FALSE(QFile::exists(settings::settingsFilePath()));
    EXPECT_FALSE(QFile::exists(settings::adjustmentsFilePath()));

    SaveSettings(settings, settings::settingsFilePath(), settings::adjustmentsFilePath(), 0);
    // The settings file is decoded from its ANSI bytes before its text is searched.
    const QString written = ini::decodeAnsi(readBytes(settings::settingsFilePath()));
    EXPECT_TRUE(written.contains(QStringLiteral("Mwst=7\r\n"))) << written.toStdString();
    EXPECT_TRUE(written.contains(QStringLiteral("Index1=2\r\n")));
}

// A rate outside 1..99 typed and left by Tab or a click: a beep, the focus
// back in the field, the rate in force kept.
TEST_F(FrmOptionsTest, VatOutsideOneToNinetyNineBeepsAndKeepsTheFocus) {
    open();
    auto *mwst = child<QLineEdit>(win.get(), "txtMwst");
    QTest::mouseClick(mwst, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return mwst->hasFocus(); }, 30000));
    // Three refused inputs are tried: zero, zero written with two digits, and an empty field. Each
    // must give exactly one beep, pull the focus back, keep the rate of 16 and leave the typed
    // text in the field.
    for (const char *typed : {"0", "00", ""}) {
        SCOPED_TRACE(typed);
        const int beeps = dlg::beepCount();
        mwst->selectAll();
        // Backspace on the full selection empties the field before each try.
        QTest::keyClick(mwst, Qt::Key_Backspace);
        QTest::keyClicks(mwst, typed);
        // The empty field is left by a click into the amount box rather than by Tab.
        if (*typed)
            QTest::keyClick(mwst, Qt::Key_Tab);
        else
            QTest::mouseClick(amount, Qt::LeftButton);
        EXPECT_EQ(dlg::beepCount(), beeps + 1);
        EXPECT_TRUE(QTest::qWaitFor([&] { return mwst->hasFocus(); }, 30000));
        EXPECT_EQ(settings.VatPercent, 16);
        EXPECT_EQ(mwst->text(), QString::fromLatin1(typed));
    }
    // A rate that is one goes through, and the focus moves on.
    QTest::keyClicks(mwst, "7");
    // The last loop pass left the field empty, so the single typed "7" is the whole rate when Tab
    // leaves.
    QTest::keyClick(mwst, Qt::Key_Tab);
    EXPECT_EQ(settings.VatPercent, 7);
    // Events are processed so the focus change from Tab has settled before it is checked.
    QApplication::processEvents();
    EXPECT_FALSE(mwst->hasFocus());
    // A refused rate at the close: the dialog closes with the rate in force.
    mwst->setFocus();
    mwst->setText(QStringLiteral("0"));
    child<QPushButton>(win.get(), "cmdOK")->click();
    EXPECT_EQ(settings.VatPercent, 7);
}

// The rate is taken when Tab leaves the field. A focus loss for a popup is not treated as leaving,
// while a real move elsewhere is. Delete in the amount box edits the text instead of leaving.
TEST_F(FrmOptionsTest, TabAndDeleteInTheNumberBoxesAndTheirOwnMenuIsNoLeaving) {
    open();
    auto *mwst = child<QLineEdit>(win.get(), "txtMwst");
    mwst->setFocus();
    mwst->setText(QStringLiteral("12"));
    QTest::keyClick(mwst, Qt::Key_Tab);
    EXPECT_FALSE(mwst->hasFocus());
    EXPECT_EQ(settings.VatPercent, 12);
    // The field's context menu takes the focus for a moment: no refusal yet.
    mwst->setFocus();
    mwst->setText(QStringLiteral("0"));
    const int beeps = dlg::beepCount();
    // A FocusOut with PopupFocusReason is what the field receives when its context menu opens, and
    // it must neither beep nor reset the text.
    QFocusEvent popup(QEvent::FocusOut, Qt::PopupFocusReason);
    QApplication::sendEvent(mwst, &popup);
    EXPECT_EQ(dlg::beepCount(), beeps);
    EXPECT_EQ(mwst->text(), QStringLiteral("0"));
    amount->setFocus(); // really left
    // The real leave gives the one beep that the popup did not, and the rate stays at 12.
    EXPECT_EQ(dlg::beepCount(), beeps + 1);
    EXPECT_EQ(settings.VatPercent, 12);
    amount->setText(QStringLiteral("12"));
    amount->setCursorPosition(0);
    // Delete is sent with the character 0x7f as its text. It must still delete the character after
    // the caret, so "12" with the caret at 0 becomes "2".
    QTest::sendKeyEvent(QTest::Click, amount, Qt::Key_Delete, QString(QChar(0x7f)), Qt::NoModifier);
    EXPECT_EQ(amount->text(), QStringLiteral("2"));
    QTest::keyClick(amount, Qt::Key_Tab);
    EXPECT_FALSE(amount->hasFocus());
}

// Choosing "inch" from the list writes HeightUnit at once, and typed letters leave that choice
// alone. The blank-count flag survives the close box and the address does not. A second dialog
// then takes the address through OK.
TEST_F(FrmOptionsTest, UnitAddressAndBlankCounting) {
    open();
    auto *unit = child<QComboBox>(win.get(), "cboMaßeinheit");
    unit->setCurrentIndex(unit->findText(QStringLiteral("inch")));
    EXPECT_EQ(settings.HeightUnit, QStringLiteral("inch"));
    unit->lineEdit()->setFocus();
    // The letters go into the combo's line edit, yet the current text must remain "inch".
    QTest::keyClicks(unit->lineEdit(), "xyz");
    EXPECT_EQ(unit->currentText(), QStringLiteral("inch"));
    child<QRadioButton>(win.get(), "optNo2")->setChecked(true);
    auto *address = child<QPlainTextEdit>(win.get(), "txtFirmaAnschrift");
    address->setPlainText(QStringLiteral("Neu GmbH\nWeg 2"));
    win->close();
    EXPECT_EQ(settings.CompanyAddress,
              QStringLiteral("Schilder Meier\r\nHauptstr. 1")); // close box: not taken
    EXPECT_EQ(settings.CountBlanks, 0);

    // A second open() builds a new dialog on the same settings, whose address is still the SetUp
    // one.
    open();
    child<QPlainTextEdit>(win.get(), "txtFirmaAnschrift")
        ->setPlainText(QStringLiteral("Neu GmbH\nWeg 2"));
    child<QPushButton>(win.get(), "cmdOK")->click();
    // OK turns the box's LF line break into the CRLF the settings hold.
    EXPECT_EQ(settings.CompanyAddress, QStringLiteral("Neu GmbH\r\nWeg 2"));
}

// Keys go where the user's keys go: to the widget holding the focus after a
// click into the box. None of them reaches the unit box, and a text that got
// in another way (a paste from the menu) becomes "mm" when the box is left.
TEST_F(FrmOptionsTest, NoTypedCharacterReachesTheUnitBox) {
    open();
    auto *unit = child<QComboBox>(win.get(), "cboMaßeinheit");
    QTest::mouseClick(unit->lineEdit(), Qt::LeftButton);
    // A click may leave the focus on the combo or on its line edit, so the keys below go to
    // whichever has it.
    QWidget *focus = QApplication::focusWidget();
    ASSERT_TRUE(focus == unit || focus == unit->lineEdit());
    QApplication::clipboard()->setText(QStringLiteral("xyz"));
    // Letters including an umlaut, a paste, Backspace, Delete and a cut are all sent, and none may
    // change "mm".
    typeText(focus, QStringLiteral("xyzä"));
    QTest::keyClick(focus, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(focus, Qt::Key_Backspace);
    QTest::keyClick(focus, Qt::Key_Delete);
    QTest::keyClick(focus, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(unit->currentText(), QStringLiteral("mm"));
    EXPECT_EQ(settings.HeightUnit, QStringLiteral("mm"));
    // The list still chooses: Down goes to "cm".
    QTest::keyClick(focus, Qt::Key_Down);
    EXPECT_EQ(unit->currentText(), QStringLiteral("cm"));
    EXPECT_EQ(settings.HeightUnit, QStringLiteral("cm"));

    // QLineEdit::insert bypasses key events, and the setting moves off "cm" here. Leaving the box
    // must then bring both the text and the setting to "mm", not back to "cm".
    unit->lineEdit()->insert(QStringLiteral("xyz")); // as the context menu's paste does
    EXPECT_NE(settings.HeightUnit, QStringLiteral("cm"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_FALSE(unit->hasFocus());
    EXPECT_EQ(unit->currentText(), QStringLiteral("mm"));
    EXPECT_EQ(settings.HeightUnit, QStringLiteral("mm"));
}

// Text from the clipboard or a drag reaches the unit box no more than typed
// text does: Shift+Insert into the focused box, the middle button, the
// context menu's paste and a drop all leave the chosen unit.
TEST_F(FrmOptionsTest, NoPastedOrDroppedTextReachesTheUnitBox) {
    // The unit is set to "cm" first. unchanged() requires both the box and the setting to stay at
    // "cm" after each way of bringing in text.
    open();
    auto *unit = child<QComboBox>(win.get(), "cboMaßeinheit");
    unit->setCurrentIndex(unit->findText(QStringLiteral("cm")));
    QLineEdit *edit = unit->lineEdit();
    QTest::mouseClick(edit, Qt::LeftButton);
    QWidget *focus = QApplication::focusWidget();
    ASSERT_TRUE(focus == unit || focus == edit);
    auto unchanged = [&](const char *way) {
        EXPECT_EQ(unit->currentText(), QStringLiteral("cm")) << way;
        EXPECT_EQ(settings.HeightUnit, QStringLiteral("cm")) << way;
    };

    QApplication::clipboard()->setText(QStringLiteral("Meter"));
    edit->selectAll();
    // Shift+Insert is tried once over a full selection, then with the caret after the first
    // character.
    QTest::keyClick(focus, Qt::Key_Insert, Qt::ShiftModifier);
    unchanged("Shift+Insert");
    edit->setCursorPosition(1);
    QTest::keyClick(focus, Qt::Key_Insert, Qt::ShiftModifier);
    unchanged("Shift+Insert at the caret");

    // Middle-button paste is tried only where the clipboard has a selection mode; elsewhere the
    // step is skipped.
    if (QApplication::clipboard()->supportsSelection()) {
        QApplication::clipboard()->setText(QStringLiteral("Meter"), QClipboard::Selection);
        QTest::mouseClick(edit, Qt::MiddleButton);
        unchanged("middle button");
    }

    // The context menu offers nothing that changes the text.
    std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
    // The menu must have actions, or the loop below would check nothing.
    ASSERT_FALSE(menu->actions().isEmpty());
    for (QAction *a : menu->actions()) {
        // Mnemonic ampersands are removed so the labels can be matched by prefix against the
        // English and German names of actions that change text.
        const QString t = a->text().remove(QLatin1Char('&'));
        for (const char *changing : {"Paste", "Einfügen", "Cut", "Ausschneiden", "Delete",
                                     "Löschen", "Undo", "Rückgängig", "Redo", "Wiederherstellen"})
            if (t.startsWith(QString::fromUtf8(changing))) {
                EXPECT_FALSE(a->isEnabled()) << t.toStdString();
            }
    }

    QMimeData data;
    data.setText(QStringLiteral("Meter"));
    // The drop point lies two pixels in from the left edge, halfway down the edit.
    const QPoint at(2, edit->height() / 2);
    // A drag-enter event is sent before the drop, as in a real drag.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(edit, &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(edit, &drop);
    unchanged("drop");

    // The list still chooses.
    QTest::keyClick(focus, Qt::Key_Down);
    // Down moves from "cm" to the next entry, "m", so choosing through the list still works.
    EXPECT_EQ(unit->currentText(), QStringLiteral("m"));
    EXPECT_EQ(settings.HeightUnit, QStringLiteral("m"));
}

// dlg::scriptFileName sets what the next file dialog returns. An empty name acts as a cancel and
// leaves the sound file; a path replaces it and becomes the label's tooltip.
TEST_F(FrmOptionsTest, WaveFileChoice) {
    open();
    dlg::scriptFileName(QString()); // cancelled
    child<QPushButton>(win.get(), "Command1")->click();
    EXPECT_EQ(settings.ReminderSoundFile, QStringLiteral("/snd/Chimes.wav"));
    dlg::scriptFileName(QStringLiteral("/home/u/ding.wav"));
    child<QPushButton>(win.get(), "Command1")->click();
    EXPECT_EQ(settings.ReminderSoundFile, QStringLiteral("/home/u/ding.wav"));
    EXPECT_EQ(child<QLabel>(win.get(), "lblSound")->toolTip(), QStringLiteral("/home/u/ding.wav"));
}

// A remark goes into Brivex.ini, the sound's path into Tandrel.ini: what
// those files cannot hold is told, and nothing is changed to "?".
TEST_F(FrmOptionsTest, WhatTheFilesCannotHoldIsToldAtTheField) {
    // The remark field drops characters that Windows-1252 lacks as they are typed. The arrow and
    // the check mark go and the spaces around them stay, leaving "Pfeil" followed by two spaces.
    open();
    remark->setFocus();
    dlg::shownBoxes().clear();
    typeText(remark, QStringLiteral("Pfeil → ✓"));
    EXPECT_EQ(remark->text(), QStringLiteral("Pfeil  "));
    // The message box may come after the key events, so the wait polls until one is shown. Exactly
    // one box must list both characters.
    ASSERT_TRUE(QTest::qWaitFor([] { return !dlg::shownBoxes().empty(); }, 30000));
    ASSERT_EQ(dlg::shownBoxes().size(), 1u);
    EXPECT_EQ(dlg::shownBoxes()[0].prompt,
              QStringLiteral("Das Feld „Bemerkung“ kann diese Zeichen nicht aufnehmen: „→“, "
                             "„✓“\r\rDie Datei Brivex.ini speichert nur Zeichen des "
                             "Windows-Zeichensatzes (Windows-1252). Die Eingabe wurde nicht "
                             "übernommen."));

    dlg::shownBoxes().clear();
    const int beeps = dlg::beepCount();
    // The path's "ö" exists in Windows-1252 and the check mark does not, so only "✓" is listed.
    // The whole path is refused with one beep, and the label and the setting keep the old file.
    dlg::scriptFileName(QStringLiteral("/home/u/Töne ✓/ding.wav"));
    QTest::mouseClick(child<QPushButton>(win.get(), "Command1"), Qt::LeftButton);
    ASSERT_EQ(dlg::shownBoxes().size(), 1u);
    EXPECT_EQ(dlg::shownBoxes()[0].prompt,
              QStringLiteral("Das Feld „Sound für Terminerinnerung“ kann diese Zeichen nicht "
                             "aufnehmen: „✓“\r\rDie Datei Tandrel.ini speichert nur Zeichen des "
                             "Windows-Zeichensatzes (Windows-1252). Die Eingabe wurde nicht "
                             "übernommen.\r\r/home/u/Töne ✓/ding.wav"));
    EXPECT_EQ(dlg::beepCount(), beeps + 1);
    EXPECT_EQ(settings.ReminderSoundFile, QStringLiteral("/snd/Chimes.wav"));
    EXPECT_EQ(child<QLabel>(win.get(), "lblSound")->text(), QStringLiteral("/snd/Chimes.wav"));
}

// The flags and a second surcharge row are set away from their defaults before opening. A No
// answer keeps everything. Yes restores rate, unit, tables and flags, while the address and the
// sound file keep their SetUp values.
TEST_F(FrmOptionsTest, ResetAsksThenRestoresTheDefaults) {
    settings.CalculatorOnTop = 1;
    settings.CountBlanks = 0;
    settings.SurchargeTable.values[1] = QStringLiteral("5 %");
    settings.SurchargeTable.remarks[1] = QStringLiteral("x");
    settings.SurchargeTable.count = 2;
    open();
    // The button named "cmdAbbrechen" is the one that starts the reset.
    auto *reset = child<QPushButton>(win.get(), "cmdAbbrechen");
    // dlg::scriptAnswer fixes the answer that the next confirmation box returns.
    dlg::scriptAnswer(dlg::No);
    reset->click();
    EXPECT_EQ(settings.SurchargeTable.count, 2);
    ASSERT_FALSE(dlg::shownBoxes().empty());
    EXPECT_EQ(dlg::shownBoxes().back().title,
              QStringLiteral("Achtung! Rücksetzen auf Standardwerte"));
    dlg::scriptAnswer(dlg::Yes);
    reset->click();
    // The dialog is left by the close box, and the reset values remain in settings after it.
    win->close();
    EXPECT_EQ(settings.VatPercent, 19);
    EXPECT_EQ(settings.HeightUnit, QStringLiteral("mm"));
    EXPECT_EQ(settings.SurchargeTable.count, 1);
    EXPECT_TRUE(settings.SurchargeTable.values[1].isEmpty());
    EXPECT_EQ(settings.CalculatorOnTop, 0);
    EXPECT_EQ(settings.CountBlanks, 1);
    EXPECT_EQ(settings.CompanyAddress, QStringLiteral("Schilder Meier\r\nHauptstr. 1"));
    EXPECT_EQ(settings.ReminderSoundFile, QStringLiteral("/snd/Chimes.wav"));
}

TEST_F(FrmOptionsTest, TableAddChangeRemoveAndClear) {
    open();
    // "12,5" with EUR chosen is read with a decimal comma and shown with two decimals. The empty
    // remark becomes "k.A." both in the list and in the table.
    addRow(QStringLiteral("12,5"), QString());
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("12.50 EUR -> k.A."));
    EXPECT_EQ(settings.SurchargeTable.values[1], QStringLiteral("12.50 EUR"));
    EXPECT_EQ(settings.SurchargeTable.remarks[1], QStringLiteral("k.A."));
    EXPECT_EQ(counter->text(), QStringLiteral("2/100"));
    // Before any change the expected button text has no ampersand; after a change it is expected
    // to read "&Hinzufügen".
    EXPECT_EQ(add->text(), QStringLiteral("Hinzufügen"));
    addRow(QStringLiteral("5"), QStringLiteral("Eilauftrag"), true);
    addRow(QString(), QString(), true); // " %": ignored without a sound
    EXPECT_EQ(list->count(), 3);
    addRow(QStringLiteral("3"), QStringLiteral("c"));
    // Four rows: the fixed one, 12.50 EUR, 5 % and 3.00 EUR. The empty percent row was not added.
    EXPECT_EQ(settings.SurchargeTable.count, 4);

    // Change the percent row while EUR is chosen: it becomes 7.00 EUR.
    list->setCurrentRow(2);
    // The double-click copies the row's amount and remark into the fields and puts the editor into
    // change mode 1, with the add button relabelled for changing.
    emit list->itemDoubleClicked(list->item(2));
    EXPECT_EQ(amount->text(), QStringLiteral("5"));
    EXPECT_EQ(remark->text(), QStringLiteral("Eilauftrag"));
    EXPECT_EQ(add->text(), QStringLiteral("&Ändern"));
    EXPECT_EQ(win->surcharges()->editMode(), 1);
    amount->setText(QStringLiteral("7"));
    // The unit chosen now wins over the row's old percent unit.
    eur->setChecked(true);
    add->click();
    EXPECT_EQ(list->item(2)->text(), QStringLiteral("7.00 EUR -> Eilauftrag"));
    EXPECT_EQ(settings.SurchargeTable.values[2], QStringLiteral("7.00 EUR"));
    EXPECT_EQ(win->surcharges()->editMode(), 0);
    EXPECT_EQ(add->text(), QStringLiteral("&Hinzufügen"));

    // Remove the second of three: the third moves up.
    list->setCurrentRow(2);
    // Removing index 2 moves the 3.00 EUR row from index 3 to index 2 and clears index 3;
    // afterwards no row is selected.
    child<QPushButton>(win.get(), "cmdAEntfernen")->click();
    EXPECT_EQ(settings.SurchargeTable.count, 3);
    EXPECT_EQ(settings.SurchargeTable.values[2], QStringLiteral("3.00 EUR"));
    EXPECT_TRUE(settings.SurchargeTable.values[3].isEmpty());
    EXPECT_EQ(list->count(), 3);
    EXPECT_EQ(list->selectedItems().size(), 0);

    // The fixed row cannot be changed or removed.
    list->setCurrentRow(0);
    const int beeps = dlg::beepCount();
    emit list->itemDoubleClicked(list->item(0));
    QTest::keyClick(list, Qt::Key_Delete);
    // The double-click and the Delete key on the fixed row each give a beep, two in all, and the
    // list keeps its three rows.
    EXPECT_EQ(dlg::beepCount(), beeps + 2);
    EXPECT_EQ(list->count(), 3);

    dlg::scriptAnswer(dlg::No);
    // The button asks before clearing, and with No the rows stay.
    child<QPushButton>(win.get(), "cmdClearA")->click();
    EXPECT_EQ(list->count(), 3);
    EXPECT_EQ(dlg::shownBoxes().back().title, QStringLiteral("Aufpreise löschen"));
    dlg::scriptAnswer(dlg::Yes);
    // The menu action, answered with Yes, empties the table down to its fixed row.
    win->findChild<QAction *>(QStringLiteral("mnuClearAll"))->trigger();
    EXPECT_EQ(list->count(), 1);
    EXPECT_EQ(counter->text(), QStringLiteral("1/100"));
    EXPECT_EQ(settings.SurchargeTable.count, 1);
}

TEST_F(FrmOptionsTest, RefusesWhatTheSectionsCannotHoldAndAFullTable) {
    open();
    const int beeps = dlg::beepCount();
    // Three inputs are refused with one beep each: an amount of two commas, a remark in square
    // brackets, and a remark that begins with a semicolon. No row is added.
    addRow(QStringLiteral(",,"), QString());
    addRow(QStringLiteral("1"), QStringLiteral("[Rabatte]"));
    addRow(QStringLiteral("1"), QStringLiteral(";x"));
    EXPECT_EQ(dlg::beepCount(), beeps + 3);
    EXPECT_EQ(settings.SurchargeTable.count, 1);
    // 99 more rows fill the table to its capacity of 100, fixed row included.
    for (int i = 0; i < 99; ++i)
        addRow(QString::number(i + 1), QStringLiteral("r"));
    EXPECT_EQ(counter->text(), QStringLiteral("100/100"));
    // A 101st row is refused with a beep and the count stays at 100. The remark field is left
    // holding "k.A." in place of the empty remark.
    addRow(QStringLiteral("5"), QString());
    EXPECT_EQ(dlg::beepCount(), beeps + 4);
    EXPECT_EQ(settings.SurchargeTable.count, 100);
    EXPECT_EQ(remark->text(), QStringLiteral("k.A."));
}

TEST_F(FrmOptionsTest, DiscountEditorUsesItsOwnTableAndFlag) {
    open();
    auto *dlist = child<QListWidget>(win.get(), "cboRabatt");
    // The discount editor has its own unit buttons, amount field and add button. A percent amount
    // of "2,5" keeps its one decimal as "2.5 %", and the surcharge table stays at count 1.
    child<QRadioButton>(win.get(), "optRPro")->setChecked(true);
    child<QLineEdit>(win.get(), "txtEingabeRR")->setText(QStringLiteral("2,5"));
    child<QPushButton>(win.get(), "cmdRHin")->click();
    EXPECT_EQ(dlist->item(1)->text(), QStringLiteral("2.5 % -> k.A."));
    EXPECT_EQ(settings.DiscountTable.values[1], QStringLiteral("2.5 %"));
    EXPECT_EQ(settings.SurchargeTable.count, 1);
    dlist->setCurrentRow(1);
    // The menu action enters change mode for the discount editor only, and its button then reads
    // "Ändern" with no ampersand.
    win->findChild<QAction *>(QStringLiteral("mnuÄndern2"))->trigger();
    EXPECT_EQ(win->discounts()->editMode(), 1);
    EXPECT_EQ(win->surcharges()->editMode(), 0);
    EXPECT_EQ(child<QPushButton>(win.get(), "cmdRHin")->text(), QStringLiteral("Ändern"));
    // Closing the dialog ends the change mode.
    win->close();
    EXPECT_EQ(win->discounts()->editMode(), 0);
}

TEST_F(FrmOptionsTest, AMismatchedCountIsNormalisedOnFill) {
    // Rows 1, 2 and 4 are filled, leaving a gap at 3, and the count claims only one row besides
    // the fixed one. Loading must close the gap: row 4 moves to index 3, index 4 is cleared, and
    // the count becomes 4.
    AdjustmentTable &t = settings.SurchargeTable;
    t.values[1] = QStringLiteral("1.00 EUR");
    t.remarks[1] = QStringLiteral("a");
    t.values[2] = QStringLiteral("2 %");
    t.remarks[2] = QStringLiteral("b");
    t.values[4] = QStringLiteral("4.00 EUR"); // behind a gap, no remark
    t.count = 2;                              // says one row only
    open();
    ASSERT_EQ(list->count(), 4);
    EXPECT_EQ(list->item(2)->text(), QStringLiteral("2 % -> b"));
    // The row without a remark is shown with "k.A.".
    EXPECT_EQ(list->item(3)->text(), QStringLiteral("4.00 EUR -> k.A."));
    EXPECT_EQ(t.count, 4);
    EXPECT_EQ(t.values[3], QStringLiteral("4.00 EUR"));
    EXPECT_TRUE(t.values[4].isEmpty());
    EXPECT_EQ(counter->text(), QStringLiteral("4/100"));
    EXPECT_EQ(win->findChild<XP_ProgressBar *>(QStringLiteral("ProgressBar1"))->Value(),
              3); // the last row filled
    // The tooltip of a row shows value and remark; the fixed row has none.
    QTest::mouseMove(list->viewport(), list->visualItemRect(list->item(2)).center());
    // Hovering over a row sets the list's tooltip to that row's text. A point 40 pixels below the
    // last row still gives the last row, and the fixed row gives an empty tooltip.
    EXPECT_EQ(list->toolTip(), QStringLiteral("2 % -> b"));
    QTest::mouseMove(list->viewport(),
                     list->visualItemRect(list->item(3)).center() + QPoint(0, 40));
    EXPECT_EQ(list->toolTip(), QStringLiteral("4.00 EUR -> k.A.")); // below the rows: the last row
    QTest::mouseMove(list->viewport(), list->visualItemRect(list->item(0)).center());
    EXPECT_TRUE(list->toolTip().isEmpty());
}
