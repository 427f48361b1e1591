// The letter-height editor through its named controls, with the file it
// writes checked byte for byte.
#include "core/platform/Clock.h"
#include "pricelists/frmData.h"

#include "TestEnv.h"
#include "core/foundation/AppState.h"
#include "core/foundation/ErrorHandling.h"
#include "core/platform/Dialogs.h"
#include "core/pricelists/PriceList.h"
#include "core/pricelists/PriceListText.h"
#include "platform/PrintRichText.h"
#include "platform/Printer.h"
#include "pricelists/PriceListEditor.h"
#include "support/UserInput.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QStringDecoder>
#include <QTest>
#include <gtest/gtest.h>

using namespace brivex;
using namespace brivex::test;

namespace {

// Encodes text the way the price file stores it, so expected file contents can be compared as
// bytes and "ö" becomes one byte.
QByteArray ansi(const QString &s) { return QStringEncoder("windows-1252").encode(s); }

// A file with the given letter heights (CR LF, Windows-1252).
void writeHeights(const QString &path, const QStringList &names, const QStringList &prices) {
    // Names and prices go to two sections, each keyed from 0, and the rows pair up by key.
    QString s = QStringLiteral("[Versalien]\r\n");
    for (int i = 0; i < names.size(); ++i)
        s += QString::number(i) + QLatin1Char('=') + names[i] + QStringLiteral("\r\n");
    s += QStringLiteral("[Preise]\r\n");
    for (int i = 0; i < prices.size(); ++i)
        s += QString::number(i) + QLatin1Char('=') + prices[i] + QStringLiteral("\r\n");
    writeBytes(path, ansi(s));
}

// Each test starts from the three-row file written in SetUp; open() builds the window and looks up
// its controls by object name, so the tests depend on those names.
class FrmDataTest : public BrivexTest {
  protected:
    void SetUp() override {
        // The unit "mm" is the one the copy test passes to buildPriceListText for its expected
        // text.
        settings.HeightUnit = QStringLiteral("mm");
        path = PriceListFilePath();
        // The middle name carries "ö" for the code-page checks, and the last price is the "<FREI>"
        // placeholder.
        writeHeights(path, {"50 mm", "Höhe 100", "150 mm"}, {"1.20 EUR", "2.50 EUR", "<FREI>"});
    }
    void open() {
        // A new window is built on each call, so a test that opens twice sees the file as the
        // previous OK wrote it.
        win = std::make_unique<frmData>(settings);
        win->show();
        // Mouse moves, focus and tooltip checks below need a window that is really shown.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(win.get(), 30000));
        List1 = child<QListWidget>(win.get(), "List1");
        List2 = child<QListWidget>(win.get(), "List2");
        txtVersalie = child<QLineEdit>(win.get(), "txtVersalie");
        txtpreis = child<QLineEdit>(win.get(), "txtpreis");
        Label3 = child<QLabel>(win.get(), "Label3");
        cmdAdd = child<QPushButton>(win.get(), "cmdAdd");
        Command1 = child<QPushButton>(win.get(), "Command1");
        cmdDelete = child<QPushButton>(win.get(), "cmdDelete");
        cmdUpdate = child<QPushButton>(win.get(), "cmdUpdate");
        Command2 = child<QPushButton>(win.get(), "Command2");
        Command3 = child<QPushButton>(win.get(), "Command3");
        Command5 = child<QPushButton>(win.get(), "Command5");
        // The popup entry is an action, not a widget, so it is found directly by its object name.
        mnuEinfügen = win->findChild<QAction *>(QStringLiteral("mnuEinfügen"));
    }
    void type(const QString &name, const QString &price) {
        txtVersalie->setText(name);
        txtpreis->setText(price);
    }
    // The row is made current before the signal is emitted, so the handler finds it selected
    // without a real mouse double click.
    void doubleClick(int row) {
        List1->setCurrentRow(row);
        emit List1->itemDoubleClicked(List1->item(row));
    }
    QStringList names() const {
        QStringList r;
        for (int i = 0; i < List1->count(); ++i)
            r << List1->item(i)->text();
        return r;
    }
    QString path;
    ProgramSettings settings;
    std::unique_ptr<frmData> win;
    QListWidget *List1 = nullptr, *List2 = nullptr;
    QLineEdit *txtVersalie = nullptr, *txtpreis = nullptr;
    QLabel *Label3 = nullptr;
    QPushButton *cmdAdd = nullptr, *Command1 = nullptr, *cmdDelete = nullptr, *cmdUpdate = nullptr,
                *Command2 = nullptr, *Command3 = nullptr, *Command5 = nullptr;
    QAction *mnuEinfügen = nullptr;
};

} // namespace

