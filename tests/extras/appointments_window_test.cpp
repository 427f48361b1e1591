// The planner window: load with the missed check, the add step and its
// messages, the field rules, move, delete, clear, change, the reminder tick
// with its box, and the file after each of them.
#include "TestEnv.h"
#include "extras/Appointments.h"
#include "extras/frmMsgBox.h"
#include "extras/frmTermine.h"
#include "foundation/AppState.h"
#include "foundation/SystemReport.h"
#include "mainwindow/Settings.h"
#include "mainwindow/frmMain.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/ProgramFolder.h"
#include "platform/Sound.h"
#include "platform/UserStore.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace brivex {
namespace {

QDateTime at(int y, int mo, int d, int h, int mi, int s = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

QStringList rowsOf(QListWidget *list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

class PlannerTest : public test::BrivexTest {
  protected:
    void SetUp() override {
        clock::setNow(at(2026, 12, 16, 9, 28, 10));
        state::ReminderSignal = false;
        // As the main window's first start leaves it.
        SaveSetting(settings::appTitle(), QStringLiteral("Prog"), QStringLiteral("AlarmAktiv"),
                    QStringLiteral("1"));
    }
    void TearDown() override { sound::StopWaveFile(); }
    QString file() const { return env.file(QStringLiteral("Termine.ini")); }
    void writeFile(const QByteArray &bytes) { test::writeBytes(file(), bytes); }
    QByteArray fileBytes() const { return test::readBytes(file()); }
    frmTermine *load() {
        frmTermine *p = frmTermine::get();
        // Offered answers of earlier boxes are not left for later steps.
        return p;
    }
    static void type(QWidget *w, const QString &text) { QTest::keyClicks(w, text); }
    static void setFields(frmTermine *p, const char *h, const char *mi, const char *d,
                          const char *mo, const char *y, const QString &text) {
        p->Stunden->setEditText(QString::fromLatin1(h));
        p->Minuten->setEditText(QString::fromLatin1(mi));
        p->Tage->setEditText(QString::fromLatin1(d));
        p->Monate->setEditText(QString::fromLatin1(mo));
        p->Jahre->setEditText(QString::fromLatin1(y));
        p->TerminText->setText(text);
    }
    static void leave(QComboBox *c) {
        QFocusEvent out(QEvent::FocusOut);
        QCoreApplication::sendEvent(c->lineEdit(), &out);
    }
};

// The whole road: an appointment two minutes ahead, typed in; the clock
// moves on; one reminder box; the row in "Alte Termine" and in the file.
TEST_F(PlannerTest, AppointmentTwoMinutesAheadIsRemindedOnceAndMoved) {
    bool icon = false;
    frmTermine::setCurrentAppointmentsHook([&](bool any) { icon = any; });
    frmTermine *p = load();
    EXPECT_FALSE(p->Command2->isEnabled());
    for (auto [box, text] : {std::pair{p->Stunden, "09"}, std::pair{p->Minuten, "30"}}) {
        box->lineEdit()->selectAll();
        type(box->lineEdit(), QString::fromLatin1(text));
    }
    type(p->TerminText, QStringLiteral("Zahnarzt <b>Dr. M</b>"));
    p->Erzeugen->click();
    ASSERT_TRUE(dlg::shownBoxes().empty()) << dlg::shownBoxes().front().prompt.toStdString();
    const QString entry = QStringLiteral("16.12.2026   09:30       Zahnarzt <b>Dr. M</b>");
    EXPECT_EQ(rowsOf(p->Liste()), QStringList{entry});
    EXPECT_TRUE(p->TerminText->text().isEmpty());
    EXPECT_TRUE(p->Command2->isEnabled());          // follows the lists
    EXPECT_FALSE(fileBytes().contains("Zahnarzt")); // the add writes nothing

    p->Ende->click();
    EXPECT_TRUE(icon);
    EXPECT_TRUE(p->Timer1()->isActive());
    EXPECT_EQ(p->Timer1()->interval(), 5000);
    EXPECT_EQ(fileBytes(), "[Termine]\r\n0=" + entry.toLatin1() + "\r\n");

    int boxes = 0;
    frmMain::modalHook() = [&](QWidget *w) {
        auto *box = qobject_cast<frmMsgBox *>(w);
        ASSERT_NE(box, nullptr);
        ++boxes;
        EXPECT_EQ(box->windowTitle(), "Erinnerung am 16.12.2026 um 09:30:05");
        EXPECT_EQ(box->Frame1->title(), "Termin am 16.12.2026 um 09:30 Uhr");
        EXPECT_EQ(box->Label1->text(), "Zahnarzt <b>Dr. M</b>");
        EXPECT_EQ(box->Label1->textFormat(), Qt::PlainText);
        // A tick while the box is open announces nothing again.
        clock::advance(5000);
        p->Timer1_Timer();
    };
    clock::setNow(at(2026, 12, 16, 9, 29, 59));
    p->Timer1_Timer();
    EXPECT_EQ(boxes, 0);
    clock::setNow(at(2026, 12, 16, 9, 30, 5));
    p->Timer1_Timer();
    EXPECT_EQ(boxes, 1);
    p->Timer1_Timer();
    EXPECT_EQ(boxes, 1);
    EXPECT_TRUE(rowsOf(p->Liste()).isEmpty());
    EXPECT_EQ(rowsOf(p->List1()), QStringList{entry});
    EXPECT_EQ(fileBytes(), "[TermineAlt]\r\n0=" + entry.toLatin1() + "\r\n");
    EXPECT_FALSE(icon);
    EXPECT_TRUE(p->Timer1()->isActive()); // the tick never switches it
}

TEST_F(PlannerTest, TickMovesTheDueRowByItsTextAfterTheListsChanged) {
    writeFile("[Termine]\r\n0=01.01.2027   10:00       A\r\n1=16.12.2026   09:30       due\r\n"
              "2=20.12.2026   10:00       C\r\n");
    frmTermine *p = load();
    clock::setNow(at(2026, 12, 16, 9, 30, 1));
    frmMain::modalHook() = [&](QWidget *) {
        // The user deletes the first row while the box is open.
        p->Liste()->setCurrentRow(0);
        p->loeschen->click();
    };
    p->Timer1_Timer();
    EXPECT_EQ(rowsOf(p->Liste()), (QStringList{"20.12.2026   10:00       C"}));
    EXPECT_EQ(rowsOf(p->List1()), (QStringList{"16.12.2026   09:30       due"}));
}

TEST_F(PlannerTest, LoadAnnouncesMissedRowsKeepsMalformedOnesAndRewrites) {
    writeFile("[Termine]\r\n0=16.12.2026   09:27       eins\r\n1=kaputt\r\n2=16.12.2026   09:28    "
              "   zwei\r\n"
              "3=16.12.2026   09:29       sp\xe4ter\r\n5=15.12.2026   08:00       nach L\xfc"
              "cke\r\n");
    state::ReminderSignal = true;
    bool icon = false;
    frmTermine::setCurrentAppointmentsHook([&](bool any) { icon = any; });
    frmTermine *p = load();
    const auto &shown = dlg::shownBoxes();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].title, "Termin am 15.12.2026 um 08:00 Uhr");
    EXPECT_EQ(shown[0].prompt, "Sie haben einen Termin versäumt:\rnach Lücke");
    EXPECT_EQ(shown[0].style, dlg::OkOnly + dlg::Information);
    EXPECT_EQ(shown[1].prompt, "Sie haben einen Termin versäumt:\reins");
    EXPECT_EQ(
        shown[2].prompt,
        "Sie haben einen Termin versäumt:\rzwei");     // the current minute, past its first second
    EXPECT_TRUE(shown[3].prompt.endsWith("\rkaputt")); // said once
    // The signal: the chime on a sound device, else a beep, per missed row.
    if (SoundCardPresent())
        EXPECT_TRUE(sound::currentFile().endsWith(QStringLiteral("Chimes.wav")));
    else
        EXPECT_EQ(dlg::beepCount(), 3);
    EXPECT_EQ(rowsOf(p->Liste()), (QStringList{"16.12.2026   09:29       später", "kaputt"}));
    EXPECT_EQ(p->List1()->count(), 3);
    EXPECT_TRUE(icon);
    EXPECT_TRUE(p->Command2->isEnabled());
    EXPECT_TRUE(test::readAnsi(file()).startsWith(
        QStringLiteral("[Termine]\r\n0=16.12.2026   09:29       "
                       "später\r\n1=kaputt\r\n[TermineAlt]\r\n0=15.12.2026")));
}

TEST_F(PlannerTest, BuiltAheadThePlannerReadsAndAnnouncesNothingUntilItLoads) {
    const QByteArray missed = "[Termine]\r\n0=16.12.2026   09:27       eins\r\n";
    writeFile(missed);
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
    int planners = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        planners += qobject_cast<frmTermine *>(w) != nullptr;
    EXPECT_EQ(planners, 1);
}

TEST_F(PlannerTest, AddStepMessagesAndDuplicates) {
    frmTermine *p = load();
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
        dlg::resetSeams();
        setFields(p, c.h, c.mi, c.d, c.mo, c.y, QString::fromUtf8(c.text));
        p->Erzeugen->click();
        ASSERT_EQ(dlg::shownBoxes().size(), 1u);
        EXPECT_EQ(dlg::shownBoxes()[0].prompt, QString::fromUtf8(c.message));
        EXPECT_EQ(dlg::shownBoxes()[0].title, "Brivex 1.4");
        EXPECT_EQ(p->Liste()->count(), 0);
    }
    // The same text in other letter case is a further row; the same text is
    // refused, wherever its twin stands among the equal rows.
    for (const char *text : {"Zahnarzt", "ZAHNARZT"}) {
        setFields(p, "9", "5", "3", "4", "2009", QString::fromLatin1(text));
        p->Erzeugen->click();
    }
    dlg::resetSeams();
    setFields(p, "9", "5", "3", "4", "2009", QStringLiteral("Zahnarzt"));
    p->Erzeugen->click();
    ASSERT_EQ(dlg::shownBoxes().size(), 1u);
    EXPECT_EQ(dlg::shownBoxes()[0].prompt, "Eintrag bereits vorhanden");
    EXPECT_EQ(dlg::shownBoxes()[0].title, "Achtung!");
    EXPECT_EQ(p->Liste()->count(), 2);
    EXPECT_EQ(p->TerminText->text(), "Zahnarzt"); // the fields keep their contents
    // A description with a line break becomes one line.
    setFields(p, "9", "5", "3", "4", "2009", QStringLiteral("Halle\r\n3"));
    p->Erzeugen->click();
    EXPECT_TRUE(rowsOf(p->Liste()).contains(QStringLiteral("03.04.2009   09:05       Halle 3")));
}

