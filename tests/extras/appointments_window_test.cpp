// The planner window: load with the missed check, the add step and its
// messages, the field rules, move, delete, clear, change, the reminder tick
// with its box, and the file after each of them.
#include "TestEnv.h"
#include "core/extras/Appointments.h"
#include "core/foundation/AppState.h"
#include "core/foundation/Settings.h"
#include "core/foundation/SystemReport.h"
#include "core/platform/Clock.h"
#include "core/platform/Dialogs.h"
#include "core/platform/ProgramFolder.h"
#include "core/platform/SafeWrite.h"
#include "core/platform/UserStore.h"
#include "extras/frmMsgBox.h"
#include "extras/frmTermine.h"
#include "mainwindow/frmMain.h"
#include "platform/ModalRun.h"
#include "platform/Sound.h"
#include "support/RealModals.h"
#include "support/UserInput.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimeZone>
#include <QTimer>

namespace brivex {
namespace {

// Builds a wall-clock time in the local zone from its parts, with seconds 0 unless given, as the
// planner's clock and rows are compared.
QDateTime at(int y, int mo, int d, int h, int mi, int s = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

// Collects the item texts in list order, so a comparison checks the order of the rows as well as
// their text; an empty list gives an empty QStringList.
QStringList rowsOf(QListWidget *list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Each test starts with the clock held at 16.12.2026 09:28:10 and the planner bound to this
// fixture's settings, so every expected date, default field value and missed row follows from that
// instant.
class PlannerTest : public test::BrivexTest {
  protected:
    void SetUp() override {
        // At 09:28:10 a row for 09:27 is missed, one for 09:28 counts as missed too, being past
        // the first second of its minute, and one for 09:29 is still ahead; the add fields also
        // start from this time (09:28, 16.12.2026).
        clock::setNow(at(2026, 12, 16, 9, 28, 10));
        // The main window's settings, which the planner reads and writes.
        frmTermine::setSettings(&settings);
        // With the signal off, a missed row plays no chime and gives no beep; only the load test
        // switches it on to count them.
        settings.ReminderSignal = false;
        // As the main window's first start leaves it.
        SaveSetting(settings::appTitle(), QStringLiteral("Prog"), QStringLiteral("AlarmAktiv"),
                    QStringLiteral("1"));
    }
    // Stops any sound a tick or load started, then undoes the setSettings call from SetUp while
    // the settings member still exists.
    void TearDown() override {
        sound::StopWaveFile();
        frmTermine::dropSettings(&settings);
    }
    // A member, so the address handed to the planner stays the same for the whole test.
    ProgramSettings settings;
    QString file() const { return env.file(QStringLiteral("Termine.ini")); }
    void writeFile(const QByteArray &bytes) { test::writeBytes(file(), bytes); }
    // Raw bytes, so tests compare CRLF line ends, section order and the exact Windows-1252 bytes,
    // not a decoded text.
    QByteArray fileBytes() const { return test::readBytes(file()); }
    // get() is what loads the planner: after build() alone isLoaded() is false and nothing was
    // read, while after get() the missed check has run and the file may be rewritten.
    frmTermine *load() {
        frmTermine *p = frmTermine::get();
        // Offered answers of earlier boxes are not left for later steps.
        return p;
    }
    // Sends real key events, so the field's key handling applies, unlike setEditText or setText.
    static void type(QWidget *w, const QString &text) { QTest::keyClicks(w, text); }
    // Sets the texts directly, past the fields' key handling, so the add step sees raw values such
    // as an empty hour, day 31 in February or single digits like "9", which it must refuse or pad
    // itself.
    static void setFields(frmTermine *p, const char *h, const char *mi, const char *d,
                          const char *mo, const char *y, const QString &text) {
        test::child<QComboBox>(p, "Stunden")->setEditText(QString::fromLatin1(h));
        test::child<QComboBox>(p, "Minuten")->setEditText(QString::fromLatin1(mi));
        test::child<QComboBox>(p, "Tage")->setEditText(QString::fromLatin1(d));
        test::child<QComboBox>(p, "Monate")->setEditText(QString::fromLatin1(mo));
        test::child<QComboBox>(p, "Jahre")->setEditText(QString::fromLatin1(y));
        test::child<QLineEdit>(p, "TerminText")->setText(text);
    }
};

// The whole road: an appointment two minutes ahead, typed in; the clock
// moves on; one reminder box; the row in "Alte Termine" and in the file.
TEST_F(PlannerTest, AppointmentTwoMinutesAheadIsRemindedOnceAndMoved) {
    // Records the last value the planner reports for "are there current appointments"; it goes
    // true after the add and close, false once the only row has been moved away.
    bool icon = false;
    frmTermine::setCurrentAppointmentsHook([&](bool any) { icon = any; });
    frmTermine *p = load();
    // Disabled because both lists are empty; it is enabled again as soon as either list holds a
    // row.
    EXPECT_FALSE(test::child<QPushButton>(p, "Command2")->isEnabled());
    // Selecting first makes the typed digits replace the default 09 and 28, so the fields end as
    // 09:30, two minutes ahead.
    for (auto [box, text] : {std::pair{test::child<QComboBox>(p, "Stunden"), "09"},
                             std::pair{test::child<QComboBox>(p, "Minuten"), "30"}}) {
        box->lineEdit()->selectAll();
        type(box->lineEdit(), QString::fromLatin1(text));
    }
    // Markup in the description is kept as typed and later shown as plain text in the reminder
    // box.
    type(test::child<QLineEdit>(p, "TerminText"), QStringLiteral("Zahnarzt <b>Dr. M</b>"));
    test::child<QPushButton>(p, "Erzeugen")->click();
    // On failure the prompt of the first box is printed; front() is only reached when the list is
    // not empty.
    ASSERT_TRUE(dlg::shownBoxes().empty()) << dlg::shownBoxes().front().prompt.toStdString();
    // Row layout: date, three spaces, time, seven spaces, description.
    const QString entry = QStringLiteral("16.12.2026   09:30       Zahnarzt <b>Dr. M</b>");
    EXPECT_EQ(rowsOf(p->Liste()), QStringList{entry});
    EXPECT_TRUE(test::child<QLineEdit>(p, "TerminText")->text().isEmpty());
    EXPECT_TRUE(test::child<QPushButton>(p, "Command2")->isEnabled()); // follows the lists
    EXPECT_FALSE(fileBytes().contains("Zahnarzt"));                    // the add writes nothing

    // Closing with "Ende" is what writes the file, reports the icon and leaves the reminder timer
    // running with its 5000 ms interval.
    test::child<QPushButton>(p, "Ende")->click();
    EXPECT_TRUE(icon);
    EXPECT_TRUE(p->Timer1()->isActive());
    EXPECT_EQ(p->Timer1()->interval(), 5000);
    // The file has the current section only, with keys numbered from 0 and CRLF line ends.
    EXPECT_EQ(fileBytes(), "[Termine]\r\n0=" + entry.toLatin1() + "\r\n");

    int boxes = 0;
    // Runs in place of each modal box; the title carries the clock's time with seconds (09:30:05)
    // while the frame carries the row's own minute.
    modal::hook() = [&](QWidget *w) {
        auto *box = qobject_cast<frmMsgBox *>(w);
        ASSERT_NE(box, nullptr);
        ++boxes;
        EXPECT_EQ(box->windowTitle(), "Erinnerung am 16.12.2026 um 09:30:05");
        EXPECT_EQ(test::child<QGroupBox>(box, "Frame1")->title(),
                  "Termin am 16.12.2026 um 09:30 Uhr");
        EXPECT_EQ(test::child<QLabel>(box, "Label1")->text(), "Zahnarzt <b>Dr. M</b>");
        EXPECT_EQ(test::child<QLabel>(box, "Label1")->textFormat(), Qt::PlainText);
        // A tick while the box is open announces nothing again.
        clock::advance(5000);
        p->Timer1_Timer();
    };
    // One second before the due minute: nothing is announced.
    clock::setNow(at(2026, 12, 16, 9, 29, 59));
    p->Timer1_Timer();
    EXPECT_EQ(boxes, 0);
    clock::setNow(at(2026, 12, 16, 9, 30, 5));
    p->Timer1_Timer();
    EXPECT_EQ(boxes, 1);
    // The same instant again finds no due row, since the row has already left the current list.
    p->Timer1_Timer();
    EXPECT_EQ(boxes, 1);
    EXPECT_TRUE(rowsOf(p->Liste()).isEmpty());
    EXPECT_EQ(rowsOf(p->List1()), QStringList{entry});
    // With the current list empty, the [Termine] section is left out entirely and only the old
    // section is written.
    EXPECT_EQ(fileBytes(), "[TermineAlt]\r\n0=" + entry.toLatin1() + "\r\n");
    EXPECT_FALSE(icon);
    EXPECT_TRUE(p->Timer1()->isActive()); // the tick never switches it
}

// The due row is at index 1 when the tick finds it; the user then deletes row 0 ("A") while the
// box is open, so "due" slides to index 0 and the tick must still move "due", not "C", which would
// be at the old index.
TEST_F(PlannerTest, TickMovesTheDueRowByItsTextAfterTheListsChanged) {
    writeFile("[Termine]\r\n0=01.01.2027   10:00       A\r\n1=16.12.2026   09:30       due\r\n"
              "2=20.12.2026   10:00       C\r\n");
    frmTermine *p = load();
    // The clock moves to the due minute only after loading, so the load itself (at 09:28:10)
    // announces nothing.
    clock::setNow(at(2026, 12, 16, 9, 30, 1));
    modal::hook() = [&](QWidget *) {
        // The user deletes the first row while the box is open.
        p->Liste()->setCurrentRow(0);
        test::child<QPushButton>(p, "loeschen")->click();
    };
    p->Timer1_Timer();
    EXPECT_EQ(rowsOf(p->Liste()), (QStringList{"20.12.2026   10:00       C"}));
    EXPECT_EQ(rowsOf(p->List1()), (QStringList{"16.12.2026   09:30       due"}));
}

// The file mixes a row without a date ("kaputt"), a gap in the keys (no 4) and Windows-1252
// letters in the descriptions.
TEST_F(PlannerTest, LoadAnnouncesMissedRowsKeepsMalformedOnesAndRewrites) {
    writeFile("[Termine]\r\n0=16.12.2026   09:27       eins\r\n1=kaputt\r\n2=16.12.2026   09:28    "
              "   zwei\r\n"
              "3=16.12.2026   09:29       sp\xe4ter\r\n5=15.12.2026   08:00       nach L\xfc"
              "cke\r\n");
    settings.ReminderSignal = true;
    bool icon = false;
    frmTermine::setCurrentAppointmentsHook([&](bool any) { icon = any; });
    frmTermine *p = load();
    // The expected order of boxes is by date and time, not by key: 15.12 first, then 09:27 and
    // 09:28, with the undated row last.
    const auto &shown = dlg::shownBoxes();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].title, "Termin am 15.12.2026 um 08:00 Uhr");
    // "\r" separates the heading line from the description in each prompt.
    EXPECT_EQ(shown[0].prompt, "Sie haben einen Termin versäumt:\rnach Lücke");
    EXPECT_EQ(shown[0].style, dlg::OkOnly + dlg::Information);
    EXPECT_EQ(shown[1].prompt, "Sie haben einen Termin versäumt:\reins");
    EXPECT_EQ(
        shown[2].prompt,
        "Sie haben einen Termin versäumt:\rzwei");     // the current minute, past its first second
    // The undated row is told about in one box, but stays in the current list and is not counted
    // as missed.
    EXPECT_TRUE(shown[3].prompt.endsWith("\rkaputt")); // said once
    // The signal: the chime on a sound device, else a beep, per missed row.
    if (SoundCardPresent())
        EXPECT_TRUE(sound::currentFile().endsWith(QStringLiteral("Chimes.wav")));
    else
        EXPECT_EQ(dlg::beepCount(), 3);
    // Only the row still ahead (09:29) and the undated row stay current.
    EXPECT_EQ(rowsOf(p->Liste()), (QStringList{"16.12.2026   09:29       später", "kaputt"}));
    EXPECT_EQ(p->List1()->count(), 3);
    EXPECT_TRUE(icon);
    EXPECT_TRUE(test::child<QPushButton>(p, "Command2")->isEnabled());
    // The load rewrites the file at once: keys renumbered from 0, so the gap is gone, and the old
    // section follows the current one.
    EXPECT_TRUE(test::readAnsi(file()).startsWith(
        QStringLiteral("[Termine]\r\n0=16.12.2026   09:29       "
                       "später\r\n1=kaputt\r\n[TermineAlt]\r\n0=15.12.2026")));
}

TEST_F(PlannerTest, BuiltAheadThePlannerReadsAndAnnouncesNothingUntilItLoads) {
    const QByteArray missed = "[Termine]\r\n0=16.12.2026   09:27       eins\r\n";
    writeFile(missed);
    // build() makes the window without loading it: no file read, no boxes, and the file bytes stay
    // as written.
    frmTermine::build();
    frmTermine::build(); // once only
    EXPECT_FALSE(frmTermine::isLoaded());
    EXPECT_TRUE(dlg::shownBoxes().empty());
    EXPECT_EQ(fileBytes(), missed);

    frmTermine *p = load();
    EXPECT_TRUE(frmTermine::isLoaded());
    ASSERT_EQ(dlg::shownBoxes().size(), 1u);
    EXPECT_EQ(dlg::shownBoxes()[0].prompt, "Sie haben einen Termin versäumt:\reins");
    EXPECT_EQ(p->List1()->count(), 1);
    // Counting top-level planners shows the second build() made no second window.
    int planners = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        planners += qobject_cast<frmTermine *>(w) != nullptr;
    EXPECT_EQ(planners, 1);
}

TEST_F(PlannerTest, AddStepMessagesAndDuplicates) {
    frmTermine *p = load();
    // One refused add per entry: the raw field values, the expected prompt, and the field the
    // focus should go to.
    struct Case {
        const char *h, *mi, *d, *mo, *y, *text;
        const char *message;
        const char *focus;
    };
    const Case cases[] = {
        {"", "30", "16", "12", "2026", "x", "Eingabe unvollständig", "Stunden"},
        {"09", "30", "31", "02", "2026", "x", "     Falsches Datum!", "Tage"},
        {"09", "30", "00", "12", "2026", "x", "     Falsches Datum!", "Tage"},
        {"09", "30", "16", "12", "2026", "", "Keinen Text eingegeben!", "TerminText"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        // Clears the recorded boxes so each case checks exactly its own one box.
        dlg::resetSeams();
        setFields(p, c.h, c.mi, c.d, c.mo, c.y, QString::fromUtf8(c.text));
        test::child<QPushButton>(p, "Erzeugen")->click();
        ASSERT_EQ(dlg::shownBoxes().size(), 1u);
        EXPECT_EQ(dlg::shownBoxes()[0].prompt, QString::fromUtf8(c.message));
        // Every refusal of the add step carries the program's title, and the list stays empty.
        EXPECT_EQ(dlg::shownBoxes()[0].title, "Brivex 1.4");
        EXPECT_EQ(p->Liste()->count(), 0);
    }
    // The same text in other letter case is a further row; the same text is
    // refused, wherever its twin stands among the equal rows.
    for (const char *text : {"Zahnarzt", "ZAHNARZT"}) {
        setFields(p, "9", "5", "3", "4", "2009", QString::fromLatin1(text));
        test::child<QPushButton>(p, "Erzeugen")->click();
    }
    dlg::resetSeams();
    // A third "Zahnarzt" at the same time is refused under "Achtung!" and the count stays at 2.
    setFields(p, "9", "5", "3", "4", "2009", QStringLiteral("Zahnarzt"));
    test::child<QPushButton>(p, "Erzeugen")->click();
    ASSERT_EQ(dlg::shownBoxes().size(), 1u);
    EXPECT_EQ(dlg::shownBoxes()[0].prompt, "Eintrag bereits vorhanden");
    EXPECT_EQ(dlg::shownBoxes()[0].title, "Achtung!");
    EXPECT_EQ(p->Liste()->count(), 2);
    EXPECT_EQ(test::child<QLineEdit>(p, "TerminText")->text(),
              "Zahnarzt"); // the fields keep their contents
    // A description with a line break becomes one line.
    setFields(p, "9", "5", "3", "4", "2009", QStringLiteral("Halle\r\n3"));
    test::child<QPushButton>(p, "Erzeugen")->click();
    EXPECT_TRUE(rowsOf(p->Liste()).contains(QStringLiteral("03.04.2009   09:05       Halle 3")));
}

TEST_F(PlannerTest, FileAfterMoveDeleteAndClear) {
    writeFile("[Termine]\r\n0=01.01.2027   10:00       A\r\n1=02.01.2027   10:00       B\r\n"
              "2=03.01.2027   10:00       C\r\n[TermineAlt]\r\n0=01.01.2000   10:00       alt\r\n");
    frmTermine *p = load();
    const QByteArray start = fileBytes();
    // Each step runs an action and then checks both lists and the file bytes.
    struct Step {
        const char *what;
        std::function<void()> act;
        QStringList current, old;
        // A default QByteArray is null and means "file as after the last step"; the final step's
        // "" is a non-null empty array and so demands an empty file.
        QByteArray file; // empty: unchanged
    };
    const Step steps[] = {
        {"move without a selection",
         [&] {
             p->Liste()->clearSelection();
             // With nothing selected, move changes neither list nor file.
             test::child<QPushButton>(p, "cmdMove")->click();
         },
         {"01.01.2027   10:00       A", "02.01.2027   10:00       B", "03.01.2027   10:00       C"},
         {"01.01.2000   10:00       alt"},
         {}},
        {"move B",
         [&] {
             p->Liste()->setCurrentRow(1);
             // Row 1 is B; it is appended after the old list's existing row, and the move alone
             // does not write the file.
             test::child<QPushButton>(p, "cmdMove")->click();
         },
         {"01.01.2027   10:00       A", "03.01.2027   10:00       C"},
         {"01.01.2000   10:00       alt", "02.01.2027   10:00       B"},
         {}},
        {"delete without a selection",
         [&] {
             p->Liste()->clearSelection();
             test::child<QPushButton>(p, "loeschen")->click();
         },
         {"01.01.2027   10:00       A", "03.01.2027   10:00       C"},
         {"01.01.2000   10:00       alt", "02.01.2027   10:00       B"},
         {}},
        {"delete C",
         [&] {
             p->Liste()->setCurrentRow(1);
             // After B moved, row 1 is C; the delete writes the file, which now also shows the
             // earlier move of B.
             test::child<QPushButton>(p, "loeschen")->click();
         },
         {"01.01.2027   10:00       A"},
         {"01.01.2000   10:00       alt", "02.01.2027   10:00       B"},
         "[Termine]\r\n0=01.01.2027   10:00       A\r\n[TermineAlt]\r\n0=01.01.2000   10:00       "
         "alt\r\n"
         "1=02.01.2027   10:00       B\r\n"},
        {"clear the old list",
         [&] {
             // Command4 clears the list of the tab that is showing; tab 1 is the old list, and
             // after Yes its section vanishes from the file.
             test::child<QTabWidget>(p, "SSTab1")->setCurrentIndex(1);
             dlg::scriptAnswer(dlg::Yes);
             test::child<QPushButton>(p, "Command4")->click();
         },
         {"01.01.2027   10:00       A"},
         {},
         "[Termine]\r\n0=01.01.2027   10:00       A\r\n"},
        {"clear the current list, No",
         [&] {
             test::child<QTabWidget>(p, "SSTab1")->setCurrentIndex(0);
             // Answering No shows the question but leaves both list and file as they were.
             dlg::scriptAnswer(dlg::No);
             test::child<QPushButton>(p, "Command4")->click();
         },
         {"01.01.2027   10:00       A"},
         {},
         "[Termine]\r\n0=01.01.2027   10:00       A\r\n"},
        {"clear the current list, Yes",
         [&] {
             dlg::scriptAnswer(dlg::Yes);
             test::child<QPushButton>(p, "Command4")->click();
         },
         {},
         {},
         ""},
    };
    QByteArray expected = start;
    for (const Step &s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        EXPECT_EQ(rowsOf(p->Liste()), s.current);
        EXPECT_EQ(rowsOf(p->List1()), s.old);
        // A step with a null file keeps the previous expectation, so an unchanged file is checked
        // against the bytes after the last writing step.
        if (!s.file.isNull())
            expected = s.file;
        EXPECT_EQ(fileBytes(), expected);
    }
    EXPECT_FALSE(test::child<QPushButton>(p, "Command2")->isEnabled()); // both lists empty now
    // The last box shown is the confirmation question from the final clear.
    EXPECT_EQ(dlg::shownBoxes().back().prompt,
              "Sind Sie sicher das Sie alle Termine entfernen möchten?");
    EXPECT_EQ(dlg::shownBoxes().back().title, "Termine löschen");
}

TEST_F(PlannerTest, ChangeInProgressGoesBackWhenThePlannerCloses) {
    writeFile("[Termine]\r\n0=01.01.2027   10:00       Montage\r\n");
    frmTermine *p = load();
    p->Liste()->clearSelection();
    // A double click with no row chosen only beeps.
    p->Liste_DblClick();
    EXPECT_EQ(dlg::beepCount(), 1); // nothing chosen
    p->Liste()->setCurrentRow(0);
    // The chosen row is loaded into the fields and taken out of the list, and the list is disabled
    // while this change is in progress.
    p->Liste_DblClick();
    EXPECT_EQ(test::child<QLineEdit>(p, "TerminText")->text(), "Montage");
    EXPECT_EQ(test::child<QComboBox>(p, "Tage")->currentText(), "01");
    EXPECT_EQ(test::child<QComboBox>(p, "Jahre")->currentText(), "2027");
    EXPECT_EQ(test::child<QComboBox>(p, "Stunden")->currentText(), "10");
    EXPECT_EQ(p->Liste()->count(), 0);
    EXPECT_FALSE(p->Liste()->isEnabled());
    // Closing puts the row back unchanged and enables the list again; the file is not touched and
    // the timer keeps running.
    p->close();
    EXPECT_EQ(rowsOf(p->Liste()), QStringList{"01.01.2027   10:00       Montage"});
    EXPECT_TRUE(p->Liste()->isEnabled());
    EXPECT_EQ(fileBytes(), "[Termine]\r\n0=01.01.2027   10:00       Montage\r\n");
    EXPECT_TRUE(p->Timer1()->isActive());

    // Re-create from the old list, then the program ends.
    p->Liste()->setCurrentRow(0);
    // Moves the row to the old list, where the same button then reads "&Neu anlegen" and the add
    // button is disabled.
    test::child<QPushButton>(p, "cmdMove")->click();
    test::child<QTabWidget>(p, "SSTab1")->setCurrentIndex(1);
    EXPECT_EQ(test::child<QPushButton>(p, "cmdMove")->text(), "&Neu anlegen");
    EXPECT_FALSE(test::child<QPushButton>(p, "Erzeugen")->isEnabled());
    p->List1()->setCurrentRow(0);
    // Re-creating switches back to the current tab and takes the row out of the old list; the day
    // field shows today's 16, not the row's 01.
    test::child<QPushButton>(p, "cmdMove")->click();
    EXPECT_EQ(test::child<QTabWidget>(p, "SSTab1")->currentIndex(), 0);
    EXPECT_EQ(p->List1()->count(), 0);
    EXPECT_EQ(test::child<QComboBox>(p, "Tage")->currentText(), "16"); // today
    // On unload the row being re-created goes back to the old list, and with the current list
    // empty only [TermineAlt] is written.
    p->Form_Unload();
    EXPECT_EQ(fileBytes(), "[TermineAlt]\r\n0=01.01.2027   10:00       Montage\r\n");
}

// The planner on screen and active: clicks and Tab move the focus, double
// clicks come as the window system sends them (press, release, press, release).
class ShownPlannerTest : public PlannerTest {
  protected:
    // Checks isLoaded first, because get() would otherwise load a planner just to hide it.
    void TearDown() override {
        if (frmTermine::isLoaded())
            frmTermine::get()->hide();
        PlannerTest::TearDown();
    }
    // The window must be shown and active before clicks and Tab move the focus; the wait allows up
    // to 30 s.
    frmTermine *showPlanner() {
        frmTermine *p = load();
        p->show();
        QApplication::setActiveWindow(p);
        EXPECT_TRUE(QTest::qWaitForWindowActive(p, 30000));
        return p;
    }
    // QTest clicks on the window handle take positions relative to the top-level window, so widget
    // positions are mapped to it.
    static QPoint inWindow(QWidget *w, QPoint at) { return w->mapTo(w->window(), at); }
    // Clicking through the window handle runs the full window-system path, so focus changes and
    // the fields' enter and leave handling happen as with a real mouse.
    static void clickAt(QWidget *w, QPoint at) {
        QTest::mouseClick(w->window()->windowHandle(), Qt::LeftButton, {}, inWindow(w, at));
        QApplication::processEvents();
    }
    static void doubleClickAt(QWidget *w, QPoint at) {
        QTest::mouseDClick(w->window()->windowHandle(), Qt::LeftButton, {}, inWindow(w, at));
        QApplication::processEvents();
    }
    // visualItemRect is in viewport coordinates; mapping to the list gives the point clickAt
    // expects.
    static QPoint rowCentre(QListWidget *list, int row) {
        return list->viewport()->mapTo(list, list->visualItemRect(list->item(row)).center());
    }
    // Sends Tab to whatever holds the focus, falling back to the given widget when nothing does.
    static void tab(QWidget *from) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : from,
                        Qt::Key_Tab);
        QApplication::processEvents();
    }
};

TEST_F(ShownPlannerTest, FieldsSelectOnEntryAndPadOnLeaveByClickAndTab) {
    frmTermine *p = showPlanner(); // the fields hold 09:28, 16.12.2026
    QApplication::processEvents();
    // Shown, the planner's first field is entered.
    ASSERT_EQ(QApplication::focusWidget(), test::child<QComboBox>(p, "Stunden"));
    EXPECT_EQ(test::child<QComboBox>(p, "Stunden")->lineEdit()->selectedText(), "09");
    struct Step {
        const char *field;
        bool byClick; // else Tab from the field before
        const char *typed;
        const char *shown;   // right after typing
        const char *onLeave; // once the next step has left the field
    };
    const Step steps[] = {
        {"Minuten", true, "47", "47", "47"}, {"Tage", false, "5", "5", "05"},
        {"Monate", false, "1", "1", "01"},   {"Stunden", true, "7", "7", "07"},
        {"Minuten", false, "3", "3", "03"},  {"Jahre", true, "1989", "1989", "1990"},
        {"Tage", true, "", "", "00"},
    };
    QComboBox *before = nullptr;
    const Step *last = nullptr;
    for (const Step &s : steps) {
        SCOPED_TRACE(s.field);
        auto *c = p->findChild<QComboBox *>(QString::fromLatin1(s.field));
        ASSERT_NE(c, nullptr);
        if (s.byClick)
            clickAt(c, c->lineEdit()->geometry().center());
        else
            tab(before);
        ASSERT_EQ(QApplication::focusWidget(), c);
        if (before) {
            // The previous field is checked only now, because its padding happens when the focus
            // leaves it.
            EXPECT_EQ(before->currentText(), last->onLeave) << last->field;
        }
        // Entering a field by click or Tab selects its text, so typing replaces it.
        EXPECT_EQ(c->lineEdit()->selectedText(), c->currentText());
        if (*s.typed)
            QTest::keyClicks(c, QString::fromLatin1(s.typed));
        else
            QTest::keyClick(c, Qt::Key_Backspace);
        EXPECT_EQ(c->currentText(), s.shown);
        before = c;
        last = &s;
    }
    // Leaving the last field by a click into the description shows its value on leave.
    clickAt(test::child<QLineEdit>(p, "TerminText"),
            test::child<QLineEdit>(p, "TerminText")->rect().center());
    EXPECT_EQ(before->currentText(), last->onLeave);
}

TEST_F(ShownPlannerTest, FieldRules) {
    frmTermine *p = showPlanner();
    // Each field left by a click into the description.
    const auto leave = [&] {
        clickAt(test::child<QLineEdit>(p, "TerminText"),
                test::child<QLineEdit>(p, "TerminText")->rect().center());
    };
    // Typed 7 then 5 gives 75 as an hour, which the field turns into 23.
    test::child<QComboBox>(p, "Stunden")->lineEdit()->clear();
    type(test::child<QComboBox>(p, "Stunden")->lineEdit(), QStringLiteral("7"));
    type(test::child<QComboBox>(p, "Stunden")->lineEdit(), QStringLiteral("5"));
    EXPECT_EQ(test::child<QComboBox>(p, "Stunden")->currentText(), "23");
    clickAt(test::child<QComboBox>(p, "Minuten"),
            test::child<QComboBox>(p, "Minuten")->lineEdit()->geometry().center());
    // The letters are dropped, and the 5 replaces the text selected on entry, giving "5", padded
    // to "05" on leave.
    type(test::child<QComboBox>(p, "Minuten"),
         QStringLiteral("a5x")); // the letters change nothing, not even the selection
    EXPECT_EQ(test::child<QComboBox>(p, "Minuten")->currentText(), "5");
    leave();
    EXPECT_EQ(test::child<QComboBox>(p, "Minuten")->currentText(), "05");
    clickAt(test::child<QComboBox>(p, "Jahre"),
            test::child<QComboBox>(p, "Jahre")->lineEdit()->geometry().center());
    // 9999 is kept as typed after leaving the field.
    type(test::child<QComboBox>(p, "Jahre"), QStringLiteral("9999"));
    leave();
    EXPECT_EQ(test::child<QComboBox>(p, "Jahre")->currentText(), "9999");
    // Esc does nothing.
    QTest::keyClick(p, Qt::Key_Escape);
    EXPECT_TRUE(p->isVisible());
}

// A clock that shows 02:30 on the day it springs forward, or 02:05 twice on
// the day it falls back, is read as it shows: a wall time, never an instant.
TEST_F(ShownPlannerTest, SummerTimeComparesTheClockAsItShows) {
    // Puts the process in the Berlin zone for this test, so the converted instants below read as
    // the local times noted in each case.
    test::LocalZone berlin("Europe/Berlin");
    // Builds an instant in UTC and converts it to local time, which is how each wall time in the
    // cases is reached.
    const auto utc = [](int mo, int d, int h, int mi) {
        return QDateTime(QDate(2026, mo, d), QTime(h, mi), QTimeZone::utc()).toLocalTime();
    };
    struct Case {
        QDateTime now;
        const char *row;
        bool missed;
    };
    const Case cases[] = {
        {utc(3, 29, 0, 57), "29.03.2026   02:30       Frühling", false}, // 01:57 CET
        {utc(3, 29, 1, 1), "29.03.2026   02:30       Frühling", true},   // 03:01 CEST
        {utc(10, 25, 1, 5), "25.10.2026   02:07       Herbst", false},   // 02:05 CET, the second
        {utc(10, 25, 1, 5), "25.10.2026   02:04       Herbst", true},
        {utc(10, 25, 0, 10), "25.10.2026   02:07       Herbst", true}, // 02:10 CEST, the first
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row);
        SCOPED_TRACE(c.now.toString(Qt::ISODate).toStdString());
        // Unloading and clearing the boxes lets each case load anew, so the missed check runs once
        // per case at that case's instant.
        frmTermine::unload();
        dlg::resetSeams();
        clock::setNow(c.now);
        writeFile("[Termine]\r\n0=" + QString::fromUtf8(c.row).toLatin1() + "\r\n");
        frmTermine *p = load();
        EXPECT_EQ(dlg::shownBoxes().size(), c.missed ? 1u : 0u);
        EXPECT_EQ(rowsOf(c.missed ? p->List1() : p->Liste()),
                  QStringList{QString::fromUtf8(c.row)});
    }
    // 02:30 on the spring day is typed in and taken.
    frmTermine::unload();
    dlg::resetSeams();
    // At 01:57 on the spring day 02:30 does not exist as a local instant, yet the add takes it
    // without a date error.
    clock::setNow(utc(3, 29, 0, 57));
    writeFile("");
    frmTermine *p = showPlanner();
    for (auto [c, text] : {std::pair{test::child<QComboBox>(p, "Minuten"), "30"},
                           std::pair{test::child<QComboBox>(p, "Stunden"), "02"}}) {
        clickAt(c, c->lineEdit()->geometry().center());
        QTest::keyClicks(c, QString::fromLatin1(text));
    }
    clickAt(test::child<QLineEdit>(p, "TerminText"),
            test::child<QLineEdit>(p, "TerminText")->rect().center());
    QTest::keyClicks(test::child<QLineEdit>(p, "TerminText"), QStringLiteral("Uhr umstellen"));
    clickAt(test::child<QPushButton>(p, "Erzeugen"),
            test::child<QPushButton>(p, "Erzeugen")->rect().center());
    EXPECT_TRUE(dlg::shownBoxes().empty()) << dlg::shownBoxes().front().prompt.toStdString();
    EXPECT_EQ(rowsOf(p->Liste()), QStringList{"29.03.2026   02:30       Uhr umstellen"});
}

