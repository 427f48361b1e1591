#pragma once
// The fixture of the real main window.
#include "TestEnv.h"
#include "core/foundation/AppState.h"
#include "mainwindow/frmMain.h"
#include "platform/ModalRun.h"
#include "platform/RichBox.h"
#include "support/MainWindowProbe.h"
#include "support/UserInput.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <functional>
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
        box = test::child<RichBox>(w, "rtfText");
    }
    // Shows the window and waits until it is on screen (and the active
    // window, unless told not).
    void showMain(bool activate = true) {
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get(), 30000));
        if (!activate)
            return;
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get(), 30000));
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
    // The window's state owners.
    ProgramSettings &settings() { return w->settings(); }
    DocumentState &document() { return w->document(); }
    EditorState &editorState() { return w->editorState(); }
    LastCalculation &lastCalculation() { return w->lastCalculation(); }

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

// A main window with a saved, formatted document that a command (sort, spell
// check) rewrites through a modal dialog.
class DocumentCommandTest : public MainWindowTest {
  protected:
    void SetUp() override {
        createMain();
        w->show();
    }
    // A document in bold at points (red when asked) that the user has saved,
    // with a surcharge typed.
    void savedFormattedText(const QString &text, int points, bool red) {
        box->setText(text);
        box->selectAll();
        box->setSelBold(true);
        if (red)
            box->setSelColor(255);
        box->setSelFontSize(points);
        box->setSelStart(0);
        document().DocumentSaved = 1;
        test::child<NumberEdit>(w, "txtProzentDM")->setText(QStringLiteral("5.00"));
        rtfBefore = box->TextRTF();
    }
    // The dialog's steps, run where its modal loop would be.
    template <class Dialog> void onModal(std::function<void(Dialog &)> steps) {
        modal::hook() = [steps](QWidget *d) {
            auto *dialog = qobject_cast<Dialog *>(d);
            ASSERT_NE(dialog, nullptr);
            dialog->show();
            steps(*dialog);
        };
    }
    // The document, its saved state and the fields as they were.
    void expectDocumentUnchanged() {
        EXPECT_EQ(box->TextRTF(), rtfBefore);
        EXPECT_EQ(document().DocumentSaved, 1);
        EXPECT_EQ(test::child<NumberEdit>(w, "txtProzentDM")->text(), QStringLiteral("5.00"));
    }
    QString rtfBefore;
};

} // namespace brivex::test
