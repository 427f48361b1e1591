#pragma once
// The fixture of the real main window.
#include "TestEnv.h"
#include "mainwindow/frmMain.h"
#include "platform/RichBox.h"
#include "support/UserInput.h"

#include <QApplication>
#include <QTest>

#include <memory>

namespace brivex::test {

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