// An appointment typed in comes back at the next start as it was typed,
// and is saved so again, also where its Windows-1252 bytes are valid UTF-8
// as well ("Fuß–Weg" is DF 96 in the file).
TEST_F(ShownPlannerTest, ATypedAppointmentComesBackAtTheNextStartAsTyped) {
    // Each case pairs the typed description with the bytes expected in the file, plus a line the
    // file must start with.
    struct Case {
        QString text;
        QByteArray bytes;
        QByteArray before = {}; // a line before the sections
    };
    const Case cases[] = {
        {QStringLiteral("Fuß–Weg"), "Fu\xDF\x96Weg"},
        {QStringLiteral("STRAßE“ Nord"), "STRA\xDF\x45\x93 Nord"},
        {QStringLiteral("CAFÉ™ Schild"), "CAF\xC9\x99 Schild"},
        {QStringLiteral("BÄ–TAFEL"), "B\xC4\x96TAFEL"},
        // Text copied from a garbled web page: as Windows-1252 plain UTF-8
        // ("Grüße"), so the file begins with a comment that is no UTF-8.
        {QStringLiteral("GrÃ¼ÃŸe"),
         "Gr\xC3\xBC\xC3\x9F"
         "e",
         "; Windows-1252 (\xE4\xF6\xFC\xDF)\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        frmTermine::unload();
        writeFile("");
        frmTermine *p = showPlanner();
        for (auto [box, digits] : {std::pair{test::child<QComboBox>(p, "Minuten"), "30"},
                                   std::pair{test::child<QComboBox>(p, "Stunden"), "10"}}) {
            clickAt(box, box->lineEdit()->geometry().center());
            QTest::keyClicks(box, QString::fromLatin1(digits));
        }
        clickAt(test::child<QLineEdit>(p, "TerminText"),
                test::child<QLineEdit>(p, "TerminText")->rect().center());
        test::typeText(test::child<QLineEdit>(p, "TerminText"), c.text);
        clickAt(test::child<QPushButton>(p, "Erzeugen"),
                test::child<QPushButton>(p, "Erzeugen")->rect().center());
        EXPECT_TRUE(dlg::shownBoxes().empty());
        const QString row = QStringLiteral("16.12.2026   10:30       ") + c.text;
        EXPECT_EQ(rowsOf(p->Liste()), QStringList{row});
        // The row is written only when "Ende" closes the planner.
        clickAt(
            test::child<QPushButton>(p, "Ende"),
            test::child<QPushButton>(p, "Ende")->rect().center()); // the planner writes its lists
        const QByteArray line =
            c.before + "[Termine]\r\n0=16.12.2026   10:30       " + c.bytes + "\r\n";
        EXPECT_EQ(fileBytes(), line);
        // Two more starts: each reads the file, and its close writes the lists back.
        for (int start = 0; start < 2; ++start) {
            frmTermine::unload();
            p = showPlanner();
            EXPECT_EQ(rowsOf(p->Liste()), QStringList{row});
            clickAt(test::child<QPushButton>(p, "Ende"),
                    test::child<QPushButton>(p, "Ende")->rect().center());
            EXPECT_EQ(fileBytes(), line);
        }
    }
}

// Characters Termine.ini cannot hold are refused at the field, typed or
// pasted, and the field says which ones, before anything is written; no
// appointment comes back with a "?" in their place.
TEST_F(ShownPlannerTest, CharactersTheFileCannotHoldAreToldAtTheField) {
    frmTermine *p = showPlanner();
    clickAt(test::child<QLineEdit>(p, "TerminText"),
            test::child<QLineEdit>(p, "TerminText")->rect().center());
    // Counts beeps from here on; each refusal below adds one.
    const int beeps = dlg::beepCount();
    struct Case {
        const char *how;
        QString input, kept, told;
    };
    const Case cases[] = {
        {"typed", QStringLiteral("Haken ✓ Pfeil → Ω"), QStringLiteral("Haken  Pfeil  "),
         QStringLiteral("„✓“, „→“, „Ω“")},
        {"pasted", QStringLiteral("中文 Schild"), QString(), QStringLiteral("„中“, „文“")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        test::child<QLineEdit>(p, "TerminText")->clear();
        dlg::shownBoxes().clear();
        if (QString::fromLatin1(c.how) == QLatin1String("typed")) {
            test::typeText(test::child<QLineEdit>(p, "TerminText"), c.input);
        } else {
            QApplication::clipboard()->setText(c.input);
            QTest::keyClick(test::child<QLineEdit>(p, "TerminText"), Qt::Key_V,
                            Qt::ControlModifier);
        }
        EXPECT_EQ(test::child<QLineEdit>(p, "TerminText")->text(), c.kept);
        // The notice may come after the key event returns, so the test waits for it.
        ASSERT_TRUE(QTest::qWaitFor([] { return !dlg::shownBoxes().empty(); }, 30000));
        ASSERT_EQ(dlg::shownBoxes().size(), 1u);
        const dlg::ShownBox &box = dlg::shownBoxes().front();
        EXPECT_EQ(box.prompt,
                  QStringLiteral("Das Feld „Terminbeschreibung“ kann diese Zeichen nicht "
                                 "aufnehmen: ") +
                      c.told +
                      QStringLiteral("\r\rDie Datei Termine.ini speichert nur Zeichen des "
                                     "Windows-Zeichensatzes (Windows-1252). Die Eingabe wurde "
                                     "nicht übernommen."));
        // An exclamation box with one OK button.
        EXPECT_EQ(box.style, int(dlg::OkOnly) + dlg::Exclamation);
        EXPECT_TRUE(test::child<QLineEdit>(p, "TerminText")->hasFocus())
            << "the notice leaves the focus in the field";
    }
    EXPECT_EQ(dlg::beepCount(), beeps + 2);

    // On the desktop: a notice that does not stop the typing; the next
    // refusal replaces it, naming both.
    {
        // Within this block boxes are real windows on screen rather than recorded prompts.
        test::RealModals modals;
        auto notices = [] {
            QList<QMessageBox *> open;
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *b = qobject_cast<QMessageBox *>(w); b && b->isVisible())
                    open << b;
            return open;
        };
        test::child<QLineEdit>(p, "TerminText")->clear();
        test::typeText(test::child<QLineEdit>(p, "TerminText"), QStringLiteral("a✓"));
        // The first refusal opens one notice; the second must replace it, still one box, naming
        // both characters.
        ASSERT_TRUE(QTest::qWaitFor([&] { return notices().size() == 1; }, 30000));
        test::typeText(test::child<QLineEdit>(p, "TerminText"), QStringLiteral("b→"));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return notices().size() == 1 &&
                       notices().front()->text().contains(QStringLiteral("„✓“, „→“"));
            },
            30000));
        // Non-modal, so typing went on: the field holds "ab".
        EXPECT_EQ(notices().front()->windowModality(), Qt::NonModal);
        EXPECT_EQ(test::child<QLineEdit>(p, "TerminText")->text(), QStringLiteral("ab"));
        notices().front()->close();
        EXPECT_TRUE(QTest::qWaitFor([&] { return notices().isEmpty(); }, 30000));
        test::child<QLineEdit>(p, "TerminText")->clear();
    }
    // (The offscreen platform lets a notice take the focus, a desktop does not.)
    QApplication::setActiveWindow(p);
    ASSERT_TRUE(QTest::qWaitForWindowActive(p));
    clickAt(test::child<QLineEdit>(p, "TerminText"),
            test::child<QLineEdit>(p, "TerminText")->rect().center());

    // What the field holds is what the next start shows.
    dlg::shownBoxes().clear();
    test::typeText(test::child<QLineEdit>(p, "TerminText"), QStringLiteral("Haken und Pfeil"));
    for (auto [box, digits] : {std::pair{test::child<QComboBox>(p, "Minuten"), "30"},
                               std::pair{test::child<QComboBox>(p, "Stunden"), "10"}}) {
        clickAt(box, box->lineEdit()->geometry().center());
        QTest::keyClicks(box, QString::fromLatin1(digits));
    }
    clickAt(test::child<QPushButton>(p, "Erzeugen"),
            test::child<QPushButton>(p, "Erzeugen")->rect().center());
    clickAt(test::child<QPushButton>(p, "Ende"),
            test::child<QPushButton>(p, "Ende")->rect().center());
    EXPECT_TRUE(dlg::shownBoxes().empty());
    frmTermine::unload();
    p = showPlanner();
    EXPECT_EQ(rowsOf(p->Liste()), QStringList{"16.12.2026   10:30       Haken und Pfeil"});
    // A refused character never reaches the file as "?".
    EXPECT_FALSE(fileBytes().contains('?'));
}

