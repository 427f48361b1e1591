#pragma once
// Driving any window as the user does: typing, menu items, buttons.
#include "TestEnv.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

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

} // namespace brivex::test
