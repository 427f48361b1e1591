// One price calculation of the main window against the cost of reading the
// editor's text once, on documents of 1,000, 100,000 and 1,000,000
// characters, priced whole and as a selection (the middle half).
//
//   ReadFloor    the text (or selected text) taken from the editor and every
//                character read once: what any recalculation must at least do
//   Calc         frmMain::Calc() as a mouse movement runs it (nothing changed)
//   EditFloor    one typed character (inserted and taken back) and the text
//                read once: the editor rebuilds its text after an edit
//   EditCalc     the same edit followed by Calc(), as a key press runs it
//   CalcAfterEdit  Calc() alone after that edit (the edit untimed)
//   CalcRepaint  Calc() after an edit that changes the price, with the
//                repaint of the labels it wrote: the label cost of a key
//   TypeKey      one typed character (a real key event) at the end of the
//                main window's editor, with everything the window runs on it
//                and the events it posts, its painting held back and done
//                untimed; second argument 0: without the undo snapshot the
//                key stores; counter x_bare: its time over TypeKeyBare's
//   TypeKeyBare  the same key into a bare QTextEdit holding the same text,
//                handled the same way
//   TypeKeyPainted, TypeKeyBarePainted  the same keys with their painting
//                timed: what the user waits for on screen
//   CopyFloor    one deep copy of the whole text as a QString: the yardstick
//                a recalculation after an edit is held against
//
// Ratios: Calc / ReadFloor, EditCalc / EditFloor, CalcAfterEdit / CopyFloor,
// TypeKey / TypeKeyBare (printed as x_bare; each size's TypeKeyBare runs
// right before its TypeKey);
// time per character across the sizes shows whether the calculation stays
// linear.
#include "core/foundation/AppState.h"
#include "core/platform/Dialogs.h"
#include "editor/EditorSide.h"
#include "mainwindow/frmMain.h"
#include "support/MainWindowProbe.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QListWidget>
#include <QLocale>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <utility>

using namespace brivex;

