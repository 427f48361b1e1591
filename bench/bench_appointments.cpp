// The appointment planner with 1,000 and 10,000 appointments in Termine.ini
// (as many current ones and as many old ones):
//
//   LoadAndFill   Termine.ini read, both lists sorted and shown (the planner's fill)
//   Tick          one reminder tick when nothing is due (every 5 seconds)
//   AddAndWrite   one appointment added through the add button and the file
//                 rewritten once (as OK does after it)
//
// Time per appointment across the two sizes shows whether each stays linear.
#include "core/extras/Appointments.h"
#include "core/formats/IniFile.h"
#include "core/foundation/Settings.h"
#include "core/platform/Clock.h"
#include "core/platform/Dialogs.h"
#include "core/platform/UserStore.h"
#include "extras/frmTermine.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace brivex;

namespace {

// n current appointments in 2027 and n old ones, in no particular order.
void writeFile(int n) {
    appointments::Lists lists;
    for (int i = 0; i < n; ++i) {
        const QDateTime t(QDate(2027, 1, 1).addDays((i * 7919) % 365),
                          QTime((i * 13) % 24, (i * 31) % 60));
        lists.current << appointments::makeEntry(t, QStringLiteral("Montage Schild Nr. %1").arg(i));
        lists.old << appointments::makeEntry(t.addYears(-3), QStringLiteral("Lieferung %1").arg(i));
    }
    appointments::save(frmTermine::appointmentsFile(), lists);
}

frmTermine *planner(int n) {
    static int loaded = -1;
    frmTermine *p = frmTermine::get();
    if (loaded != n) {
        writeFile(n);
        p->Liste_füllen();
        loaded = n;
    }
    return p;
}

void BM_LoadAndFill(benchmark::State &st) {
    frmTermine *p = planner(int(st.range(0)));
    for (auto _ : st)
        p->Liste_füllen();
    st.SetItemsProcessed(st.iterations() * st.range(0) * 2);
}

void BM_Tick(benchmark::State &st) {
    frmTermine *p = planner(int(st.range(0)));
    for (auto _ : st)
        p->Timer1_Timer();
    st.SetItemsProcessed(st.iterations() * st.range(0));
}

void BM_AddAndWrite(benchmark::State &st) {
    frmTermine *p = planner(int(st.range(0)));
    // The planner's fields by their names, found once.
    const auto combo = [p](const char *name) {
        return p->findChild<QComboBox *>(QString::fromLatin1(name));
    };
    QComboBox *hours = combo("Stunden"), *minutes = combo("Minuten"), *days = combo("Tage"),
              *months = combo("Monate"), *years = combo("Jahre");
    auto *text = p->findChild<QLineEdit *>(QStringLiteral("TerminText"));
    auto *add = p->findChild<QPushButton *>(QStringLiteral("Erzeugen"));
    int minute = 0;
    for (auto _ : st) {
        hours->setEditText(QStringLiteral("12"));
        minutes->setEditText(QString::number(minute % 60));
        days->setEditText(QString::number(1 + minute / 60 % 28));
        months->setEditText(QStringLiteral("3"));
        years->setEditText(QString::number(2030 + minute / 1680));
        text->setText(QStringLiteral("Neuer Termin"));
        add->click();
        p->Schreibe_neue_Liste();
        ++minute;
    }
    st.SetItemsProcessed(st.iterations() * st.range(0) * 2);
    planner(-1); // the next benchmark starts from the file again
}

void sizes(benchmark::internal::Benchmark *b) {
    for (int n : {1000, 10000})
        b->Arg(n);
}

} // namespace

BENCHMARK(BM_LoadAndFill)->Apply(sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tick)->Apply(sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AddAndWrite)->Apply(sizes)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home, config;
    qputenv("BRIVEX_HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (config.path() + QStringLiteral("/cache")).toLocal8Bit());
    QApplication app(argc, argv);
    dlg::setTestMode(true);
    SaveSetting(settings::appTitle(), QStringLiteral("Prog"), QStringLiteral("AlarmAktiv"),
                QStringLiteral("1"));
    // Nothing is due: the moment lies before every appointment.
    clock::setNow(QDateTime(QDate(2026, 12, 16), QTime(9, 28, 10)));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    frmTermine::unload();
    benchmark::Shutdown();
    return 0;
}
