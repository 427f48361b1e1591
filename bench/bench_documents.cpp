// Open and save of a formatted 1 MB RTF document through the main window's
// commands (question, dialog, checks, caption, status bar, price) against
// the rich-text box's own reader and writer in the same run.
//   ./build/bench_documents --benchmark_repetitions=5
// The counter "ratio" of each command run is its time over the box's own;
// BM_UnrtfProcess runs Debian's `unrtf --text` on the same file as a fresh
// process each round, its "open_ratio" is its time over the open command's.
#include "BenchMain.h"
#include "RtfSample.h"
#include "SpawnTimer.h"
#include "core/foundation/AppState.h"
#include "core/platform/Dialogs.h"
#include "mainwindow/frmMain.h"
#include "support/MainWindowProbe.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

using namespace brivex;

namespace {

QTemporaryDir &folder() {
    static QTemporaryDir d;
    return d;
}
QString file(const char *name) { return folder().filePath(QString::fromLatin1(name)); }

const QString &documentPath() {
    static QString path;
    if (path.isEmpty()) {
        path = file("brief.rtf");
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bench::formattedDocument(1024 * 1024));
    }
    return path;
}

// The window lives inside main's application object: main destroys it
// before the application goes.
std::unique_ptr<frmMain> g_window;

frmMain &window() {
    if (!g_window) {
        g_window = std::make_unique<frmMain>();
        g_window->settings().VersionText = QStringLiteral("1.4");
        g_window->show();
        QApplication::processEvents();
    }
    return *g_window;
}

double g_readerSeconds = 0, g_writerSeconds = 0, g_openSeconds = 0;

void BM_OpenBoxReader(benchmark::State &state) {
    RichBox box;
    const QString path = documentPath();
    QElapsedTimer t;
    qint64 ns = 0;
    for (auto _ : state) {
        t.start();
        box.LoadFile(path);
        ns += t.nsecsElapsed();
    }
    g_readerSeconds = double(ns) / 1e9 / double(state.iterations());
    state.counters["chars"] = box.textLength();
}

void BM_OpenCommand(benchmark::State &state) {
    frmMain &w = window();
    const QString path = documentPath();
    QElapsedTimer t;
    qint64 ns = 0;
    for (auto _ : state) {
        dlg::resetSeams();
        w.document().DocumentSaved = 1;
        dlg::scriptFileName(path);
        t.start();
        probe(w).mnuOpen->trigger();
        ns += t.nsecsElapsed();
    }
    const double s = double(ns) / 1e9 / double(state.iterations());
    g_openSeconds = s;
    if (g_readerSeconds > 0)
        state.counters["ratio"] = s / g_readerSeconds;
    state.counters["chars"] = probe(w).rtfText->textLength();
}

void BM_UnrtfProcess(benchmark::State &state) {
    const double s =
        bench::spawnSeconds(state, QStandardPaths::findExecutable(QStringLiteral("unrtf")),
                            {QStringLiteral("--text"), documentPath()});
    if (s > 0 && g_openSeconds > 0)
        state.counters["open_ratio"] = s / g_openSeconds;
}

void BM_SaveBoxWriter(benchmark::State &state) {
    frmMain &w = window();
    const QString path = file("writer.rtf");
    QElapsedTimer t;
    qint64 ns = 0;
    for (auto _ : state) {
        t.start();
        probe(w).rtfText->SaveFile(path, true);
        ns += t.nsecsElapsed();
    }
    g_writerSeconds = double(ns) / 1e9 / double(state.iterations());
}

void BM_SaveCommand(benchmark::State &state) {
    frmMain &w = window();
    const QString path = file("command.rtf");
    QElapsedTimer t;
    qint64 ns = 0;
    for (auto _ : state) {
        dlg::resetSeams();
        dlg::scriptFileName(path);
        dlg::scriptAnswer(dlg::Yes); // replace the file of the previous round
        t.start();
        probe(w).mnuSave->trigger();
        ns += t.nsecsElapsed();
    }
    const double s = double(ns) / 1e9 / double(state.iterations());
    if (g_writerSeconds > 0)
        state.counters["ratio"] = s / g_writerSeconds;
}

} // namespace

BENCHMARK(BM_OpenBoxReader)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenCommand)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnrtfProcess)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveBoxWriter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveCommand)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QTemporaryDir home, config;
    qputenv("BRIVEX_HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (config.path() + QStringLiteral("/cache")).toLocal8Bit());
    return bench::runInProgramApplication(argc, argv, [] { g_window.reset(); });
}
