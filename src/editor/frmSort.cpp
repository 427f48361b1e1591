/*
 * Runs the line sort dialog. cmdGo_Click drives sorter::shellSort over the referenced line vector,
 * feeds its progress to two throttled BarPainters, and polls an EscLatch at every pass to allow a
 * stop. Three flags tie the handlers together. closeEvent, keyPressEvent and reject each test
 * m_running, m_stopRequested asks a run to stop, and m_sortRun stays 1 only after a completed run.
 * A static hook lets a test act at each pass.
 */
#include "editor/frmSort.h"

#include "core/editor/LineSorter.h"
#include "core/foundation/AppState.h"
#include "core/foundation/ErrorHandling.h"
#include "foundation/XP_ProgressBar.h"
#include "platform/ClassicFont.h"
#include "platform/EscLatch.h"
#include "platform/Units.h"

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace brivex {

namespace {
// One process-wide hook shared by every frmSort, empty unless set through passHook.
std::function<void()> g_passHook;

using placement::place;
using placement::px;

// Both bars share left edge, width and height and differ only in colour and top. The colour is
// passed to setColor as given.
XP_ProgressBar *makeBar(QWidget *parent, const char *name, qint32 colour, int top) {
    auto *b = new XP_ProgressBar(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setColor(colour);
    b->setShowText(true);
    place(b, 120, top, 3855, 255);
    return b;
}

// Draws a bar when its percentage changed, but not more often than the eye
// follows: the upper bar jumps back and forth between insertion steps.
class BarPainter {
  public:
    // The clock starts at construction, so a set within the first 20 ms is only stored.
    explicit BarPainter(XP_ProgressBar *bar) : m_bar(bar) { m_clock.start(); }
    void set(int value) {
        m_pending = value;
        m_dirty = true;
        // Example: after a draw, values set at 5 ms and 12 ms are only stored, and a set at 21 ms
        // draws the latest one and restarts the clock.
        if (m_clock.elapsed() >= 20)
            flush();
    }
    // Draws a value that set held back. The run calls this after every pass and at the end, so
    // each bar ends on its last value.
    void flush() {
        if (!m_dirty || !m_bar)
            return;
        m_dirty = false;
        m_bar->setValue(m_pending);
        m_clock.restart();
    }

  private:
    XP_ProgressBar *m_bar;
    QElapsedTimer m_clock;
    int m_pending = 0;
    bool m_dirty = false;
};
} // namespace

std::function<void()> &frmSort::passHook() { return g_passHook; }

QString frmSort::designInfoText() {
    return QStringLiteral("Bitte wählen Sie ob Aufsteigend oder Absteigend sortiert werden soll. "
                          "ACHTUNG: Alle Formatierungen gehen bei diesem Vorgang verloren!!!");
}

frmSort::frmSort(std::vector<QString> &lines, QWidget *owner) : QDialog(owner), m_lines(lines) {
    setObjectName(QStringLiteral("frmSort"));
    setWindowTitle(QStringLiteral("Sortieren"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setFixedSize(px(4065), px(2625));
    setFont(classicSansFont());

    lblInfo = new QLabel(designInfoText(), this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setTextFormat(Qt::PlainText);
    lblInfo->setWordWrap(true);
    lblInfo->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblInfo->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0);"));
    place(lblInfo, 120, 120, 3885, 675);

    optAuf = new QRadioButton(QStringLiteral("Aufsteigend"), this);
    optAuf->setObjectName(QStringLiteral("optAuf"));
    optAuf->setToolTip(QStringLiteral("Text wird aufsteigend sortiert"));
    optAuf->setChecked(true);
    place(optAuf, 600, 960, 1455, 255);
    optAb = new QRadioButton(QStringLiteral("Absteigend"), this);
    optAb->setObjectName(QStringLiteral("optAb"));
    optAb->setToolTip(QStringLiteral("Text wird absteigend sortiert"));
    place(optAb, 2280, 960, 1215, 255);

    Progress1 = makeBar(this, "Progress1", 49152, 1320);
    Progress2 = makeBar(this, "Progress2", 12937777, 1680);

    cmdGo = new QPushButton(QStringLiteral("Sortieren"), this);
    cmdGo->setObjectName(QStringLiteral("cmdGo"));
    cmdGo->setToolTip(QStringLiteral("Starte Sortiermodus"));
    cmdGo->setDefault(true);
    cmdGo->setAutoDefault(true);
    place(cmdGo, 120, 2160, 1815, 375);
    cmdExit = new QPushButton(QStringLiteral("Abbrechen"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    cmdExit->setAutoDefault(false);
    place(cmdExit, 2160, 2160, 1815, 375);

    connect(cmdGo, &QPushButton::clicked, this, [this] { cmdGo_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
}

frmSort::~frmSort() = default;

void frmSort::cmdExit_Click() {
    // The button is disabled during a run, so this only closes before or after one. Resetting
    // m_sortRun means the caller never sees a completed run.
    m_sortRun = 0;
    done(QDialog::Rejected);
}

void frmSort::cmdGo_Click() {
    if (m_running)
        return;
    // The owner's top-level window; restore resets its cursor as well as the dialog's.
    QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
    // Puts the dialog back into its pre-run state after a stop or failure, so another run can
    // start.
    auto restore = [&] {
        lblInfo->setText(designInfoText());
        cmdGo->setEnabled(true);
        cmdExit->setEnabled(true);
        unsetCursor();
        if (owner)
            owner->unsetCursor();
        m_running = false;
        m_stopRequested = false;
    };
    bool completed = false;
    try {
        setCursor(Qt::WaitCursor);
        // m_sortRun starts at 1 and is reset on every path except completion.
        m_sortRun = 1;
        m_running = true;
        lblInfo->setText(QStringLiteral("Sortiere ... \nAbbruch mit Esc"));
        cmdGo->setEnabled(false);
        cmdExit->setEnabled(false);

        const int n = int(m_lines.size());
        // Both bars run from 0 to n - 1, the same range given to each PercentFeed.
        for (XP_ProgressBar *b : {Progress1, Progress2}) {
            b->setMin(0);
            b->setMax(n - 1);
            b->setValue(0);
        }
        BarPainter upperBar(Progress1), lowerBar(Progress2);
        sorter::PercentFeed upper(n - 1, [&](int v) { upperBar.set(v); });
        sorter::PercentFeed lower(n - 1, [&](int v) { lowerBar.set(v); });
        EscLatch esc;
        sorter::SortHooks hooks;
        hooks.upper = [&](int v) { upper.set(v); };
        hooks.lower = [&](int v) { lower.set(v); };
        // At each pass, the bars are drawn first, then the test hook runs, then Esc is polled.
        // Returning true stops the sort, either for an Esc press or for m_stopRequested from the
        // close box or from reject.
        hooks.pass = [&] {
            upperBar.flush();
            lowerBar.flush();
            if (g_passHook)
                g_passHook();
            const bool pressed = esc.poll();
            return pressed || m_stopRequested;
        };
        completed = sorter::shellSort(m_lines, optAuf->isChecked(), hooks);
        upperBar.flush();
        lowerBar.flush();
    } catch (...) {
        // The driver writes nothing back after a failed run.
        m_sortRun = 0;
        restore();
        handleCurrentException(QStringLiteral("SORT-Sortieren"));
        return;
    }
    // A stopped run leaves m_lines in the order reached, since it is sorted in place. m_sortRun 0
    // keeps the caller from treating it as done, and the dialog stays open.
    if (!completed) {
        m_sortRun = 0;
        restore();
        return;
    }
    // On completion the controls are not restored because the dialog closes as accepted.
    unsetCursor();
    m_running = false;
    done(QDialog::Accepted);
}

void frmSort::closeEvent(QCloseEvent *e) {
    // The close box during a run stops it as Esc does; the dialog stays.
    if (m_running) {
        m_stopRequested = true;
        e->ignore();
        return;
    }
    // Before or after a run the close box closes, the run flag as it is.
    e->accept();
    QDialog::done(QDialog::Rejected);
}

// During a run, key presses are consumed so Esc never reaches reject. The run sees Esc through its
// own poll instead.
void frmSort::keyPressEvent(QKeyEvent *e) {
    if (m_running) {
        e->accept(); // the run's Esc poll has seen it
        return;
    }
    QDialog::keyPressEvent(e);
}

void frmSort::reject() {
    // Esc: "Sortieren" is also the cancel button. The run's first poll sees
    // that very press, so a run with passes to make stops at once.
    if (m_running)
        return;
    if (!cmdGo->isEnabled())
        return;
    // Setting the flag first makes the run's first pass report a stop, so the run ends at once
    // with m_sortRun 0 and restore clears the flag again.
    m_stopRequested = true;
    cmdGo_Click();
}

} // namespace brivex