TEST_F(FrmDataTest, OpensWithTheFileRows) {
    open();
    EXPECT_EQ(win->windowTitle(), QStringLiteral("Datenbank verwalten"));
    EXPECT_EQ(names(), (QStringList{"50 mm", "Höhe 100", "150 mm"}));
    // Prices are right-aligned to 16 characters: eight spaces before "2.50 EUR", ten before
    // "<FREI>".
    EXPECT_EQ(List2->item(1)->text(), QStringLiteral("        2.50 EUR"));
    EXPECT_EQ(List2->item(2)->text(), QStringLiteral("          <FREI>"));
    // The counter shows the selected row counted from 1 over the row count, with 0 while nothing
    // is selected.
    EXPECT_EQ(Label3->text(), QStringLiteral("Eintrag: 0/3"));
    EXPECT_FALSE(Command1->isEnabled());
    EXPECT_TRUE(Command3->isEnabled());
    // Selecting in the price list selects the same row in the name list, and only then is the
    // insert button enabled.
    List2->setCurrentRow(1);
    EXPECT_EQ(List1->currentRow(), 1);
    EXPECT_TRUE(Command1->isEnabled());
    // The counter follows on the timer's next tick.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return Label3->text() == QStringLiteral("Eintrag: 2/3"); }, 30000));
}

