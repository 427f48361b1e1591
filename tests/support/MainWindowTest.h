#pragma once
// Driving windows as the user does, and the fixture of the real main window.
#include "TestEnv.h"
#include "mainwindow/frmMain.h"
#include "platform/RichBox.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QTest>

#include <memory>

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

// The real main window of the program, constructed for each test. A fixture
// sets up what the window reads at construction in its SetUp, then calls
// createMain() (and showMain() for tests that need it on screen).
class MainWindowTest : public BrivexTest {
  protected:
    void SetUp() override { createMain(); }
    void TearDown() override { closeMain(); }

    void createMain() {
        w = std::make_unique<frmMain>();
        box = w->rtfText;
    }
    // Shows the window and waits until it is on screen (and the active
    // window, unless told not).
    void showMain(bool activate = true) {
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        if (!activate)
            return;
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
    void closeMain() {
        if (!w)
            return;
        w->hide();
        w.reset();
        box = nullptr;
    }

    // Types into the editor (or the given widget), key by key.
    void typeText(const QString &text, QWidget *into = nullptr) {
        test::typeText(into ? into : box, text);
    }
    // One key on the editor (or the given widget).
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier, QWidget *into = nullptr) {
        QTest::keyClick(into ? into : box, k, m);
    }
    QAction *action(const char *name) const { return findAction(w.get(), name); }
    void triggerAction(const char *name) { test::triggerAction(w.get(), name); }
    void click(const char *name) { test::click(w.get(), name); }
    // The main window's control of that objectName.
    template <class T = QWidget> T *control(const char *name) const {
        return child<T>(w.get(), name);
    }

    std::unique_ptr<frmMain> w;
    RichBox *box = nullptr;
};

} // namespace brivex::test
