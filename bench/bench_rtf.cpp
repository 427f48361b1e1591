// Save and load of a formatted document through the rich-text box: our RTF
// writer against Qt's own toHtml() of the same document, and our reader
// against Debian's `unrtf --text` on the same 1 MB letter: BM_OpenSample opens
// it into the rich-text box as the user waits for it, BM_Rtf2TextProcess,
// BM_OpenDocumentProcess and BM_UnrtfProcess start a fresh process each round
// (our rtf2text tool, our open_document editor, and unrtf); the counters of
// unrtf's run are its time over each of ours.
//   ./build/bench_rtf --benchmark_filter='Sample|Process' --benchmark_repetitions=5
#include "RtfSample.h"
#include "SpawnTimer.h"
#include "core/formats/Rtf.h"
#include "platform/RichBox.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

using namespace brivex;

namespace {

// A formatted document of about `chars` characters: paragraphs of ordinary
// sign-maker text with bold, italic, underlined, coloured and other-font
// runs, umlauts, euro signs, tabs and some centred and right-aligned lines.
rtf::Document makeDocument(int chars) {
    static const char *words[] = {"Schild",       "Folie",    "Beschriftung", "Größe", "Preis",
                                  "Außenwerbung", "Fahrzeug", "Buchstaben",   "€",     "Maß"};
    rtf::Document d;
    int n = 0, w = 0;
    while (n < chars) {
        rtf::Paragraph p;
        p.align = (w % 7 == 0) ? 2 : (w % 11 == 0 ? 1 : 0);
        int len = 0;
        while (len < 70 && n + len < chars) {
            rtf::Run r;
            r.text = QString::fromUtf8(words[w % 10]) +
                     (w % 13 == 0 ? QStringLiteral("\t") : QStringLiteral(" "));
            r.fmt.bold = w % 5 == 0;
            r.fmt.italic = w % 7 == 0;
            r.fmt.underline = w % 9 == 0;
            r.fmt.color = w % 6 == 0 ? 0x0000FF : -1;
            r.fmt.font = w % 8 == 0 ? QStringLiteral("Liberation Serif") : QStringLiteral("Arial");
            r.fmt.size = w % 10 == 0 ? 14 : 10;
            len += int(r.text.size());
            p.runs.append(r);
            ++w;
        }
        n += len + 2;
        d.paragraphs.append(p);
    }
    return d;
}

struct Fixture {
    QTemporaryDir dir;
    std::map<int, std::unique_ptr<RichBox>> boxes;
    std::map<int, QString> files;

    RichBox &box(int chars) {
        auto &b = boxes[chars];
        if (!b) {
            b = std::make_unique<RichBox>();
            b->setFont(QFont(QStringLiteral("Arial"), 10));
            b->setTextRTF(rtf::write(makeDocument(chars), QStringLiteral("Arial"), 10));
        }
        return *b;
    }
    QString file(int chars) {
        auto it = files.find(chars);
        if (it != files.end())
            return it->second;
        const QString path = dir.filePath(QStringLiteral("doc%1.rtf").arg(chars));
        box(chars).SaveFile(path);
        files[chars] = path;
        return path;
    }
};

Fixture &fx() {
    static Fixture f;
    return f;
}

void BM_SaveFile(benchmark::State &state) {
    RichBox &box = fx().box(int(state.range(0)));
    const QString path = fx().dir.filePath(QStringLiteral("snapshot.rtf"));
    qint64 bytes = 0;
    for (auto _ : state) {
        box.SaveFile(path);
        bytes = QFileInfo(path).size();
    }
    state.counters["chars"] = box.textLength();
    state.counters["file_bytes"] = double(bytes);
    state.SetBytesProcessed(state.iterations() * bytes);
}

// The whole document after a change at its start (the box writes it from
// there on) and after one at its end.
void BM_WriterTextRTF(benchmark::State &state) {
    RichBox &box = fx().box(int(state.range(0)));
    const bool atEnd = state.range(1) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        box.setSelStart(atEnd ? box.textLength() : 0);
        box.setSelText(QStringLiteral("x"));
        box.select(box.SelStart() - 1, 1);
        box.setSelText(QString());
        state.ResumeTiming();
        benchmark::DoNotOptimize(box.TextRTFBytes());
    }
    state.counters["chars"] = box.textLength();
}

