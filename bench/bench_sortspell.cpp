// The line sort, the blank-line removal and the spell check.
//
//   ShellSortProcess / CSortProcess: 100,000 lines of mixed German words (1 to
//     60 characters) sorted by this program's sorter in a process of its own
//     and by `LC_ALL=C sort`, same file, same run; the two outputs are
//     compared once (counter same_order = 1).
//   F3ToSortedText: mnuSort on those lines in the main window, dialog answered
//     with "Sortieren", to the sorted text in the editor.
//   F3RightAfterOpen / F3LaidOut: the same lines opened through "Öffnen",
//     then "Sor&tieren" (F3) with the dialog really run and answered "Sortieren", to the end
//     of the editor's paint that follows; right after the open (its layout
//     still pending) and after the whole document was laid out.
//   StdSortSetPlainText: the floor for those two: a bare QTextEdit of the
//     editor's size, its text split, std::sort, setPlainText, to its paint.
//   RemoveBlankLines/N: the blank-line removal on N bytes of text (linear).
//   SpellCheck10kWords: the spell-check command on 10,000 correct German
//     words, to the dialog closing by itself (cold: the dictionary is loaded
//     in the timing; warm: already loaded).
#include "PaintSeen.h"
#include "core/editor/LineSorter.h"
#include "core/foundation/AppState.h"
#include "core/platform/Dialogs.h"
#include "editor/frmSort.h"
#include "mainwindow/frmMain.h"
#include "platform/HunspellEngine.h"
#include "platform/ModalRun.h"
#include "support/MainWindowProbe.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

using namespace brivex;