TEST_F(PlannerTest, FieldRules) {
    frmTermine *p = load();
    p->Stunden->lineEdit()->clear();
    type(p->Stunden->lineEdit(), QStringLiteral("7"));
    type(p->Stunden->lineEdit(), QStringLiteral("5"));
    EXPECT_EQ(p->Stunden->currentText(), "23");
    p->Minuten->lineEdit()->clear();
    type(p->Minuten->lineEdit(), QStringLiteral("a5x"));
    EXPECT_EQ(p->Minuten->currentText(), "5");
    leave(p->Minuten);
    EXPECT_EQ(p->Minuten->currentText(), "05");
    p->Tage->lineEdit()->clear();
    leave(p->Tage);
    EXPECT_EQ(p->Tage->currentText(), "00");
    p->Jahre->lineEdit()->clear();
    type(p->Jahre->lineEdit(), QStringLiteral("1989"));
    leave(p->Jahre);
    EXPECT_EQ(p->Jahre->currentText(), "1990");
    p->Jahre->lineEdit()->clear();
    type(p->Jahre->lineEdit(), QStringLiteral("9999"));
    leave(p->Jahre);
    EXPECT_EQ(p->Jahre->currentText(), "9999");
    // Esc does nothing.
    p->show();
    QTest::keyClick(p, Qt::Key_Escape);
    EXPECT_TRUE(p->isVisible());
    p->hide();
}

