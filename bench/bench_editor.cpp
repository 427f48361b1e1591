// One typed character end to end in the real main window (key down, key
// press with its snapshot file, the change, both key ups and every Calc they
// run), one typed right after ten undos, one undo and one redo, and, beside
// them, Qt's own cost of the same key in a QTextEdit holding the same
// document. Each is timed as the user waits for it: the caret at the end of
// the document, up to the end of the paint that follows, the snapshot files
// in the temporary folder of the system, under the German locale. The
// counter "snapshot_bytes_per_1000" is what the snapshot files of 1,000 keys
// take, "ui_thread_bytes_written_per_key" what of it the thread of the window
// writes itself (a disk busy with other work holds up every key that
// writes); "median_ms", "p90_ms", "worst_ms" and "over_16ms" are those of
// single iterations.
#include "BenchFolders.h"
#include "BenchMain.h"
#include "EditorWindow.h"
#include "PaintSeen.h"
#include "core/foundation/AppState.h"
#include "editor/EditorSide.h"
#include "mainwindow/frmMain.h"
#include "support/MainWindowProbe.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFile>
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
    return bench::repeatedLines(
        QStringLiteral("Beschriftung für Fahrzeug und Schaufenster, Größe 120 mm, Preis 12,50 €"),
        chars);
}

// The snapshot files go into a folder of their own inside the system's
// temporary folder (the same file system), so that a run leaves nothing
// behind.
struct Folders : BenchFolders {
    QTemporaryDir tmp;
    Folders() { qputenv("TMPDIR", tmp.path().toLocal8Bit()); }
};

// What this thread has written so far, by the kernel's count (wchar in
// /proc/thread-self/io).
qint64 threadBytesWritten() {
    QFile io(QStringLiteral("/proc/thread-self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : io.readAll().split('\n'))
        if (line.startsWith("wchar:"))
            return line.mid(6).trimmed().toLongLong();
    return 0;
}

// Sends the key and lets the events run to the end of the paint it brings.
void keyToScreen(QWidget *w, QWidget *viewport, char key) {
    PaintSeen paint(viewport);
    QTest::keyClick(w, key);
    untilPainted(paint);
}

// The main window with a document of `chars` characters, the caret at its
// end; one per size, kept for the whole run.
// Freed by main while the application still exists.
std::map<int, std::unique_ptr<frmMain>> g_windows;

frmMain &window(int chars) {
    static Folders folders;
    auto &w = g_windows[chars];
    if (!w)
        w = bench::editorWindow(documentText(chars), [](auto *editor) {
            editor->select(0, 2000);
            editor->setSelBold(true);
        });
    probe(w).rtfText->setSelStart(probe(w).rtfText->textLength());
    return *w;
}

void BM_TypedCharacter(benchmark::State &state) {
    frmMain &w = window(int(state.range(0)));
    UndoStore &store = probe(w).m_editorSide->store;
    probe(w).m_editorSide->clearUndo();
    const qint64 bytesBefore = store.bytesWritten();
    const qint64 ownBefore = threadBytesWritten();
    int sinceClear = 0;
    Times times;
    for (auto _ : state) {
        times.start();
        keyToScreen(probe(w).rtfText, probe(w).rtfText->viewport(), 'a');
        times.stop();
        if (++sinceClear == 200) {
            state.PauseTiming();
            probe(w).m_editorSide->clearUndo();
            QApplication::processEvents();
            sinceClear = 0;
            state.ResumeTiming();
        }
    }
    QApplication::processEvents();
    const qint64 own = threadBytesWritten() - ownBefore;
    state.counters["snapshot_bytes_per_1000"] = benchmark::Counter(
        double(store.bytesWritten() - bytesBefore) * 1000.0 / double(state.iterations()));
    state.counters["ui_thread_bytes_written_per_key"] = double(own) / double(state.iterations());
    times.report(state);
    probe(w).m_editorSide->clearUndo();
}

// Two typed keys in the editor, each to the end of the paint it causes.
void twoKeysToScreen(frmMain &w) {
    keyToScreen(probe(w).rtfText, probe(w).rtfText->viewport(), 'b');
    keyToScreen(probe(w).rtfText, probe(w).rtfText->viewport(), 'b');
}

// A shortcut sent to the editor, up to the end of the paint it causes.
void shortcutToScreen(frmMain &w, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    keysToScreen(probe(w).rtfText, probe(w).rtfText->viewport(), {{key, modifiers}});
}

// An undo through its shortcut right after two typed keys, to the screen.
void BM_Undo(benchmark::State &state) {
    frmMain &w = window(int(state.range(0)));
    probe(w).m_editorSide->clearUndo();
    Times times;
    for (auto _ : state) {
        state.PauseTiming();
        twoKeysToScreen(w); // changes to take back
        QApplication::processEvents();
        state.ResumeTiming();
        times.start();
        shortcutToScreen(w, Qt::Key_U, Qt::ControlModifier);
        times.stop();
    }
    times.report(state);
    probe(w).m_editorSide->clearUndo();
}

// A redo through F2 right after an undo, to the screen.
void BM_Redo(benchmark::State &state) {
    frmMain &w = window(int(state.range(0)));
    probe(w).m_editorSide->clearUndo();
    Times times;
    for (auto _ : state) {
        state.PauseTiming();
        twoKeysToScreen(w);
        shortcutToScreen(w, Qt::Key_U, Qt::ControlModifier);
        QApplication::processEvents();
        state.ResumeTiming();
        times.start();
        shortcutToScreen(w, Qt::Key_F2);
        times.stop();
    }
    times.report(state);
    probe(w).m_editorSide->clearUndo();
}

// A typed key right after ten undos, to the screen: the key discards the ten
// newer slots and their files.
void BM_TypedAfterUndos(benchmark::State &state) {
    frmMain &w = window(int(state.range(0)));
    probe(w).m_editorSide->clearUndo();
    Times times;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 10; ++i)
            keyToScreen(probe(w).rtfText, probe(w).rtfText->viewport(), 'c');
        for (int i = 0; i < 10; ++i)
            shortcutToScreen(w, Qt::Key_U, Qt::ControlModifier);
        QApplication::processEvents();
        state.ResumeTiming();
        times.start();
        keyToScreen(probe(w).rtfText, probe(w).rtfText->viewport(), 'c');
        times.stop();
    }
    times.report(state);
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
    c.movePosition(QTextCursor::End);
    edit.setTextCursor(c);
    edit.setFocus();
    edit.document()->documentLayout()->documentSize();
    QApplication::processEvents();
    Times times;
    for (auto _ : state) {
        times.start();
        keyToScreen(&edit, edit.viewport(), 'a');
        times.stop();
    }
    times.report(state);
    QApplication::setActiveWindow(&w);
}

} // namespace

BENCHMARK(BM_TypedCharacter)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypedAfterUndos)
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(30)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtInsert)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Undo)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Redo)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // the user's locale, whatever the shell that starts the bench has
    qputenv("LANG", "de_DE.UTF-8");
    qunsetenv("LC_ALL");
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    return bench::runInProgramApplication(argc, argv, [] { g_windows.clear(); });
}
