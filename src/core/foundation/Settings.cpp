#include "core/foundation/Settings.h"

#include "foundation/modGlobal.h"
#include "platform/AppError.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "platform/ProgramFolder.h"
#include "platform/RegularFile.h"
#include "platform/UserStore.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>

namespace brivex {

namespace state {
int16_t LegacyIndexP1 = 0;
int16_t LegacyIndexP2 = 0;
std::array<QString, AdjustmentTable::Slots + 1> LegacyHeights;
std::array<QString, 501> LegacyPrices;
QStringList LooseSurchargeRemarks;
QStringList LooseDiscountRemarks;

void resetLegacy() {
    LooseSurchargeRemarks.clear();
    LooseDiscountRemarks.clear();
    LegacyIndexP1 = 0;
    LegacyIndexP2 = 0;
    LegacyHeights = {};
    LegacyPrices = {};
}
} // namespace state

namespace settings {

namespace {

Hooks g_hooks;

// A folder, a pipe or a device where a settings file belongs (the file
// cannot be read or written then) is moved aside under a free name, so a new
// file can take its place and nothing of the folder is lost.
void moveFolderAside(const QString &file) { setAside(file); }

const QString kEinstellungen = QStringLiteral("Einstellungen");
const QString kSettingsHeader = QStringLiteral("Brivex 1.4 INI-Datei");
const QString kAdjustmentsHeader = QStringLiteral("Brivex 1.4 Rabatte-INI-Datei");
// The one entry of each header section: written, never read.
const QString kHeaderKey = QStringLiteral("Version");

void run(const std::function<void()> &f) {
    if (f)
        f();
}

} // namespace

QString storeGet(const QString &name, const QString &def) {
    return UserStore::GetSetting(appTitle(), QString::fromLatin1(StoreSection), name, def);
}
void storeSet(const QString &name, const QString &value) {
    UserStore::SaveSetting(appTitle(), QString::fromLatin1(StoreSection), name, value);
}

namespace {

QString num(int v) { return QString::number(v); }

// A whole-line section as slots 1..105.
using Slots = std::array<QString, AdjustmentTable::Slots + 1>;

void writeLines(const QString &file, const QString &section, Slots &lines) {
    INISetArray(file, section, lines);
}

void readLines(const QString &file, const QString &section, Slots &lines) {
    INIGetArray(file, section, lines);
}

// A remark section: the remarks of the rows (slot 1 up to the first empty
// value), then the loose remarks read without a value.
void writeRemarks(const QString &file, const QString &section, const AdjustmentTable &t,
                  const QStringList &loose) {
    QStringList lines;
    for (int i = 1; i <= AdjustmentTable::Slots && !t.values[i].isEmpty(); ++i)
        lines << t.remarks[i];
    lines << loose;
    if (lines.isEmpty())
        lines << QString(); // the section stays, without lines
    INISetArray(file, section, lines);
}

void writeTables(const QString &file) {
    using namespace state;
    writeLines(file, QStringLiteral("Rabatte"), SurchargeTable.values);
    writeRemarks(file, QStringLiteral("RabatteTip"), SurchargeTable, LooseSurchargeRemarks);
    writeLines(file, QStringLiteral("Rabatte2"), DiscountTable.values);
    writeRemarks(file, QStringLiteral("RabatteTip2"), DiscountTable, LooseDiscountRemarks);
}

void fitTables() {
    using namespace state;
    FitTableCount(SurchargeTable, &LooseSurchargeRemarks);
    FitTableCount(DiscountTable, &LooseDiscountRemarks);
}

// The seven keys of section "Einstellungen" of the settings file.
void writeSettingsKeys(const QString &file) {
    using namespace state;
    INISetValue(file, kEinstellungen, QStringLiteral("Mwst"), num(VatPercent));
    INISetValue(file, kEinstellungen, QStringLiteral("Maßeinheit"), HeightUnit);
    INISetValue(file, kEinstellungen, QStringLiteral("Index1"), num(SurchargeTable.count));
    INISetValue(file, kEinstellungen, QStringLiteral("Index2"), num(DiscountTable.count));
    INISetValue(file, kEinstellungen, QStringLiteral("TVorn"), num(CalculatorOnTop));
    INISetValue(file, kEinstellungen, QStringLiteral("LZ"), num(CountBlanks));
    INISetValue(file, kEinstellungen, QStringLiteral("Snd"), ReminderSoundFile);
}

void writeSettingsFile(const QString &file) {
    INISetValue(file, kSettingsHeader, kHeaderKey, programVersion());
    writeSettingsKeys(file);
}

// A first start writes the legacy keys before the header entry, a
// re-creation the header entry first.
void writeAdjustmentsFile(const QString &file, bool headerFirst) {
    using namespace state;
    if (headerFirst)
        INISetValue(file, kAdjustmentsHeader, kHeaderKey, programVersion());
    INISetValue(file, kEinstellungen, QStringLiteral("Indexp1"), QStringLiteral("1"));
    INISetValue(file, kEinstellungen, QStringLiteral("Indexp2"), QStringLiteral("1"));
    if (!headerFirst)
        INISetValue(file, kAdjustmentsHeader, kHeaderKey, programVersion());
    writeTables(file);
    writeLines(file, QStringLiteral("Versalienhöhe"), LegacyHeights);
}

void setFileDefaults(const QString &windowsFolder) {
    using namespace state;
    VatPercent = 16;
    SurchargeTable.count = 1;
    DiscountTable.count = 1;
    HeightUnit = QStringLiteral("mm");
    CalculatorOnTop = 0;
    CountBlanks = 1;
    ReminderSoundFile = defaultSoundFile(windowsFolder);
}

// Reading the two files: the settings and the adjustment tables.
void readAdjustmentTables(const QString &file) {
    using namespace state;
    // The file's rows replace the tables: a table read after others (a
    // restored file with fewer rows) keeps none of the old rows.
    for (AdjustmentTable *t : {&SurchargeTable, &DiscountTable}) {
        t->values.fill(QString());
        t->remarks.fill(QString());
    }
    LooseSurchargeRemarks.clear();
    LooseDiscountRemarks.clear();
    readLines(file, QStringLiteral("Rabatte"), SurchargeTable.values);
    readLines(file, QStringLiteral("RabatteTip"), SurchargeTable.remarks);
    readLines(file, QStringLiteral("Rabatte2"), DiscountTable.values);
    readLines(file, QStringLiteral("RabatteTip2"), DiscountTable.remarks);
}

void readSettingsKeys(const QString &file) {
    using namespace state;
    auto get = [&](const char *key) {
        return INIGetValue(file, kEinstellungen, QString::fromUtf8(key));
    };
    VatPercent = TextToInt16(get("Mwst"));
    HeightUnit = get("Maßeinheit");
    SurchargeTable.count = TextToInt16(get("Index1"));
    DiscountTable.count = TextToInt16(get("Index2"));
    CalculatorOnTop = TextToInt16(get("TVorn"));
    CountBlanks = TextToInt16(get("LZ"));
    // The sound path is read whole: a path cut to the short read would be
    // taken as the setting and stored back cut at exit.
    ReminderSoundFile = IniFile::readValue(file, kEinstellungen, QStringLiteral("Snd"));
}

void readLegacy(const QString &file) {
    using namespace state;
    LegacyHeights.fill(QString());
    LegacyPrices.fill(QString());
    LegacyIndexP1 = TextToInt16(INIGetValue(file, kEinstellungen, QStringLiteral("IndexP1")));
    LegacyIndexP2 = TextToInt16(INIGetValue(file, kEinstellungen, QStringLiteral("IndexP2")));
    readLines(file, QStringLiteral("Versalienhöhe"), LegacyHeights);
    for (int n = 1; n <= LegacyIndexP2; ++n) {
        if (n >= static_cast<int>(LegacyPrices.size()))
            throw AppError(err::IndexOutOfRange);
        LegacyPrices[n] =
            INIGetValue(file, kEinstellungen + QString::number(n), QStringLiteral("Preise2"));
    }
}

void readFiles(const QString &settingsFile, const QString &adjustmentsFile) {
    readAdjustmentTables(adjustmentsFile);
    readSettingsKeys(settingsFile);
    readLegacy(adjustmentsFile);
    // Counts that do not match the stored rows (a re-created or hand-edited
    // settings file) are taken from the rows.
    fitTables();
}

bool convertsToInt16(const QString &text) {
    try {
        TextToInt16(text);
        return true;
    } catch (const AppError &) {
        return false;
    }
}

} // namespace

QString appTitle() { return QStringLiteral("Brivex ") + programVersion(); }

QString programVersion() {
    return QString::number(VersionMajor) + QLatin1Char('.') + QString::number(VersionMinor);
}

QString settingsFilePath() { return programFile(QStringLiteral("Tandrel.ini")); }
QString adjustmentsFilePath() { return programFile(QStringLiteral("Brivex.ini")); }
QString windowsFolderPath() { return resourceFolder(); }

QString defaultSoundFile(const QString &windowsFolder) {
    return QDir::toNativeSeparators(windowsFolder + QStringLiteral("/MEDIA/Chimes.wav"));
}

void setHooks(Hooks hooks) { g_hooks = std::move(hooks); }

QString SetAsideNonRegularFiles(const QStringList &paths) {
    QStringList told;
    for (const QString &path : paths) {
        if (fileKind(path) == FileKind::Missing || fileKind(path) == FileKind::Regular)
            continue;
        told << notRegularText(path, setAside(path));
    }
    return told.join(QStringLiteral("\r\r"));
}

bool IsFirstStart() { return storeGet(QStringLiteral("Version")) != programVersion(); }

int16_t TextToInt16(const QString &text) {
    const QString t = text.trimmed();
    int i = 0;
    bool neg = false;
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) {
        neg = t[i] == QLatin1Char('-');
        ++i;
    }
    const int digitsFrom = i;
    while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128)
        ++i;
    int intDigits = i - digitsFrom;
    int fracDigits = 0;
    if (i < t.size() && t[i] == QLatin1Char('.')) {
        ++i;
        const int f = i;
        while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128)
            ++i;
        fracDigits = i - f;
    }
    if (i != t.size() || intDigits + fracDigits == 0)
        throw AppError(err::TypeMismatch);
    bool ok = false;
    double v = t.toDouble(&ok);
    if (!ok)
        throw AppError(err::TypeMismatch);
    (void)neg;
    v = std::nearbyint(v); // half to even under the default rounding mode
    if (v < -32768.0 || v > 32767.0)
        throw AppError(err::Overflow);
    return static_cast<int16_t>(v);
}

