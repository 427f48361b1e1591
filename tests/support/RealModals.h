#pragma once
// Modal windows run for real: while a RealModals lives, message boxes and
// the program's modal windows each run their own modal loop (the dialogs'
// test mode is off), and a timer answers each as it comes up, with the next
// step given, in order. A modal window that comes up with no step left is
// closed (Esc) and named in unexpected(); one that a step left open is
// closed after half a minute (long enough for a busy machine) and named in
// leftOpen(), so a fault never hangs the test. A step may itself bring up the next modal window;
// its step is then the next one given. When a modal dialog closes, the window it belongs to becomes
// the active one again, as the desktop's window manager does.
//
// RealModals(Boxes::Recorded) runs only the program's own modal windows
// (modal::show) for real; the message boxes stay in the dialogs' test
// mode, answered and recorded there.
#include "TestEnv.h"
#include "core/platform/Dialogs.h"
#include "mainwindow/frmMain.h"
#include "platform/ModalRun.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <deque>
#include <functional>

namespace brivex::test {

class RealModals {
  public:
    using Step = std::function<void(QWidget *modal)>;

    enum class Boxes { Real, Recorded };

    explicit RealModals(Boxes boxes = Boxes::Real)
        : m_wasTestMode(dlg::testMode()), m_oldHook(modal::hook()) {
        if (boxes == Boxes::Real)
            dlg::setTestMode(false);
        else
            modal::hook() = [](QWidget *window) { modal::run(window); };
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start();
    }
    ~RealModals() {
        m_timer.stop();
        dlg::setTestMode(m_wasTestMode);
        modal::hook() = m_oldHook;
    }
    RealModals(const RealModals &) = delete;
    RealModals &operator=(const RealModals &) = delete;

    // The next modal window to come up gets this step.
    RealModals &then(Step step) {
        m_steps.push_back(std::move(step));
        return *this;
    }
    // The next one is a message box: clicks its button with that text
    // ("&Ja", "OK" ...), after keeping what it says.
    RealModals &thenClick(const QString &button) {
        return then([this, button](QWidget *m) {
            auto *box = qobject_cast<QMessageBox *>(m);
            EXPECT_NE(box, nullptr) << m->metaObject()->className();
            if (!box)
                return;
            m_boxes.push_back({box->windowTitle(), box->text(), box->icon()});
            for (QAbstractButton *b : box->buttons())
                if (b->text() == button) {
                    QTest::mouseClick(b, Qt::LeftButton);
                    return;
                }
            ADD_FAILURE() << "no button " << button.toStdString();
        });
    }

    struct Box {
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
    };
    // The message boxes answered by thenClick, in order.
    const std::vector<Box> &boxes() const { return m_boxes; }
    // Titles of the modal windows each step was given, in order.
    const QStringList &seen() const { return m_seen; }
    const QStringList &unexpected() const { return m_unexpected; }
    const QStringList &leftOpen() const { return m_leftOpen; }
    bool allAnswered() const { return m_steps.empty(); }
    // Lets the events run until the window a closed dialog belonged to is the
    // active one again (at most half a minute, for a busy machine).
    void settle() {
        (void)QTest::qWaitFor([this] { return !m_owner && !QApplication::activeModalWidget(); },
                              30000);
        QApplication::processEvents();
    }

  private:
    void poll() {
        QWidget *m = QApplication::activeModalWidget();
        if (!m) {
            if (m_owner && m_owner->isVisible() && !QApplication::activeWindow())
                QApplication::setActiveWindow(m_owner);
            m_owner = nullptr;
            return;
        }
        if (m == m_current.data()) {
            if (m_since.elapsed() > 30000) {
                m_leftOpen << m->windowTitle();
                close(m);
            }
            return;
        }
        m_current = m;
        m_since.start();
        if (auto *d = qobject_cast<QDialog *>(m)) {
            QPointer<QWidget> owner = m->parentWidget() ? m->parentWidget()->window() : nullptr;
            QObject::connect(d, &QDialog::finished, d, [this, owner] { m_owner = owner; });
        }
        if (m_steps.empty()) {
            m_unexpected << m->windowTitle();
            close(m);
            return;
        }
        Step step = std::move(m_steps.front());
        m_steps.pop_front();
        m_seen << m->windowTitle();
        // From a timer of its own: a step may open the next modal window
        // (whose loop then runs inside the step) while this one goes on
        // answering.
        QTimer::singleShot(0, m, [step = std::move(step), m] { step(m); });
    }
    static void close(QWidget *m) {
        if (auto *d = qobject_cast<QDialog *>(m))
            d->reject();
        else
            m->close();
    }

    bool m_wasTestMode;
    std::function<void(QWidget *)> m_oldHook;
    QTimer m_timer;
    std::deque<Step> m_steps;
    QPointer<QWidget> m_current;
    QPointer<QWidget> m_owner; // to be made active again
    QElapsedTimer m_since;
    QStringList m_seen, m_unexpected, m_leftOpen;
    std::vector<Box> m_boxes;
};

} // namespace brivex::test
