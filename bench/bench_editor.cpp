// One typed character end to end in the real main window (key down, key
// press with its snapshot file, the change, both key ups and every Calc they
// run), one undo, and, beside them, Qt's own cost of the same key in a
// QTextEdit holding the same document. The counter "snapshot_bytes_per_1000"
// is what the snapshot files of 1,000 keys take.
#include "BenchFolders.h"
#include "editor/EditorSide.h"
#include "foundation/AppState.h"
#include "mainwindow/frmMain.h"
#include "platform/Dialogs.h"
#include "support/MainWindowProbe.h"

#include <QApplication>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <benchmark/benchmark.h>

#include <map>
#include <memory>

using namespace brivex;

namespace {

QString documentText(int chars) {
    const QString line =
        QStringLiteral("Beschriftung für Fahrzeug und Schaufenster, Größe 120 mm, Preis 12,50 €");
    QString text;
    while (text.size() < chars)
        text += line + QStringLiteral("\r\n");
    text.truncate(chars);
    return text;
}

struct Folders : BenchFolders {
    QTemporaryDir tmp;
    Folders() { qputenv("TMPDIR", tmp.path().toLocal8Bit()); }
};

// The main window with a document of `chars` characters, the caret in its
// middle; one per size, kept for the whole run.
frmMain &window(int chars) {
    static Folders folders;
    static std::map<int, std::unique_ptr<frmMain>> windows;
    auto &w = windows[chars];
    if (!w) {
        w = std::make_unique<frmMain>();
        w->resize(900, 650);
        w->show();
        QApplication::setActiveWindow(w.get());
        (void)QTest::qWaitForWindowActive(w.get());
        probe(w).rtfText->setText(documentText(chars));
        probe(w).rtfText->select(0, 2000);
        probe(w).rtfText->setSelBold(true);
        probe(w).rtfText->setSelStart(chars / 2);
        probe(w).rtfText->setFocus();
        probe(w).Calc();
        QApplication::processEvents();
    }
    return *w;
}

void BM_TypedCharacter(benchmark::State &state) {
    frmMain &w = window(int(state.range(0)));
    UndoStore &store = probe(w).m_editorSide->store;
    probe(w).m_editorSide->clearUndo();
    const qint64 bytesBefore = store.bytesWritten();
    int sinceClear = 0;
    for (auto _ : state) {
        QTest::keyClick(probe(w).rtfText, 'a');
        if (++sinceClear == 200) {
            state.PauseTiming();
            probe(w).m_editorSide->clearUndo();
            QApplication::processEvents();
            sinceClear = 0;
            state.ResumeTiming();
        }
    }
    state.counters["snapshot_bytes_per_1000"] = benchmark::Counter(
        double(store.bytesWritten() - bytesBefore) * 1000.0 / double(state.iterations()));
    probe(w).m_editorSide->clearUndo();
}

void BM_Undo(benchmark::State &state) {
    frmMain &w = window(int(state.range(0)));
    probe(w).m_editorSide->clearUndo();
    for (auto _ : state) {
        state.PauseTiming();
        QTest::keyClick(probe(w).rtfText, 'b'); // a change to take back
        state.ResumeTiming();
        probe(w).m_editorSide->undo(false);
    }
    probe(w).m_editorSide->clearUndo();
}

// Qt's own cost of the same key in a QTextEdit with the same document.
void BM_QtInsert(benchmark::State &state) {
    frmMain &w = window(int(state.range(0)));
    QTextEdit edit;
    edit.resize(probe(w).rtfText->size());
    edit.setDocument(probe(w).rtfText->document()->clone(&edit));
    edit.show();
    QApplication::setActiveWindow(&edit);
    (void)QTest::qWaitForWindowActive(&edit);
    QTextCursor c = edit.textCursor();
    c.setPosition(edit.document()->characterCount() / 2);
    edit.setTextCursor(c);
    edit.setFocus();
    for (auto _ : state)
        QTest::keyClick(&edit, 'a');
    QApplication::setActiveWindow(&w);
}

} // namespace

BENCHMARK(BM_TypedCharacter)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtInsert)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Undo)->Arg(100000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brivex"));
    dlg::setTestMode(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
