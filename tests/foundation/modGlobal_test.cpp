/*
 * Tests the INI helpers of modGlobal against real files in the test environment: single values,
 * array sections of bare lines, fixed slot tables, the section size limit, how failed writes are
 * reported, and the file and path helpers. Each test checks the raw file bytes, what comes back on
 * reading, and dlg::shownBoxes, which records the message boxes shown. The error tests also read
 * ErrorLabel and the error log file back with ini::readString.
 */
#include "TestEnv.h"
#include "core/formats/IniFile.h"
#include "core/foundation/AppState.h"
#include "core/foundation/ErrorHandling.h"
#include "core/foundation/ErrorLog.h"
#include "core/foundation/SystemReport.h"
#include "core/foundation/modGlobal.h"
#include "core/platform/Dialogs.h"

#include <QDir>
#include <QFile>

using namespace brivex;
using brivex::test::readBytes;
using brivex::test::writeBytes;

namespace {
QString S(const char *s) { return QString::fromUtf8(s); }
} // namespace

class ModGlobal : public brivex::test::BrivexTest {
  protected:
    // A path only; the file is created by the first write, or by writeBytes where a test needs set
    // contents.
    QString file = env.file(QStringLiteral("Tandrel.ini"));
};

// v40 has 40 characters, so v40.left(31) is "0123456789012345678901234567890"; the reads also
// spell the section and key in other cases than the writes.
TEST_F(ModGlobal, ValuesAreCutTo31CharactersAndFoundWithoutCase) {
    const QString v40 = S("0123456789012345678901234567890123456789");
    INISetValue(file, S("Einstellungen"), S("Indexp1"), v40);
    EXPECT_EQ(INIGetValue(file, S("Einstellungen"), S("IndexP1")), v40.left(31));
    // Writing the key again under the same spelling replaces its line rather than adding one, as
    // the raw bytes below show.
    INISetValue(file, S("Einstellungen"), S("Indexp1"), v40.left(31));
    EXPECT_EQ(INIGetValue(file, S("einstellungen"), S("INDEXP1")), v40.left(31));
    // An empty value reads back empty; its key line stays.
    INISetValue(file, S("Einstellungen"), S("Leer"), QString());
    EXPECT_EQ(INIGetValue(file, S("Einstellungen"), S("Leer")), QString());
    // Lines end in CR LF, and the key keeps the spelling it was first written with.
    EXPECT_EQ(
        readBytes(file),
        QByteArray("[Einstellungen]\r\nIndexp1=0123456789012345678901234567890\r\nLeer=\r\n"));
    // Missing key, section or file: empty, and nothing is created.
    EXPECT_EQ(INIGetValue(file, S("Einstellungen"), S("Fehlt")), QString());
    EXPECT_EQ(INIGetValue(file, S("Fehlt"), S("Indexp1")), QString());
    const QString none = env.file(S("none.ini"));
    EXPECT_EQ(INIGetValue(none, S("a"), S("b")), QString());
    // Reading a missing file does not create it.
    EXPECT_FALSE(QFile::exists(none));
    EXPECT_TRUE(dlg::shownBoxes().empty());
}

// Array sections hold bare lines without "key=".
TEST_F(ModGlobal, SetArrayStopsAtFirstEmptyElementAndGetArrayKeepsUnfilledSlots) {
    writeBytes(file,
               QByteArray("[Rabatte]\r\nalt1\r\nalt2\r\nalt3\r\n[Einstellungen]\r\nLZ=1\r\n"));
    // The empty third element ends the write, so "nie" never reaches the file.
    INISetArray(file, S("Rabatte"), QStringList{S("5 %"), S("2.50 EUR"), QString(), S("nie")});
    // The section's lines are replaced where it stands, in one write.
    EXPECT_EQ(readBytes(file),
              QByteArray("[Rabatte]\r\n5 %\r\n2.50 EUR\r\n[Einstellungen]\r\nLZ=1\r\n"));
    // Slots read from the file are overwritten; slots past the last line read keep their old
    // values.
    QStringList back{S("x"), S("x"), S("drei"), S("vier")};
    INIGetArray(file, S("Rabatte"), back);
    EXPECT_EQ(back, (QStringList{S("5 %"), S("2.50 EUR"), S("drei"), S("vier")}));
    // Every element empty: the section is left without lines.
    INISetArray(file, S("Rabatte"), QStringList{QString(), QString()});
    EXPECT_EQ(readBytes(file), QByteArray("[Rabatte]\r\n[Einstellungen]\r\nLZ=1\r\n"));
    INIGetArray(file, S("Rabatte"), back);
    INIGetArray(file, S("Fehlt"), back);
    // An empty section and a missing section both leave every slot as it was.
    EXPECT_EQ(back, (QStringList{S("5 %"), S("2.50 EUR"), S("drei"), S("vier")}));
    EXPECT_TRUE(dlg::shownBoxes().empty());
}