bool TextToBool(const QString &text) {
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    throw AppError(err::TypeMismatch);
}

QString BoolToText(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

} // namespace settings

using namespace settings;

void FitTableCount(AdjustmentTable &t, QStringList *loose) {
    // Pack the stored rows to slots 1..n, values and remarks together.
    int n = 0;
    for (int i = 1; i <= AdjustmentTable::Slots; ++i) {
        if (t.values[i].isEmpty()) {
            if (loose && !t.remarks[i].isEmpty())
                *loose << t.remarks[i];
            t.remarks[i].clear();
            continue;
        }
        ++n;
        if (n != i) {
            t.values[n] = t.values[i];
            t.remarks[n] = t.remarks[i];
            t.values[i].clear();
            t.remarks[i].clear();
        }
    }
    for (int i = n + 1; i <= AdjustmentTable::Slots; ++i)
        t.remarks[i].clear();
    t.count = static_cast<int16_t>(std::min(n + 1, int(AdjustmentTable::MaxCount)));
}

void WriteDefaultSettings(const QString &settingsFile, const QString &adjustmentsFile,
                          const QString &windowsFolder) {
    using namespace state;
    CompanyAddress.clear();
    VersionText = programVersion();
    setFileDefaults(windowsFolder);
    LegacyIndexP1 = 1;
    LegacyIndexP2 = 1;
    SavedWindowState = 0;
    SyncSetting = QStringLiteral("0");
    RgfSetting = QStringLiteral("15");
    ReminderSignal = false;

    // Files that are already there (shared by every user of the computer,
    // or left by an earlier installation) are kept and read below; only a
    // missing file is created with the defaults.
    const bool haveSettings = FileExists(settingsFile);
    const bool haveAdjustments = FileExists(adjustmentsFile);
    if (!haveSettings)
        moveFolderAside(settingsFile);
    if (!haveAdjustments)
        moveFolderAside(adjustmentsFile);
    {
        // Each new file is written once, whole.
        ini::WriteBatch batch;
        if (!haveSettings)
            INISetValue(settingsFile, kSettingsHeader, kHeaderKey, programVersion());
        if (!haveAdjustments)
            writeAdjustmentsFile(adjustmentsFile, false);
        if (!haveSettings)
            writeSettingsKeys(settingsFile);
        batch.commitOrThrow();
    }

    storeSet(QStringLiteral("RGF"), RgfSetting);
    storeSet(QStringLiteral("Sync"), SyncSetting);
    storeSet(QStringLiteral("FA"), CompanyAddress);
    storeSet(QStringLiteral("Version"), VersionText);
    storeSet(QStringLiteral("WinState"), num(SavedWindowState));
    storeSet(QStringLiteral("LastFile"), DocumentPath);
    storeSet(QStringLiteral("Kunde"), QString());
    storeSet(QStringLiteral("Kommentar"), QString());
    const char *s[] = {"0", "0", "0", "1", "1", "0", "0"};
    for (int i = 0; i < 7; ++i)
        storeSet(QStringLiteral("S%1").arg(i + 1), QString::fromLatin1(s[i]));
    storeSet(QStringLiteral("AlarmAktiv"), QStringLiteral("1"));
    storeSet(QStringLiteral("Beeper"), BoolToText(ReminderSignal));

    if (haveAdjustments) {
        readAdjustmentTables(adjustmentsFile);
        readLegacy(adjustmentsFile);
        fitTables();
    }
    if (haveSettings) {
        readSettingsKeys(settingsFile);
        fitTables();
    }
}

