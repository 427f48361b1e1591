// The documents that have stopped the editor or taken it long to open
// (tests/fixtures/documents/make_documents.py: 30,000 fonts in one
// paragraph, 100,000 fonts, lines Qt's line breaker cannot break, two
// million empty paragraphs, 19 MB of formatted text), each opened through
// Datei > Öffnen of the main window by a fresh process of our open tool
// (open_document window), timed from its start to its end: what the user
// waits for, the program's start included. Each should open within 10
// seconds with its text complete, or be refused at once. The documents are
// made in a temporary folder at the first run (python3 is needed).
//   ./build/bench_open_slow_documents
//   ./build/bench_open_slow_documents --benchmark_repetitions=3
// Each row shows the seconds, the characters the editor holds afterwards
// and whether the open was refused (the message is printed on stderr).
#include "BenchMain.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <iterator>

namespace {

const char *const kDocuments[] = {
    "fonts_30000_one_paragraph.rtf", "fonts_100000.rtf",     "boxdraw_900k.rtf",
    "nonbreaking_hyphen_450k.rtf",   "word_joiner_200k.rtf", "boxdraw_900k.txt",
    "empty_paragraphs_2M.rtf",       "formatted_19MB.rtf",
};

// The folder of the made documents ("" when they cannot be made).
QString documents() {
    static QTemporaryDir dir;
    static const bool made = [] {
        const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        if (python.isEmpty() || !dir.isValid())
            return false;
        QProcess p;
        p.start(python, {QStringLiteral(DOCUMENTS_SCRIPT), dir.path()});
        return p.waitForFinished(300000) && p.exitStatus() == QProcess::NormalExit &&
               p.exitCode() == 0;
    }();
    return made ? dir.path() : QString();
}

void BM_OpenSlowDocument(benchmark::State &state) {
    const char *name = kDocuments[state.range(0)];
    state.SetLabel(name);
    const QString folder = documents();
    if (folder.isEmpty()) {
        state.SkipWithError("the documents cannot be made (python3?)");
        return;
    }
    const QString file = folder + QLatin1Char('/') + QLatin1String(name);
    double seconds = 0;
    qlonglong chars = -1;
    bool refused = false;
    for (auto _ : state) {
        QProcess p;
        QElapsedTimer t;
        t.start();
        p.start(QStringLiteral(OPEN_DOCUMENT_EXE), {QStringLiteral("window"), file});
        // far past the 10 seconds an open may take, so that a slow one is
        // shown for what it is
        if (!p.waitForFinished(300000) || p.exitStatus() != QProcess::NormalExit ||
            p.exitCode() != 0) {
            p.kill();
            p.waitForFinished();
            state.SkipWithError("the open did not end within 300 s or failed");
            return;
        }
        seconds += double(t.nsecsElapsed()) / 1e9;
        chars = p.readAllStandardOutput().trimmed().toLongLong();
        const QByteArray err = p.readAllStandardError();
        refused = err.contains("message \"Fehler\"");
        for (const QByteArray &line : err.split('\n'))
            if (line.startsWith("message \"Fehler\""))
                std::fprintf(stderr, "%s: %s\n", name, line.constData());
    }
    state.counters["seconds"] = seconds / double(state.iterations());
    state.counters["chars"] = double(chars);
    state.counters["refused"] = refused ? 1 : 0;
    state.counters["file_kb"] = double(QFile(file).size()) / 1024;
}
BENCHMARK(BM_OpenSlowDocument)
    ->DenseRange(0, int(std::size(kDocuments)) - 1)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

} // namespace

int main(int argc, char **argv) { return brivex::bench::runInCoreApplication(argc, argv); }
