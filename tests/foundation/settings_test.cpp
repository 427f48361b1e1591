// Settings files and the per-user store: defaults, load, save, re-creation,
// conversion errors and the repair.
#include "TestEnv.h"
#include "core/formats/IniFile.h"
#include "core/foundation/AppState.h"
#include "core/foundation/Settings.h"
#include "core/foundation/modGlobal.h"
#include "core/platform/AppError.h"
#include "core/platform/Dialogs.h"
#include "core/platform/UserStore.h"

#include <QDir>
#include <QFile>

using namespace brivex;
using namespace brivex::test;

namespace {

// Fixture for the settings tests. `settings` holds what the last firstStart or load produced.
// `sf()` is the settings file and `af()` the adjustments file (Brivex.ini), both inside the test
// environment's folder. `win()` is the folder passed to default-writing and loading.
class SettingsTest : public BrivexTest {
  protected:
    ProgramSettings settings;
    QString sf() const { return env.file(QStringLiteral("Tandrel.ini")); }
    QString af() const { return env.file(QStringLiteral("Brivex.ini")); }
    QString win() const { return QStringLiteral("/opt/brivex/res"); }
    // The per-user store is read and written under the program's title, always in section "Prog".
    // `store` returns the stored text and `setStore` overwrites one key.
    QString store(const char *key) const {
        return GetSetting(settings::appTitle(), QStringLiteral("Prog"), QString::fromLatin1(key));
    }
    void setStore(const char *key, const QString &v) {
        SaveSetting(settings::appTitle(), QStringLiteral("Prog"), QString::fromLatin1(key), v);
    }
    // Fills `settings` as well as writing files and store values: the first test checks `settings`
    // fields right after this call, without loading.
    void firstStart() { WriteDefaultSettings(settings, sf(), af(), win()); }
    // Load in a fresh process state.
    bool load() {
        // Resetting `settings` first means each check sees only what LoadSettings read, not values
        // left over from an earlier firstStart or save.
        settings = ProgramSettings{};
        return LoadSettings(settings, sf(), af(), win());
    }
    // Gives the AppError number from a load, or 0 when nothing was thrown. The bool result of load
    // is dropped, so a load that returns false also counts as 0 here.
    int loadError() {
        try {
            load();
        } catch (const AppError &e) {
            return e.number;
        }
        return 0;
    }
};

QByteArray crlf(const QString &text) {
    QString t = text;
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return ini::encodeAnsi(t);
}

TEST_F(SettingsTest, FirstStartWritesTheDefaultsInOrder) {
    ASSERT_TRUE(settings::IsFirstStart());
    firstStart();
    // Compared byte for byte, so key order matters. The header section comes first, then
    // Einstellungen. Snd is win() followed by MEDIA/Chimes.wav.
    EXPECT_EQ(readBytes(sf()),
              crlf(QStringLiteral("[Brivex 1.4 INI-Datei]\nVersion=1.4\n[Einstellungen]\nMwst=16\n"
                                  "Maßeinheit=mm\nIndex1=1\nIndex2=1\nTVorn=0\nLZ=1\n"
                                  "Snd=/opt/brivex/res/MEDIA/Chimes.wav\n")));
    EXPECT_EQ(readBytes(af()),
              crlf(QStringLiteral("[Einstellungen]\nIndexp1=1\nIndexp2=1\n"
                                  "[Brivex 1.4 Rabatte-INI-Datei]\nVersion=1.4\n[Rabatte]\n"
                                  "[RabatteTip]\n[Rabatte2]\n[RabatteTip2]\n[Versalienhöhe]\n")));
    EXPECT_TRUE(readBytes(sf()).contains("Ma\xDF"
                                         "einheit")); // Windows-1252

    // Lists every store value a first start writes, empty ones included. Beeper is stored as the
    // text "False", not as a number.
    const std::pair<const char *, const char *> values[] = {
        {"RGF", "15"},      {"Sync", "0"},    {"FA", ""},    {"Version", "1.4"},
        {"WinState", "0"},  {"LastFile", ""}, {"Kunde", ""}, {"Kommentar", ""},
        {"S1", "0"},        {"S2", "0"},      {"S3", "0"},   {"S4", "1"},
        {"S5", "1"},        {"S6", "0"},      {"S7", "0"},   {"AlarmAktiv", "1"},
        {"Beeper", "False"}};
    for (auto [k, v] : values)
        EXPECT_EQ(store(k), QString::fromLatin1(v)) << k;
    // Once Version holds "1.4", IsFirstStart turns false.
    EXPECT_FALSE(settings::IsFirstStart());
    // The store is keyed by the program's title.
    EXPECT_TRUE(QFile::exists(userStorePath(QStringLiteral("Brivex 1.4"))));

    EXPECT_EQ(settings.VatPercent, 16);
    EXPECT_EQ(settings.HeightUnit, "mm");
    // A table count is one more than its filled rows. The defaults Index1=1 and Index2=1 therefore
    // mean both tables start with no rows.
    EXPECT_EQ(settings.SurchargeTable.count, 1);
    EXPECT_EQ(settings.DiscountTable.count, 1);
    EXPECT_EQ(settings.CountBlanks, 1);
    EXPECT_EQ(settings.VersionText, "1.4");
}

// Only the exact text "1.4" ends the first start. An empty value, a trailing zero, a comma
// decimal, a leading space or an older version all still count as a first start.
TEST_F(SettingsTest, VersionOtherThanExactlyOnePointFourIsAFirstStart) {
    for (const char *v : {"", "1.40", "1,4", " 1.4", "1.3"}) {
        setStore("Version", QString::fromLatin1(v));
        EXPECT_TRUE(settings::IsFirstStart()) << v;
    }
    setStore("Version", QStringLiteral("1.4"));
    EXPECT_FALSE(settings::IsFirstStart());
}

TEST_F(SettingsTest, SaveThenLoadGivesTheSameValues) {
    firstStart();
    settings.VatPercent = 19;
    settings.HeightUnit = QStringLiteral("cm");
    settings.CalculatorOnTop = 1;
    settings.CountBlanks = 0;
    // The company address keeps its "\r\n" line break and its non-ASCII letters through save and
    // load.
    settings.CompanyAddress = QStringLiteral("Schilder Müller\r\nHauptstraße 1");
    settings.LastFile = QStringLiteral("/home/u/angebot.rtf");
    settings.ReminderSignal = true;
    // Rows are counted from 1. With rows 1 and 2 filled, count is 3, following the
    // count-is-rows-plus-one rule.
    settings.SurchargeTable.values[1] = QStringLiteral("5 %");
    settings.SurchargeTable.remarks[1] = QStringLiteral("Eilauftrag");
    settings.SurchargeTable.values[2] = QStringLiteral("12.50 EUR");
    settings.SurchargeTable.remarks[2] = QStringLiteral("k.A.");
    settings.SurchargeTable.count = 3;
    settings.DiscountTable.values[1] = QStringLiteral("2.5 %");
    settings.DiscountTable.remarks[1] = QStringLiteral("Stammkunde");
    settings.DiscountTable.count = 2;
    SaveSettings(settings, sf(), af(), 2);
    EXPECT_EQ(store("WinState"), "2");

    ASSERT_TRUE(load());
    EXPECT_EQ(settings.VatPercent, 19);
    EXPECT_EQ(settings.HeightUnit, "cm");
    EXPECT_EQ(settings.CalculatorOnTop, 1);
    EXPECT_EQ(settings.CountBlanks, 0);
    EXPECT_EQ(settings.CompanyAddress, "Schilder Müller\r\nHauptstraße 1");
    EXPECT_EQ(settings.LastFile, "/home/u/angebot.rtf");
    EXPECT_TRUE(settings.ReminderSignal);
    EXPECT_EQ(settings.SavedWindowState, 2);
    EXPECT_EQ(settings.SurchargeTable.count, 3);
    EXPECT_EQ(settings.SurchargeTable.values[2], "12.50 EUR");
    EXPECT_EQ(settings.SurchargeTable.remarks[1], "Eilauftrag");
    EXPECT_EQ(settings.DiscountTable.count, 2);
    EXPECT_EQ(settings.DiscountTable.values[1], "2.5 %");
    // LegacyIndexP1 and LegacyIndexP2 come from the adjustments file's Indexp1 and Indexp2. Both
    // still hold their default of 1.
    EXPECT_EQ(settings.LegacyIndexP1, 1);
    EXPECT_EQ(settings.LegacyIndexP2, 1);
    // Surcharge values are saved as bare lines under [Rabatte], in row order, with [RabatteTip]
    // following directly after the last one.
    EXPECT_TRUE(readBytes(af()).contains("[Rabatte]\r\n5 %\r\n12.50 EUR\r\n[RabatteTip]"));
}

TEST_F(SettingsTest, EveryStoreValueTheExitWritesIsReadBackAndOnlyThose) {
    firstStart();
    settings.RgfSetting = QStringLiteral("7");
    settings.SyncSetting = QStringLiteral("1");
    settings.CompanyAddress = QStringLiteral("Firma");
    settings.LastFile = QStringLiteral("/home/u/a.rtf");
    settings.ReminderSignal = true;
    // Kunde is not part of `settings`. Setting it here checks that SaveSettings leaves such a key
    // alone. S4 likewise keeps its first-start value of "1".
    setStore("Kunde", QStringLiteral("Meier"));
    SaveSettings(settings, sf(), af(), 1);
    const std::pair<const char *, const char *> stored[] = {
        {"RGF", "7"},       {"Sync", "1"},      {"FA", "Firma"},
        {"Version", "1.4"}, {"WinState", "1"},  {"LastFile", "/home/u/a.rtf"},
        {"Beeper", "True"}, {"Kunde", "Meier"}, // a window's own value: the exit leaves it
        {"S4", "1"}};
    for (auto [k, v] : stored)
        EXPECT_EQ(store(k), QString::fromUtf8(v)) << k;
    ASSERT_TRUE(load());
    EXPECT_EQ(settings.RgfSetting, "7");
    EXPECT_EQ(settings.SyncSetting, "1");
    EXPECT_EQ(settings.CompanyAddress, "Firma");
    EXPECT_EQ(settings.VersionText, "1.4");
    EXPECT_EQ(settings.SavedWindowState, 1);
    EXPECT_EQ(settings.LastFile, "/home/u/a.rtf");
    EXPECT_TRUE(settings.ReminderSignal);
}

TEST_F(SettingsTest, DamagedValuesGiveTheRunTimeErrors) {
    struct Case {
        const char *where; // "S" settings file, "A" adjustments file, "P" store
        const char *key;
        const char *value; // nullptr: remove
        int error;
    };
    // Settings-file values that are missing, empty or not numbers are TypeMismatch. 40000 and
    // -32769 lie outside int16 and give Overflow. Indexp2 beyond the allowed range gives
    // IndexOutOfRange, while 0 is accepted. Spaces around " 19 " are tolerated. Beeper accepts
    // "true" but rejects "1".
    const Case cases[] = {
        {"S", "LZ", "abc", err::TypeMismatch},
        {"S", "LZ", nullptr, err::TypeMismatch},
        {"S", "Mwst", "", err::TypeMismatch},
        {"S", "Mwst", "40000", err::Overflow},
        {"S", "Index1", "-32769", err::Overflow},
        {"S", "TVorn", "1x", err::TypeMismatch},
        {"A", "Indexp2", "501", err::IndexOutOfRange},
        {"A", "IndexP1", "x", err::TypeMismatch},
        // A missing store value reads as its default, a damaged one is an error.
        {"P", "WinState", nullptr, 0},
        {"P", "Beeper", nullptr, 0},
        {"P", "WinState", "", err::TypeMismatch},
        {"P", "Beeper", "1", err::TypeMismatch},
        {"P", "WinState", "70000", err::Overflow},
        {"S", "Mwst", " 19 ", 0},
        {"A", "Indexp2", "0", 0},
        {"P", "Beeper", "true", 0},
        {"P", "RGF", nullptr, 0},
    };
    // Each case starts from removed files and an emptied store, then a fresh first start. This
    // keeps one case's damage from leaking into the next.
    for (const Case &c : cases) {
        QFile::remove(sf());
        QFile::remove(af());
        DeleteSetting(settings::appTitle(), QStringLiteral("Prog"));
        firstStart();
        const QString key = QString::fromLatin1(c.key);
        // A null value means the key is removed. An empty string is written as an empty value, and
        // for Mwst or WinState that is a TypeMismatch.
        const QString value = c.value ? QString::fromLatin1(c.value) : QString();
        if (*c.where == 'P') {
            if (c.value)
                setStore(c.key, value);
            else
                DeleteSetting(settings::appTitle(), QStringLiteral("Prog"), key);
        } else {
            const QString file = *c.where == 'S' ? sf() : af();
            if (c.value)
                ini::writeString(file, QStringLiteral("Einstellungen"), key, value);
            else
                ini::deleteKey(file, QStringLiteral("Einstellungen"), key);
        }
        EXPECT_EQ(loadError(), c.error)
            << c.where << " " << c.key << "=" << (c.value ? c.value : "(none)");
    }
}

// TextToInt16 rounds halves to the even neighbour: 2.5 gives 2 and 3.5 gives 4. 32768, one past
// the int16 maximum, throws, as do a comma decimal and a lone minus sign.
TEST_F(SettingsTest, TextToInt16) {
    EXPECT_EQ(settings::TextToInt16(QStringLiteral("16")), 16);
    EXPECT_EQ(settings::TextToInt16(QStringLiteral("-32768")), -32768);
    EXPECT_EQ(settings::TextToInt16(QStringLiteral("2.5")), 2); // half to even
    EXPECT_EQ(settings::TextToInt16(QStringLiteral("3.5")), 4);
    EXPECT_THROW(settings::TextToInt16(QStringLiteral("32768")), AppError);
    EXPECT_THROW(settings::TextToInt16(QStringLiteral("1,5")), AppError);
    EXPECT_THROW(settings::TextToInt16(QStringLiteral("-")), AppError);
}

// With Indexp2=2, only the sections Einstellungen1 and Einstellungen2 are read. Einstellungen3
// exists but is ignored, so LegacyPrices[3] stays empty.
TEST_F(SettingsTest, LegacyPriceSectionsAreReadUpToIndexp2) {
    firstStart();
    ini::writeString(af(), QStringLiteral("Einstellungen"), QStringLiteral("Indexp2"),
                     QStringLiteral("2"));
    ini::writeString(af(), QStringLiteral("Einstellungen1"), QStringLiteral("Preise2"),
                     QStringLiteral("a"));
    ini::writeString(af(), QStringLiteral("Einstellungen2"), QStringLiteral("Preise2"),
                     QStringLiteral("b"));
    ini::writeString(af(), QStringLiteral("Einstellungen3"), QStringLiteral("Preise2"),
                     QStringLiteral("c"));
    ASSERT_TRUE(load());
    EXPECT_EQ(settings.LegacyPrices[1], "a");
    EXPECT_EQ(settings.LegacyPrices[2], "b");
    EXPECT_EQ(settings.LegacyPrices[3], "");
}

TEST_F(SettingsTest, MissingSettingsFileAskedForAndNoWritesNothing) {
    firstStart();
    QFile::remove(sf());
    const QByteArray adjustments = readBytes(af());
    // Answers are queued before the load that shows the box. A No makes load return false and
    // leaves both files as they were, the adjustments file byte for byte.
    dlg::scriptAnswer(dlg::No);
    EXPECT_FALSE(load());
    ASSERT_EQ(dlg::shownBoxes().size(), 1u);
    const dlg::ShownBox &box = dlg::shownBoxes()[0];
    // The prompt, style and title are matched exactly, including the "\r", the run of spaces and
    // the spelling "erstell".
    EXPECT_EQ(box.prompt, "Einstellungs-Initialisierungsdatei nicht vorhanden oder defekt!\r"
                          "            Soll eine neue Tandrel.ini erstell werden?");
    EXPECT_EQ(box.style, dlg::YesNo + dlg::Exclamation);
    EXPECT_EQ(box.title, "Fehler");
    EXPECT_FALSE(QFile::exists(sf()));
    EXPECT_EQ(readBytes(af()), adjustments);
}

TEST_F(SettingsTest, MissingFilesAreRecreatedOnYes) {
    firstStart();
    const QByteArray settingsBytes = readBytes(sf());
    const QByteArray adjustmentsBytes = readBytes(af());
    QFile::remove(sf());
    QFile::remove(af());
    // One Yes is queued per missing file. The settings file is asked about first, then the
    // adjustments file, so the second box shown is the adjustments prompt.
    dlg::scriptAnswer(dlg::Yes);
    dlg::scriptAnswer(dlg::Yes);
    ASSERT_TRUE(load());
    ASSERT_EQ(dlg::shownBoxes().size(), 2u);
    EXPECT_EQ(dlg::shownBoxes()[1].prompt,
              "Rabatte Initialisierungsdatei nicht vorhanden oder defekt!\r"
              "            Soll eine neue Brivex.ini erstell werden?");
    EXPECT_EQ(readBytes(sf()), settingsBytes);
    EXPECT_NE(readBytes(af()), adjustmentsBytes);
    EXPECT_EQ(readBytes(af()),
              crlf(QStringLiteral("[Brivex 1.4 Rabatte-INI-Datei]\nVersion=1.4\n[Einstellungen]\n"
                                  "Indexp1=1\nIndexp2=1\n[Rabatte]\n[RabatteTip]\n[Rabatte2]\n"
                                  "[RabatteTip2]\n[Versalienhöhe]\n")));
}

// With only the adjustments file missing, a No leaves it absent and the settings file untouched.
TEST_F(SettingsTest, AdjustmentsFileNoEndsWithNothingWritten) {
    firstStart();
    QFile::remove(af());
    const QByteArray settingsBytes = readBytes(sf());
    dlg::scriptAnswer(dlg::No);
    EXPECT_FALSE(load());
    EXPECT_FALSE(QFile::exists(af()));
    EXPECT_EQ(readBytes(sf()), settingsBytes);
}

TEST_F(SettingsTest, LongSoundPathIsReadWholeAndStoredBackWhole) {
    firstStart();
    const QString longPath =
        QStringLiteral("/home/benutzer/Klänge/Erinnerungen/Glocke am Morgen.wav");
    // Guards the premise that the path is longer than 31 characters. It must survive a load and a
    // second save without being cut.
    ASSERT_GT(longPath.size(), 31);
    settings.ReminderSoundFile = longPath;
    SaveSettings(settings, sf(), af(), 0);
    ASSERT_TRUE(load());
    EXPECT_EQ(settings.ReminderSoundFile, longPath);
    SaveSettings(settings, sf(), af(), 0);
    EXPECT_EQ(ini::readString(sf(), QStringLiteral("Einstellungen"), QStringLiteral("Snd")),
              longPath);
}

// The counts follow the stored rows, not the Index values. Three Rabatte lines give a count of 4,
// and one Rabatte2 line gives 2 even though Index2 was set to 9. The save then writes Index1=4 and
// Index2=2, and row 4 stays empty as the one past the last row.
TEST_F(SettingsTest, CountsAreTakenFromTheStoredRows) {
    firstStart();
    // Rows in Brivex.ini, counts 1 in a re-created Tandrel.ini.
    ini::writeSectionLines(af(), QStringLiteral("Rabatte"), {"5 %", "10.00 EUR", "7 %"});
    ini::writeSectionLines(af(), QStringLiteral("RabatteTip"), {"a", "b", "c"});
    ini::writeSectionLines(af(), QStringLiteral("Rabatte2"), {"3 %"});
    ini::writeSectionLines(af(), QStringLiteral("RabatteTip2"), {"k.A."});
    ini::writeString(sf(), QStringLiteral("Einstellungen"), QStringLiteral("Index2"),
                     QStringLiteral("9"));
    ASSERT_TRUE(load());
    EXPECT_EQ(settings.SurchargeTable.count, 4);
    EXPECT_EQ(settings.DiscountTable.count, 2);
    EXPECT_TRUE(settings.SurchargeTable.values[4].isEmpty());
    SaveSettings(settings, sf(), af(), 0);
    EXPECT_EQ(ini::readSection(af(), QStringLiteral("Rabatte")),
              QStringList({"5 %", "10.00 EUR", "7 %"}));
    EXPECT_EQ(ini::readString(sf(), QStringLiteral("Einstellungen"), QStringLiteral("Index1")),
              "4");
    EXPECT_EQ(ini::readString(sf(), QStringLiteral("Einstellungen"), QStringLiteral("Index2")),
              "2");
}

TEST_F(SettingsTest, MoreThan105LinesAreCutAndTheCountStaysInRange) {
    firstStart();
    QStringList lines;
    // Writes 120 lines. The table keeps them up to row 105, and its count is held at
    // AdjustmentTable::MaxCount instead of following the 120 lines.
    for (int i = 1; i <= 120; ++i)
        lines << QStringLiteral("%1 %").arg(i);
    ini::writeSectionLines(af(), QStringLiteral("Rabatte"), lines);
    ASSERT_TRUE(load());
    EXPECT_EQ(settings.SurchargeTable.values[105], "105 %");
    EXPECT_EQ(settings.SurchargeTable.count, AdjustmentTable::MaxCount);
}

TEST_F(SettingsTest, FirstStartKeepsAndReadsFilesThatAreThere) {
    firstStart();
    ini::writeSectionLines(af(), QStringLiteral("Rabatte"), {"5 %"});
    ini::writeSectionLines(af(), QStringLiteral("RabatteTip"), {"Eilauftrag"});
    ini::writeString(sf(), QStringLiteral("Einstellungen"), QStringLiteral("Mwst"),
                     QStringLiteral("19"));
    const QByteArray settingsBytes = readBytes(sf());
    const QByteArray adjustmentsBytes = readBytes(af());
    // Another user: an empty store.
    DeleteSetting(settings::appTitle(), QStringLiteral("Prog"));
    settings = ProgramSettings{};
    ASSERT_TRUE(settings::IsFirstStart());
    firstStart();
    // A first start with both files already present keeps their bytes and reads them: Mwst 19 and
    // one surcharge row, which gives a count of 2. It still writes Version=1.4 to the store.
    EXPECT_EQ(readBytes(sf()), settingsBytes);
    EXPECT_EQ(readBytes(af()), adjustmentsBytes);
    EXPECT_EQ(settings.VatPercent, 19);
    EXPECT_EQ(settings.SurchargeTable.values[1], "5 %");
    EXPECT_EQ(settings.SurchargeTable.count, 2);
    EXPECT_EQ(store("Version"), "1.4");
}

TEST_F(SettingsTest, RepairKeepsWhatCanBeReadAndMendsTheRest) {
    // The damage is spread over all three places. In the store, Beeper is invalid and WinState is
    // missing. In the settings file, LZ is not a number, Mwst is missing and Index1 is "3 Zeilen",
    // while TVorn is set to a valid "1". In the adjustments file, Indexp2 is out of range.
    firstStart();
    setStore("Kunde", QStringLiteral("Meier"));
    setStore("Beeper", QStringLiteral("vielleicht"));
    DeleteSetting(settings::appTitle(), QStringLiteral("Prog"), QStringLiteral("WinState"));
    ini::writeString(sf(), QStringLiteral("Einstellungen"), QStringLiteral("LZ"),
                     QStringLiteral("abc"));
    ini::deleteKey(sf(), QStringLiteral("Einstellungen"), QStringLiteral("Mwst"));
    ini::writeString(sf(), QStringLiteral("Einstellungen"), QStringLiteral("TVorn"),
                     QStringLiteral("1"));
    ini::writeString(sf(), QStringLiteral("Einstellungen"), QStringLiteral("Index1"),
                     QStringLiteral("3 Zeilen"));
    ini::writeString(af(), QStringLiteral("Einstellungen"), QStringLiteral("Indexp2"),
                     QStringLiteral("9999"));
    EXPECT_EQ(loadError(), err::TypeMismatch);

    // The returned lines name only the values that were mended. Readable values such as Kunde are
    // kept and not reported. Each line is three spaces and the key, then either "fehlte, jetzt"
    // with the new value for a missing one, or "vorher" and "jetzt" for a replaced one.
    const QStringList storeTold = RepairSettingsStore(settings);
    EXPECT_EQ(store("Sync"), "1");
    EXPECT_EQ(store("Kunde"), "Meier"); // readable: kept
    EXPECT_EQ(store("WinState"), "0");
    EXPECT_EQ(store("Beeper"), "False");
    EXPECT_EQ(storeTold,
              (QStringList{QStringLiteral("   WinState: fehlte, jetzt \"0\""),
                           QStringLiteral("   Beeper: vorher \"vielleicht\", jetzt \"False\"")}));
    // The settings-file lines come in the order Mwst, Index1, LZ. TVorn is readable, so it does
    // not appear. Because Mwst was mended to 16, files.vat holds 16.
    const SettingsRepair files = RepairSettingsFiles(sf(), af(), settings::windowsFolderPath());
    EXPECT_EQ(files.settingsFile,
              (QStringList{QStringLiteral("   Mwst: fehlte, jetzt \"16\""),
                           QStringLiteral("   Index1: vorher \"3 Zeilen\", jetzt \"3\""),
                           QStringLiteral("   LZ: vorher \"abc\", jetzt \"1\"")}));
    EXPECT_EQ(files.adjustmentsFile,
              QStringList{QStringLiteral("   Indexp2: vorher \"9999\", jetzt \"1\"")});
    EXPECT_EQ(files.vat, std::optional<int16_t>(16));
    // The report starts with the store part, joins its lines with "\r", and names each file by its
    // native path. It ends with a warning about the VAT rate because Mwst was reset to 16.
    const QString text = RepairReportText(storeTold, files, sf(), af());
    EXPECT_TRUE(text.startsWith(
        QStringLiteral("Registrierdatenbank erneuert - Starten Sie Brivex neu!\r\r"
                       "In der Registrierdatenbank wurden diese Werte neu gesetzt:\r"
                       "   WinState: fehlte, jetzt \"0\"\r")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("In ") + QDir::toNativeSeparators(af()) +
                              QStringLiteral(" wurden diese Einträge neu gesetzt:\r"
                                             "   Indexp2: vorher \"9999\", jetzt \"1\"")))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("Beim nächsten Start wird mit 16 % Mwst. gerechnet. "
                                             "Bitte prüfen Sie den Satz unter Optionen > "
                                             "Einstellungen, bevor Sie Preise berechnen.")));
    // After the repair, load succeeds. The mended LZ and Mwst give CountBlanks 1 and VatPercent
    // 16, TVorn keeps its 1, and Indexp2 is back to 1.
    EXPECT_EQ(loadError(), 0);
    EXPECT_EQ(settings.CountBlanks, 1);
    EXPECT_EQ(settings.VatPercent, 16);
    EXPECT_EQ(settings.CalculatorOnTop, 1); // sound values stay
    EXPECT_EQ(settings.LegacyIndexP2, 1);
}

} // namespace
