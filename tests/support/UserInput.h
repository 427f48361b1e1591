#pragma once
// Driving any window as the user does: typing, menu items, buttons.
#include "TestEnv.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <functional>

namespace brivex::test {

// Types the text into the widget key by key. ASCII goes through
// QTest::keyClick; any other character (umlauts, CR) as a key event that
// carries only its text, since QTest::keyClicks aborts on non-ASCII.
inline void typeText(QWidget *w, const QString &text) {
    for (QChar ch : text) {
        if (ch.unicode() < 128 && ch != QLatin1Char('\r'))
            QTest::keyClick(w, ch.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

// The menu item (QAction) of that objectName in the window; a test failure
// when there is none.
inline QAction *findAction(QWidget *window, const char *name) {
    auto *a = window->findChild<QAction *>(QString::fromUtf8(name), Qt::FindChildrenRecursively);
    EXPECT_NE(a, nullptr) << name;
    return a;
}

// Chooses the menu item as the user does; a test failure when it is missing
// or disabled (a disabled item does nothing).
inline void triggerAction(QWidget *window, const char *name) {
    QAction *a = findAction(window, name);
    if (!a)
        return;
    EXPECT_TRUE(a->isEnabled()) << name;
    a->trigger();
}

// A left click in the middle of the named button; a test failure when it is missing.
inline void click(QWidget *window, const char *name) {
    if (auto *b = child<QAbstractButton>(window, name))
        QTest::mouseClick(b, Qt::LeftButton);
}

// Waits until the place and size the window system gave a top-level window
// (after a show, a maximise or a restore) have reached the widget, and the
// events they started have run: a fault when that takes half a minute.
inline void waitForWindowGeometry(QWidget *window) {
    EXPECT_TRUE(QTest::qWaitFor(
        [window] {
            return window->windowHandle() &&
                   window->geometry() == window->windowHandle()->geometry();
        },
        30000));
    QCoreApplication::processEvents();
}

// Runs the step (a click that may bring up a pop-up menu) and closes the
// menu that comes up, from within the menu's own loop or once the step is
// through: the menu that came up, nullptr when none did. It watches for as
// long as the step runs, so it does not matter how soon the menu comes.
// The desktop never makes a pop-up menu the active window, but the offscreen
// platform activates every window it shows, at whatever moment its event
// arrives: once the menu is closed, the window that was active is the
// active one again, as on the desktop.
inline QMenu *popupMenuOf(const std::function<void()> &step) {
    const QPointer<QWidget> active = QApplication::activeWindow();
    QMenu *opened = nullptr;
    const auto closeOpened = [&opened] {
        if (auto *m = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            opened = m;
            m->close();
        }
    };
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, closeOpened);
    watch.start();
    step();
    QApplication::processEvents();
    closeOpened();
    if (opened && active && QApplication::activeWindow() != active.data()) {
        QApplication::setActiveWindow(active);
        EXPECT_TRUE(QTest::qWaitForWindowActive(active, 30000));
    }
    return opened;
}

} // namespace brivex::test