TEST_F(ShownPlannerTest, ADoubleClickOnDeleteOrMoveActsOnThePickedRowOnly) {
    writeFile("[Termine]\r\n0=01.01.2027   10:00       A\r\n1=02.01.2027   10:00       B\r\n"
              "2=03.01.2027   10:00       C\r\n3=04.01.2027   10:00       D\r\n");
    frmTermine *p = showPlanner();
    // Picks row 1 (B) with a real click before the double click on delete.
    clickAt(p->Liste(), rowCentre(p->Liste(), 1));
    // The double click arrives as two clicks; the first deletes B and clears the selection, so the
    // second finds nothing and C stays.
    doubleClickAt(test::child<QPushButton>(p, "loeschen"),
                  test::child<QPushButton>(p, "loeschen")->rect().center());
    EXPECT_EQ(rowsOf(p->Liste()),
              (QStringList{"01.01.2027   10:00       A", "03.01.2027   10:00       C",
                           "04.01.2027   10:00       D"}));
    EXPECT_TRUE(p->Liste()->selectedItems().isEmpty());
    EXPECT_EQ(fileBytes(), "[Termine]\r\n0=01.01.2027   10:00       A\r\n1=03.01.2027   10:00   "
                           "    C\r\n2=04.01.2027   10:00       D\r\n");

    clickAt(p->Liste(), rowCentre(p->Liste(), 1));
    // Row 1 is now C; the double click moves only C to the old list.
    doubleClickAt(test::child<QPushButton>(p, "cmdMove"),
                  test::child<QPushButton>(p, "cmdMove")->rect().center());
    EXPECT_EQ(rowsOf(p->Liste()),
              (QStringList{"01.01.2027   10:00       A", "04.01.2027   10:00       D"}));
    EXPECT_EQ(rowsOf(p->List1()), QStringList{"03.01.2027   10:00       C"});
    EXPECT_TRUE(p->Liste()->selectedItems().isEmpty());
    // The old list the same.
    test::child<QTabWidget>(p, "SSTab1")->setCurrentIndex(1);
    clickAt(p->List1(), rowCentre(p->List1(), 0));
    // On the old tab the delete acts on the old list only; the current list keeps its two rows.
    doubleClickAt(test::child<QPushButton>(p, "loeschen"),
                  test::child<QPushButton>(p, "loeschen")->rect().center());
    EXPECT_TRUE(rowsOf(p->List1()).isEmpty());
    EXPECT_EQ(p->Liste()->count(), 2);
}