TEST_F(ModGlobal, AdjustmentTableSlotsRoundTripAndExtraLinesAreDropped) {
    AdjustmentTable t;
    t.values[1] = S("0.00 EUR -> FEST");
    t.values[2] = S("10 %");
    t.values[3] = S("[Eilzuschlag] 25.00 EUR"); // would read back as a section header
    // Slot 0 is empty, yet slots 1 to 3 arrive, so writing a slot table starts at slot 1.
    INISetArray(file, S("Rabatte"), t.values);
    AdjustmentTable back;
    back.values[4] = S("bleibt");
    INIGetArray(file, S("Rabatte"), back.values);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(back.values[i], t.values[i]) << i;
    // t.values[4] is empty, so the write stopped after slot 3 and reading leaves slot 4 alone.
    EXPECT_EQ(back.values[4], S("bleibt"));
    EXPECT_EQ(back.values[0], QString()); // slot 0 is never touched
    // Only one section exists: the bracketed value in slot 3 was not taken as a new header when
    // read back.
    EXPECT_EQ(ini::sectionNames(file), QStringList{S("Rabatte")});

    // 120 lines into 105 slots: 1..105 filled, the rest dropped silently.
    QStringList many;
    for (int i = 1; i <= 120; ++i)
        many << QString::number(i);
    ini::writeSectionLines(file, S("Viele"), many);
    INIGetArray(file, S("Viele"), back.remarks);
    EXPECT_EQ(back.remarks[1], S("1"));
    EXPECT_EQ(back.remarks[105], S("105"));
    EXPECT_TRUE(dlg::shownBoxes().empty());
}

TEST_F(ModGlobal, SectionBufferOf32767DropsTheLineThatNoLongerFits) {
    // 105 lines of 400 characters: each takes 401 with its NUL; 81 fit in the
    // 32765 characters left before the final two NULs.
    std::array<QString, 106> lines;
    // The letter changes with i, so a line landing in the wrong slot would fail the comparison.
    for (int i = 1; i <= 105; ++i)
        lines[i] = QString(400, QChar(u'a' + i % 26));
    INISetArray(file, S("Lang"), lines);
    std::array<QString, 106> back;
    back.fill(S("alt"));
    INIGetArray(file, S("Lang"), back);
    EXPECT_EQ(back[1], lines[1]);
    EXPECT_EQ(back[81], lines[81]);
    // 82 lines would need 82 × 401 = 32882 characters, more than 32765, so slot 82 keeps "alt".
    EXPECT_EQ(back[82], S("alt"));
    EXPECT_EQ(back[105], S("alt"));
}

TEST_F(ModGlobal, SetArrayWithoutElementsIsError5AndTheSectionStaysDeleted) {
    writeBytes(file, QByteArray("[Rabatte]\r\nalt\r\n[B]\r\nk=v\r\n"));
    // The section is removed first, so it stays deleted even though error 5 follows.
    INISetArray(file, S("Rabatte"), IniSlots{nullptr, 1, 0});
    EXPECT_EQ(readBytes(file), QByteArray("[B]\r\nk=v\r\n"));
    ASSERT_EQ(dlg::shownBoxes().size(), 1u);
    EXPECT_EQ(dlg::shownBoxes()[0].title, S("Fehler"));
    EXPECT_EQ(ErrorLabel, S("modGlobal-INISetArray"));
    EXPECT_EQ(ini::readString(errorLogPath(), S("Fehlermeldung"), S("Fehlernummer")), S("5"));
}

// When every write fails, INISetValue reports once and the log it writes
// stays quiet: the two never call each other without end.
TEST_F(ModGlobal, FailingWritesDoNotRecurseBetweenSetValueAndTheLog) {
    // From here on, every INI write fails with PermissionDenied.
    modGlobalSeams::setFailingIniWrites(err::PermissionDenied);
    INISetValue(file, S("Einstellungen"), S("Mwst"), S("16"));
    ASSERT_EQ(dlg::shownBoxes().size(), 1u);
    EXPECT_EQ(ErrorLabel, S("modGlobal-INISetValue"));
    // A second error still shows its box, but its log write fails as well, so no log file appears
    // and the busy flag is clear again afterwards.
    trapErrors(S("MAIN-Calc"), [] { throw AppError(err::Overflow); });
    EXPECT_EQ(dlg::shownBoxes().size(), 2u);
    EXPECT_FALSE(QFile::exists(errorLogPath()));
    EXPECT_FALSE(ErrorLogBusy());
    // Once writes work again the log is written as usual.
    modGlobalSeams::setFailingIniWrites(0);
    WriteErrorLog(6, S("Überlauf"), S("MAIN-Calc"));
    EXPECT_EQ(ini::readString(errorLogPath(), S("Fehlermeldung"), S("Fehlerprozedur")),
              S("MAIN-Calc"));
}

TEST_F(ModGlobal, FileExistsFindsVisibleOrdinaryFilesOnly) {
    const QString ro = env.file(S("ro.ini")), hidden = env.file(S(".hidden")),
                  dir = env.file(S("Ordner"));
    writeBytes(ro, "x");
    // A read-only file still counts as existing.
    QFile::setPermissions(ro, QFileDevice::ReadOwner);
    writeBytes(hidden, "x");
    QDir().mkpath(dir);
    struct Case {
        QString path;
        bool expect;
    };
    const Case cases[] = {
        {ro, true},
        {hidden, false},
        {dir, false},
        {env.file(S("fehlt.ini")), false},
        {QString(), false},
        {env.file(S("r?.ini")), true},
        {env.file(S("*.ini")), true},
        {env.file(S("*.txt")), false},
        {env.file(S("no/such/dir/x.ini")), false},
        {env.file(S(".hid*")), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FileExists(c.path), c.expect) << c.path.toStdString();
    // Puts owner write back on the file.
    QFile::setPermissions(ro, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// The result has one separator whether or not the folder ends in one; "/" gives "/Error.log", not
// "//Error.log".
TEST(JoinPath, OneSeparatorBetweenFolderAndName) {
    EXPECT_EQ(joinPath(S("/"), S("Error.log")), S("/Error.log"));
    EXPECT_EQ(joinPath(S("/opt/brivex"), S("Error.log")), S("/opt/brivex/Error.log"));
    EXPECT_EQ(joinPath(S("/opt/brivex/"), S("Error.log")), S("/opt/brivex/Error.log"));
}
