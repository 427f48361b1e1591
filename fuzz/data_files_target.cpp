// Fuzz target for the data files as the program reads them from the disk:
// the first byte picks the file (Tandrel.ini, Brivex.ini, Brivex.pdb or
// Termine.ini), the rest is its content in a program folder of its own. The
// program's own read must not crash or hang, and what it writes back after
// the read must read again as the same values (so a second start after an
// exit sees what the first one saw).
#include "core/extras/Appointments.h"
#include "core/formats/IniFile.h"
#include "core/foundation/AppState.h"
#include "core/foundation/Settings.h"
#include "core/platform/AppError.h"
#include "core/platform/Dialogs.h"
#include "core/platform/ProgramFolder.h"
#include "core/platform/UserStore.h"
#include "core/pricelists/PriceList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace brivex;

namespace {

[[noreturn]] void fail(const char *what, const QByteArray &input) {
    std::fprintf(stderr, "%s\n---\n%s\n", what, input.toPercentEncoding(" =[]").constData());
    std::abort();
}

// The folders in memory where the machine has a RAM disk: every write is
// synced, which would make each run take a disk's time.
QString folderTemplate() {
    const QString shm = QStringLiteral("/dev/shm");
    return (QFileInfo(shm).isDir() && QFileInfo(shm).isWritable() ? shm : QDir::tempPath()) +
           QStringLiteral("/brivex-fuzz-XXXXXX");
}

struct Folders {
    QTemporaryDir home{folderTemplate()}, config{folderTemplate()};
    Folders() {
        qputenv("BRIVEX_HOME", QFile::encodeName(home.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
        dlg::setTestMode(true);
        // A store of a program that has run before.
        RepairSettingsStore(ProgramSettings{});
    }
};

Folders &folders() {
    static Folders f;
    return f;
}

// Whether the engine reads the file at path as Windows-1252, the way it
// writes: a file whose Windows-1252 bytes happen to be valid UTF-8 ("Ã¼"
// written is read as "ü") is taken for one from a Linux editor, a known
// limit of telling the two apart.
bool readAsWritten(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return true;
    const QByteArray bytes = f.readAll();
    return ini::decodeText(bytes) == ini::decodeAnsi(bytes);
}

void writeFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        std::abort();
}

// The settings as the settings object holds them after a load.
struct Loaded {
    int error = 0;
    bool ok = false;
    QList<QString> values;
    bool operator==(const Loaded &) const = default;
};

Loaded loadSettings(ProgramSettings &s) {
    s = ProgramSettings{};
    Loaded l;
    try {
        l.ok = LoadSettings(s, settings::settingsFilePath(), settings::adjustmentsFilePath(),
                            QStringLiteral("/win"));
    } catch (const AppError &e) {
        l.error = e.number;
        return l;
    }
    l.values << QString::number(s.VatPercent) << s.HeightUnit << QString::number(s.CalculatorOnTop)
             << QString::number(s.CountBlanks) << s.ReminderSoundFile;
    for (const AdjustmentTable *t : {&s.SurchargeTable, &s.DiscountTable}) {
        l.values << QString::number(t->count);
        for (int i = 1; i < t->count; ++i)
            l.values << t->values[size_t(i)] << t->remarks[size_t(i)];
    }
    l.values << s.LooseSurchargeRemarks << s.LooseDiscountRemarks;
    return l;
}

void settingsFile(const QString &name, const QByteArray &bytes) {
    const QString other = name == QLatin1String("Tandrel.ini") ? settings::adjustmentsFilePath()
                                                               : settings::settingsFilePath();
    QFile::remove(other);
    writeFile(programFile(name), bytes);
    ProgramSettings s;
    const Loaded first = loadSettings(s);
    if (!first.ok)
        return; // a damaged value: the start's repair prompt
    SaveSettings(s, settings::settingsFilePath(), settings::adjustmentsFilePath(), 0);
    if (!readAsWritten(settings::settingsFilePath()) ||
        !readAsWritten(settings::adjustmentsFilePath()))
        return;
    const Loaded second = loadSettings(s);
    if (!(second == first)) {
        for (qsizetype i = 0; i < std::max(first.values.size(), second.values.size()); ++i)
            std::fprintf(stderr, "%s | %s\n", qPrintable(first.values.value(i)),
                         qPrintable(second.values.value(i)));
        fail("the settings read after the exit's write differ", bytes);
    }
}

void priceList(const QByteArray &bytes) {
    const QString path = PriceListFilePath();
    writeFile(path, bytes);
    for (PriceListKind kind : {HeightPriceList, FoilPriceList}) {
        const PriceListReadResult first = ReadPriceList(kind);
        if (first.list.names.size() != first.list.cells.size())
            fail("names and prices out of step", bytes);
        if (!first.complete())
            continue; // not written back (the editor asks first)
        try {
            WritePriceList(kind, first.list);
        } catch (const AppError &) {
            fail("the list read could not be written back", bytes);
        }
        if (!readAsWritten(path))
            continue;
        const PriceListReadResult second = ReadPriceList(kind);
        if (!(second.list == first.list))
            fail("the price list read after its write differs", bytes);
    }
}

void appointmentsFile(const QByteArray &bytes) {
    const QString path = programFile(QStringLiteral("Termine.ini"));
    writeFile(path, bytes);
    const appointments::Lists first = appointments::load(path);
    QString error;
    if (!appointments::save(path, first, &error))
        fail(qPrintable(QStringLiteral("the lists read could not be written: ") + error), bytes);
    if (!readAsWritten(path))
        return;
    const appointments::Lists second = appointments::load(path);
    if (second.current != first.current || second.old != first.old)
        fail("the appointments read after their write differ", bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    folders();
    if (size == 0)
        return 0;
    const QByteArray bytes =
        QByteArray(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    dlg::resetSeams();
    switch (data[0] % 4) {
    case 0:
        settingsFile(QStringLiteral("Tandrel.ini"), bytes);
        break;
    case 1:
        settingsFile(QStringLiteral("Brivex.ini"), bytes);
        break;
    case 2:
        priceList(bytes);
        break;
    default:
        appointmentsFile(bytes);
        break;
    }
    return 0;
}