TEST_F(FrmDataTest, AddInsertChangeDeleteThenOkWritesTheFile) {
    open();
    type(QStringLiteral("200 mm"), QStringLiteral("12,5"));
    cmdAdd->click();
    // "12,5" is shown as "12.50 EUR", padded to 16 characters with seven spaces.
    EXPECT_EQ(List2->item(3)->text(), QStringLiteral("       12.50 EUR"));
    EXPECT_EQ(List1->currentRow(), 3);
    EXPECT_EQ(List2->currentRow(), 3);
    EXPECT_EQ(txtVersalie->text(), QStringLiteral("200 mm")); // the boxes keep their text

    // Insert a placeholder before the first row: the old first row stays selected as row 2.
    List1->setCurrentRow(0);
    // With both boxes empty, the insert puts in a "<FREI>" placeholder row rather than refusing.
    type(QString(), QString());
    Command1->click();
    EXPECT_EQ(names().first(), QStringLiteral("<FREI>"));
    EXPECT_EQ(List2->item(0)->text(), QStringLiteral("          <FREI>"));
    EXPECT_EQ(List1->currentRow(), 1);

    // Change "Höhe 100" (now row 2); a click elsewhere meanwhile does not redirect it.
    doubleClick(2);
    EXPECT_EQ(txtVersalie->text(), QStringLiteral("Höhe 100"));
    // The row's price comes back as edit text, "2.50 EUR" as "2,5".
    EXPECT_EQ(txtpreis->text(), QStringLiteral("2,5"));
    EXPECT_EQ(Command1->text(), QStringLiteral("&Ändern"));
    EXPECT_EQ(mnuEinfügen->text(), QStringLiteral("&Ändern"));
    EXPECT_FALSE(cmdAdd->isEnabled());
    EXPECT_FALSE(Command2->isEnabled());
    // Edit mode 1 is change mode, which disables adding and OK until it ends.
    EXPECT_EQ(win->editor()->editMode(), 1);
    // The current row moves to 4 before confirming, yet the change still goes to row 2, the row
    // that was double-clicked.
    List1->setCurrentRow(4);
    type(QStringLiteral("Höhe 110"), QStringLiteral("2,75"));
    Command1->click();
    EXPECT_EQ(List1->item(2)->text(), QStringLiteral("Höhe 110"));
    EXPECT_EQ(List1->item(4)->text(), QStringLiteral("200 mm"));
    EXPECT_EQ(Command1->text(), QStringLiteral("&Einfügen"));
    EXPECT_TRUE(cmdAdd->isEnabled());
    EXPECT_TRUE(Command2->isEnabled());
    EXPECT_EQ(win->editor()->editMode(), 0);

    // Delete the first row: nothing selected afterwards.
    List1->setCurrentRow(0);
    // With the placeholder gone, four rows remain and nothing is selected, so the counter reads
    // 0/4.
    cmdDelete->click();
    EXPECT_EQ(List1->currentRow(), -1);
    EXPECT_EQ(Label3->text(), QStringLiteral("Eintrag: 0/4"));

    // Command2 is the OK button: it accepts the dialog and writes the list back to the file.
    Command2->click();
    EXPECT_EQ(win->result(), QDialog::Accepted);
    const QByteArray file = readBytes(path);
    // The placeholder is deleted, the keys are renumbered from 0 and "2,75" is stored as "2.75
    // EUR".
    EXPECT_EQ(file, ansi(QStringLiteral(
                        "[Versalien]\r\n0=50 mm\r\n1=Höhe 110\r\n2=150 mm\r\n3=200 mm\r\n"
                        "[Preise]\r\n0=1.20 EUR\r\n1=2.75 EUR\r\n2=<FREI>\r\n3=12.50 EUR\r\n")))
        << file.constData();
    // "ö" is stored as the single byte 0xF6.
    EXPECT_TRUE(file.contains("H\xF6he")); // Windows-1252
    EXPECT_FALSE(file.contains("\n\n"));
    // The written file must also read back through the price-list reader.
    const PriceListReadResult back = ReadPriceList(HeightPriceList);
    EXPECT_EQ(back.list.names, (QStringList{"50 mm", "Höhe 110", "150 mm", "200 mm"}));
}

TEST_F(FrmDataTest, RefusedAndFailedChangesStayInChangeMode) {
    open();
    doubleClick(0);
    txtpreis->clear();
    const int beeps = dlg::beepCount();
    // An empty price is refused with a beep and no message box, and change mode stays on.
    Command1->click(); // price empty: refused
    EXPECT_EQ(dlg::beepCount(), beeps + 1);
    EXPECT_EQ(win->editor()->editMode(), 1);
    EXPECT_EQ(Command1->text(), QStringLiteral("&Ändern"));
    EXPECT_FALSE(cmdAdd->isEnabled());

    // With ".00 EUR" added, the ten digits format to 17 characters, one more than the 16 of a
    // price row.
    txtpreis->setText(QStringLiteral("1234567890")); // 17 characters: too long for the column
    Command1->click();
    ASSERT_FALSE(dlg::shownBoxes().empty());
    // Here the refusal is an error box rather than a beep, and row 0 keeps its old price.
    EXPECT_EQ(dlg::shownBoxes().back().title, QStringLiteral("Fehler"));
    EXPECT_EQ(win->editor()->editMode(), 1);
    EXPECT_EQ(Command1->text(), QStringLiteral("&Ändern"));
    EXPECT_FALSE(cmdAdd->isEnabled());
    EXPECT_EQ(List2->item(0)->text(), QStringLiteral("        1.20 EUR"));

    // Deleting leaves change mode, captions and buttons with it.
    List1->setCurrentRow(1);
    cmdDelete->click();
    EXPECT_EQ(win->editor()->editMode(), 0);
    EXPECT_EQ(Command1->text(), QStringLiteral("&Einfügen"));
    EXPECT_TRUE(cmdAdd->isEnabled());
    EXPECT_TRUE(Command2->isEnabled());
}

