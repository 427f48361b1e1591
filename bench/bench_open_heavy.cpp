// The documents that are hard to open (HeavyRtf.h), each opened through
// Datei > Öffnen of the main window by a fresh process of our open tool
// (open_document window), timed from its start to its end: what the user
// waits for, the program's start included. The documents are made in a
// temporary folder at the first run.
//   ./build/bench_open_heavy
//   ./build/bench_open_heavy --benchmark_repetitions=3
// A single open is timed from inside, dialog answer to first screen, by
//   ./build/rtf_sample --heavy large /tmp/large.rtf
//   ./build/open_document window [--type 50] /tmp/large.rtf
#include "BenchMain.h"
#include "HeavyRtf.h"
#include "SpawnTimer.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QTemporaryDir &folder() {
    static QTemporaryDir dir;
    return dir;
}

// The generated document of that kind, written once.
QString documentFile(const char *kind) {
    const QString path = folder().filePath(QLatin1String(kind) + QStringLiteral(".rtf"));
    if (!QFile::exists(path)) {
        QFile f(path);
        const QByteArray rtf = brivex::bench::heavyDocument(kind);
        if (!f.open(QIODevice::WriteOnly) || f.write(rtf) != rtf.size())
            return QString();
    }
    return path;
}

void BM_OpenInWindow(benchmark::State &state) {
    const char *kind = brivex::bench::kHeavyKinds[state.range(0)];
    state.SetLabel(kind);
    const QString file = documentFile(kind);
    const double s = brivex::bench::spawnSeconds(state, QStringLiteral(OPEN_DOCUMENT_EXE),
                                                 {QStringLiteral("window"), file});
    if (s >= 0)
        state.counters["seconds"] = s;
    state.counters["file_kb"] = double(QFile(file).size()) / 1024;
}
BENCHMARK(BM_OpenInWindow)
    ->DenseRange(0, 3)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

} // namespace

int main(int argc, char **argv) { return brivex::bench::runInCoreApplication(argc, argv); }
