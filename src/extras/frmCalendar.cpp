/*
 * Shows a year as a 4 x 3 grid of single-month calendars inside a modal dialog that also has a
 * running clock. YearView holds the marked date (m_value) and the shown year (m_year); refresh()
 * pushes both into the twelve MonthPage widgets, and each page paints its cells from the owner's
 * value and today() rather than from its own selection. A click or a keyboard move on a page comes
 * back through its signals to setValue or pageSelected, which update the state and refresh again.
 * frmCalendar places the YearView, updates two clock labels from a one-second timer, and stops
 * that timer in done().
 */
#include "extras/frmCalendar.h"

#include "core/foundation/ErrorHandling.h"
#include "core/platform/Clock.h"
#include "platform/ClassicFont.h"
#include "platform/Units.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QTableView>
#include <QTextCharFormat>
#include <QTimer>
#include <QToolButton>

namespace brivex {

namespace {
using placement::twips;

// Built once on first use and shared by every page and month title.
const QLocale &german() {
    static const QLocale l(QLocale::German, QLocale::Germany);
    return l;
}

// Pixel heights of the year header, the "Heute:" footer, each month title and the weekday strip
// that YearView paints above each page.
constexpr int headerHeight = 24;
constexpr int footerHeight = 20;
constexpr int titleHeight = 16;
constexpr int dayRowHeight = 16;
// Monday first, matching setFirstDayOfWeek(Qt::Monday), so name c lines up with column c of each
// page.
const char *const weekdayNames[7] = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};
} // namespace

// ---------------------------------------------------------------- MonthPage

MonthPage::MonthPage(YearView *owner, QWidget *parent) : QCalendarWidget(parent), m_owner(owner) {
    setLocale(german());
    setFirstDayOfWeek(Qt::Monday);
    setNavigationBarVisible(false);
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // The weekday row is drawn by the year view: the locale's short names
    // carry a dot that no longer fits the narrow columns.
    setHorizontalHeaderFormat(QCalendarWidget::NoHorizontalHeader);
    setGridVisible(false);
    setFont(classicSansFont(8.25));
    // Weekend days look like the other days; the header row is plain.
    QTextCharFormat plain;
    plain.setForeground(palette().color(QPalette::Text));
    setWeekdayTextFormat(Qt::Saturday, plain);
    setWeekdayTextFormat(Qt::Sunday, plain);
    if (auto *view = findChild<QTableView *>()) {
        // Seven rows must fit into a third of the view's height.
        view->verticalHeader()->setMinimumSectionSize(8);
        view->horizontalHeader()->setMinimumSectionSize(8);
        view->setFrameShape(QFrame::NoFrame);
    }
}

void MonthPage::showMonth(int year, int month) {
    // The range covers just this month, so clicks and arrow keys cannot leave it. Example: 2024,
    // month 2 gives 1 Feb to 1 Mar minus one day, which is 29 Feb.
    const QDate first(year, month, 1);
    QDate last = first.addMonths(1).addDays(-1);
    // If the end date cannot be formed, the page ends on 31 December of that year.
    if (!last.isValid())
        last = QDate(year, 12, 31);
    setDateRange(first, last);
    setCurrentPage(year, month);
    setAccessibleName(QLocale().standaloneMonthName(month) + QLatin1Char(' ') +
                      QString::number(year));
}

void MonthPage::paintCell(QPainter *painter, const QRect &rect, QDate date) const {
    // Only the days of this month are shown.
    if (date.year() != yearShown() || date.month() != monthShown())
        return;
    painter->save();
    const QPalette &pal = palette();
    // Highlighting follows the owner's value, not this page's selection, so the day 1 that
    // refresh() selects as a placeholder on the other months stays plain.
    const bool marked = date == m_owner->value();
    painter->fillRect(rect, pal.color(marked ? QPalette::Highlight : QPalette::Base));
    painter->setPen(pal.color(marked ? QPalette::HighlightedText : QPalette::Text));
    painter->setFont(font());
    painter->drawText(rect, Qt::AlignCenter, QString::number(date.day()));
    if (date == m_owner->today()) {
        QPen pen{QColor(Qt::red)};
        pen.setWidth(1);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        // Shrunk by one pixel on the top and left and two on the bottom and right, so the red
        // frame stays inside the cell.
        painter->drawRect(rect.adjusted(1, 1, -2, -2));
    }
    painter->restore();
}

// ----------------------------------------------------------------- YearView