namespace {

std::unique_ptr<frmMain> g_main;

QString makeText(int chars) {
    static const QString line =
        QStringLiteral("Müller GmbH Schilder und Beschriftungen 2024 Halle 7 Tor B");
    QString s;
    s.reserve(chars + 64);
    while (s.size() < chars) {
        s += line.left(std::min<qsizetype>(line.size(), chars - s.size()));
        if (s.size() + 2 <= chars)
            s += QStringLiteral("\r\n");
    }
    return s.left(chars);
}

// Puts a document of `chars` characters (Text() length) into the editor.
void prepare(int chars, bool selection) {
    RichBox *rtf = probe(g_main).rtfText;
    if (rtf->textLength() != chars)
        rtf->setText(makeText(chars));
    if (selection)
        rtf->select(chars / 4, chars / 2);
    else
        rtf->setSelStart(chars);
    probe(g_main).Calc();
}

void oneEdit(RichBox *rtf) {
    QTextCursor c(rtf->document());
    c.movePosition(QTextCursor::End);
    c.insertText(QStringLiteral("x"));
    c.deletePreviousChar();
}

qsizetype readOnce(RichBox *rtf, bool selection) {
    const QString s = selection ? rtf->SelText() : rtf->Text();
    return std::count(s.cbegin(), s.cend(), QLatin1Char(' '));
}

void BM_ReadFloor(benchmark::State &st) {
    const bool sel = st.range(1) != 0;
    prepare(int(st.range(0)), sel);
    for (auto _ : st)
        benchmark::DoNotOptimize(readOnce(probe(g_main).rtfText, sel));
    st.SetItemsProcessed(st.iterations() * st.range(0));
}

void BM_Calc(benchmark::State &st) {
    const bool sel = st.range(1) != 0;
    prepare(int(st.range(0)), sel);
    for (auto _ : st)
        probe(g_main).Calc();
    st.SetItemsProcessed(st.iterations() * st.range(0));
}

void BM_EditFloor(benchmark::State &st) {
    prepare(int(st.range(0)), false);
    for (auto _ : st) {
        oneEdit(probe(g_main).rtfText);
        benchmark::DoNotOptimize(readOnce(probe(g_main).rtfText, false));
    }
    st.SetItemsProcessed(st.iterations() * st.range(0));
}

void BM_EditCalc(benchmark::State &st) {
    prepare(int(st.range(0)), false);
    for (auto _ : st) {
        oneEdit(probe(g_main).rtfText);
        probe(g_main).Calc();
    }
    st.SetItemsProcessed(st.iterations() * st.range(0));
}

// Calc() alone right after an edit (the edit itself untimed): what the
// price costs once the text has changed.
void BM_CalcAfterEdit(benchmark::State &st) {
    prepare(int(st.range(0)), false);
    for (auto _ : st) {
        st.PauseTiming();
        oneEdit(probe(g_main).rtfText);
        st.ResumeTiming();
        probe(g_main).Calc();
    }
    st.SetItemsProcessed(st.iterations() * st.range(0));
}

// What the result labels cost on a key: Calc() after an edit that changes
// the counted length (the edit, taken back every other round, and the
// editor's repaint untimed) and the repaint of what Calc wrote.
void BM_CalcRepaint(benchmark::State &st) {
    prepare(int(st.range(0)), false);
    QApplication::processEvents();
    bool longer = false;
    for (auto _ : st) {
        st.PauseTiming();
        QTextCursor c(probe(g_main).rtfText->document());
        c.movePosition(QTextCursor::End);
        if (longer)
            c.deletePreviousChar();
        else
            c.insertText(QStringLiteral("x"));
        longer = !longer;
        QApplication::processEvents(); // the editor's own repaint
        st.ResumeTiming();
        probe(g_main).Calc();
        QApplication::processEvents();
    }
    if (longer) {
        QTextCursor c(probe(g_main).rtfText->document());
        c.movePosition(QTextCursor::End);
        c.deletePreviousChar();
    }
}

void BM_CopyFloor(benchmark::State &st) {
    prepare(int(st.range(0)), false);
    const QString text = probe(g_main).rtfText->Text();
    for (auto _ : st) {
        QString copy(text.constData(), text.size());
        benchmark::DoNotOptimize(copy.constData());
    }
    st.SetItemsProcessed(st.iterations() * st.range(0));
}

// Typing speed: the key alone, with what it asks to be painted held back
// (the window's updates off) and painted untimed afterwards, or with its
// painting. The first is held against the bare box handled the same way;
// the painted variants say what the user waits for on screen.
enum class Paint { Held, Timed };

// Mean time of one key in the bare box, by size and paint, for the ratios.
std::map<std::pair<int, Paint>, double> g_bareKeyUs;

void sendKey(QWidget *w, Qt::Key key, const QString &text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
}

// The timed part of a key: the key and the events it posts (a function of
// its own, so a profiler can be told to look at it alone).
[[gnu::noinline]] void timedKey(QWidget *w) {
    sendKey(w, Qt::Key_X, QStringLiteral("x"));
    QApplication::processEvents();
}

// A key typed at the end and taken back with Backspace (untimed); events
// the key posts are run within the timing. Returns the mean time of a key
// in microseconds.
double typeAtEnd(benchmark::State &st, QTextEdit *w, Paint paint) {
    QWidget *win = w->window();
    using steady = std::chrono::steady_clock;
    steady::duration timed{};
    for (auto _ : st) {
        if (paint == Paint::Held) {
            st.PauseTiming();
            win->setUpdatesEnabled(false);
            st.ResumeTiming();
        }
        const steady::time_point t0 = steady::now();
        timedKey(w);
        timed += steady::now() - t0;
        st.PauseTiming();
        if (paint == Paint::Held) {
            win->setUpdatesEnabled(true);
            QApplication::processEvents(); // the held painting
        }
        sendKey(w, Qt::Key_Backspace, QString());
        QApplication::processEvents();
        st.ResumeTiming();
    }
    return st.iterations()
               ? std::chrono::duration<double, std::micro>(timed).count() / double(st.iterations())
               : 0.0;
}

// Makes the box's window the active one and gives the box the focus: focus
// events (the main window's key sends the focus on a trip) reach only the
// active window. The whole document is laid out first, so no key runs a
// part of the layout that a new text leaves for the background.
void activate(QTextEdit *box) {
    QTextDocument *doc = box->document();
    doc->documentLayout()->blockBoundingRect(doc->lastBlock());
    box->window()->activateWindow();
    box->setFocus();
    QApplication::processEvents();
}

std::unique_ptr<QTextEdit> g_bare;

// A bare QTextEdit as large as the editor, holding the same text (plain line
// breaks), caret at the end.
QTextEdit *bareBox(int n) {
    static int filled = -1;
    if (!g_bare) {
        g_bare = std::make_unique<QTextEdit>();
        g_bare->resize(probe(g_main).rtfText->size());
        g_bare->show();
    }
    if (filled != n) {
        g_bare->setPlainText(makeText(n).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        filled = n;
    }
    g_bare->moveCursor(QTextCursor::End);
    activate(g_bare.get());
    return g_bare.get();
}

void typeKeyBare(benchmark::State &st, Paint paint) {
    const int n = int(st.range(0));
    g_bareKeyUs[{n, paint}] = typeAtEnd(st, bareBox(n), paint);
}

void typeKey(benchmark::State &st, Paint paint) {
    const int n = int(st.range(0));
    prepare(n, false);
    probe(g_main).m_editorSide->snapshotOnKey = st.range(1) != 0;
    activate(probe(g_main).rtfText);
    if (QApplication::focusWidget() != probe(g_main).rtfText) {
        st.SkipWithError("the editor has no focus");
        return;
    }
    const double us = typeAtEnd(st, probe(g_main).rtfText, paint);
    probe(g_main).m_editorSide->snapshotOnKey = true;
    if (const auto bare = g_bareKeyUs.find({n, paint});
        bare != g_bareKeyUs.end() && bare->second > 0)
        st.counters["x_bare"] = us / bare->second;
}

void BM_TypeKeyBare(benchmark::State &st) { typeKeyBare(st, Paint::Held); }
void BM_TypeKey(benchmark::State &st) { typeKey(st, Paint::Held); }
void BM_TypeKeyBarePainted(benchmark::State &st) { typeKeyBare(st, Paint::Timed); }
void BM_TypeKeyPainted(benchmark::State &st) { typeKey(st, Paint::Timed); }

void sizes(benchmark::internal::Benchmark *b) {
    for (int n : {1000, 100000, 1000000})
        for (int sel : {0, 1})
            b->Args({n, sel});
}
void sizesWhole(benchmark::internal::Benchmark *b) {
    for (int n : {1000, 100000, 1000000})
        b->Args({n});
}
} // namespace

BENCHMARK(BM_ReadFloor)->Apply(sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Calc)->Apply(sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EditFloor)->Apply(sizesWhole)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EditCalc)->Apply(sizesWhole)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CalcAfterEdit)->Apply(sizesWhole)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CalcRepaint)->Apply(sizesWhole)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyFloor)->Apply(sizesWhole)->Unit(benchmark::kMicrosecond);
// Each size's bare key right before ours (second argument: 1 with the undo
// snapshot a character key stores, 0 without), so a ratio holds two runs taken
// one after the other, under the same load of the machine.
#define TYPE_KEY_PAIR(bare, ours, n)                                                               \
    BENCHMARK(bare)->Args({n})->Unit(benchmark::kMicrosecond);                                     \
    BENCHMARK(ours)->Args({n, 0})->Args({n, 1})->Unit(benchmark::kMicrosecond)