namespace {

const char *const kWords[] = {"Beschriftung",
                              "Schild",
                              "Folie",
                              "Größe",
                              "Straße",
                              "Äpfel",
                              "Öffnungszeiten",
                              "Übergröße",
                              "Werbetechnik",
                              "Fahrzeug",
                              "Schaufenster",
                              "Buchstaben",
                              "Zahl",
                              "Preis",
                              "Messe",
                              "Kunde",
                              "zwei",
                              "drei",
                              "und",
                              "mit",
                              "für",
                              "aus",
                              "bei",
                              "nach",
                              "über",
                              "Maß",
                              "Fuß",
                              "grün",
                              "Blau",
                              "rot",
                              "weiß",
                              "schwarz",
                              "Glas",
                              "Tür",
                              "Tor",
                              "Halle",
                              "Büro",
                              "Praxis",
                              "Zebra",
                              "apfel",
                              "Müller",
                              "Schmidt",
                              "Bäckerei",
                              "Metzgerei",
                              "Apotheke",
                              "Café",
                              "Hotel"};

QString germanLine(std::mt19937 &rng) {
    std::uniform_int_distribution<int> len(1, 60), word(0, int(std::size(kWords)) - 1);
    const int n = len(rng);
    QString l;
    while (l.size() < n) {
        if (!l.isEmpty())
            l += QLatin1Char(' ');
        l += QString::fromUtf8(kWords[word(rng)]);
    }
    l.truncate(n);
    return l;
}

const QStringList &lines100k() {
    static QStringList lines;
    if (lines.isEmpty()) {
        std::mt19937 rng(4711);
        for (int i = 0; i < 100000; ++i)
            lines.append(germanLine(rng));
    }
    return lines;
}

QTemporaryDir &work() {
    static QTemporaryDir d;
    return d;
}

QString inputFile() {
    static QString path;
    if (path.isEmpty()) {
        path = work().filePath(QStringLiteral("lines.txt"));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write((lines100k().join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    }
    return path;
}

int runProcess(const QString &program, const QStringList &args, bool cLocale) {
    QProcess p;
    if (cLocale) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        p.setProcessEnvironment(env);
    }
    p.start(program, args);
    p.waitForFinished(-1);
    return p.exitCode();
}

void runOurs(const QString &out) {
    runProcess(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--sort-child"), inputFile(), out}, false);
}
void runCSort(const QString &out) {
    runProcess(QStringLiteral("sort"), {inputFile(), QStringLiteral("-o"), out}, true);
}

// The child: read, sort with the program's sorter, write.
int sortChild(const QString &in, const QString &out) {
    QFile f(in);
    if (!f.open(QIODevice::ReadOnly))
        return 2;
    QStringList parts = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    if (!parts.isEmpty() && parts.last().isEmpty())
        parts.removeLast();
    std::vector<QString> lines(parts.begin(), parts.end());
    sorter::shellSort(lines, true);
    QString text;
    for (const QString &l : lines)
        text += l + QLatin1Char('\n');
    QFile o(out);
    if (!o.open(QIODevice::WriteOnly))
        return 3;
    o.write(text.toUtf8());
    return 0;
}

void BM_ShellSortProcess(benchmark::State &st) {
    const QString out = work().filePath(QStringLiteral("ours.txt"));
    for (auto _ : st)
        runOurs(out);
    const QString cOut = work().filePath(QStringLiteral("c.txt"));
    runCSort(cOut);
    QFile a(out), b(cOut);
    a.open(QIODevice::ReadOnly);
    b.open(QIODevice::ReadOnly);
    const QByteArray x = a.readAll(), y = b.readAll();
    st.counters["same_order"] = (x == y && !x.isEmpty()) ? 1 : 0;
}
BENCHMARK(BM_ShellSortProcess)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_CSortProcess(benchmark::State &st) {
    const QString out = work().filePath(QStringLiteral("c.txt"));
    for (auto _ : st)
        runCSort(out);
}
BENCHMARK(BM_CSortProcess)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ShellSortInProcess(benchmark::State &st) {
    for (auto _ : st) {
        st.PauseTiming();
        std::vector<QString> lines(lines100k().begin(), lines100k().end());
        st.ResumeTiming();
        sorter::shellSort(lines, true);
        benchmark::DoNotOptimize(lines.data());
    }
}
BENCHMARK(BM_ShellSortInProcess)->Unit(benchmark::kMillisecond)->Iterations(5);

std::unique_ptr<frmMain> g_main;

void BM_F3ToSortedText(benchmark::State &st) {
    const QString text = lines100k().join(QStringLiteral("\r\n"));
    modal::hook() = [](QWidget *d) {
        if (auto *s = qobject_cast<frmSort *>(d))
            s->findChild<QPushButton *>(QStringLiteral("cmdGo"))->click();
    };
    for (auto _ : st) {
        st.PauseTiming();
        probe(g_main).rtfText->setText(text);
        QCoreApplication::processEvents();
        st.ResumeTiming();
        probe(g_main).mnuSort->trigger();
    }
    modal::hook() = nullptr;
    st.counters["lines"] = double(probe(g_main).rtfText->Text().count(QLatin1Char('\n')));
}
BENCHMARK(BM_F3ToSortedText)->Unit(benchmark::kMillisecond)->Iterations(3);

// The 100,000 lines opened the user's way ("Öffnen" with the file dialog
// answered), over a document that counts as saved, so that nothing asks to
// save first.
bool openLines() {
    g_main->document().DocumentSaved = 1;
    dlg::scriptFileName(inputFile());
    probe(g_main).mnuOpen->trigger();
    return probe(g_main).rtfText->document()->blockCount() > lines100k().size();
}

// Lays the editor's whole document out now, and lets the events run out.
void layOutWhole() {
    QTextDocument *doc = probe(g_main).rtfText->document();
    doc->documentLayout()->blockBoundingRect(doc->lastBlock());
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
}

// "Sor&tieren" (F3), the dialog really run and answered "Sortieren"
// from a timer, to the end of the editor's paint that follows the sorted
// text.
void sortByF3ToPaint() {
    modal::hook() = [](QWidget *d) {
        if (auto *s = qobject_cast<frmSort *>(d)) {
            QTimer::singleShot(
                0, s, [s] { s->findChild<QPushButton *>(QStringLiteral("cmdGo"))->click(); });
            modal::run(s);
        }
    };
    probe(g_main).rtfText->setFocus();
    probe(g_main).mnuSort->trigger();
    PaintSeen paint(probe(g_main).rtfText->viewport());
    untilPainted(paint);
    modal::hook() = nullptr;
}

bool editorSorted() {
    QStringList want = lines100k();
    std::sort(want.begin(), want.end());
    want.removeAll(QString());
    return probe(g_main).rtfText->Text() ==
           want.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

void BM_F3RightAfterOpen(benchmark::State &st) {
    // One round untimed first, as in each of the three: the first sort of a
    // process also grows its heap, whichever of them runs first.
    if (openLines())
        sortByF3ToPaint();
    for (auto _ : st) {
        st.PauseTiming();
        if (!openLines())
            st.SkipWithError("not opened");
        st.ResumeTiming();
        sortByF3ToPaint();
    }
    st.counters["sorted"] = editorSorted() ? 1 : 0;
}
BENCHMARK(BM_F3RightAfterOpen)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_F3LaidOut(benchmark::State &st) {
    if (openLines()) {
        layOutWhole();
        sortByF3ToPaint();
    }
    for (auto _ : st) {
        st.PauseTiming();
        if (!openLines())
            st.SkipWithError("not opened");
        layOutWhole();
        st.ResumeTiming();
        sortByF3ToPaint();
    }
    st.counters["sorted"] = editorSorted() ? 1 : 0;
}
BENCHMARK(BM_F3LaidOut)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// The floor: a bare QTextEdit of the editor's size holding the same lines,
// laid out; its text split, std::sort, setPlainText, to the end of its paint.
void BM_StdSortSetPlainText(benchmark::State &st) {
    QTextEdit edit;
    edit.resize(probe(g_main).rtfText->size());
    edit.show();
    (void)QTest::qWaitForWindowExposed(&edit);
    const auto layOut = [&edit] {
        edit.setPlainText(lines100k().join(QLatin1Char('\n')));
        edit.document()->documentLayout()->blockBoundingRect(edit.document()->lastBlock());
        for (int i = 0; i < 20; ++i)
            QApplication::processEvents();
    };
    const auto sortToPaint = [&edit] {
        QStringList lines = edit.toPlainText().split(QLatin1Char('\n'));
        std::sort(lines.begin(), lines.end());
        edit.setPlainText(lines.join(QLatin1Char('\n')));
        PaintSeen paint(edit.viewport());
        untilPainted(paint);
    };
    layOut();
    sortToPaint();
    for (auto _ : st) {
        st.PauseTiming();
        layOut();
        st.ResumeTiming();
        sortToPaint();
    }
}
BENCHMARK(BM_StdSortSetPlainText)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_RemoveBlankLines(benchmark::State &st) {
    std::mt19937 rng(7);
    QString text;
    while (text.size() < st.range(0)) {
        const int kind = int(rng() % 5);
        text += kind == 0 ? QString() : kind == 1 ? QStringLiteral("    ") : germanLine(rng);
        text += QStringLiteral("\r\n");
    }
    text.truncate(st.range(0));
    for (auto _ : st)
        benchmark::DoNotOptimize(sorter::removeBlankLines(text));
    st.SetComplexityN(st.range(0));
    st.SetBytesProcessed(st.iterations() * st.range(0));
}
BENCHMARK(BM_RemoveBlankLines)
    ->Arg(1 << 18)
    ->Arg(1 << 20)
    ->Arg(1 << 22)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

QString correctGerman(int words) {
    const char *const known[] = {
        "Die",     "Beschriftung", "für",     "das",    "Schaufenster", "ist",    "fertig",
        "und",     "die",          "Größe",   "stimmt", "mit",          "dem",    "Angebot",
        "überein", "Wir",          "liefern", "morgen", "früh",         "zwei",   "Schilder",
        "aus",     "weißem",       "Glas",    "an",     "die",          "Straße", "Kunde"};
    QString t;
    for (int i = 0; i < words; ++i) {
        if (i)
            t += (i % 12 == 0) ? QStringLiteral(".\r\n") : QStringLiteral(" ");
        t += QString::fromUtf8(known[size_t(i) % std::size(known)]);
    }
    return t + QLatin1Char('.');
}

void spellRun(benchmark::State &st, bool cold) {
    const QString text = correctGerman(10000);
    probe(g_main).rtfText->setText(text);
    spell::engine().available();
    for (auto _ : st) {
        st.PauseTiming();
        if (cold)
            spell::setEngine(nullptr);
        st.ResumeTiming();
        probe(g_main).SpellCheckCommand();
    }
    st.counters["dialogs"] = double(modal::shownWindows().count(QStringLiteral("frmSpell")));
}
void BM_SpellCheck10kWordsCold(benchmark::State &st) { spellRun(st, true); }
void BM_SpellCheck10kWordsWarm(benchmark::State &st) { spellRun(st, false); }
BENCHMARK(BM_SpellCheck10kWordsCold)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SpellCheck10kWordsWarm)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv) {
    if (argc == 4 && qstrcmp(argv[1], "--sort-child") == 0) {
        QCoreApplication app(argc, argv);
        return sortChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home, config;
    qputenv("BRIVEX_HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (config.path() + QStringLiteral("/cache")).toLocal8Bit());
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    dlg::setTestMode(true);
    g_main = std::make_unique<frmMain>();
    g_main->resize(900, 650);
    g_main->show();
    QApplication::setActiveWindow(g_main.get());
    (void)QTest::qWaitForWindowActive(g_main.get());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_main.reset();
    return 0;
}