YearView::YearView(QWidget *parent) : QWidget(parent) {
    setAutoFillBackground(true);
    QPalette pal = palette();
    // The background takes the Base colour, so the gaps between pages match the cell background.
    pal.setColor(QPalette::Window, pal.color(QPalette::Base));
    setPalette(pal);
    setFont(classicSansFont(8.25));

    m_prev = new QToolButton(this);
    m_prev->setObjectName(QStringLiteral("cmdVorjahr"));
    m_prev->setArrowType(Qt::LeftArrow);
    m_prev->setAutoRaise(true);
    m_prev->setToolTip(QStringLiteral("Vorheriges Jahr"));
    // Tab focus only, so clicking an arrow leaves the keyboard focus on the month page.
    m_prev->setFocusPolicy(Qt::TabFocus);
    connect(m_prev, &QToolButton::clicked, this, [this] { setShownYear(m_year - 1); });

    m_next = new QToolButton(this);
    m_next->setObjectName(QStringLiteral("cmdFolgejahr"));
    m_next->setArrowType(Qt::RightArrow);
    m_next->setAutoRaise(true);
    m_next->setToolTip(QStringLiteral("Nächstes Jahr"));
    m_next->setFocusPolicy(Qt::TabFocus);
    connect(m_next, &QToolButton::clicked, this, [this] { setShownYear(m_year + 1); });

    m_yearLabel = new QLabel(this);
    m_yearLabel->setObjectName(QStringLiteral("lblJahr"));
    m_yearLabel->setAlignment(Qt::AlignCenter);
    QFont yf = classicSansFont(9.75);
    yf.setBold(true);
    m_yearLabel->setFont(yf);

    m_todayLabel = new QLabel(this);
    m_todayLabel->setObjectName(QStringLiteral("lblHeute"));
    m_todayLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_todayLabel->setToolTip(QStringLiteral("Zum heutigen Datum"));
    m_todayLabel->setCursor(Qt::PointingHandCursor);
    m_todayLabel->installEventFilter(this);

    QFont tf = classicSansFont(8.25);
    tf.setBold(true);
    for (int m = 1; m <= 12; ++m) {
        auto *title = new QLabel(german().standaloneMonthName(m, QLocale::LongFormat), this);
        title->setObjectName(QStringLiteral("lblMonat%1").arg(m));
        title->setAlignment(Qt::AlignCenter);
        title->setFont(tf);
        m_titles[m - 1] = title;
        auto *page = new MonthPage(this, this);
        page->setObjectName(QStringLiteral("Monat%1").arg(m));
        connect(page, &QCalendarWidget::clicked, this, [this](QDate d) {
            if (!d.isValid())
                return;
            setValue(d);
            // Emitted with m_value rather than d, so receivers get the date after clamping.
            emit dateClick(m_value);
        });
        connect(page, &QCalendarWidget::selectionChanged, this,
                [this, page] { pageSelected(page); });
        m_months[m - 1] = page;
    }
    // m_value and m_year are set before the first refresh(), which reads both.
    m_value = today();
    m_year = m_value.year();
    refresh();
}

// An invalid m_today (the default) means the clock's date is used.
QDate YearView::today() const { return m_today.isValid() ? m_today : clock::today(); }

void YearView::setValue(QDate date) {
    if (!date.isValid())
        return;
    date = qBound(minimumDate(), date, maximumDate());
    const bool changed = date != m_value;
    m_value = date;
    m_year = date.year();
    // Refreshes even when the date is unchanged: after browsing to another year, marking the same
    // date again brings its year back.
    refresh();
    if (changed)
        emit valueChanged(m_value);
}

void YearView::setShownYear(int year) {
    // Example: asking for 1752 shows 1753, and the previous-year button is then disabled.
    year = qBound(minimumDate().year(), year, maximumDate().year());
    if (year == m_year)
        return;
    m_year = year;
    refresh();
}

void YearView::pageSelected(MonthPage *page) {
    // Keyboard moves inside a month mark the day the cursor is on.
    if (m_refreshing)
        return;
    const QDate d = page->selectedDate();
    if (!d.isValid() || d == m_value)
        return;
    m_value = d;
    refresh();
    emit valueChanged(m_value);
}

void YearView::refresh() {
    m_refreshing = true;
    for (int m = 1; m <= 12; ++m) {
        MonthPage *page = m_months[m - 1];
        // The range is set before the date is selected, so the selected date lies inside the
        // page's new range.
        page->showMonth(m_year, m);
        const bool holdsValue = m_value.year() == m_year && m_value.month() == m;
        page->setSelectedDate(holdsValue ? m_value : QDate(m_year, m, 1));
        page->update();
        // The cells are painted from the owner's value, so the table's viewport is repainted
        // explicitly even where the page's own selection did not change.
        if (auto *view = page->findChild<QTableView *>())
            view->viewport()->update();
    }
    m_refreshing = false;
    m_yearLabel->setText(QString::number(m_year));
    m_prev->setEnabled(m_year > minimumDate().year());
    m_next->setEnabled(m_year < maximumDate().year());
    m_todayLabel->setText(QStringLiteral("Heute: ") +
                          today().toString(QStringLiteral("dd.MM.yyyy")));
}

void YearView::resizeEvent(QResizeEvent *e) {
    QWidget::resizeEvent(e);
    layoutMonths();
}