TEST_F(ShownPlannerTest, AChangeInProgressGoesBackUnlessItIsAdded) {
    const QByteArray two =
        "[Termine]\r\n0=01.01.2027   10:00       A\r\n1=02.01.2027   10:00       B\r\n";
    const QStringList both{"01.01.2027   10:00       A", "02.01.2027   10:00       B"};
    // Row A taken out, its description emptied, OK: no question, A is back.
    writeFile(two);
    frmTermine *p = showPlanner();
    // A real double click on row A starts the change: A's text in the field and one row left in
    // the list.
    doubleClickAt(p->Liste(), rowCentre(p->Liste(), 0));
    ASSERT_EQ(test::child<QLineEdit>(p, "TerminText")->text(), "A");
    ASSERT_EQ(p->Liste()->count(), 1);
    // The field's text is selected, so one Backspace empties it.
    QTest::keyClick(test::child<QLineEdit>(p, "TerminText"),
                    Qt::Key_Backspace); // the text is selected
    ASSERT_TRUE(test::child<QLineEdit>(p, "TerminText")->text().isEmpty());
    // Closing with an empty description asks nothing; A goes back and the file keeps its bytes.
    clickAt(test::child<QPushButton>(p, "Ende"),
            test::child<QPushButton>(p, "Ende")->rect().center());
    EXPECT_TRUE(dlg::shownBoxes().empty());
    EXPECT_EQ(rowsOf(p->Liste()), both);
    EXPECT_EQ(fileBytes(), two);

    // Row A taken out, "Hinzufügen" refused, then row B double-clicked: A
    // goes back and B is the change in progress; closing puts B back too.
    p = showPlanner();
    doubleClickAt(p->Liste(), rowCentre(p->Liste(), 0));
    QTest::keyClick(test::child<QLineEdit>(p, "TerminText"), Qt::Key_Backspace);
    // The refused add re-enables the list but does not yet put A back, leaving only B in it.
    clickAt(test::child<QPushButton>(p, "Erzeugen"),
            test::child<QPushButton>(p, "Erzeugen")->rect().center());
    ASSERT_EQ(dlg::shownBoxes().size(), 1u);
    EXPECT_EQ(dlg::shownBoxes()[0].prompt, "Keinen Text eingegeben!");
    ASSERT_TRUE(p->Liste()->isEnabled());
    // Row 0 is now B; taking it out puts A back, so the list holds only A.
    doubleClickAt(p->Liste(), rowCentre(p->Liste(), 0));
    EXPECT_EQ(test::child<QLineEdit>(p, "TerminText")->text(), "B");
    EXPECT_EQ(rowsOf(p->Liste()), QStringList{"01.01.2027   10:00       A"});
    // Closing puts B back as well, and the file is unchanged.
    p->close();
    EXPECT_EQ(rowsOf(p->Liste()), both);
    EXPECT_EQ(fileBytes(), two);
}

