#pragma once
// The year calendar: twelve months of one year with today's date marked, a
// running clock and an OK button. A viewer only; nothing chosen in it is
// passed on. Opened modally by the main window and the planner:
//   frmCalendar w(parent); w.exec();
#include "platform/EscIgnoringDialog.h"
#include <QCalendarWidget>
#include <QDate>
#include <QWidget>

class QLabel;
class QPushButton;
class QTimer;
class QToolButton;

namespace brivex {

class YearView;

// One month of the year view: the days of its month only, the view's marked
// date highlighted, today framed in red.
class MonthPage : public QCalendarWidget {
    Q_OBJECT
  public:
    MonthPage(YearView *owner, QWidget *parent);
    void showMonth(int year, int month);

  protected:
    void paintCell(QPainter *painter, const QRect &rect, QDate date) const override;

  private:
    YearView *m_owner;
};

// Stand-in for the month-view control: a year overview of 4 x 3 months with
// a year header (previous/next year) and a "Heute:" line that returns to
// today. Its value is the marked date; dates run from 1 January 1753 to
// 31 December 9999.
class YearView : public QWidget {
    Q_OBJECT
  public:
    explicit YearView(QWidget *parent = nullptr);

    static QDate minimumDate() { return QDate(1753, 1, 1); }
    static QDate maximumDate() { return QDate(9999, 12, 31); }

    QDate value() const { return m_value; }
    // Marks the date (clamped into the range) and shows its year.
    void setValue(QDate date);
    int shownYear() const { return m_year; }
    // Shows another year (clamped into the range); the marked date stays.
    void setShownYear(int year);
    // Today as the view sees it (a test may fix it).
    QDate today() const;
    void setToday(QDate date) {
        m_today = date;
        update();
    }

    MonthPage *month(int month) const { return m_months[month - 1]; }
    QToolButton *previousYearButton() const { return m_prev; }
    QToolButton *nextYearButton() const { return m_next; }
    QLabel *yearLabel() const { return m_yearLabel; }
    QLabel *todayLabel() const { return m_todayLabel; }

    // The view's geometry for a given size: columns and rows of months.
    static constexpr int columns = 4;
    static constexpr int rows = 3;

  signals:
    // A day was clicked (the marked date is already that day).
    void dateClick(QDate date);
    void valueChanged(QDate date);

  protected:
    void resizeEvent(QResizeEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

  private:
    void layoutMonths();
    void refresh();
    void pageSelected(MonthPage *page);

    bool m_refreshing = false;
    QDate m_value;
    QDate m_today;
    int m_year = 0;
    MonthPage *m_months[12] = {};
    QLabel *m_titles[12] = {};
    QToolButton *m_prev = nullptr, *m_next = nullptr;
    QLabel *m_yearLabel = nullptr, *m_todayLabel = nullptr;
};

class frmCalendar : public EscIgnoringDialog {
    Q_OBJECT
  public:
    explicit frmCalendar(QWidget *parent = nullptr);

  private:
    // Controls, each with its objectName.
    YearView *MonthView1 = nullptr;
    QLabel *lblUhr = nullptr, *lblUhr2 = nullptr;
    QPushButton *cmdOK = nullptr;
    QTimer *Timer1 = nullptr;

  public:
    // The clock text for a time of day: "HH:mm:ss", hours 00-23.
    static QString clockText(QTime time);

    void Timer1_Timer();

    // OK and the close box both end here; the clock stops with the window.
    void done(int result) override;

  protected:
  private:
    void Form_Load();
};

} // namespace brivex
