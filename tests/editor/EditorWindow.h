#pragma once
// The real main window, shown and active with the focus in the editor, and
// the undo snapshots it keeps in the test's own temporary folder.
#include "core/foundation/AppState.h"
#include "core/platform/Dialogs.h"
#include "editor/EditorSide.h"
#include "support/MainWindowTest.h"

#include <QDir>

namespace brivex::test {

class EditorWindow : public MainWindowTest {
  protected:
    void SetUp() override {
        createMain();
        showMain();
        box->setFocus();
        QApplication::processEvents();
    }

    EditorSide &side() const { return *probe(w).m_editorSide; }
    UndoStore &store() const { return side().store; }
    QStringList snapshotFiles() const {
        return QDir(env.temp()).entryList({QStringLiteral("bb*.tmp")}, QDir::Files);
    }
};

} // namespace brivex::test