TEST_F(FrmDataTest, RefusesBlankNamesAndNonNumbers) {
    open();
    const int beeps = dlg::beepCount();
    // A name of blanks only, a price of bare commas and an empty price are each refused with a
    // beep, and no row is added.
    type(QStringLiteral("   "), QStringLiteral("1"));
    cmdAdd->click();
    type(QStringLiteral("x"), QStringLiteral(",,"));
    cmdAdd->click();
    type(QStringLiteral("x"), QStringLiteral(""));
    cmdAdd->click();
    EXPECT_EQ(dlg::beepCount(), beeps + 3);
    EXPECT_EQ(List1->count(), 3);
    // Only one of the two boxes filled: the insert beeps too.
    List1->setCurrentRow(0);
    type(QStringLiteral("x"), QString());
    Command1->click();
    EXPECT_EQ(dlg::beepCount(), beeps + 4);
    EXPECT_EQ(List1->count(), 3);
}

TEST_F(FrmDataTest, ClearAllAsksAndLeavesChangeMode) {
    open();
    doubleClick(1);
    // Answering No to the confirmation clears nothing; the title and prompt of the question are
    // checked.
    dlg::scriptAnswer(dlg::No);
    cmdUpdate->click();
    EXPECT_EQ(List1->count(), 3);
    ASSERT_FALSE(dlg::shownBoxes().empty());
    EXPECT_EQ(dlg::shownBoxes().back().title, QStringLiteral("Alle Preise löschen"));
    EXPECT_EQ(dlg::shownBoxes().back().prompt,
              QStringLiteral("Sind Sie sicher das Sie alle Werte entfernen möchten?"));
    // Answering Yes empties both lists, ends change mode and enables OK again.
    dlg::scriptAnswer(dlg::Yes);
    cmdUpdate->click();
    EXPECT_EQ(List1->count(), 0);
    EXPECT_EQ(List2->count(), 0);
    EXPECT_EQ(Label3->text(), QStringLiteral("Eintrag: 0/0"));
    EXPECT_EQ(win->editor()->editMode(), 0);
    EXPECT_TRUE(Command2->isEnabled());
    // On an empty list the clear button asks nothing.
    const size_t boxes = dlg::shownBoxes().size();
    cmdUpdate->click(); // empty: nothing asked
    EXPECT_EQ(dlg::shownBoxes().size(), boxes);
    Command2->click();
    // An empty list leaves both sections deleted.
    EXPECT_FALSE(readBytes(path).contains("[Versalien]"));
}