bool LoadSettings(const QString &settingsFile, const QString &adjustmentsFile,
                  const QString &windowsFolder) {
    using namespace state;
    RgfSetting = storeGet(QStringLiteral("RGF"));
    SyncSetting = storeGet(QStringLiteral("Sync"));
    VersionText = storeGet(QStringLiteral("Version"));
    // A value that is not there (a store that could not be written whole)
    // reads as its default; one that is there and damaged is a type error.
    SavedWindowState = TextToInt16(storeGet(QStringLiteral("WinState"), QStringLiteral("0")));
    ReminderSignal = TextToBool(storeGet(QStringLiteral("Beeper"), BoolToText(false)));
    DocumentPath = storeGet(QStringLiteral("LastFile"));
    CompanyAddress = storeGet(QStringLiteral("FA"));

    if (!FileExists(settingsFile) && !RecreateSettingsFile(settingsFile, windowsFolder))
        return false;
    if (!FileExists(adjustmentsFile) && !RecreateAdjustmentsFile(adjustmentsFile))
        return false;

    readFiles(settingsFile, adjustmentsFile);
    return true;
}

void ReloadRestoredSettings(const QString &settingsFile, const QString &adjustmentsFile,
                            bool settingsRestored, bool adjustmentsRestored) {
    using namespace state;
    if (!settingsRestored && !adjustmentsRestored)
        return;
    // Read into copies first: a restored file that does not convert leaves
    // the running values as they were.
    const AdjustmentTable surcharges = SurchargeTable, discounts = DiscountTable;
    const int16_t vat = VatPercent, onTop = CalculatorOnTop, blanks = CountBlanks;
    const QString unit = HeightUnit, sound = ReminderSoundFile;
    const int16_t p1 = LegacyIndexP1, p2 = LegacyIndexP2;
    try {
        if (adjustmentsRestored) {
            readAdjustmentTables(adjustmentsFile);
            readLegacy(adjustmentsFile);
        }
        if (settingsRestored)
            readSettingsKeys(settingsFile);
        FitTableCount(SurchargeTable);
        FitTableCount(DiscountTable);
    } catch (...) {
        SurchargeTable = surcharges;
        DiscountTable = discounts;
        VatPercent = vat;
        CalculatorOnTop = onTop;
        CountBlanks = blanks;
        HeightUnit = unit;
        ReminderSoundFile = sound;
        LegacyIndexP1 = p1;
        LegacyIndexP2 = p2;
        throw;
    }
}

