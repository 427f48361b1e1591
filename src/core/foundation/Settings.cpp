#include "core/foundation/Settings.h"

#include "core/formats/IniFile.h"
#include "core/foundation/modGlobal.h"
#include "core/platform/AppError.h"
#include "core/platform/Dialogs.h"
#include "core/platform/ProgramFolder.h"
#include "core/platform/RegularFile.h"
#include "core/platform/UserStore.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>
#include <optional>
#include <variant>
#include <vector>

namespace brivex {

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

QString num(int v) { return QString::number(v); }

// A whole-number key of section "Einstellungen", or a text key.
struct FileKey {
    const char *name;
    int16_t *(*number)(ProgramSettings &);
    QString *(*text)(ProgramSettings &);
    const char *def;          // nullptr: the default reminder sound
    bool readWhole = false;   // read whole, not cut to the short read
    int16_t most = INT16_MAX; // a larger number is damage
};

// The seven keys of section "Einstellungen" of the settings file, in the
// order they are written and read.
using S = ProgramSettings;
const FileKey kSettingsKeys[] = {
    {"Mwst", [](S &s) { return &s.VatPercent; }, nullptr, "16"},
    {"Maßeinheit", nullptr, [](S &s) { return &s.HeightUnit; }, "mm"},
    {"Index1", [](S &s) { return &s.SurchargeTable.count; }, nullptr, "1"},
    {"Index2", [](S &s) { return &s.DiscountTable.count; }, nullptr, "1"},
    {"TVorn", [](S &s) { return &s.CalculatorOnTop; }, nullptr, "0"},
    {"LZ", [](S &s) { return &s.CountBlanks; }, nullptr, "1"},
    // The sound path is read whole: a path cut to the short read would be
    // taken as the setting and stored back cut at exit.
    {"Snd", nullptr, [](S &s) { return &s.ReminderSoundFile; }, nullptr, true},
};
// The key whose value the repair reports as the rate the next start prices at.
const char *const kVatKey = "Mwst";
// The legacy keys of section "Einstellungen" of the adjustments file; the
// second counts the legacy price sections.
const FileKey kAdjustmentsKeys[] = {
    {"Indexp1", [](S &s) { return &s.LegacyIndexP1; }, nullptr, "1"},
    {"Indexp2", [](S &s) { return &s.LegacyIndexP2; }, nullptr, "1", false,
     int16_t(std::tuple_size_v<decltype(S::LegacyPrices)> - 1)},
};

QString keyName(const FileKey &k) { return QString::fromUtf8(k.name); }

void writeKeys(const QString &file, const auto &keys, ProgramSettings &s) {
    for (const FileKey &k : keys)
        INISetValue(file, kEinstellungen, keyName(k), k.number ? num(*k.number(s)) : *k.text(s));
}

// A number that does not convert throws; the keys before it are read.
void readKeys(const QString &file, const auto &keys, ProgramSettings &s) {
    for (const FileKey &k : keys) {
        const QString v = k.readWhole ? IniFile::readValue(file, kEinstellungen, keyName(k))
                                      : INIGetValue(file, kEinstellungen, keyName(k));
        if (k.number)
            *k.number(s) = TextToInt16(v);
        else
            *k.text(s) = v;
    }
}

// The values of section "Prog" of the store.
struct StoreKey {
    // Where the first start and the repair take the value from.
    struct Default {
        enum From { Text, Version, Held } from = Text; // Held: the program's value as it is
        const char *text = nullptr;                    // nullptr: empty
    };
    const char *name;
    // The program's value; none for a value that a window reads itself.
    std::variant<std::monostate, QString S::*, int16_t S::*, bool S::*> value;
    const char *missing; // read when the store has none (nullptr: empty)
    Default initial, repaired;
};

using D = StoreKey::Default;
const StoreKey kStoreKeys[] = {
    {"RGF", &S::RgfSetting, nullptr, {D::Text, "15"}, {D::Text, "15"}},
    {"Sync", &S::SyncSetting, nullptr, {D::Text, "0"}, {D::Text, "1"}},
    {"FA", &S::CompanyAddress, nullptr, {}, {}},
    {"Version", &S::VersionText, nullptr, {D::Version}, {D::Version}},
    {"WinState", &S::SavedWindowState, "0", {D::Text, "0"}, {D::Text, "0"}},
    {"LastFile", &S::LastFile, nullptr, {D::Held}, {D::Held}},
    {"Kunde", {}, nullptr, {}, {}},
    {"Kommentar", {}, nullptr, {}, {}},
    {"S1", {}, nullptr, {D::Text, "0"}, {D::Text, "0"}},
    {"S2", {}, nullptr, {D::Text, "0"}, {D::Text, "0"}},
    {"S3", {}, nullptr, {D::Text, "0"}, {D::Text, "0"}},
    {"S4", {}, nullptr, {D::Text, "1"}, {D::Text, "1"}},
    {"S5", {}, nullptr, {D::Text, "1"}, {D::Text, "1"}},
    {"S6", {}, nullptr, {D::Text, "0"}, {D::Text, "0"}},
    {"S7", {}, nullptr, {D::Text, "0"}, {D::Text, "0"}},
    {"AlarmAktiv", {}, nullptr, {D::Text, "1"}, {D::Text, "1"}},
    {"Beeper", &S::ReminderSignal, "False", {D::Text, "False"}, {D::Text, "False"}},
};

bool held(const StoreKey &k) { return !std::holds_alternative<std::monostate>(k.value); }

// The program's value as the store keeps it.
QString heldText(const StoreKey &k, const ProgramSettings &s) {
    if (auto *t = std::get_if<QString S::*>(&k.value))
        return s.**t;
    if (auto *n = std::get_if<int16_t S::*>(&k.value))
        return num(s.**n);
    if (auto *b = std::get_if<bool S::*>(&k.value))
        return BoolToText(s.**b);
    return QString();
}

// Sets the program's value from its text: a number or a flag that does not
// convert throws and leaves it as it was.
void setHeld(const StoreKey &k, const QString &text, ProgramSettings &s) {
    if (auto *t = std::get_if<QString S::*>(&k.value))
        s.**t = text;
    else if (auto *n = std::get_if<int16_t S::*>(&k.value))
        s.**n = TextToInt16(text);
    else if (auto *b = std::get_if<bool S::*>(&k.value))
        s.**b = TextToBool(text);
}

QString defaultText(const StoreKey &k, const StoreKey::Default &d, const ProgramSettings &s) {
    switch (d.from) {
    case D::Version:
        return programVersion();
    case D::Held:
        return heldText(k, s);
    case D::Text:
        break;
    }
    return d.text ? QString::fromUtf8(d.text) : QString();
}

QString storeName(const StoreKey &k) { return QString::fromLatin1(k.name); }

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

void writeTables(const QString &file, ProgramSettings &s) {
    writeLines(file, QStringLiteral("Rabatte"), s.SurchargeTable.values);
    writeRemarks(file, QStringLiteral("RabatteTip"), s.SurchargeTable, s.LooseSurchargeRemarks);
    writeLines(file, QStringLiteral("Rabatte2"), s.DiscountTable.values);
    writeRemarks(file, QStringLiteral("RabatteTip2"), s.DiscountTable, s.LooseDiscountRemarks);
}

void fitTables(ProgramSettings &s) {
    FitTableCount(s.SurchargeTable, &s.LooseSurchargeRemarks);
    FitTableCount(s.DiscountTable, &s.LooseDiscountRemarks);
}

void writeSettingsKeys(const QString &file, ProgramSettings &s) {
    writeKeys(file, kSettingsKeys, s);
}

void writeSettingsFile(const QString &file, ProgramSettings &s) {
    INISetValue(file, kSettingsHeader, kHeaderKey, programVersion());
    writeSettingsKeys(file, s);
}

// A first start writes the legacy keys before the header entry, a
// re-creation the header entry first.
void writeAdjustmentsFile(const QString &file, bool headerFirst, ProgramSettings &s) {
    if (headerFirst)
        INISetValue(file, kAdjustmentsHeader, kHeaderKey, programVersion());
    writeKeys(file, kAdjustmentsKeys, s);
    if (!headerFirst)
        INISetValue(file, kAdjustmentsHeader, kHeaderKey, programVersion());
    writeTables(file, s);
    writeLines(file, QStringLiteral("Versalienhöhe"), s.LegacyHeights);
}

void setFileDefaults(const QString &windowsFolder, ProgramSettings &s) {
    for (const FileKey &k : kSettingsKeys) {
        const QString def = k.def ? QString::fromUtf8(k.def) : defaultSoundFile(windowsFolder);
        if (k.number)
            *k.number(s) = TextToInt16(def);
        else
            *k.text(s) = def;
    }
}

// The first start's values: the program takes them, then the store gets
// them.
void takeFirstStartValues(ProgramSettings &s) {
    for (const StoreKey &k : kStoreKeys)
        setHeld(k, defaultText(k, k.initial, s), s);
}
void writeFirstStore(const ProgramSettings &s) {
    for (const StoreKey &k : kStoreKeys)
        storeSet(storeName(k), held(k) ? heldText(k, s) : defaultText(k, k.initial, s));
}

// The program's values from the store; a damaged one throws and leaves
// every value as it was.
void readStore(ProgramSettings &s) {
    std::vector<std::pair<const StoreKey *, QString>> read;
    for (const StoreKey &k : kStoreKeys) {
        if (!held(k))
            continue;
        const QString v =
            storeGet(storeName(k), k.missing ? QString::fromUtf8(k.missing) : QString());
        if (std::holds_alternative<int16_t S::*>(k.value))
            TextToInt16(v);
        else if (std::holds_alternative<bool S::*>(k.value))
            TextToBool(v);
        read.emplace_back(&k, v);
    }
    for (const auto &[k, v] : read)
        setHeld(*k, v, s);
}

// Reading the two files: the settings and the adjustment tables.
void readAdjustmentTables(const QString &file, ProgramSettings &s) {
    // The file's rows replace the tables: a table read after others (a
    // restored file with fewer rows) keeps none of the old rows.
    for (AdjustmentTable *t : {&s.SurchargeTable, &s.DiscountTable}) {
        t->values.fill(QString());
        t->remarks.fill(QString());
    }
    s.LooseSurchargeRemarks.clear();
    s.LooseDiscountRemarks.clear();
    readLines(file, QStringLiteral("Rabatte"), s.SurchargeTable.values);
    readLines(file, QStringLiteral("RabatteTip"), s.SurchargeTable.remarks);
    readLines(file, QStringLiteral("Rabatte2"), s.DiscountTable.values);
    readLines(file, QStringLiteral("RabatteTip2"), s.DiscountTable.remarks);
    // A value is priced by its end ("%", "EUR"): a NUL in it (a damaged
    // file) is left out. A remark is only shown and keeps what it holds.
    for (AdjustmentTable *t : {&s.SurchargeTable, &s.DiscountTable})
        for (QString &v : t->values)
            v.remove(QChar(0));
}

void readSettingsKeys(const QString &file, ProgramSettings &s) { readKeys(file, kSettingsKeys, s); }

void readLegacy(const QString &file, ProgramSettings &s) {
    s.LegacyHeights.fill(QString());
    s.LegacyPrices.fill(QString());
    readKeys(file, kAdjustmentsKeys, s);
    readLines(file, QStringLiteral("Versalienhöhe"), s.LegacyHeights);
    for (int n = 1; n <= s.LegacyIndexP2; ++n) {
        if (n >= static_cast<int>(s.LegacyPrices.size()))
            throw AppError(err::IndexOutOfRange);
        s.LegacyPrices[size_t(n)] =
            INIGetValue(file, kEinstellungen + QString::number(n), QStringLiteral("Preise2"));
    }
}

void readFiles(const QString &settingsFile, const QString &adjustmentsFile, ProgramSettings &s) {
    readAdjustmentTables(adjustmentsFile, s);
    readSettingsKeys(settingsFile, s);
    readLegacy(adjustmentsFile, s);
    // Counts that do not match the stored rows (a re-created or hand-edited
    // settings file) are taken from the rows.
    fitTables(s);
}

bool convertsToInt16(const QString &text) {
    try {
        TextToInt16(text);
        return true;
    } catch (const AppError &) {
        return false;
    }
}

// The number a damaged text still starts with ("19 %" gives 19), when it
// fits a 16-bit integer.
std::optional<int16_t> leadingInt16(const QString &text) {
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?(\\d+(\\.\\d*)?|\\.\\d+)"));
    const QRegularExpressionMatch m = number.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    try {
        return TextToInt16(m.captured(0));
    } catch (const AppError &) {
        return std::nullopt;
    }
}

// One line of the repair's account: what stood there and what stands now.
QString toldEntry(const QString &name, const std::optional<QString> &before, const QString &now) {
    return QStringLiteral("   ") + name + QStringLiteral(": ") +
           (before ? QStringLiteral("vorher \"") + *before + QStringLiteral("\"")
                   : QStringLiteral("fehlte")) +
           QStringLiteral(", jetzt \"") + now + QStringLiteral("\"");
}

bool hasFileKey(const QString &file, const QString &key) {
    for (const QString &k : ini::keyNames(file, kEinstellungen))
        if (k.compare(key, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// A store value, or none when the store has no such value.
std::optional<QString> storeValue(const QString &name) {
    const QString a = storeGet(name, QStringLiteral("a"));
    if (a != storeGet(name, QStringLiteral("b")))
        return std::nullopt;
    return a;
}

// Whether the program can take the stored text as its value.
bool readable(const StoreKey &k, const QString &text) {
    try {
        if (std::holds_alternative<int16_t S::*>(k.value))
            TextToInt16(text);
        else if (std::holds_alternative<bool S::*>(k.value))
            TextToBool(text);
        return true;
    } catch (const AppError &) {
        return false;
    }
}

} // namespace

QString appTitle() { return QStringLiteral("Brivex ") + programVersion(); }

QString storeGet(const QString &name, const QString &def) {
    return UserStore::GetSetting(appTitle(), QString::fromLatin1(StoreSection), name, def);
}
void storeSet(const QString &name, const QString &value) {
    UserStore::SaveSetting(appTitle(), QString::fromLatin1(StoreSection), name, value);
}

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

void WriteDefaultSettings(ProgramSettings &s, const QString &settingsFile,
                          const QString &adjustmentsFile, const QString &windowsFolder) {
    takeFirstStartValues(s);
    setFileDefaults(windowsFolder, s);
    s.LegacyIndexP1 = 1;
    s.LegacyIndexP2 = 1;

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
            writeAdjustmentsFile(adjustmentsFile, false, s);
        if (!haveSettings)
            writeSettingsKeys(settingsFile, s);
        batch.commitOrThrow();
    }

    writeFirstStore(s);

    if (haveAdjustments) {
        readAdjustmentTables(adjustmentsFile, s);
        readLegacy(adjustmentsFile, s);
        fitTables(s);
    }
    if (haveSettings) {
        readSettingsKeys(settingsFile, s);
        fitTables(s);
    }
}

bool LoadSettings(ProgramSettings &s, const QString &settingsFile, const QString &adjustmentsFile,
                  const QString &windowsFolder) {
    // A value that is not there (a store that could not be written whole)
    // reads as its default; one that is there and damaged is a type error.
    readStore(s);

    if (!FileExists(settingsFile) && !RecreateSettingsFile(s, settingsFile, windowsFolder))
        return false;
    if (!FileExists(adjustmentsFile) && !RecreateAdjustmentsFile(s, adjustmentsFile))
        return false;

    readFiles(settingsFile, adjustmentsFile, s);
    return true;
}

void ReloadRestoredSettings(ProgramSettings &s, const QString &settingsFile,
                            const QString &adjustmentsFile, bool settingsRestored,
                            bool adjustmentsRestored) {
    if (!settingsRestored && !adjustmentsRestored)
        return;
    // Read into a copy first: a restored file that does not convert leaves
    // the running values as they were.
    ProgramSettings read = s;
    if (adjustmentsRestored) {
        readAdjustmentTables(adjustmentsFile, read);
        readLegacy(adjustmentsFile, read);
    }
    if (settingsRestored)
        readSettingsKeys(settingsFile, read);
    FitTableCount(read.SurchargeTable);
    FitTableCount(read.DiscountTable);
    s = std::move(read);
}

bool RecreateSettingsFile(ProgramSettings &s, const QString &settingsFile,
                          const QString &windowsFolder) {
    run(g_hooks.cursorNormal);
    const int answer = dlg::MsgBox(
        QStringLiteral("Einstellungs-Initialisierungsdatei nicht vorhanden oder defekt!\r"
                       "            Soll eine neue Tandrel.ini erstell werden?"),
        dlg::YesNo + dlg::Exclamation, QStringLiteral("Fehler"));
    if (answer != dlg::Yes)
        return false;
    moveFolderAside(settingsFile);
    setFileDefaults(windowsFolder, s);
    run(g_hooks.editorFontArial);
    ini::WriteBatch batch;
    writeSettingsFile(settingsFile, s);
    batch.commitOrThrow();
    run(g_hooks.cursorHourglass);
    return true;
}

bool RecreateAdjustmentsFile(ProgramSettings &s, const QString &adjustmentsFile) {
    run(g_hooks.cursorNormal);
    const int answer =
        dlg::MsgBox(QStringLiteral("Rabatte Initialisierungsdatei nicht vorhanden oder defekt!\r"
                                   "            Soll eine neue Brivex.ini erstell werden?"),
                    dlg::YesNo + dlg::Exclamation, QStringLiteral("Fehler"));
    if (answer != dlg::Yes)
        return false;
    moveFolderAside(adjustmentsFile);
    s.LegacyIndexP1 = 1;
    s.LegacyIndexP2 = 1;
    ini::WriteBatch batch;
    writeAdjustmentsFile(adjustmentsFile, true, s);
    batch.commitOrThrow();
    run(g_hooks.cursorHourglass);
    return true;
}

void SaveSettings(ProgramSettings &s, const QString &settingsFile, const QString &adjustmentsFile,
                  int windowState) {
    s.SavedWindowState = static_cast<int16_t>(windowState);
    for (const StoreKey &k : kStoreKeys)
        if (held(k))
            storeSet(storeName(k), heldText(k, s));
    // Each file is replaced once, with all of its changes.
    ini::WriteBatch batch;
    writeTables(adjustmentsFile, s);
    writeSettingsKeys(settingsFile, s);
    batch.commitOrThrow();
}

QStringList RepairSettingsStore(const ProgramSettings &s) {
    QStringList told;
    for (const StoreKey &k : kStoreKeys) {
        const QString name = storeName(k);
        const std::optional<QString> stored = storeValue(name);
        // The version and the repair mark are written as the repair writes
        // them; every other value that is there and can be read stays.
        const bool mark = name == QLatin1String("Version") || name == QLatin1String("Sync");
        const QString now =
            !mark && stored && readable(k, *stored) ? *stored : defaultText(k, k.repaired, s);
        storeSet(name, now);
        if (!mark && (stored ? *stored != now : !now.isEmpty()))
            told << toldEntry(name, stored, now);
    }
    return told;
}

SettingsRepair RepairSettingsFiles(const QString &settingsFile, const QString &adjustmentsFile,
                                   const QString &windowsFolder) {
    SettingsRepair report;
    ini::WriteBatch batch;
    auto mend = [&](const QString &file, const auto &keys, QStringList &told) {
        if (!FileExists(file))
            return; // a missing file is offered for re-creation
        for (const FileKey &k : keys) {
            const QString key = keyName(k);
            const bool present = hasFileKey(file, key);
            const QString v = INIGetValue(file, kEinstellungen, key);
            QString now;
            if (k.number) {
                if (convertsToInt16(v) && TextToInt16(v) <= k.most) {
                    if (key == QLatin1String(kVatKey))
                        report.vat = TextToInt16(v);
                    continue;
                }
                // What can still be read of the value stays.
                std::optional<int16_t> n = leadingInt16(v);
                if (n && *n > k.most)
                    n.reset();
                now = n ? num(*n) : QString::fromLatin1(k.def);
                if (key == QLatin1String(kVatKey))
                    report.vat = TextToInt16(now);
            } else {
                // A text is taken as it stands; only a missing one gets its
                // default.
                if (present)
                    continue;
                now = k.def ? QString::fromUtf8(k.def) : defaultSoundFile(windowsFolder);
            }
            INISetValue(file, kEinstellungen, key, now);
            told << toldEntry(key, present ? std::optional<QString>(v) : std::nullopt, now);
        }
    };
    mend(settingsFile, kSettingsKeys, report.settingsFile);
    mend(adjustmentsFile, kAdjustmentsKeys, report.adjustmentsFile);
    batch.commitOrThrow();
    return report;
}

QString RepairReportText(const QStringList &store, const SettingsRepair &files,
                         const QString &settingsFile, const QString &adjustmentsFile) {
    QString text = QStringLiteral("Registrierdatenbank erneuert - Starten Sie Brivex neu!");
    auto part = [&text](const QString &head, const QStringList &entries) {
        if (entries.isEmpty())
            return;
        text += QStringLiteral("\r\r") + head;
        for (const QString &e : entries)
            text += QLatin1Char('\r') + e;
    };
    part(QStringLiteral("In der Registrierdatenbank wurden diese Werte neu gesetzt:"), store);
    for (const auto &[file, entries] : {std::pair{&settingsFile, &files.settingsFile},
                                        std::pair{&adjustmentsFile, &files.adjustmentsFile}})
        part(QStringLiteral("In ") + QDir::toNativeSeparators(*file) +
                 QStringLiteral(" wurden diese Einträge neu gesetzt:"),
             *entries);
    if (files.vat)
        text += QStringLiteral("\r\rBeim nächsten Start wird mit ") + num(*files.vat) +
                QStringLiteral(" % Mwst. gerechnet. Bitte prüfen Sie den Satz unter "
                               "Optionen > Einstellungen, bevor Sie Preise berechnen.");
    return text;
}

} // namespace brivex