void BM_QtToHtml(benchmark::State &state) {
    RichBox &box = fx().box(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(box.document()->toHtml());
    state.counters["chars"] = box.textLength();
}

void BM_LoadFile(benchmark::State &state) {
    const QString path = fx().file(int(state.range(0)));
    RichBox box;
    for (auto _ : state)
        box.LoadFile(path);
    state.counters["chars"] = box.textLength();
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}

void BM_ReaderOnly(benchmark::State &state) {
    QFile f(fx().file(int(state.range(0))));
    f.open(QIODevice::ReadOnly);
    const QByteArray data = f.readAll();
    for (auto _ : state)
        benchmark::DoNotOptimize(rtf::read(data));
    state.counters["file_bytes"] = double(data.size());
    state.SetBytesProcessed(state.iterations() * data.size());
}

// The 1 MB file: the document whose RTF is closest to 1,000,000 bytes.
QString oneMegabyteFile() {
    static QString path;
    if (path.isEmpty()) {
        int chars = 500000;
        for (int i = 0; i < 6; ++i) {
            const qint64 size = QFileInfo(fx().file(chars)).size();
            if (size >= 1000000)
                break;
            chars = int(chars * 1000000.0 / double(size)) + 1000;
        }
        path = fx().file(chars);
    }
    return path;
}

void BM_Reader1MB(benchmark::State &state) {
    QFile f(oneMegabyteFile());
    f.open(QIODevice::ReadOnly);
    const QByteArray data = f.readAll();
    for (auto _ : state) {
        QFile g(oneMegabyteFile()); // read from the file, as unrtf does
        g.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(rtf::read(g.readAll()));
    }
    state.counters["file_bytes"] = double(data.size());
}

void BM_LoadFile1MB(benchmark::State &state) {
    RichBox box;
    for (auto _ : state)
        box.LoadFile(oneMegabyteFile());
    state.counters["file_bytes"] = double(QFileInfo(oneMegabyteFile()).size());
}

// The formatted letter of the document benchmarks, 1 MB of it.
QString sampleFile() {
    static QString path;
    if (path.isEmpty()) {
        path = fx().dir.filePath(QStringLiteral("brief.rtf"));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bench::formattedDocument(1024 * 1024));
    }
    return path;
}

double g_rtf2textSeconds = 0, g_openSeconds = 0, g_openProcessSeconds = 0;

// New pages the process touched so far.
long minorFaults() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt;
}

// The sample read in this process, into the document model and into a sink
// that only counts (the reader's own cost).
void BM_SampleReadModel(benchmark::State &state) {
    QFile f(sampleFile());
    f.open(QIODevice::ReadOnly);
    const QByteArray data = f.readAll();
    for (auto _ : state)
        benchmark::DoNotOptimize(rtf::read(data));
}

void BM_SampleReadSink(benchmark::State &state) {
    struct Count final : rtf::ReadSink {
        qsizetype n = 0;
        void run(const QChar *, qsizetype k, const rtf::CharFormat &) override { n += k; }
        void paragraph(int, const rtf::CharFormat &) override { ++n; }
    };
    QFile f(sampleFile());
    f.open(QIODevice::ReadOnly);
    const QByteArray data = f.readAll();
    for (auto _ : state) {
        Count c;
        rtf::read(data, c);
        benchmark::DoNotOptimize(c.n);
    }
}

// The full open of the sample as the user waits for it: our reader, the
// document built in the box and handed to the editor, its first screen laid
// out and painted. Each round replaces the document of the round before, as
// opening one file after another does. "new_kb": memory a round touched for
// the first time (minor faults); open_document prints it for the first open
// of a fresh process.
void BM_OpenSample(benchmark::State &state) {
    RichBox box;
    box.resize(700, 400);
    box.show();
    QApplication::processEvents();
    QElapsedTimer t;
    qint64 ns = 0;
    long faults = 0;
    for (auto _ : state) {
        const long f0 = minorFaults();
        t.start();
        box.LoadFile(sampleFile());
        box.viewport()->repaint();
        ns += t.nsecsElapsed();
        faults += minorFaults() - f0;
        state.PauseTiming();
        QApplication::processEvents(); // what the round left posted
        state.ResumeTiming();
    }
    g_openSeconds = double(ns) / 1e9 / double(state.iterations());
    const double page = double(sysconf(_SC_PAGESIZE)) / 1024;
    state.counters["new_kb"] = double(faults) * page / double(state.iterations());
    state.counters["chars"] = box.textLength();
    state.counters["file_bytes"] = double(QFileInfo(sampleFile()).size());
}

void BM_Rtf2TextProcess(benchmark::State &state) {
    g_rtf2textSeconds = bench::spawnSeconds(state, QStringLiteral(RTF2TEXT_EXE), {sampleFile()});
}

// The same open as a whole process: the program's rich-text box in a window
// of its own (Qt's start included, which alone costs more than unrtf's run).
void BM_OpenDocumentProcess(benchmark::State &state) {
    g_openProcessSeconds = bench::spawnSeconds(state, QStringLiteral(OPEN_DOCUMENT_EXE),
                                               {QStringLiteral("editor"), sampleFile()});
}

// Counters: unrtf's time over our rtf2text process ("ratio"), over the full
// open in this process ("open_ratio") and over the open_document process
// ("process_ratio").
void BM_UnrtfProcess(benchmark::State &state) {
    const double s =
        bench::spawnSeconds(state, QStandardPaths::findExecutable(QStringLiteral("unrtf")),
                            {QStringLiteral("--text"), sampleFile()});
    if (s <= 0)
        return;
    if (g_rtf2textSeconds > 0)
        state.counters["ratio"] = s / g_rtf2textSeconds;
    if (g_openSeconds > 0)
        state.counters["open_ratio"] = s / g_openSeconds;
    if (g_openProcessSeconds > 0)
        state.counters["process_ratio"] = s / g_openProcessSeconds;
    state.counters["file_bytes"] = double(QFileInfo(sampleFile()).size());
}

} // namespace

BENCHMARK(BM_SaveFile)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriterTextRTF)
    ->ArgsProduct({{10000, 100000, 1000000}, {0, 1}})
    ->ArgNames({"chars", "at_end"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtToHtml)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadFile)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReaderOnly)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Reader1MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadFile1MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SampleReadModel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SampleReadSink)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenSample)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Rtf2TextProcess)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenDocumentProcess)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnrtfProcess)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
