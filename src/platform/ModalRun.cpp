/*
 * Shows windows modally and records each one's objectName in a process-wide list, in call order.
 * show() logs the window first; then, in dialog test mode, it hands the window to the hook if one
 * is set, and otherwise calls run(). run() blocks: a QDialog runs exec(), and any other widget
 * runs a local event loop that HideWatcher ends when the window is hidden or closed.
 */
#include "platform/ModalRun.h"

#include "core/platform/Dialogs.h"

#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QWidget>

namespace brivex::modal {

namespace {
QStringList g_shownWindows;
std::function<void(QWidget *)> g_hook;

// Runs a modal loop for a window that is not a dialog, until it is hidden.
class HideWatcher : public QObject {
  public:
    HideWatcher(QWidget *w, QEventLoop *loop) : m_loop(loop) { w->installEventFilter(this); }

  protected:
    bool eventFilter(QObject *, QEvent *e) override {
        if (e->type() == QEvent::Hide || e->type() == QEvent::Close)
            m_loop->quit();
        // Returns false so the hide or close still reaches the window.
        return false;
    }

  private:
    QEventLoop *m_loop;
};
} // namespace

QStringList &shownWindows() { return g_shownWindows; }
std::function<void(QWidget *)> &hook() { return g_hook; }

void show(QWidget *window) {
    if (!window)
        return;
    g_shownWindows.append(window->objectName());
    if (dlg::testMode()) {
        if (g_hook)
            g_hook(window);
        return;
    }
    run(window);
}

void run(QWidget *window) {
    if (!window)
        return;
    if (auto *d = qobject_cast<QDialog *>(window)) {
        d->exec();
        return;
    }
    QPointer<QWidget> guard(window);
    const Qt::WindowModality old = window->windowModality();
    // Qt applies a modality change only when the window is shown again, so a visible window is
    // hidden first.
    if (window->isVisible())
        window->hide();
    window->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    HideWatcher watcher(window, &loop);
    // Deleting the window also ends the loop, and the guard then skips restoring the old modality.
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    window->show();
    window->raise();
    window->activateWindow();
    loop.exec();
    if (guard)
        guard->setWindowModality(old);
}

} // namespace brivex::modal