// Rows the next rewrite cannot keep as they stand are kept with a new key and
// said once, naming the file, before the file is rewritten.
TEST_F(PlannerTest, RowsWithOddKeysAreKeptAndSaidOnceBeforeTheRewrite) {
    // A row far longer than the others; its key 1 is a plain number and it is kept as written.
    const QString longRow = QStringLiteral("01.01.2027   10:00       ") + QString(280, u'x');
    // Two rows share key 0 and one has the key "zwei"; all four rows must survive the load.
    writeFile("[Termine]\r\n0=01.01.2027   10:00       A\r\n0=02.01.2027   10:00       "
              "doppelt\r\nzwei=03.01.2027   10:00       Wort\r\n1=" +
              longRow.toLatin1() + "\r\n");
    std::vector<size_t> boxesAtWrite;
    // Called when the file is replaced; it records how many boxes had been shown by then.
    setReplacementHook([&](const QString &) { boxesAtWrite.push_back(dlg::shownBoxes().size()); });
    frmTermine *p = load();
    // Cleared right after loading, so the later write by "Ende" is not recorded.
    setReplacementHook({});
    // Expected order: rows with plain, unique keys by key, then the rows with odd keys in file
    // order.
    const QStringList rows{"01.01.2027   10:00       A", longRow,
                           "02.01.2027   10:00       doppelt", "03.01.2027   10:00       Wort"};
    EXPECT_EQ(rowsOf(p->Liste()), rows);
    QStringList notices;
    // Only boxes naming the file's path count as the notice about odd keys.
    for (const auto &b : dlg::shownBoxes())
        if (b.prompt.contains(file()))
            notices << b.prompt;
    ASSERT_EQ(notices.size(), 1) << notices.join(QStringLiteral("\n")).toStdString();
    // The notice quotes the duplicate-key row and the word-key row as they stood in the file.
    EXPECT_TRUE(notices[0].contains(QStringLiteral("0=02.01.2027   10:00       doppelt")));
    EXPECT_TRUE(notices[0].contains(QStringLiteral("zwei=03.01.2027")));
    ASSERT_EQ(boxesAtWrite.size(), 1u);
    // Exactly one replacement during load, and every box shown came before it.
    EXPECT_EQ(boxesAtWrite[0], dlg::shownBoxes().size()); // every box came before the write
    QStringList written;
    // The rewrite numbers all four rows from 0 in the expected order.
    for (int i = 0; i < rows.size(); ++i)
        written << QString::number(i) + QLatin1Char('=') + rows[i];
    EXPECT_EQ(test::readAnsi(file()), QStringLiteral("[Termine]\r\n") +
                                          written.join(QStringLiteral("\r\n")) +
                                          QStringLiteral("\r\n"));
    // The next rewrite says nothing more.
    const size_t shown = dlg::shownBoxes().size();
    // The next write finds nothing odd and adds no box.
    test::child<QPushButton>(p, "Ende")->click();
    EXPECT_EQ(dlg::shownBoxes().size(), shown);
}

} // namespace
} // namespace brivex