TEST_F(PlannerTest, FileAfterMoveDeleteAndClear) {
    writeFile("[Termine]\r\n0=01.01.2027   10:00       A\r\n1=02.01.2027   10:00       B\r\n"
              "2=03.01.2027   10:00       C\r\n[TermineAlt]\r\n0=01.01.2000   10:00       alt\r\n");
    frmTermine *p = load();
    const QByteArray start = fileBytes();
    struct Step {
        const char *what;
        std::function<void()> act;
        QStringList current, old;
        QByteArray file; // empty: unchanged
    };
    const Step steps[] = {
        {"move without a selection",
         [&] {
             p->Liste()->clearSelection();
             p->cmdMove->click();
         },
         {"01.01.2027   10:00       A", "02.01.2027   10:00       B", "03.01.2027   10:00       C"},
         {"01.01.2000   10:00       alt"},
         {}},
        {"move B",
         [&] {
             p->Liste()->setCurrentRow(1);
             p->cmdMove->click();
         },
         {"01.01.2027   10:00       A", "03.01.2027   10:00       C"},
         {"01.01.2000   10:00       alt", "02.01.2027   10:00       B"},
         {}},
        {"delete without a selection",
         [&] {
             p->Liste()->clearSelection();
             p->loeschen->click();
         },
         {"01.01.2027   10:00       A", "03.01.2027   10:00       C"},
         {"01.01.2000   10:00       alt", "02.01.2027   10:00       B"},
         {}},
        {"delete C",
         [&] {
             p->Liste()->setCurrentRow(1);
             p->loeschen->click();
         },
         {"01.01.2027   10:00       A"},
         {"01.01.2000   10:00       alt", "02.01.2027   10:00       B"},
         "[Termine]\r\n0=01.01.2027   10:00       A\r\n[TermineAlt]\r\n0=01.01.2000   10:00       "
         "alt\r\n"
         "1=02.01.2027   10:00       B\r\n"},
        {"clear the old list",
         [&] {
             p->SSTab1->setCurrentIndex(1);
             dlg::scriptAnswer(dlg::Yes);
             p->Command4->click();
         },
         {"01.01.2027   10:00       A"},
         {},
         "[Termine]\r\n0=01.01.2027   10:00       A\r\n"},
        {"clear the current list, No",
         [&] {
             p->SSTab1->setCurrentIndex(0);
             dlg::scriptAnswer(dlg::No);
             p->Command4->click();
         },
         {"01.01.2027   10:00       A"},
         {},
         "[Termine]\r\n0=01.01.2027   10:00       A\r\n"},
        {"clear the current list, Yes",
         [&] {
             dlg::scriptAnswer(dlg::Yes);
             p->Command4->click();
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
        if (!s.file.isNull())
            expected = s.file;
        EXPECT_EQ(fileBytes(), expected);
    }
    EXPECT_FALSE(p->Command2->isEnabled()); // both lists empty now
    EXPECT_EQ(dlg::shownBoxes().back().prompt,
              "Sind Sie sicher das Sie alle Termine entfernen möchten?");
    EXPECT_EQ(dlg::shownBoxes().back().title, "Termine löschen");
}

TEST_F(PlannerTest, ChangeInProgressGoesBackWhenThePlannerCloses) {
    writeFile("[Termine]\r\n0=01.01.2027   10:00       Montage\r\n");
    frmTermine *p = load();
    p->Liste()->clearSelection();
    p->Liste_DblClick();
    EXPECT_EQ(dlg::beepCount(), 1); // nothing chosen
    p->Liste()->setCurrentRow(0);
    p->Liste_DblClick();
    EXPECT_EQ(p->TerminText->text(), "Montage");
    EXPECT_EQ(p->Tage->currentText(), "01");
    EXPECT_EQ(p->Jahre->currentText(), "2027");
    EXPECT_EQ(p->Stunden->currentText(), "10");
    EXPECT_EQ(p->Liste()->count(), 0);
    EXPECT_FALSE(p->Liste()->isEnabled());
    p->close();
    EXPECT_EQ(rowsOf(p->Liste()), QStringList{"01.01.2027   10:00       Montage"});
    EXPECT_TRUE(p->Liste()->isEnabled());
    EXPECT_EQ(fileBytes(), "[Termine]\r\n0=01.01.2027   10:00       Montage\r\n");
    EXPECT_TRUE(p->Timer1()->isActive());

    // Re-create from the old list, then the program ends.
    p->Liste()->setCurrentRow(0);
    p->cmdMove->click();
    p->SSTab1->setCurrentIndex(1);
    EXPECT_EQ(p->cmdMove->text(), "&Neu anlegen");
    EXPECT_FALSE(p->Erzeugen->isEnabled());
    p->List1()->setCurrentRow(0);
    p->cmdMove->click();
    EXPECT_EQ(p->SSTab1->currentIndex(), 0);
    EXPECT_EQ(p->List1()->count(), 0);
    EXPECT_EQ(p->Tage->currentText(), "16"); // today
    p->Form_Unload();
    EXPECT_EQ(fileBytes(), "[TermineAlt]\r\n0=01.01.2027   10:00       Montage\r\n");
}

} // namespace
} // namespace brivex
