#pragma once
// The real main window, shown and active, with its own temporary folder for
// the undo snapshots, and helpers that type into the editor.
#include "TestEnv.h"
#include "editor/EditorSide.h"
#include "editor/frmContainer.h"
#include "foundation/AppState.h"
#include "mainwindow/frmMain.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace brivex::test {

class EditorWindow : public BrivexTest {
  protected:
    void SetUp() override {
        m_oldTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", tmp.path().toLocal8Bit());
        w = std::make_unique<frmMain>();
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        w->rtfText->setFocus();
        QApplication::processEvents();
        box = w->rtfText;
    }
    void TearDown() override {
        frmMain::endProgramHook() = nullptr;
        w->hide();
        w.reset();
        frmContainer::unload();
        qputenv("TMPDIR", m_oldTmp);
    }

    EditorSide &side() const { return *w->m_editorSide; }
    UndoStore &store() const { return side().store; }
    QStringList snapshotFiles() const {
        return QDir(tmp.path()).entryList({QStringLiteral("bb*.tmp")}, QDir::Files);
    }

    // Typing as the user does, key by key, into the editor.
    void type(const QString &text) {
        for (QChar ch : text) {
            if (ch.unicode() < 128)
                QTest::keyClick(box, ch.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(ch),
                                    Qt::NoModifier);
        }
    }
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(box, k, m); }

    QTemporaryDir tmp;
    std::unique_ptr<frmMain> w;
    RichBox *box = nullptr;

  private:
    QByteArray m_oldTmp;
};

} // namespace brivex::test