// A row whose price does not fit its column is left out and named; OK saves
// the rest only after a question that names the row (No keeps the file).
TEST_F(FrmDataTest, APartlyReadListIsSavedOnlyWithConsent) {
    // "12345678901234.00 EUR" is 21 characters, more than the 16 of the price column, so row "b"
    // is left out on opening.
    writeHeights(path, {"a", "b", "c"}, {"1.00 EUR", "12345678901234.00 EUR", "3.00 EUR"});
    const QByteArray before = readBytes(path);
    open();
    ASSERT_FALSE(dlg::shownBoxes().empty()); // the failed row is reported
    EXPECT_EQ(dlg::shownBoxes().back().title, QStringLiteral("Fehler"));
    EXPECT_EQ(ErrorLabel, QStringLiteral("DATA-formActivate"));
    EXPECT_EQ(List1->count(), 2);
    // The dropped row leaves no stray line in either list.
    EXPECT_EQ(List1->count(), List2->count());

    // Clearing the recorded boxes first leaves the save question as the only box shown.
    dlg::shownBoxes().clear();
    dlg::scriptAnswer(dlg::No);
    Command2->click();
    // "Zeile 1" counts from 0, as in the file, so it names "b".
    ASSERT_EQ(dlg::shownBoxes().size(), 1u);
    const dlg::ShownBox asked = dlg::shownBoxes()[0];
    EXPECT_TRUE(asked.prompt.contains(QStringLiteral("Zeile 1: \"b\" = \"12345678901234.00 EUR\"")))
        << asked.prompt.toStdString();
    EXPECT_TRUE(asked.prompt.endsWith(QStringLiteral("Trotzdem speichern?")));
    // Yes/No with an exclamation icon and the second button as the default, so a plain Enter
    // answers No.
    EXPECT_EQ(asked.style, dlg::YesNo + dlg::Exclamation + dlg::Default2);
    EXPECT_NE(win->result(), QDialog::Accepted);
    // After No the dialog stays open and the file is unchanged byte for byte.
    EXPECT_EQ(readBytes(path), before);

    // The user repairs the list (deletes row "a") and saves with consent.
    QTest::mouseClick(List1->viewport(), Qt::LeftButton, {},
                      List1->visualItemRect(List1->item(0)).center());
    ASSERT_EQ(List1->currentRow(), 0);
    QTest::mouseClick(cmdDelete, Qt::LeftButton);
    ASSERT_EQ(names(), QStringList{"c"});
    dlg::shownBoxes().clear();
    dlg::scriptAnswer(dlg::Yes);
    QTest::mouseClick(Command2, Qt::LeftButton);
    // OK still asks once, because the list was read incompletely; after Yes the file holds only
    // "c" and reads back complete.
    EXPECT_EQ(dlg::shownBoxes().size(), 1u);
    EXPECT_EQ(win->result(), QDialog::Accepted);
    const PriceListReadResult saved = ReadPriceList(HeightPriceList);
    EXPECT_TRUE(saved.complete());
    EXPECT_EQ(saved.list.names, QStringList{"c"});
}

// A file that holds a list's sections twice (an old copy pasted below): OK
// rewrites the first copy where it stands, and the second stays byte for
// byte, also at the next OK.
TEST_F(FrmDataTest, OkLeavesASecondCopyOfTheSectionsAsItIs) {
    // The second copy differs in letter case, holds a blank line and a comment line, and sits
    // after an unrelated section.
    const QByteArray second = ansi(QStringLiteral("[versalien]\r\n0=Alt\r\n\r\n[PREISE]\r\n"
                                                  "0=9.99 EUR\r\n; Kopie\r\n"));
    writeBytes(path, readBytes(path) + "[Folien]\r\n0=Folie\r\n" + second);
    // Two rounds: each opens a new window, adds one row at price 3 and presses OK, so the second
    // round starts from the file the first OK wrote.
    for (const char *name : {"200 mm", "250 mm"}) {
        open();
        type(QString::fromUtf8(name), QStringLiteral("3"));
        QTest::mouseClick(cmdAdd, Qt::LeftButton);
        QTest::mouseClick(Command2, Qt::LeftButton);
        ASSERT_EQ(win->result(), QDialog::Accepted);
        const QByteArray file = readBytes(path);
        // The unrelated section and the second copy stay at the end unchanged, and "[Versalien]"
        // appears only once in that exact case.
        EXPECT_TRUE(file.endsWith("[Folien]\r\n0=Folie\r\n" + second)) << file.constData();
        EXPECT_TRUE(file.startsWith("[Versalien]\r\n0=50 mm\r\n")) << file.constData();
        EXPECT_EQ(file.count("[Versalien]"), 1) << file.constData();
    }
    // Both added rows come after the three original ones, and "Alt" from the second copy is not
    // read.
    EXPECT_EQ(ReadPriceList(HeightPriceList).list.names,
              (QStringList{"50 mm", "Höhe 100", "150 mm", "200 mm", "250 mm"}));
}

