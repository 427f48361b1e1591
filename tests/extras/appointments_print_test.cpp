// The appointment printout: the dialog's options and date fields, today's and
// a period's appointments on paper (PDF read back with pdftotext -layout),
// the input errors, and one printout through the CUPS queue of the test set-up.
#include "TestEnv.h"
#include "core/platform/Clock.h"
#include "core/platform/Dialogs.h"
#include "extras/frmPrintTermine.h"
#include "extras/frmTermine.h"
#include "foundation/XP_ProgressBar.h"
#include "mainwindow/frmMain.h"
#include "platform/ModalRun.h"
#include "platform/Printer.h"
#include "support/CupsQueue.h"
#include "support/MainWindowTest.h"
#include "support/PdfTools.h"
#include "support/RealModals.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <iostream>

namespace brivex {
namespace {

using appointments::Lists;

// Builds a local date-time; the clock is set from it so that headers show a known moment.
QDateTime at(int y, int mo, int d, int h, int mi, int s = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

// Four current rows, three of them on 1 to 3 December for the period test and one on the fixed
// today of 16 December, plus one old row that only the old-list choice may print.
const Lists kRows{
    {"01.12.2026   08:00       Aufmaß erster Tag", "02.12.2026   09:00       Montage Halle 3",
     "03.12.2026   10:00       Abnahme letzter Tag", "16.12.2026   11:30       Schild heute"},
    {"01.06.2026   10:00       alte Lieferung"}};

class PrintPlannerTest : public test::BrivexTest {
  protected:
    // Fixing the clock makes every header read "16.12.2026 um 09:28:10", and printing goes to a
    // PDF in the test folder so it can be read back.
    void SetUp() override {
        clock::setNow(at(2026, 12, 16, 9, 28, 10));
        Printer::setOutputPdf(pdf());
    }
    QString pdf() const { return env.file(QStringLiteral("termine.pdf")); }
    // A page's text with each run of blanks as one blank (the columns of the
    // proportional face come back with other widths).
    static QString flat(const QString &page) { return page.simplified(); }
    // The printout's pages as pdftotext -layout text, shown in the test log.
    QStringList printed(const char *what) const {
        // Reads the last PDF back page by page and echoes it to the log, with a form feed between
        // pages.
        const QStringList pages = test::pdfPages(Printer::lastPdf());
        std::cout << "----- " << what << " (pdftotext -layout) -----\n"
                  << pages.join(QStringLiteral("\f")).toStdString() << "-----" << std::endl;
        return pages;
    }
};

// The dialog opens on today (Option3), with both date fields showing today under a digits-only
// mask. In the loop, Option2 enables the period frame and both fields, while Option1 and Option4
// disable them. Option2 comes twice so that enabling is also checked after a disabling choice.
TEST_F(PrintPlannerTest, OpensOnTodayWithThePeriodFieldsDisabled) {
    frmPrintTermine w(kRows);
    EXPECT_TRUE(test::child<QRadioButton>(&w, "Option3")->isChecked());
    EXPECT_EQ(test::child<QLineEdit>(&w, "txtvon")->text(), "16.12.2026");
    EXPECT_EQ(test::child<QLineEdit>(&w, "txtbis")->text(), "16.12.2026");
    EXPECT_EQ(test::child<QLineEdit>(&w, "txtvon")->inputMask(), "99.99.9999;_");
    EXPECT_TRUE(w.windowTitle().startsWith(QStringLiteral("Termine drucken auf ")));
    EXPECT_TRUE(test::child<QPushButton>(&w, "Command1")->isDefault());
    EXPECT_FALSE(test::child<XP_ProgressBar>(&w, "VBUProgress1")->isVisibleTo(&w));
    for (auto [option, enabled] : {std::pair{test::child<QRadioButton>(&w, "Option2"), true},
                                   std::pair{test::child<QRadioButton>(&w, "Option1"), false},
                                   std::pair{test::child<QRadioButton>(&w, "Option2"), true},
                                   std::pair{test::child<QRadioButton>(&w, "Option4"), false}}) {
        option->setChecked(true);
        EXPECT_EQ(test::child<QGroupBox>(&w, "Frame2")->isEnabled(), enabled);
        EXPECT_EQ(test::child<QLineEdit>(&w, "txtvon")->isEnabled(), enabled);
        EXPECT_EQ(test::child<QLineEdit>(&w, "txtbis")->isEnabled(), enabled);
    }
}

// With the defaults, print produces one page that shows no message box. That page holds today's
// row only, the header with the fixed clock time, the column heading, and a footer with the
// program name and page number. The dialog then ends accepted.
TEST_F(PrintPlannerTest, TodaysAppointments) {
    frmPrintTermine w(kRows);
    test::child<QPushButton>(&w, "cmdPrint")->click();
    ASSERT_TRUE(dlg::shownBoxes().empty()) << dlg::shownBoxes().front().prompt.toStdString();
    const QStringList pages = printed("heute");
    ASSERT_EQ(pages.size(), 1);
    const QString &page = pages[0];
    EXPECT_TRUE(
        page.contains(QStringLiteral("Aktuelle Termine - Ausdruck vom 16.12.2026 um 09:28:10")));
    // The heading and rows are compared with blanks collapsed, because the proportional face comes
    // back with other column widths.
    EXPECT_TRUE(flat(page).contains(
        QStringLiteral("Datum          Uhrzeit     Terminbeschreibung").simplified()));
    EXPECT_TRUE(
        flat(page).contains(QStringLiteral("16.12.2026   11:30       Schild heute").simplified()));
    EXPECT_FALSE(page.contains(QStringLiteral("Montage")));
    EXPECT_TRUE(page.contains(QStringLiteral("Brivex 1.4")));
    EXPECT_TRUE(page.contains(QStringLiteral("Seite: 1")));
    EXPECT_EQ(w.result(), QDialog::Accepted); // the dialog ends after printing
}

TEST_F(PrintPlannerTest, PeriodLeavesOutBothEndDays) {
    frmPrintTermine w(kRows);
    test::child<QRadioButton>(&w, "Option2")->setChecked(true);
    test::child<QLineEdit>(&w, "txtvon")->setText(QStringLiteral("01.12.2026"));
    test::child<QLineEdit>(&w, "txtbis")->setText(QStringLiteral("03.12.2026"));
    // Asking for zero copies must still print one.
    test::child<QLineEdit>(&w, "txtCopies")->setText(QStringLiteral("0"));
    test::child<QPushButton>(&w, "cmdPrint")->click();
    ASSERT_TRUE(dlg::shownBoxes().empty());
    EXPECT_EQ(Printer::copies(), 1); // none asked for: one copy
    const QStringList pages = printed("Zeitraum 01.12.2026 - 03.12.2026");
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(flat(pages[0]).contains(
        QStringLiteral("02.12.2026   09:00       Montage Halle 3").simplified()));
    EXPECT_FALSE(pages[0].contains(QStringLiteral("erster Tag")));
    EXPECT_FALSE(pages[0].contains(QStringLiteral("letzter Tag")));
}

// Option4 prints the old list under the "Alte Termine" header and leaves out the current rows.
TEST_F(PrintPlannerTest, OldAppointmentsHaveTheirOwnHeader) {
    frmPrintTermine w(kRows);
    test::child<QRadioButton>(&w, "Option4")->setChecked(true);
    test::child<QPushButton>(&w, "cmdPrint")->click();
    const QStringList pages = test::pdfPages(Printer::lastPdf());
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(
        pages[0].contains(QStringLiteral("Alte Termine - Ausdruck vom 16.12.2026 um 09:28:10")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("alte Lieferung")));
    EXPECT_FALSE(pages[0].contains(QStringLiteral("Schild heute")));
}

// Each case must show exactly one message with one beep, write no PDF and leave print enabled. The
// first two cases keep the today choice, so the date fields are still checked while disabled. The
// third gives a period whose end lies before its start.
TEST_F(PrintPlannerTest, BadDatesAndAReversedPeriodPrintNothing) {
    struct Case {
        const char *von, *bis;
        bool period;
        const char *message;
        const char *focus;
    };
    const Case cases[] = {
        {"31.02.2026", "03.12.2026", false, "     Falsches Datum!", "txtvon"},
        {"01.12.2026", "1_.12.2026", false, "     Falsches Datum!", "txtbis"},
        {"05.12.2026", "03.12.2026", true,
         "Das Ende des Zeitraums (bis) liegt vor seinem Anfang (von)!", "txtbis"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        // Clearing the recorded boxes and beeps lets each case count only its own.
        dlg::resetSeams();
        frmPrintTermine w(kRows);
        w.show();
        if (c.period)
            test::child<QRadioButton>(&w, "Option2")->setChecked(true);
        test::child<QLineEdit>(&w, "txtvon")->setText(QString::fromLatin1(c.von));
        test::child<QLineEdit>(&w, "txtbis")->setText(QString::fromLatin1(c.bis));
        test::child<QPushButton>(&w, "cmdPrint")->click();
        ASSERT_EQ(dlg::shownBoxes().size(), 1u);
        EXPECT_EQ(dlg::shownBoxes()[0].prompt, QString::fromLatin1(c.message));
        EXPECT_EQ(dlg::beepCount(), 1);
        EXPECT_FALSE(QFile::exists(pdf()));
        EXPECT_TRUE(test::child<QPushButton>(&w, "cmdPrint")->isEnabled());
        // The focus goes to the field where the field takes it (the period's fields are
        // disabled unless a period is chosen).
        if (c.period) {
            EXPECT_EQ(w.focusWidget() ? w.focusWidget()->objectName() : QString(), c.focus);
        }
        w.hide();
    }
}

TEST_F(PrintPlannerTest, PlannerPrintButtonHidesThePlannerForTheDialog) {
    // The planner reads this file, so it has one row for today to print.
    test::writeBytes(env.file(QStringLiteral("Termine.ini")),
                     "[Termine]\r\n0=16.12.2026   11:30       Schild\r\n");
    frmTermine *planner = frmTermine::get();
    QStringList shown;
    // The hook is called with each window run modally. It records the name and, for the print
    // dialog, checks that the planner is hidden and then prints.
    modal::hook() = [&](QWidget *w) {
        shown << w->objectName();
        if (auto *p = qobject_cast<frmPrintTermine *>(w)) {
            EXPECT_FALSE(planner->isVisible());
            test::child<QPushButton>(p, "cmdPrint")->click();
        }
    };
    test::child<QPushButton>(planner, "Command2")->click();
    // The planner comes back after the print dialog ends, so its name is recorded second.
    EXPECT_EQ(shown, (QStringList{"frmPrintTermine", "frmTermine"}));
    EXPECT_TRUE(
        test::pdfPages(Printer::lastPdf()).join(QString()).contains(QStringLiteral("Schild")));
}

// The planner opened with F9, printed from, shown again, closed with OK: each
// window runs its own modal loop and is answered from a timer.
class PlannerPrintLoops : public test::MainWindowTest {
  protected:
    // Same clock and PDF target as above, one row for today, and a shown main window. Qt messages
    // are collected from here on so that only the test's own warnings are counted, and TearDown
    // puts the previous handler back.
    void SetUp() override {
        clock::setNow(at(2026, 12, 16, 9, 28, 10));
        Printer::setOutputPdf(env.file(QStringLiteral("termine.pdf")));
        test::writeBytes(env.file(QStringLiteral("Termine.ini")),
                         "[Termine]\r\n0=16.12.2026   11:30       Schild\r\n");
        createMain();
        showMain();
        g_warnings.clear();
        m_old = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &, const QString &m) { g_warnings << m; });
    }
    void TearDown() override {
        qInstallMessageHandler(m_old);
        MainWindowTest::TearDown();
    }
    static inline QStringList g_warnings;
    QtMessageHandler m_old = nullptr;
};

// RealModals runs real modal loops and answers them in order with the then-callbacks. F9 opens the
// planner, which clicks its print button; the print dialog clicks print; then the planner, shown
// again, clicks Ende.
TEST_F(PlannerPrintLoops, PrintShowsThePlannerAgainAndItsOkStartsTheReminders) {
    bool hiddenForPrint = false, shownAgain = false, timerWhileShown = true;
    test::RealModals modals(test::RealModals::Boxes::Recorded);
    frmTermine *shown = nullptr;
    modals
        .then([&](QWidget *m) {
            shown = qobject_cast<frmTermine *>(m);
            ASSERT_NE(shown, nullptr) << m->metaObject()->className();
            QTest::mouseClick(test::child<QPushButton>(shown, "Command2"), Qt::LeftButton);
        })
        .then([&](QWidget *m) {
            auto *print = qobject_cast<frmPrintTermine *>(m);
            ASSERT_NE(print, nullptr) << m->metaObject()->className();
            // Recorded while the print dialog is open, so it tells whether the planner was hidden
            // during printing.
            hiddenForPrint = shown && !shown->isVisible();
            QTest::mouseClick(test::child<QPushButton>(print, "cmdPrint"), Qt::LeftButton);
        })
        .then([&](QWidget *m) {
            auto *again = qobject_cast<frmTermine *>(m);
            ASSERT_NE(again, nullptr) << m->metaObject()->className();
            shownAgain = again == shown && again->isVisible();
            timerWhileShown = again->Timer1()->isActive(); // F9 stopped it
            QTest::mouseClick(test::child<QPushButton>(again, "Ende"), Qt::LeftButton);
        });
    QTest::keyClick(box, Qt::Key_F9);
    modals.settle();
    EXPECT_TRUE(modals.allAnswered());
    EXPECT_TRUE(modals.unexpected().isEmpty()) << modals.unexpected().join(',').toStdString();
    EXPECT_TRUE(modals.leftOpen().isEmpty());
    EXPECT_TRUE(hiddenForPrint);
    EXPECT_TRUE(shownAgain);
    EXPECT_FALSE(timerWhileShown);
    // After Ende the planner is hidden and its reminder timer runs every 5000 ms. Focus returns to
    // the main window's box, and no collected warning may contain "Recursive".
    frmTermine *planner = frmTermine::get();
    EXPECT_FALSE(planner->isVisible());
    EXPECT_TRUE(planner->Timer1()->isActive());
    EXPECT_EQ(planner->Timer1()->interval(), 5000);
    EXPECT_TRUE(modal::shownWindows().contains(QStringLiteral("frmPrintTermine")));
    EXPECT_TRUE(test::pdfPages(env.file(QStringLiteral("termine.pdf")))
                    .join(QString())
                    .contains(QStringLiteral("Schild")));
    EXPECT_EQ(w->focusWidget(), box);
    for (const QString &w : g_warnings)
        EXPECT_FALSE(w.contains(QStringLiteral("Recursive"))) << w.toStdString();
}

TEST_F(PrintPlannerTest, PrintsThroughTheCupsQueue) {
    QString why;
    // The test is skipped, with the reason, when the set-up offers no PDF queue in CUPS.
    const QString queue = test::cupsPdfQueue(&why);
    if (queue.isEmpty())
        GTEST_SKIP() << why.toStdString();
    clock::reset(); // the queue's files carry the real time
    // An empty output path sends the job to the current printer, which is set to the queue.
    Printer::setOutputPdf(QString());
    Printer::setCurrent(queue);
    // Looking from two seconds before the click keeps a PDF from the queue that is stamped
    // slightly early.
    const QDateTime since = clock::now().addSecs(-2);
    // The millisecond count makes the token unique to this run. Putting it in a row for today at
    // 23:59 means the default today choice prints it.
    const QString token = QStringLiteral("Probe%1").arg(since.toMSecsSinceEpoch());
    const QString today = clock::today().toString(QStringLiteral("dd.MM.yyyy"));
    Lists rows{{today + QStringLiteral("   23:59       ") + token}, {}};
    frmPrintTermine w(rows);
    test::child<QPushButton>(&w, "cmdPrint")->click();
    ASSERT_TRUE(dlg::shownBoxes().empty()) << dlg::shownBoxes().front().prompt.toStdString();
    int unreadable = 0;
    // waitForCupsPdf returns the first PDF since that moment that contains the token, and counts
    // the PDFs it could not find the text in.
    const QString found = test::waitForCupsPdf(queue, since, token, &unreadable);
    ASSERT_FALSE(found.isEmpty()) << "no PDF from " << queue.toStdString() << " (" << unreadable
                                  << " without the text)";
    const QStringList pages = test::pdfPages(found);
    std::cout << "----- CUPS " << queue.toStdString() << " -> " << found.toStdString() << " -----\n"
              << pages.join(QStringLiteral("\f")).toStdString() << "-----" << std::endl;
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Aktuelle Termine - Ausdruck vom ") + today));
    EXPECT_TRUE(pages[0].contains(token));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Brivex 1.4")));
}

} // namespace
} // namespace brivex