TYPE_KEY_PAIR(BM_TypeKeyBare, BM_TypeKey, 1000);
TYPE_KEY_PAIR(BM_TypeKeyBare, BM_TypeKey, 100000);
TYPE_KEY_PAIR(BM_TypeKeyBare, BM_TypeKey, 1000000);
TYPE_KEY_PAIR(BM_TypeKeyBarePainted, BM_TypeKeyPainted, 1000);
TYPE_KEY_PAIR(BM_TypeKeyBarePainted, BM_TypeKeyPainted, 100000);
TYPE_KEY_PAIR(BM_TypeKeyBarePainted, BM_TypeKeyPainted, 1000000);

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("BRIVEX_HOME", home.path().toLocal8Bit());
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QApplication app(argc, argv);
    dlg::setTestMode(true);
    {
        QFile f(home.filePath(QStringLiteral("Brivex.pdb")));
        if (f.open(QIODevice::WriteOnly))
            f.write("[Versalien]\r\n0=50\r\n[Preise]\r\n0=1.40 EUR\r\n");
    }
    g_main = std::make_unique<frmMain>();
    g_main->settings().VatPercent = 19;
    g_main->settings().HeightUnit = QStringLiteral("mm");
    probe(g_main).LoadLetterHeights(QStringLiteral("BENCH"));
    probe(g_main).FillFixedCombos();
    probe(g_main).cboBuchstabenhöhe->setCurrentRow(0);
    g_main->show();
    QApplication::processEvents();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_bare.reset(); // gone before the application ends
    g_main.reset();
    return 0;
}