TEST_F(FrmDataTest, OkSaysSoWhenTheFileCannotBeWritten) {
    QFile::remove(path);
    // A folder in place of the file makes the write fail.
    ASSERT_TRUE(QDir().mkpath(path)); // a folder where the file should be
    open();
    type(QStringLiteral("x"), QStringLiteral("1"));
    cmdAdd->click();
    dlg::shownBoxes().clear();
    Command2->click();
    ASSERT_FALSE(dlg::shownBoxes().empty());
    EXPECT_EQ(dlg::shownBoxes().back().title, QStringLiteral("Fehler"));
    // The failure shows an error box and the dialog is not accepted.
    EXPECT_NE(win->result(), QDialog::Accepted);
}

TEST_F(FrmDataTest, KeysOfTheBoxesAndTheList) {
    open();
    QApplication::setActiveWindow(win.get());
    txtpreis->setFocus();
    QTest::keyClicks(txtpreis, "1.5");
    // A typed point appears as a comma.
    EXPECT_EQ(txtpreis->text(), QStringLiteral("1,5"));
    // A letter is not put into the price box, and focus moves to the name list instead.
    QTest::keyClick(txtpreis, Qt::Key_A);
    EXPECT_EQ(txtpreis->text(), QStringLiteral("1,5"));
    EXPECT_TRUE(List1->hasFocus());
    // The name box takes what the file's code page holds, and says what it
    // refuses, typed or pasted.
    txtVersalie->setFocus();
    dlg::shownBoxes().clear();
    // "→" has no Windows-1252 code and is dropped, while "ö", "€" and "ä" are kept.
    typeText(txtVersalie, QStringLiteral("Hö→€ä"));
    EXPECT_EQ(txtVersalie->text(), QStringLiteral("Hö€ä"));
    QApplication::clipboard()->setText(QStringLiteral(" ✓ Ω"));
    // The pasted text holds characters the code page lacks, so the whole paste is refused and the
    // text stays as it was.
    QTest::keyClick(txtVersalie, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(txtVersalie->text(), QStringLiteral("Hö€ä"));
    // The notice comes after the event round and lists the refused characters of both the typed
    // and the pasted input together.
    ASSERT_TRUE(QTest::qWaitFor([] { return !dlg::shownBoxes().empty(); }, 30000));
    ASSERT_EQ(dlg::shownBoxes().size(), 1u) << "one notice for the keys of one event round";
    EXPECT_EQ(dlg::shownBoxes()[0].prompt,
              QStringLiteral("Das Feld „Versalienhöhe“ kann diese Zeichen nicht aufnehmen: "
                             "„→“, „✓“, „Ω“\r\rDie Datei Brivex.pdb speichert nur Zeichen des "
                             "Windows-Zeichensatzes (Windows-1252). Die Eingabe wurde nicht "
                             "übernommen."));
    dlg::shownBoxes().clear();
    // Enter in the price box adds, then the name box has the focus.
    txtVersalie->clear();
    QTest::keyClicks(txtVersalie, "75 mm");
    // Return in the name box only moves focus to the price box.
    QTest::keyClick(txtVersalie, Qt::Key_Return);
    EXPECT_TRUE(txtpreis->hasFocus());
    // Return in the price box adds "75 mm" at the "1,5" still in that box, which is shown as "1.50
    // EUR".
    QTest::keyClick(txtpreis, Qt::Key_Return);
    EXPECT_EQ(List1->count(), 4);
    EXPECT_EQ(List1->item(3)->text(), QStringLiteral("75 mm"));
    // Below the last row the list's hit test names the last row.
    QTest::mouseMove(List2->viewport(),
                     List2->visualItemRect(List2->item(3)).center() + QPoint(0, 60));
    EXPECT_EQ(List2->toolTip(), QStringLiteral("75 mm = 1.50 EUR"));
    EXPECT_TRUE(txtVersalie->hasFocus());
    // Return did not press the default OK button, so the window is still open.
    EXPECT_TRUE(win->isVisible()); // the default button was not pressed
    // Enter on a list row enters change mode.
    List1->setFocus();
    List1->setCurrentRow(0);
    // Return on a list row enters change mode and loads that row into the boxes.
    QTest::keyClick(List1, Qt::Key_Return);
    EXPECT_EQ(win->editor()->editMode(), 1);
    EXPECT_EQ(txtVersalie->text(), QStringLiteral("50 mm"));
}

TEST_F(FrmDataTest, TabAndDeleteAreNoTypedCharacters) {
    open();
    QApplication::setActiveWindow(win.get());
    txtVersalie->setFocus();
    // Tab moves focus from the name box to the price box, then on to another control, without
    // inserting a character.
    QTest::keyClick(txtVersalie, Qt::Key_Tab);
    EXPECT_TRUE(txtpreis->hasFocus());
    QTest::keyClick(txtpreis, Qt::Key_Tab);
    EXPECT_FALSE(txtpreis->hasFocus());
    EXPECT_FALSE(List1->hasFocus()); // the filter's jump is for typed characters only
    EXPECT_EQ(txtVersalie->text(), QString());
    EXPECT_EQ(txtpreis->text(), QString());
    // Delete deletes, though X11 gives it the text DEL.
    txtpreis->setFocus();
    txtpreis->setText(QStringLiteral("12,5"));
    txtpreis->setCursorPosition(0);
    // The key carries the text 0x7f; it must still delete the character after the cursor, turning
    // "12,5" into "2,5".
    QTest::sendKeyEvent(QTest::Click, txtpreis, Qt::Key_Delete, QString(QChar(0x7f)),
                        Qt::NoModifier);
    EXPECT_EQ(txtpreis->text(), QStringLiteral("2,5"));
    EXPECT_TRUE(txtpreis->hasFocus());
}

TEST_F(FrmDataTest, TooltipUnderTheMouseAndSynchronisedScrolling) {
    QStringList n, p;
    // Sixty rows are enough to make the lists scroll; row 2 is "12 mm" at "2.00 EUR".
    for (int i = 0; i < 60; ++i) {
        n << QStringLiteral("%1 mm").arg(10 + i);
        p << QStringLiteral("%1.00 EUR").arg(i);
    }
    writeHeights(path, n, p);
    open();
    const QRect r = List2->visualItemRect(List2->item(2));
    QTest::mouseMove(List2->viewport(), r.center());
    // Both lists show the same tooltip, naming the row under the mouse with its name and price.
    EXPECT_EQ(List2->toolTip(), QStringLiteral("12 mm = 2.00 EUR"));
    QTest::mouseMove(List1->viewport(), List1->visualItemRect(List1->item(2)).center());
    EXPECT_EQ(List1->toolTip(), QStringLiteral("12 mm = 2.00 EUR"));

    ASSERT_GT(List1->verticalScrollBar()->maximum(), 10);
    // Scrolling one list scrolls the other to the same value, in both directions.
    List1->verticalScrollBar()->setValue(10);
    EXPECT_EQ(List2->verticalScrollBar()->value(), 10);
    List2->verticalScrollBar()->setValue(20);
    EXPECT_EQ(List1->verticalScrollBar()->value(), 20);
}

TEST_F(FrmDataTest, CopyPutsTheTextOnTheClipboardEvenWithALongName) {
    // A 60-character name, with an unsaved added row, must still reach the clipboard in full.
    const QString longName(60, QLatin1Char('L'));
    writeHeights(path, {"50 mm", longName}, {"1.20 EUR", "2.00 EUR"});
    open();
    type(QStringLiteral("neu"), QStringLiteral("3")); // unsaved rows are copied too
    cmdAdd->click();
    Command3->click();
    const QString clip = QGuiApplication::clipboard()->text();
    // The expected text is built by the same function from the prices as List2 shows them.
    EXPECT_EQ(clip, buildPriceListText(
                        {"50 mm", longName, "neu"},
                        {List2->item(0)->text(), List2->item(1)->text(), List2->item(2)->text()},
                        QStringLiteral("mm")));
    EXPECT_TRUE(clip.contains(QStringLiteral("\r\n")));
    // After copying, the progress bar is hidden and no override cursor is left.
    EXPECT_FALSE(win->findChild<QWidget *>(QStringLiteral("Progress1"))->isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(FrmDataTest, PrintoutAsPdfTextHasAlignedColumns) {
    const QString pdf = env.file(QStringLiteral("liste.pdf"));
    // The printout goes to a PDF file, which is read back as text with pdftotext, keeping the
    // layout.
    Printer::setOutputPdf(pdf);
    open();
    Command5->click();
    Printer::clearOutputPdf();
    EXPECT_TRUE(Command5->isEnabled());
    EXPECT_FALSE(win->findChild<QWidget *>(QStringLiteral("Progress1"))->isVisible());
    ASSERT_TRUE(QFile::exists(pdf));
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(20000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QStringLiteral("Preisliste - Stand: ") +
                              brivex::clock::today().toString("dd.MM.yyyy")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Brivex 1.4")));
    // Each price ends in the same column.
    QList<int> ends;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        for (const char *price : {"1.20 EUR", "2.50 EUR", "<FREI>"}) {
            const int at = int(line.indexOf(QString::fromLatin1(price)));
            if (at >= 0)
                ends << at + int(qstrlen(price));
        }
    }
    ASSERT_EQ(ends.size(), 3) << text.toStdString();
    EXPECT_EQ(ends[0], ends[1]);
    EXPECT_EQ(ends[1], ends[2]);
}

TEST_F(FrmDataTest, PopupItemsPressTheirButtons) {
    open();
    auto item = [&](const char *name) {
        return win->findChild<QAction *>(QString::fromUtf8(name));
    };
    type(QStringLiteral("300 mm"), QStringLiteral("9"));
    // The add entry adds a row from the boxes, as the add button does.
    item("mnuHinzufügen")->trigger();
    EXPECT_EQ(List1->count(), 4);
    doubleClick(0);
    // The add button is disabled in change mode, so its entry adds nothing either.
    item("mnuHinzufügen")->trigger(); // the add button is off in change mode
    EXPECT_EQ(List1->count(), 4);
    type(QStringLiteral("55 mm"), QStringLiteral("1,3"));
    // In change mode the insert entry changes the double-clicked row 0 to "55 mm".
    item("mnuEinfügen")->trigger();
    EXPECT_EQ(List1->item(0)->text(), QStringLiteral("55 mm"));
    List1->setCurrentRow(3);
    item("mnuLöschen")->trigger();
    EXPECT_EQ(List1->count(), 3);
    // The clear entry asks first, as the button does, and the scripted Yes empties the list.
    dlg::scriptAnswer(dlg::Yes);
    item("mnuClearAll")->trigger();
    EXPECT_EQ(List1->count(), 0);
}

TEST_F(FrmDataTest, PrintButtonComesBackWithoutAPrinter) {
    // With no printer, printing shows a box titled "Brivex Print Control", and the print button
    // and progress bar come back as before.
    Printer::setPretendNoPrinter(true);
    open();
    Command5->click();
    Printer::setPretendNoPrinter(false);
    EXPECT_TRUE(Command5->isEnabled());
    EXPECT_FALSE(win->findChild<QWidget *>(QStringLiteral("Progress1"))->isVisible());
    ASSERT_FALSE(dlg::shownBoxes().empty());
    EXPECT_EQ(dlg::shownBoxes().back().title, QStringLiteral("Brivex Print Control"));
}