bool RecreateSettingsFile(const QString &settingsFile, const QString &windowsFolder) {
    run(g_hooks.cursorNormal);
    const int answer = dlg::MsgBox(
        QStringLiteral("Einstellungs-Initialisierungsdatei nicht vorhanden oder defekt!\r"
                       "            Soll eine neue Tandrel.ini erstell werden?"),
        dlg::YesNo + dlg::Exclamation, QStringLiteral("Fehler"));
    if (answer != dlg::Yes)
        return false;
    moveFolderAside(settingsFile);
    setFileDefaults(windowsFolder);
    run(g_hooks.editorFontArial);
    ini::WriteBatch batch;
    writeSettingsFile(settingsFile);
    batch.commitOrThrow();
    run(g_hooks.cursorHourglass);
    return true;
}

bool RecreateAdjustmentsFile(const QString &adjustmentsFile) {
    run(g_hooks.cursorNormal);
    const int answer =
        dlg::MsgBox(QStringLiteral("Rabatte Initialisierungsdatei nicht vorhanden oder defekt!\r"
                                   "            Soll eine neue Brivex.ini erstell werden?"),
                    dlg::YesNo + dlg::Exclamation, QStringLiteral("Fehler"));
    if (answer != dlg::Yes)
        return false;
    moveFolderAside(adjustmentsFile);
    state::LegacyIndexP1 = 1;
    state::LegacyIndexP2 = 1;
    ini::WriteBatch batch;
    writeAdjustmentsFile(adjustmentsFile, true);
    batch.commitOrThrow();
    run(g_hooks.cursorHourglass);
    return true;
}