void YearView::layoutMonths() {
    const int w = width(), h = height();
    m_prev->setGeometry(4, 2, headerHeight, headerHeight - 4);
    m_next->setGeometry(w - 4 - headerHeight, 2, headerHeight, headerHeight - 4);
    m_yearLabel->setGeometry(headerHeight + 8, 0, w - 2 * (headerHeight + 8), headerHeight);
    m_todayLabel->setGeometry(8, h - footerHeight, w - 16, footerHeight);
    const int areaTop = headerHeight;
    const int areaHeight = h - headerHeight - footerHeight;
    for (int i = 0; i < 12; ++i) {
        const int col = i % columns, row = i / columns;
        // Integer division spreads any leftover pixels over the columns. Example: at w = 700,
        // column 1 runs from 175 to 350.
        const int x0 = w * col / columns, x1 = w * (col + 1) / columns;
        const int y0 = areaTop + areaHeight * row / rows;
        const int y1 = areaTop + areaHeight * (row + 1) / rows;
        m_titles[i]->setGeometry(x0 + 4, y0, x1 - x0 - 8, titleHeight);
        // Each page starts below its title and the weekday strip; that gap is where paintEvent
        // draws the weekday names.
        const int top = y0 + titleHeight + dayRowHeight;
        m_months[i]->setGeometry(x0 + 6, top, x1 - x0 - 12, y1 - top - 2);
    }
}

void YearView::paintEvent(QPaintEvent *e) {
    QWidget::paintEvent(e);
    QPainter p(this);
    p.setFont(font());
    for (MonthPage *page : m_months) {
        auto *view = page->findChild<QTableView *>();
        if (!view)
            continue;
        const int rowTop = page->y() - dayRowHeight;
        p.setPen(palette().color(QPalette::Text));
        for (int c = 0; c < 7; ++c) {
            // Each column's viewport x is mapped into this widget, so the names stay aligned with
            // the day columns after any resize.
            const QPoint at =
                view->viewport()->mapTo(this, QPoint(view->columnViewportPosition(c), 0));
            const QRect cell(at.x(), rowTop, view->columnWidth(c), dayRowHeight - 2);
            p.drawText(cell, Qt::AlignCenter, QString::fromLatin1(weekdayNames[c]));
        }
        p.setPen(palette().color(QPalette::Mid));
        // A separator line two pixels above the page, indented two pixels at each end.
        p.drawLine(page->x() + 2, page->y() - 2, page->geometry().right() - 2, page->y() - 2);
    }
}

bool YearView::eventFilter(QObject *watched, QEvent *e) {
    if (watched == m_todayLabel && e->type() == QEvent::MouseButtonRelease) {
        setValue(today());
        // Releasing the mouse on the "Heute:" line marks today and shows its year; the event is
        // consumed.
        return true;
    }
    return QWidget::eventFilter(watched, e);
}

// -------------------------------------------------------------- frmCalendar

frmCalendar::frmCalendar(QWidget *parent)
    : EscIgnoringDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint |
                                    Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                                    Qt::CustomizeWindowHint) {
    setObjectName(QStringLiteral("frmCalendar"));
    setWindowTitle(QStringLiteral("Kalender - Jahresübersicht"));
    setModal(true);
    setFont(classicSansFont(8.25));
    if (!QGuiApplication::windowIcon().isNull())
        setWindowIcon(QGuiApplication::windowIcon());
    setFixedSize(twipsToPixels(10410), twipsToPixels(7185));

    MonthView1 = new YearView(this);
    MonthView1->setObjectName(QStringLiteral("MonthView1"));
    MonthView1->setGeometry(twips(0, 0, 10410, 6600));
    // After a day is clicked, the focus goes to the default OK button, so Enter closes the dialog.
    connect(MonthView1, &YearView::dateClick, this, [this] { cmdOK->setFocus(); });

    lblUhr2 = new QLabel(this);
    lblUhr2->setObjectName(QStringLiteral("lblUhr2"));
    lblUhr2->setFont(classicSansFont(13.5));
    lblUhr2->setGeometry(twips(1200, 6720, 1815, 375));

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(twips(4478, 6720, 1455, 375));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    lblUhr = new QLabel(this);
    lblUhr->setObjectName(QStringLiteral("lblUhr"));
    lblUhr->setFont(classicSansFont(13.5));
    lblUhr->setGeometry(twips(8040, 6720, 1575, 375));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &frmCalendar::Timer1_Timer);
    // The labels are first filled on the first tick, one second after the dialog is built.
    Timer1->start();

    Form_Load();
}

QString frmCalendar::clockText(QTime time) { return time.toString(QStringLiteral("HH:mm:ss")); }

// Marks today and shows its year. setValue clamps the date into the view's range.
void frmCalendar::Form_Load() { MonthView1->setValue(clock::today()); }

void frmCalendar::Timer1_Timer() {
    tryStep([&] {
        const QString now = clockText(brivex::clock::time());
        lblUhr->setText(now);
        lblUhr2->setText(now);
    });
}

void frmCalendar::done(int result) {
    // Stopping the timer here covers OK, the close box and any other path into done(), so no tick
    // updates the labels after the dialog ends.
    Timer1->stop();
    QDialog::done(result);
}

} // namespace brivex
