// What the price calculation reads on every key and mouse move, on a
// 1,000,000-character document: Text, SelStart and the caret line, repeated
// (cached by revision) and right after a typed character.
#include "platform/RichBox.h"

#include <QApplication>
#include <QTextCursor>
#include <benchmark/benchmark.h>

#include <memory>

using namespace brivex;

namespace {

// Made on first use and destroyed by main while the application still exists.
std::unique_ptr<RichBox> box;

RichBox &bigBox() {
    if (!box) {
        box = std::make_unique<RichBox>();
        box->resize(800, 600);
        box->show();
        QString text;
        const QString line = QStringLiteral(
            "Beschriftung für Fahrzeug und Schaufenster, Größe 120 mm, Preis 12,50 €");
        while (text.size() < 1000000)
            text += line + QStringLiteral("\r\n");
        text.truncate(1000000);
        box->setText(text);
        box->select(0, 5000);
        box->setSelBold(true);
        box->setSelStart(box->textLength() / 2);
        QApplication::processEvents();
    }
    return *box;
}

void BM_Text(benchmark::State &state) {
    RichBox &box = bigBox();
    benchmark::DoNotOptimize(box.Text());
    for (auto _ : state)
        benchmark::DoNotOptimize(box.Text());
    state.counters["chars"] = box.textLength();
}

void BM_SelStart(benchmark::State &state) {
    RichBox &box = bigBox();
    for (auto _ : state)
        benchmark::DoNotOptimize(box.SelStart());
}

void BM_CaretLine(benchmark::State &state) {
    RichBox &box = bigBox();
    benchmark::DoNotOptimize(box.caretLine());
    for (auto _ : state)
        benchmark::DoNotOptimize(box.caretLine());
    state.counters["line"] = box.caretLine();
}

void BM_SelFontName(benchmark::State &state) {
    RichBox &box = bigBox();
    box.select(0, box.textLength()); // select all: mixed formats
    benchmark::DoNotOptimize(box.SelFontName());
    for (auto _ : state)
        benchmark::DoNotOptimize(box.SelFontName());
    box.setSelStart(box.textLength() / 2);
}

void BM_SelTextAllSelected(benchmark::State &state) {
    RichBox &box = bigBox();
    box.select(0, box.textLength());
    benchmark::DoNotOptimize(box.SelText());
    for (auto _ : state)
        benchmark::DoNotOptimize(box.SelText());
    box.setSelStart(box.textLength() / 2);
}

// One typed character in the middle of the document, then what the price
// calculation reads: the first call after an edit. Argument: 0 all three,
// 1 Text only, 2 SelStart only, 3 caret line only, 4 nothing (the edit alone).
void BM_TypeThenReadAll(benchmark::State &state) {
    RichBox &box = bigBox();
    const int pos = box.textLength() / 2;
    for (auto _ : state) {
        box.setSelStart(pos);
        box.textCursor().insertText(QStringLiteral("x"));
        const int what = int(state.range(0));
        if (what == 0 || what == 1)
            benchmark::DoNotOptimize(box.Text());
        if (what == 0 || what == 2)
            benchmark::DoNotOptimize(box.SelStart());
        if (what == 0 || what == 3)
            benchmark::DoNotOptimize(box.caretLine());
        state.PauseTiming();
        box.select(pos, 1);
        box.textCursor().removeSelectedText();
        state.ResumeTiming();
    }
}

// The plain QTextEdit of the next bench, freed by main like the box.
std::unique_ptr<QTextEdit> edit;

// The same edit in a plain QTextEdit: what Qt itself costs.
void BM_TypeInPlainQTextEdit(benchmark::State &state) {
    if (!edit) {
        edit = std::make_unique<QTextEdit>();
        edit->resize(800, 600);
        edit->show();
        edit->setPlainText(bigBox().Text().replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        QApplication::processEvents();
    }
    QTextCursor c(edit->document());
    const int pos = edit->document()->characterCount() / 2;
    for (auto _ : state) {
        c.setPosition(pos);
        c.insertText(QStringLiteral("x"));
        state.PauseTiming();
        c.setPosition(pos);
        c.setPosition(pos + 1, QTextCursor::KeepAnchor);
        c.removeSelectedText();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_TypeInPlainQTextEdit)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Text)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SelStart)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CaretLine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SelFontName)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SelTextAllSelected)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TypeThenReadAll)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    edit.reset();
    box.reset();
    return 0;
}