void SaveSettings(const QString &settingsFile, const QString &adjustmentsFile, int windowState) {
    using namespace state;
    SavedWindowState = static_cast<int16_t>(windowState);
    storeSet(QStringLiteral("RGF"), RgfSetting);
    storeSet(QStringLiteral("Sync"), SyncSetting);
    storeSet(QStringLiteral("Version"), VersionText);
    storeSet(QStringLiteral("LastFile"), DocumentPath);
    storeSet(QStringLiteral("FA"), CompanyAddress);
    storeSet(QStringLiteral("WinState"), num(SavedWindowState));
    storeSet(QStringLiteral("Beeper"), BoolToText(ReminderSignal));
    // Each file is replaced once, with all of its changes.
    ini::WriteBatch batch;
    writeTables(adjustmentsFile);
    writeSettingsKeys(settingsFile);
    batch.commitOrThrow();
}

void RepairSettingsStore() {
    storeSet(QStringLiteral("RGF"), QStringLiteral("15"));
    storeSet(QStringLiteral("Sync"), QStringLiteral("1"));
    storeSet(QStringLiteral("FA"), QString());
    storeSet(QStringLiteral("Version"), programVersion());
    storeSet(QStringLiteral("WinState"), QStringLiteral("0"));
    storeSet(QStringLiteral("LastFile"), state::DocumentPath);
    storeSet(QStringLiteral("Kunde"), QString());
    storeSet(QStringLiteral("Kommentar"), QString());
    const char *s[] = {"0", "0", "0", "1", "1", "0", "0"};
    for (int i = 0; i < 7; ++i)
        storeSet(QStringLiteral("S%1").arg(i + 1), QString::fromLatin1(s[i]));
    storeSet(QStringLiteral("AlarmAktiv"), QStringLiteral("1"));
    storeSet(QStringLiteral("Beeper"), BoolToText(false));
}

void RepairSettingsFiles(const QString &settingsFile, const QString &adjustmentsFile) {
    struct Key {
        const QString *file;
        const char *key;
        const char *def;
    };
    const Key keys[] = {
        {&settingsFile, "Mwst", "16"},      {&settingsFile, "Index1", "1"},
        {&settingsFile, "Index2", "1"},     {&settingsFile, "TVorn", "0"},
        {&settingsFile, "LZ", "1"},         {&adjustmentsFile, "Indexp1", "1"},
        {&adjustmentsFile, "Indexp2", "1"},
    };
    ini::WriteBatch batch;
    for (const Key &k : keys) {
        if (!FileExists(*k.file))
            continue; // a missing file is offered for re-creation
        const QString key = QString::fromUtf8(k.key);
        const QString v = INIGetValue(*k.file, kEinstellungen, key);
        bool good = convertsToInt16(v);
        if (good && key == QLatin1String("Indexp2") && TextToInt16(v) > 500)
            good = false;
        if (!good)
            INISetValue(*k.file, kEinstellungen, key, QString::fromLatin1(k.def));
    }
    batch.commitOrThrow();
}

} // namespace brivex
