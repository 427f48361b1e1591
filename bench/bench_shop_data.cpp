// The start's reads of a sign shop's data, in the process: 10,000 letter
// heights and 10,000 foils in Brivex.pdb, 10,000 current appointments in
// Termine.ini, made by bench/make_shop_data.sh in the bench's own program
// folder (BRIVEX_SHOP_DATA=DIR takes the files of DIR instead).
//
//   ReadHeights     the letter heights read from Brivex.pdb (the start's read)
//   ReadFoils       the foils read from it (the roll-goods window's opening)
//   HeightLists     the heights read and put into the main window's two lists
//   ParseTermine    Termine.ini parsed whole by the INI engine
//   PlannerLoad     the planner built and loaded hidden as the start does it
//                   (read, missed check, rewrite of an unchanged file, read)
//   PlannerShow     the planner's lists filled for its first show
//
// The whole start with the same data, from outside: bench_startup with
// BRIVEX_BENCH_SHOP=DIR, or OBSERVE_DATA=DIR bench/observe.sh start.
#include "BenchFolders.h"
#include "BenchMain.h"
#include "core/formats/IniFile.h"
#include "core/platform/RegularFile.h"
#include "core/pricelists/PriceList.h"
#include "extras/frmTermine.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace brivex;

namespace {

QByteArray g_termine; // Termine.ini as made

void BM_ReadHeights(benchmark::State &st) {
    qsizetype rows = 0;
    for (auto _ : st)
        rows = ReadPriceList(HeightPriceList).list.count();
    st.counters["rows"] = double(rows);
}
BENCHMARK(BM_ReadHeights)->Unit(benchmark::kMillisecond);

void BM_ReadFoils(benchmark::State &st) {
    qsizetype rows = 0;
    for (auto _ : st)
        rows = ReadPriceList(FoilPriceList).list.count();
    st.counters["rows"] = double(rows);
}
BENCHMARK(BM_ReadFoils)->Unit(benchmark::kMillisecond);

void BM_HeightLists(benchmark::State &st) {
    QListWidget heights, prices;
    heights.setUniformItemSizes(true);
    for (auto _ : st) {
        const PriceListReadResult read = ReadPriceList(HeightPriceList);
        heights.clear();
        prices.clear();
        heights.addItems(read.list.names);
        prices.addItems(read.list.cells);
    }
    st.counters["rows"] = double(heights.count());
}
BENCHMARK(BM_HeightLists)->Unit(benchmark::kMillisecond);

void BM_ParseTermine(benchmark::State &st) {
    for (auto _ : st) {
        const IniDocument doc = IniDocument::fromBytes(g_termine);
        benchmark::DoNotOptimize(doc.lines().size());
    }
}
BENCHMARK(BM_ParseTermine)->Unit(benchmark::kMillisecond);

void BM_PlannerLoad(benchmark::State &st) {
    qsizetype rows = 0;
    for (auto _ : st) {
        st.PauseTiming();
        frmTermine::unload();
        st.ResumeTiming();
        rows = frmTermine::get()->lists().current.size();
    }
    st.counters["rows"] = double(rows);
    frmTermine::unload();
}
BENCHMARK(BM_PlannerLoad)->Unit(benchmark::kMillisecond);

void BM_PlannerShow(benchmark::State &st) {
    qsizetype rows = 0;
    for (auto _ : st) {
        st.PauseTiming();
        frmTermine::unload();
        frmTermine *planner = frmTermine::get();
        st.ResumeTiming();
        rows = planner->Liste()->count();
    }
    st.counters["rows"] = double(rows);
    frmTermine::unload();
}
BENCHMARK(BM_PlannerShow)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    BenchFolders folders;
    const QString home = folders.home.path();
    const QString given = qEnvironmentVariable("BRIVEX_SHOP_DATA");
    if (given.isEmpty()) {
        const std::string make = std::string("bash '") + BRIVEX_SHOP_SCRIPT + "' '" +
                                 home.toStdString() + "' >/dev/null";
        if (std::system(make.c_str()) != 0) {
            std::fprintf(stderr, "bench_shop_data: %s failed\n", BRIVEX_SHOP_SCRIPT);
            return 1;
        }
    } else {
        for (const char *name : {"Brivex.pdb", "Termine.ini"})
            QFile::copy(QDir(given).filePath(QString::fromLatin1(name)),
                        QDir(home).filePath(QString::fromLatin1(name)));
    }
    readRegularFile(frmTermine::appointmentsFile(), g_termine);
    return bench::runInProgramApplication(argc, argv, [] { frmTermine::unload(); });
}
