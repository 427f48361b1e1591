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
    // The snapshot files in the temporary folder and in the undo store's
    // folders in it.
    QStringList snapshotFiles() const {
        QStringList files = QDir(env.temp()).entryList({QStringLiteral("bb*.tmp")}, QDir::Files);
        for (const QString &folder : undoFolders())
            files += QDir(folder).entryList({QStringLiteral("bb*.tmp")}, QDir::Files);
        return files;
    }
    // The undo store's folders in the temporary folder.
    QStringList undoFolders() const {
        QStringList folders;
        for (const QString &name :
             QDir(env.temp())
                 .entryList({QStringLiteral("brivex-undo-folder-*")},
                            QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
            folders << env.temp() + QLatin1Char('/') + name;
        return folders;
    }
};

} // namespace brivex::test
