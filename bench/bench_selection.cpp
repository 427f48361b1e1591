// Selecting with the keyboard in a long text, in the real main window and,
// beside it in the same run, in a bare QTextEdit holding the same text: Ctrl+Home
// then Ctrl+Shift+End (everything selected), and Shift+Left with everything
// selected, each to the end of the paint it brings. On X11 every change of the
// selection offers it to other programs as the primary selection, so the run
// goes to the X display (QT_QPA_PLATFORM=xcb when DISPLAY is set, for
// instance the desktop of a desktop-session script); without one the primary
// selection is not there and the benches say so. BM_KeyAfterSelectingAll is
// the first typed key after everything was selected (the caret sent to the
// end), the key before which the editor fixes the selection it offered.
#include "BenchFolders.h"
#include "BenchMain.h"
#include "EditorWindow.h"
#include "PaintSeen.h"
#include "mainwindow/frmMain.h"
#include "support/MainWindowProbe.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QLocale>
#include <QMimeData>
#include <QTest>
#include <QTextEdit>
#include <benchmark/benchmark.h>

#include <map>
#include <memory>

using namespace brivex;

namespace {

// Lines of 60 characters and a break, as the outside observer's text.
QString documentText(int chars) {
    return bench::repeatedLines(
        QStringLiteral("Schilder und Beschriftungen für Werbetechnik nach Maß. "), chars);
}

bool primaryOffered(benchmark::State &state) {
    if (QApplication::clipboard()->supportsSelection())
        return true;
    state.SkipWithError("no primary selection on this platform: run on an X display");
    return false;
}

// Freed by main while the application still exists.
std::map<int, std::unique_ptr<frmMain>> g_windows;
std::map<int, std::unique_ptr<QTextEdit>> g_bare;

frmMain &window(int chars) {
    static BenchFolders folders;
    auto &w = g_windows[chars];
    if (!w)
        w = bench::editorWindow(documentText(chars));
    QApplication::setActiveWindow(w.get());
    return *w;
}

QTextEdit &bare(int chars) {
    auto &e = g_bare[chars];
    if (!e) {
        e = std::make_unique<QTextEdit>();
        e->resize(769, 504);
        e->show();
        e->setPlainText(documentText(chars).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        e->moveCursor(QTextCursor::End);
        e->setFocus();
        e->document()->documentLayout()->documentSize();
        QApplication::processEvents();
    }
    QApplication::setActiveWindow(e.get());
    return *e;
}

constexpr auto kCtrl = Qt::ControlModifier;
constexpr auto kShift = Qt::ShiftModifier;

void selectAllRounds(benchmark::State &state, QTextEdit *edit) {
    Times times;
    for (auto _ : state) {
        times.start();
        keysToScreen(edit, edit->viewport(),
                     {{Qt::Key_Home, kCtrl}, {Qt::Key_End, kCtrl | kShift}});
        times.stop();
    }
    times.report(state);
}

void shrinkRounds(benchmark::State &state, QTextEdit *edit) {
    Times times;
    for (auto _ : state) {
        state.PauseTiming();
        keysToScreen(edit, edit->viewport(),
                     {{Qt::Key_Home, kCtrl}, {Qt::Key_End, kCtrl | kShift}});
        QApplication::processEvents();
        state.ResumeTiming();
        times.start();
        keysToScreen(edit, edit->viewport(), {{Qt::Key_Left, kShift}});
        times.stop();
    }
    times.report(state);
}

// The first typed key after everything was selected and the caret sent to
// the end: the key that fixes the selection the editor offered.
void keyAfterRounds(benchmark::State &state, QTextEdit *edit) {
    Times times;
    for (auto _ : state) {
        state.PauseTiming();
        keysToScreen(edit, edit->viewport(),
                     {{Qt::Key_Home, kCtrl}, {Qt::Key_End, kCtrl | kShift}, {Qt::Key_End, kCtrl}});
        QApplication::processEvents();
        state.ResumeTiming();
        times.start();
        keysToScreen(edit, edit->viewport(), {{Qt::Key_X, Qt::NoModifier}});
        times.stop();
        state.PauseTiming();
        keysToScreen(edit, edit->viewport(), {{Qt::Key_Backspace, Qt::NoModifier}});
        state.ResumeTiming();
    }
    times.report(state);
}

void BM_SelectAllByKeys(benchmark::State &state) {
    if (primaryOffered(state))
        selectAllRounds(state, probe(window(int(state.range(0)))).rtfText);
}
void BM_SelectAllByKeysBare(benchmark::State &state) {
    if (primaryOffered(state))
        selectAllRounds(state, &bare(int(state.range(0))));
}
void BM_ShrinkAllSelected(benchmark::State &state) {
    if (primaryOffered(state))
        shrinkRounds(state, probe(window(int(state.range(0)))).rtfText);
}
void BM_ShrinkAllSelectedBare(benchmark::State &state) {
    if (primaryOffered(state))
        shrinkRounds(state, &bare(int(state.range(0))));
}

void BM_KeyAfterSelectingAll(benchmark::State &state) {
    if (primaryOffered(state))
        keyAfterRounds(state, probe(window(int(state.range(0)))).rtfText);
}
void BM_KeyAfterSelectingAllBare(benchmark::State &state) {
    if (primaryOffered(state))
        keyAfterRounds(state, &bare(int(state.range(0))));
}

} // namespace

BENCHMARK(BM_SelectAllByKeysBare)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectAllByKeys)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShrinkAllSelectedBare)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShrinkAllSelected)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeyAfterSelectingAllBare)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeyAfterSelectingAll)->Arg(1000000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", qEnvironmentVariableIsEmpty("DISPLAY") ? "offscreen" : "xcb");
    qputenv("LANG", "de_DE.UTF-8");
    qunsetenv("LC_ALL");
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    return bench::runInProgramApplication(argc, argv, [] {
        g_windows.clear();
        g_bare.clear();
    });
}
