// The year calendar: today marked, the clock, closing, the year overview and
// the main window's launcher.
#include "TestEnv.h"
#include "core/platform/Clock.h"
#include "editor/frmContainer.h"
#include "extras/frmCalendar.h"
#include "extras/frmTermine.h"
#include "foundation/CommonControls.h"
#include "mainwindow/frmMain.h"
#include "platform/ModalRun.h"
#include "support/MainWindowProbe.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

using namespace brivex;

namespace {

// Fixture that adds nothing to the shared test base; every calendar test in this file runs under
// it.
class CalendarTest : public test::BrivexTest {};

// Clicks the cell at row/column of a month's grid (rows are weeks).
void clickCell(MonthPage *page, int row, int column) {
    // The month page is expected to hold its day grid as a QTableView; if it has none, the ASSERT
    // returns from this helper only, and the calling test goes on with its own checks.
    auto *view = page->findChild<QTableView *>();
    ASSERT_NE(view, nullptr);
    // visualRect gives the cell's rectangle in viewport coordinates, so the click goes to the
    // viewport at the cell's centre rather than to the view itself.
    const QRect r = view->visualRect(view->model()->index(row, column));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
}

TEST_F(CalendarTest, OpensOnTodayWithAnEmptyClockThatTicksEverySecond) {
    // The clock stands still at a known moment, so what the ticks show does
    // not depend on how soon they come.
    brivex::clock::setNow(QDateTime(QDate(2026, 12, 16), QTime(9, 5, 7)));
    // The window is built after the clock is pinned, so its opening date and its ticks all come
    // from the fixed moment.
    frmCalendar w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Kalender - Jahresübersicht"));
    EXPECT_EQ(w.size(), QSize(694, 479));
    // MonthView1 fills the width and the top 440 of the 479 pixels; the labels and the button
    // share the rest.
    EXPECT_EQ(test::child<YearView>(&w, "MonthView1")->geometry(), QRect(0, 0, 694, 440));
    const QDate today = brivex::clock::today();
    EXPECT_EQ(test::child<YearView>(&w, "MonthView1")->value(), today);
    EXPECT_EQ(test::child<YearView>(&w, "MonthView1")->shownYear(), today.year());
    EXPECT_EQ(test::child<YearView>(&w, "MonthView1")->month(today.month())->selectedDate(), today);
    EXPECT_TRUE(test::child<QPushButton>(&w, "cmdOK")->isDefault());
    // Both clock labels start empty, so the test can wait for the first timer tick to fill them.
    EXPECT_TRUE(test::child<QLabel>(&w, "lblUhr")->text().isEmpty());
    EXPECT_TRUE(test::child<QLabel>(&w, "lblUhr2")->text().isEmpty());
    EXPECT_TRUE(test::child<QTimer>(&w, "Timer1")->isActive());
    EXPECT_EQ(test::child<QTimer>(&w, "Timer1")->interval(), 1000);

    // The first tick fills both labels with the same time of day.
    QTRY_VERIFY_WITH_TIMEOUT(!test::child<QLabel>(&w, "lblUhr")->text().isEmpty(), 30000);
    EXPECT_EQ(test::child<QLabel>(&w, "lblUhr")->text(), QStringLiteral("09:05:07"));
    EXPECT_EQ(test::child<QLabel>(&w, "lblUhr2")->text(),
              test::child<QLabel>(&w, "lblUhr")->text());
    // A later tick shows the time of that tick.
    brivex::clock::setNow(QDateTime(QDate(2026, 12, 16), QTime(9, 5, 8)));
    QTRY_VERIFY_WITH_TIMEOUT(
        test::child<QLabel>(&w, "lblUhr")->text() != QStringLiteral("09:05:07"), 30000);
    EXPECT_EQ(test::child<QLabel>(&w, "lblUhr")->text(), QStringLiteral("09:05:08"));
    EXPECT_EQ(test::child<QLabel>(&w, "lblUhr2")->text(),
              test::child<QLabel>(&w, "lblUhr")->text());
}

// clockText is static, so it is checked without a window; 13:00:59 stays "13", not "01", and a
// zero hour shows as "00".
TEST_F(CalendarTest, ClockTextHasTwentyFourHoursAndLeadingZeros) {
    const struct {
        QTime time;
        const char *text;
    } cases[] = {{QTime(0, 0, 0), "00:00:00"},
                 {QTime(9, 5, 3), "09:05:03"},
                 {QTime(13, 0, 59), "13:00:59"},
                 {QTime(23, 59, 59), "23:59:59"}};
    for (const auto &c : cases)
        EXPECT_EQ(frmCalendar::clockText(c.time), QString::fromLatin1(c.text));
}

TEST_F(CalendarTest, ClickingADayMarksItAndEnterThenCloses) {
    frmCalendar w;
    w.show();
    w.activateWindow();
    // The window must be active for the click to move the focus and for Return to reach the
    // focused widget.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w, 30000));
    QSignalSpy finished(&w, &QDialog::finished);
    MonthPage *march = test::child<YearView>(&w, "MonthView1")->month(3);
    clickCell(march, 3, 2); // the fourth week always lies in the month
    // The exact day depends on the current year's calendar, so only the year, the month and the
    // weekday of the marked date are checked.
    const QDate marked = test::child<YearView>(&w, "MonthView1")->value();
    EXPECT_EQ(marked.year(), brivex::clock::today().year());
    EXPECT_EQ(marked.month(), 3);
    EXPECT_EQ(marked.dayOfWeek(), 3); // Wednesday: the week starts on Monday
    EXPECT_EQ(march->selectedDate(), marked);
    // Clicking a day passes the focus to the default OK button, so the next Return accepts the
    // dialog.
    EXPECT_TRUE(test::child<QPushButton>(&w, "cmdOK")->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_FALSE(w.isVisible());
    // Closing the dialog stops the clock timer, so no tick runs into a hidden window.
    EXPECT_FALSE(test::child<QTimer>(&w, "Timer1")->isActive());
}

TEST_F(CalendarTest, EscDoesNothingButTheCloseBoxCloses) {
    frmCalendar w;
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w, 30000));
    // Esc goes both to the dialog and to a month grid, so neither path closes the window.
    QTest::keyClick(&w, Qt::Key_Escape);
    QTest::keyClick(test::child<YearView>(&w, "MonthView1")->month(1)->findChild<QTableView *>(),
                    Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(test::child<QTimer>(&w, "Timer1")->isActive());
    // close() returns true when the close was accepted, and this also stops the timer.
    EXPECT_TRUE(w.close());
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(test::child<QTimer>(&w, "Timer1")->isActive());
}

TEST_F(CalendarTest, YearOverviewShowsTwelveMonthsOfTheShownYear) {
    YearView v;
    v.resize(694, 440);
    v.show();
    // 29 Feb 2024 is a leap day; the checks below use it to show that every month page belongs to
    // 2024.
    v.setValue(QDate(2024, 2, 29));
    for (int m = 1; m <= 12; ++m) {
        SCOPED_TRACE(m);
        MonthPage *page = v.month(m);
        EXPECT_EQ(page->yearShown(), 2024);
        EXPECT_EQ(page->monthShown(), m);
        EXPECT_EQ(page->minimumDate(), QDate(2024, m, 1));
        // The last day is the first of the next month minus one day; for m = 2 this gives 29 Feb
        // 2024.
        EXPECT_EQ(page->maximumDate(), QDate(2024, m, 1).addMonths(1).addDays(-1));
        EXPECT_EQ(page->firstDayOfWeek(), Qt::Monday);
    }
    // Months in four columns and three rows, all inside the view.
    EXPECT_EQ(v.month(2)->y(), v.month(1)->y());
    EXPECT_GT(v.month(5)->y(), v.month(4)->y());
    EXPECT_EQ(v.month(5)->x(), v.month(1)->x());
    EXPECT_LE(v.month(12)->geometry().bottom(), v.todayLabel()->geometry().top());
    EXPECT_LE(v.month(12)->geometry().right(), 694);

    // The year buttons page through the years; the marked date stays.
    v.nextYearButton()->click();
    EXPECT_EQ(v.shownYear(), 2025);
    EXPECT_EQ(v.yearLabel()->text(), QStringLiteral("2025"));
    EXPECT_EQ(v.month(2)->maximumDate(), QDate(2025, 2, 28));
    EXPECT_EQ(v.value(), QDate(2024, 2, 29));
    // Two clicks back from 2025 reach 2023, so each click moves the view by one year.
    v.previousYearButton()->click();
    v.previousYearButton()->click();
    EXPECT_EQ(v.shownYear(), 2023);

    // "Heute:" goes back to today.
    v.setToday(QDate(2026, 12, 16));
    QTest::mouseClick(v.todayLabel(), Qt::LeftButton);
    EXPECT_EQ(v.value(), QDate(2026, 12, 16));
    EXPECT_EQ(v.shownYear(), 2026);
    EXPECT_EQ(v.todayLabel()->text(), QStringLiteral("Heute: 16.12.2026"));
}

TEST_F(CalendarTest, DatesStayBetween1753And9999) {
    const struct {
        QDate in;
        QDate marked;
    } cases[] = {{QDate(1752, 12, 31), QDate(1753, 1, 1)},
                 {QDate(1753, 1, 1), QDate(1753, 1, 1)},
                 {QDate(9999, 12, 31), QDate(9999, 12, 31)},
                 {QDate(10000, 1, 1), QDate(9999, 12, 31)}};
    YearView v;
    for (const auto &c : cases) {
        // The same view is reused; each setValue is clamped on its own into 1 Jan 1753 to 31 Dec
        // 9999.
        v.setValue(c.in);
        EXPECT_EQ(v.value(), c.marked) << c.in.toString().toStdString();
    }
    v.setValue(QDate(1753, 6, 1));
    // In 1753 there is no earlier year to page to; setShownYear likewise clamps 1700 up to 1753,
    // and below 12000 is clamped down to 9999.
    EXPECT_FALSE(v.previousYearButton()->isEnabled());
    v.setShownYear(1700);
    EXPECT_EQ(v.shownYear(), 1753);
    v.setValue(QDate(9999, 6, 1));
    EXPECT_FALSE(v.nextYearButton()->isEnabled());
    EXPECT_EQ(v.month(12)->maximumDate(), QDate(9999, 12, 31));
    v.setShownYear(12000);
    EXPECT_EQ(v.shownYear(), 9999);
}

TEST_F(CalendarTest, KeyboardMovesTheMarkInsideAMonth) {
    YearView v;
    v.resize(694, 440);
    v.setValue(QDate(2026, 5, 10));
    QSignalSpy changed(&v, &YearView::valueChanged);
    // Right arrow in May's grid moves the mark one day on, and valueChanged fires exactly once for
    // it.
    QTest::keyClick(v.month(5)->findChild<QTableView *>(), Qt::Key_Right);
    EXPECT_EQ(v.value(), QDate(2026, 5, 11));
    EXPECT_EQ(changed.count(), 1);
}

class CalendarLaunchTest : public test::BrivexTest {};

TEST_F(CalendarLaunchTest, MenuItemShowsTheCalendarModallyOnToday) {
    auto w = std::make_unique<frmMain>();
    int opened = 0;
    // modal::hook receives each window the program shows modally, in place of really running it,
    // so the test can inspect the calendar without blocking.
    modal::hook() = [&](QWidget *win) {
        auto *cal = qobject_cast<frmCalendar *>(win);
        // A failed ASSERT here returns only from the lambda, and the count then shows the opening
        // as missing.
        ASSERT_NE(cal, nullptr);
        ++opened;
        EXPECT_EQ(cal->parentWidget(), w.get());
        EXPECT_TRUE(cal->isModal());
        EXPECT_EQ(test::child<YearView>(cal, "MonthView1")->value(), brivex::clock::today());
        // Whatever was marked before, each opening starts on today.
        test::child<YearView>(cal, "MonthView1")->setValue(QDate(2000, 1, 1));
    };
    test::child<QAction>(w, "mnuCalendar")->trigger();
    test::child<QAction>(w, "mnuCalendar")->trigger();
    EXPECT_EQ(opened, 2);
    // shownWindows records the class name of each modal window, once for each menu trigger.
    EXPECT_EQ(modal::shownWindows(),
              (QStringList{QStringLiteral("frmCalendar"), QStringLiteral("frmCalendar")}));
    EXPECT_EQ(test::child<QAction>(w, "mnuCalendar")->shortcut(),
              QKeySequence(QStringLiteral("Ctrl+K")));
}

} // namespace
