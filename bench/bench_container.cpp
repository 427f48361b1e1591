// "Text in Container" (F5) in the real main window, as the user waits for
// it: the key to the focused editor, the record appended to the hidden
// container, and the events that follow run until the editor has painted
// again. German locale, snapshot files in the real temporary folder.
//
//   F5WithRecordsHeld/N: one more record with N records in the container
//     (the container grows by the few timed records only).
//   F5FillFromEmpty/N: N records into an empty container, in all (linear
//     when the cost of a record does not grow with the container).
#include "BenchFolders.h"
#include "PaintSeen.h"
#include "core/platform/Dialogs.h"
#include "editor/frmContainer.h"
#include "mainwindow/frmMain.h"
#include "platform/RichBox.h"
#include "support/MainWindowProbe.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>

#include <memory>

using namespace brivex;

namespace {

std::unique_ptr<frmMain> g_main;

frmMain &window() {
    if (!g_main) {
        g_main = std::make_unique<frmMain>();
        g_main->resize(900, 650);
        g_main->show();
        QApplication::setActiveWindow(g_main.get());
        (void)QTest::qWaitForWindowActive(g_main.get());
        probe(g_main).rtfText->setText(
            QStringLiteral("Werbung für die Bäckerei Müller\r\nÖffnungszeiten"));
        probe(g_main).rtfText->setFocus();
        probe(g_main).Calc();
        QApplication::processEvents();
    }
    return *g_main;
}

// F5 to the focused editor, then the events until the editor has painted:
// the next frame is asked for at once (the caret's), so the time ends with
// the first paint the record's events let through.
void pressF5(frmMain &w) {
    PaintSeen paint(probe(w).rtfText->viewport());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    probe(w).rtfText->viewport()->update();
    untilPainted(paint);
}

void fill(frmMain &w, int records) {
    frmContainer *c = frmContainer::get();
    c->ClearText();
    for (int i = 0; i < records; ++i)
        probe(w).mnuNotiz->trigger();
    QApplication::processEvents();
}

int recordsHeld() { return int(frmContainer::get()->text().count(QString(125, QLatin1Char('-')))); }

void BM_F5WithRecordsHeld(benchmark::State &st) {
    frmMain &w = window();
    fill(w, int(st.range(0)));
    probe(w).rtfText->setFocus();
    QApplication::processEvents();
    for (auto _ : st)
        pressF5(w);
    st.counters["records_after"] = recordsHeld();
}
BENCHMARK(BM_F5WithRecordsHeld)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_F5FillFromEmpty(benchmark::State &st) {
    frmMain &w = window();
    for (auto _ : st) {
        st.PauseTiming();
        fill(w, 0);
        probe(w).rtfText->setFocus();
        QApplication::processEvents();
        st.ResumeTiming();
        for (int i = 0; i < st.range(0); ++i)
            pressF5(w);
    }
    st.counters["records_after"] = recordsHeld();
    st.counters["ms_per_record"] =
        benchmark::Counter(double(st.range(0)) * double(st.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_F5FillFromEmpty)
    ->Arg(250)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    BenchFolders folders;
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    dlg::setTestMode(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_main.reset();
    frmContainer::unload();
    return 0;
}
