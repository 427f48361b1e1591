/*
 * Exercises the INI engine through two entry points: the ini:: functions, which each take a file
 * path, and IniDocument, which is loaded from a path or from bytes, edited in memory and saved.
 * The engine writes Windows-1252 with CRLF line ends. It reads UTF-8, Windows-1252, and LF, CR or
 * CRLF line ends, and matches section and key names without regard to case. Raw section lines and
 * values that would break the format are stored escaped and read back unchanged, while other lines
 * stay byte for byte. The user setting store and the date format helpers are checked here too.
 */
#include "TestEnv.h"
#include "core/formats/IniFile.h"
#include "core/platform/DateFormat.h"
#include "core/platform/UserStore.h"

#include <QFile>

using namespace brivex;
using brivex::test::readBytes;
using brivex::test::writeBytes;

namespace {
// getString, getSection and writeSection carry lists as lines each followed by a NUL, with a
// second NUL ending the list.
const QChar NUL(0);
}

// Each test works on Test.ini in the fixture's folder; writeString creates the file when it is
// absent, as the first test relies on.
class IniEngine : public brivex::test::BrivexTest {
  protected:
    QString path = env.file(QStringLiteral("Test.ini"));
};

TEST_F(IniEngine, WritesWindows1252WithCrLfAndKeepsOtherLines) {
    // The first write creates the file and the section, a second key joins the end of its section,
    // and a new section goes after the existing ones; ß is stored as 0xDF and € as 0x80.
    ASSERT_TRUE(ini::writeString(path, QStringLiteral("Einstellungen"),
                                 QStringLiteral("Maßeinheit"), QStringLiteral("mm")));
    ASSERT_TRUE(ini::writeString(path, QStringLiteral("Einstellungen"), QStringLiteral("Mwst"),
                                 QStringLiteral("16")));
    ASSERT_TRUE(ini::writeString(path, QStringLiteral("Zwei"), QStringLiteral("Euro"),
                                 QStringLiteral("5 €")));
    EXPECT_EQ(readBytes(path), QByteArray("[Einstellungen]\r\nMa\xdf"
                                          "einheit=mm\r\nMwst=16\r\n[Zwei]\r\nEuro=5 \x80\r\n"));
    // Replacing a value (key spelt in another case) changes that line only.
    ASSERT_TRUE(ini::writeString(path, QStringLiteral("EINSTELLUNGEN"), QStringLiteral("mwst"),
                                 QStringLiteral("19")));
    // The spelling already in the file ("Einstellungen", "Mwst") is kept; only the value after "="
    // is replaced.
    EXPECT_EQ(readBytes(path), QByteArray("[Einstellungen]\r\nMa\xdf"
                                          "einheit=mm\r\nMwst=19\r\n[Zwei]\r\nEuro=5 \x80\r\n"));
    // Characters outside the code page are written as "?".
    ASSERT_TRUE(ini::writeString(path, QStringLiteral("Zwei"), QStringLiteral("X"),
                                 QString::fromUtf8("a\u0151\U0001F600b")));
    // U+0151 and the emoji, a surrogate pair, each become one "?", giving two question marks in
    // total; the lowercase section and key still find the entry.
    EXPECT_EQ(ini::readString(path, QStringLiteral("zwei"), QStringLiteral("x")),
              QStringLiteral("a??b"));
}

TEST_F(IniEngine, ReadsLfAndCrLfFilesWithoutRegardToCase) {
    // The file mixes LF and CRLF, has a comment line, blanks inside a header's brackets, a value
    // with a trailing blank, and a last line with no line end.
    writeBytes(
        path,
        QByteArray("; comment\n[ Einstellungen ]\nIndexp1 = 7 \r\nLeer=\n[Andere]\r\nIndexp1=9"));
    // Blanks inside the brackets and after the value are dropped, so " Einstellungen " matches and
    // "7 " reads as "7".
    EXPECT_EQ(ini::readString(path, QStringLiteral("einstellungen"), QStringLiteral("IndexP1")),
              QStringLiteral("7"));
    EXPECT_EQ(ini::readString(path, QStringLiteral("Andere"), QStringLiteral("INDEXP1")),
              QStringLiteral("9"));
    // A key with an empty value exists, so readString returns that empty value rather than the
    // default, which is used only when the section is absent.
    EXPECT_TRUE(IniDocument(path).hasKey(QStringLiteral("Einstellungen"), QStringLiteral("leer")));
    EXPECT_EQ(ini::readString(path, QStringLiteral("Einstellungen"), QStringLiteral("Leer"),
                              QStringLiteral("d")),
              QString());
    EXPECT_EQ(ini::readString(path, QStringLiteral("Fehlt"), QStringLiteral("Indexp1"),
                              QStringLiteral("d")),
              QStringLiteral("d"));
    // Names come in file order, trimmed, in the file's own spelling.
    EXPECT_EQ(ini::sectionNames(path),
              (QStringList{QStringLiteral("Einstellungen"), QStringLiteral("Andere")}));
    // A missing file reads empty and is not created by a read or a delete.
    const QString none = env.file(QStringLiteral("none.ini"));
    QString buf;
    // getString returns the number of characters copied, here 0 for the empty default.
    EXPECT_EQ(ini::getString(none, QStringLiteral("a"), QStringLiteral("b"), QString(), buf, 32),
              0);
    // Deleting a section from a missing file counts as success.
    EXPECT_TRUE(ini::deleteSection(none, QStringLiteral("a")));
    EXPECT_FALSE(QFile::exists(none));
}

// getString behaves like a C buffer of the given size: one place is kept for the terminator, so
// the 40-character value is cut to 31, and the default "default" with size 4 becomes "def",
// returning 3; readString has no such limit.
TEST_F(IniEngine, GetStringCutsToBufferSize) {
    const QString v40 = QString(40, u'x');
    ini::writeString(path, QStringLiteral("S"), QStringLiteral("K"), v40);
    QString buf;
    EXPECT_EQ(ini::getString(path, QStringLiteral("S"), QStringLiteral("K"), QString(), buf, 32),
              31);
    EXPECT_EQ(buf, v40.left(31));
    EXPECT_EQ(ini::getString(path, QStringLiteral("S"), QStringLiteral("nope"),
                             QStringLiteral("default"), buf, 4),
              3);
    EXPECT_EQ(buf, QStringLiteral("def"));
    EXPECT_EQ(ini::readString(path, QStringLiteral("S"), QStringLiteral("K")), v40);
}

TEST_F(IniEngine, WholeSectionWriteStopsAtFirstEmptyLineAndReplacesOnlyThatSection) {
    // Section A ends in an empty line that separates it from [B].
    writeBytes(path, QByteArray("[A]\r\nold1\r\nold2\r\n\r\n[B]\r\nk=v\r\n"));
    // The double NUL after "k = zwei " ends the list, so "vier" is never written; lines are stored
    // as given, blanks included.
    const QString lines = QStringLiteral("eins") + NUL + QStringLiteral("k = zwei ") + NUL + NUL +
                          QStringLiteral("vier");
    ASSERT_TRUE(ini::writeSection(path, QStringLiteral("a"), lines));
    // old1 and old2 are replaced, while the empty line before [B] and section B stay as they were.
    EXPECT_EQ(readBytes(path), QByteArray("[A]\r\neins\r\nk = zwei \r\n\r\n[B]\r\nk=v\r\n"));
    EXPECT_EQ(ini::readSection(path, QStringLiteral("A")),
              (QStringList{QStringLiteral("eins"), QStringLiteral("k = zwei ")}));
    // An empty list leaves the header without lines; a new section goes last.
    ASSERT_TRUE(ini::writeSection(path, QStringLiteral("A"), QString()));
    ASSERT_TRUE(ini::writeSection(path, QStringLiteral("C"), QStringLiteral("x")));
    // Clearing A leaves its header and the following empty line, and C is appended at the end of
    // the file.
    EXPECT_EQ(readBytes(path), QByteArray("[A]\r\n\r\n[B]\r\nk=v\r\n[C]\r\nx\r\n"));
    // Section names match without regard to case, and the header goes together with the lines.
    ASSERT_TRUE(ini::deleteSection(path, QStringLiteral("b")));
    EXPECT_EQ(readBytes(path), QByteArray("[A]\r\n\r\n[C]\r\nx\r\n"));
}

TEST_F(IniEngine, GetSectionFillsBufferWithNulAfterEachLineAndCutsWhatDoesNotFit) {
    ini::writeSectionLines(path, QStringLiteral("S"),
                           {QStringLiteral("abc"), QStringLiteral("de"), QStringLiteral("fgh")});
    QString buf;
    // Fits: 4 + 3 + 4 characters and the final NUL.
    EXPECT_EQ(ini::getSection(path, QStringLiteral("S"), buf, 12), 11);
    // The return value counts every character except the final NUL: 4 for "abc", 3 for "de", 4 for
    // "fgh", 11 in all.
    EXPECT_EQ(buf, QStringLiteral("abc") + NUL + QStringLiteral("de") + NUL +
                       QStringLiteral("fgh") + NUL + NUL);
    // Does not fit: size - 2 characters and two NULs.
    EXPECT_EQ(ini::getSection(path, QStringLiteral("S"), buf, 11), 9);
    // With size 11 the buffer holds 11 − 2 = 9 characters, "abc", NUL, "de", NUL, "fg", then the
    // two closing NULs, and 9 is returned.
    EXPECT_EQ(buf, QStringLiteral("abc") + NUL + QStringLiteral("de") + NUL + QStringLiteral("fg") +
                       NUL + NUL);
    // A missing section fills nothing and returns 0.
    EXPECT_EQ(ini::getSection(path, QStringLiteral("fehlt"), buf, 100), 0);
}

// A raw line that begins with "[" or holds a line break used to split the
// section on the next read; the engine stores it escaped and reads it back as
// given, with every other section intact.
TEST_F(IniEngine, RawLinesThatLookLikeHeadersOrHoldBreaksReadBackIntact) {
    // Lines that look like headers, hold CR or LF, resemble escape sequences, carry outer blanks
    // or a NUL, or look like key=value.
    const QStringList tricky = {QStringLiteral("[Fremd]"),
                                QStringLiteral("  [x"),
                                QStringLiteral("zwei\r\nZeilen"),
                                QStringLiteral("nur\rCR"),
                                QStringLiteral("nur\nLF"),
                                QStringLiteral("\\:sieht escaped aus"),
                                QStringLiteral("C:\\Pfad\\n"),
                                QStringLiteral("  Blanks  "),
                                QStringLiteral("a=b"),
                                QStringLiteral("mit ") + NUL + QStringLiteral(" NUL"),
                                QStringLiteral("[")};
    ini::writeSectionLines(path, QStringLiteral("Rabatte"), tricky);
    ini::writeString(path, QStringLiteral("Danach"), QStringLiteral("Key"), QStringLiteral("Wert"));
    // Adding section Danach after the raw section must neither change these lines nor end the
    // section early.
    EXPECT_EQ(ini::readSection(path, QStringLiteral("Rabatte")), tricky);
    EXPECT_EQ(ini::sectionNames(path),
              (QStringList{QStringLiteral("Rabatte"), QStringLiteral("Danach")}));
    EXPECT_EQ(ini::readString(path, QStringLiteral("Danach"), QStringLiteral("Key")),
              QStringLiteral("Wert"));
    EXPECT_FALSE(ini::sectionNames(path).contains(QStringLiteral("Fremd")));
    // Plain lines stay plain in the file; only the tricky ones are escaped.
    const QByteArray bytes = readBytes(path);
    // An escaped line starts with a NUL byte, so the length is given explicitly, and its line
    // breaks are written as backslash-r and backslash-n.
    EXPECT_TRUE(bytes.contains(QByteArray("\r\n\0[Fremd]\r\n", 11)));
    EXPECT_TRUE(bytes.contains(QByteArray("\r\n\0zwei\\r\\nZeilen\r\n", 20)));
    // Lines that only resemble escapes, with "\:" or "\n" as text, have no leading NUL and are
    // stored exactly as given.
    EXPECT_TRUE(bytes.contains("\r\n\\:sieht escaped aus\r\n"));
    EXPECT_TRUE(bytes.contains("\r\nC:\\Pfad\\n\r\n"));
    EXPECT_TRUE(bytes.contains("\r\n  Blanks  \r\n"));
    // The same holds for key values with line breaks.
    const QString multi = QStringLiteral("Zeile 1\r\n[Zeile 2]");
    ini::writeString(path, QStringLiteral("Danach"), QStringLiteral("Multi"), multi);
    EXPECT_EQ(ini::readString(path, QStringLiteral("Danach"), QStringLiteral("Multi")), multi);
    // Still two sections, so "[Zeile 2]" inside the value did not become a header.
    EXPECT_EQ(ini::sectionNames(path).size(), 2);
}

// A key holding "=", a key starting with "[", a section name holding "]" and a file without write
// permission are all refused.
TEST_F(IniEngine, RefusedWritesLeaveFilesAsTheyWere) {
    ini::writeString(path, QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("1"));
    const QByteArray before = readBytes(path);
    EXPECT_FALSE(
        ini::writeString(path, QStringLiteral("S"), QStringLiteral("a=b"), QStringLiteral("x")));
    EXPECT_FALSE(
        ini::writeString(path, QStringLiteral("S"), QStringLiteral("[k"), QStringLiteral("x")));
    EXPECT_FALSE(
        ini::writeString(path, QStringLiteral("S]"), QStringLiteral("k"), QStringLiteral("x")));
    QFile::setPermissions(path, QFileDevice::ReadOwner);
    EXPECT_FALSE(
        ini::writeString(path, QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("2")));
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Permissions are restored before the bytes are compared; none of the four refusals changed
    // the file.
    EXPECT_EQ(readBytes(path), before);
    // The file cannot be created in a folder that does not exist, so the write fails.
    EXPECT_FALSE(ini::writeString(env.file(QStringLiteral("no/such/dir.ini")), QStringLiteral("S"),
                                  QStringLiteral("K"), QStringLiteral("1")));
}

// TempHome supplies a home folder of its own; values are keyed by title, section and name, and a
// value with CRLF reads back unchanged.
TEST(UserStoreTest, KeepsValuesPerTitleSectionAndName) {
    test::TempHome env;
    EXPECT_EQ(GetSetting(AppTitle, QStringLiteral("Prog"), QStringLiteral("Version"),
                         QStringLiteral("none")),
              QStringLiteral("none"));
    SaveSetting(AppTitle, QStringLiteral("Prog"), QStringLiteral("Version"), QStringLiteral("1.4"));
    SaveSetting(AppTitle, QStringLiteral("Prog"), QStringLiteral("FA"),
                QStringLiteral("Müller, Hamburg\r\nZeile 2"));
    SaveSettingBool(AppTitle, QStringLiteral("Prog"), QStringLiteral("Beeper"), false);
    EXPECT_EQ(GetSetting(AppTitle, QStringLiteral("Prog"), QStringLiteral("Version")),
              QStringLiteral("1.4"));
    EXPECT_EQ(GetSetting(AppTitle, QStringLiteral("Prog"), QStringLiteral("FA")),
              QStringLiteral("Müller, Hamburg\r\nZeile 2"));
    // SaveSettingBool stores false as the text "False".
    EXPECT_EQ(GetSetting(AppTitle, QStringLiteral("Prog"), QStringLiteral("Beeper")),
              QStringLiteral("False"));
    EXPECT_FALSE(GetSettingBool(AppTitle, QStringLiteral("Prog"), QStringLiteral("Beeper"), true));
    // GetSettingBool falls back to the given default only for a missing key.
    EXPECT_TRUE(GetSettingBool(AppTitle, QStringLiteral("Prog"), QStringLiteral("Missing"), true));
    // The store file lies under the temporary config folder and exists once something has been
    // saved.
    EXPECT_TRUE(userStorePath().startsWith(env.config()));
    EXPECT_TRUE(QFile::exists(userStorePath()));
    // Given a name, DeleteSetting removes one key; without a name it removes the whole section.
    DeleteSetting(AppTitle, QStringLiteral("Prog"), QStringLiteral("Version"));
    EXPECT_EQ(GetSetting(AppTitle, QStringLiteral("Prog"), QStringLiteral("Version"),
                         QStringLiteral("weg")),
              QStringLiteral("weg"));
    DeleteSetting(AppTitle, QStringLiteral("Prog"));
    EXPECT_EQ(GetSetting(AppTitle, QStringLiteral("Prog"), QStringLiteral("FA")), QString());
    DeleteSetting(AppTitle, QStringLiteral("Nie"), QStringLiteral("Da")); // passes over
    // textToBool takes "true" and "-1" as true; "0" reads as false even when the default is true.
    EXPECT_TRUE(textToBool(QStringLiteral("true")));
    EXPECT_TRUE(textToBool(QStringLiteral("-1")));
    EXPECT_FALSE(textToBool(QStringLiteral("0"), true));
}

// Dates are dd.MM.yyyy with zero padding and times HH:mm:ss; parsing accepts "5.3.2024" and
// rejects 31 February.
TEST(DateFormatTest, GermanWindowsDefaults) {
    EXPECT_EQ(formatDate(QDate(2024, 3, 5)), QStringLiteral("05.03.2024"));
    EXPECT_EQ(formatTime(QTime(7, 8, 9)), QStringLiteral("07:08:09"));
    EXPECT_EQ(parseDate(QStringLiteral("5.3.2024")), QDate(2024, 3, 5));
    EXPECT_FALSE(parseDate(QStringLiteral("31.02.2024")).isValid());
}

// Lines built from the characters that matter to the file format always read
// back as written, and the sections around them stay as they were.
TEST_F(IniEngine, RandomRawLinesRoundTrip) {
    // The alphabet holds brackets, CR, LF, backslash, colon, blank, "=", ";", tab and NUL, plus r,
    // n and 0, the letters that can follow a backslash.
    const QString alphabet =
        QStringLiteral("[]\r\n\\: =a\u00e4;\t") + QChar(0) + QStringLiteral("rn0");
    // The fixed seed makes every run draw the same lines.
    quint32 seed = 12345;
    auto next = [&seed] {
        // A linear congruential step modulo 2^32 through quint32 wrap-around; its low bits repeat
        // quickly, so the shift drops them. From 12345 the first step gives 87628868, shifted
        // 342300, and 342300 % 6 = 0, so round 0 has one line.
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    // 80 rounds of 1 to 6 lines, each 1 to 8 characters long.
    for (int round = 0; round < 80; ++round) {
        QStringList lines;
        const int count = 1 + int(next() % 6);
        for (int i = 0; i < count; ++i) {
            QString l;
            const int len = 1 + int(next() % 8);
            for (int k = 0; k < len; ++k)
                l += alphabet[int(next() % alphabet.size())];
            lines << l;
        }
        // Each round starts from no file; Vorher before and Nachher after the raw section show
        // whether anything leaks across its edges.
        QFile::remove(path);
        ini::writeString(path, QStringLiteral("Vorher"), QStringLiteral("k"), QStringLiteral("1"));
        ini::writeSectionLines(path, QStringLiteral("Roh"), lines);
        // The first raw line is reused as a key value to check value escaping with the same
        // characters.
        ini::writeString(path, QStringLiteral("Nachher"), QStringLiteral("k"), lines.first());
        ASSERT_EQ(ini::readSection(path, QStringLiteral("Roh")), lines) << round;
        ASSERT_EQ(ini::sectionNames(path),
                  (QStringList{QStringLiteral("Vorher"), QStringLiteral("Roh"),
                               QStringLiteral("Nachher")}))
            << round;
        ASSERT_EQ(ini::readString(path, QStringLiteral("Vorher"), QStringLiteral("k")),
                  QStringLiteral("1"));
        // Key values lose their outer blanks (as the classic reader did) unless
        // they had to be escaped; nothing else changes.
        const QString v = lines.first();
        // Only CR, LF and NUL count as forcing an escape here; brackets, backslash and "=" do not.
        const bool escaped = v.contains(u'\r') || v.contains(u'\n') || v.contains(QChar(0));
        ASSERT_EQ(ini::readString(path, QStringLiteral("Nachher"), QStringLiteral("k")),
                  escaped ? v : v.trimmed())
            << round;
    }
}

// Files from elsewhere: UTF-8 from a Linux editor, CR-only line ends, a
// section written twice, lines that begin with characters this engine once
// took for its own escape. Each reads as what it holds.
TEST_F(IniEngine, Utf8FilesAreReadAsUtf8AndWrittenBackAsWindows1252) {
    // A UTF-8 byte order mark followed by UTF-8 text; the mark is dropped, and ß, ü and ö read as
    // characters, so "Maßeinheit" matches the key.
    writeBytes(path, QByteArray("\xEF\xBB\xBF[Einstellungen]\nMa\xC3\x9F"
                                "einheit=mm\nSnd=/home/m\xC3\xBCller/T\xC3\xB6ne.wav\n"));
    EXPECT_EQ(ini::readString(path, QStringLiteral("Einstellungen"), QStringLiteral("Maßeinheit")),
              QStringLiteral("mm"));
    EXPECT_EQ(ini::readString(path, QStringLiteral("Einstellungen"), QStringLiteral("Snd")),
              QStringLiteral("/home/müller/Töne.wav"));
    ASSERT_TRUE(ini::writeString(path, QStringLiteral("Einstellungen"), QStringLiteral("LZ"),
                                 QStringLiteral("1")));
    // After a write the whole file is Windows-1252 with CRLF and no byte order mark.
    EXPECT_EQ(readBytes(path),
              QByteArray("[Einstellungen]\r\nMa\xDF"
                         "einheit=mm\r\nSnd=/home/m\xFCller/T\xF6ne.wav\r\nLZ=1\r\n"));
    // Bytes that are no valid UTF-8 are Windows-1252, even where a part of
    // them would pass for UTF-8.
    writeBytes(path, QByteArray("[S]\r\na=M\xFCller\r\nb=\xC3\xA4\r\n"));
    // 0xFC makes the file invalid UTF-8, so 0xC3 0xA4 reads as the two characters "Ã¤".
    EXPECT_EQ(ini::readString(path, QStringLiteral("S"), QStringLiteral("a")),
              QStringLiteral("Müller"));
    EXPECT_EQ(ini::readString(path, QStringLiteral("S"), QStringLiteral("b")),
              QStringLiteral("Ã¤"));
}

// What the engine writes reads back as written, also where its Windows-1252
// bytes form valid UTF-8: "Fuß–Weg" by itself, "Ã¤" (which would read as
// "ä") behind a comment line whose letters are no UTF-8.
TEST_F(IniEngine, WhatIsWrittenInWindows1252ReadsBackAsWritten) {
    const QString section = QStringLiteral("Termine");
    const QString key = QStringLiteral("0");
    for (const QString &value : {QStringLiteral("Fuß–Weg"), QStringLiteral("ÄRZTE–Tag „GRÖß“"),
                                 QStringLiteral("Ã¤ â€“"), QStringLiteral("Î©")}) {
        SCOPED_TRACE(value.toStdString());
        QFile::remove(path);
        ASSERT_TRUE(ini::writeString(path, section, key, value));
        // The value's own Windows-1252 bytes appear unescaped in the file.
        EXPECT_TRUE(readBytes(path).contains(ini::encodeAnsi(value)));
        // Read from the disk (a new start), and written again from there.
        IniDocument again(path);
        EXPECT_EQ(again.value(section, key), value);
        EXPECT_EQ(again.sectionNames(), QStringList{section});
        ASSERT_TRUE(again.setValue(section, QStringLiteral("1"), QStringLiteral("x")));
        ASSERT_TRUE(again.save(path));
        EXPECT_EQ(IniDocument(path).value(section, key), value);
    }
    // Only where it is needed: "Fuß–Weg" alone is written as it always was.
    QFile::remove(path);
    ASSERT_TRUE(ini::writeString(path, section, key, QStringLiteral("Fuß–Weg")));
    // According to the codec's rules these bytes are not taken for UTF-8 anyway, so nothing is
    // added to the file.
    EXPECT_EQ(readBytes(path), QByteArray("[Termine]\r\n0=Fu\xDF\x96Weg\r\n"));
}

TEST_F(IniEngine, CrAloneEndsALine) {
    // A lone CR ends a line, "\r\r" gives an empty line, and CRLF and LF follow in the same file.
    writeBytes(
        path,
        QByteArray(
            "[Termine]\r0=01.01.2999   10:00 A\r1=02.01.2999   11:00 B\r\r[TermineAlt]\r\n0=x\n"));
    EXPECT_EQ(ini::readString(path, QStringLiteral("Termine"), QStringLiteral("1")),
              QStringLiteral("02.01.2999   11:00 B"));
    EXPECT_EQ(ini::readString(path, QStringLiteral("TermineAlt"), QStringLiteral("0")),
              QStringLiteral("x"));
    EXPECT_EQ(ini::sectionNames(path),
              (QStringList{QStringLiteral("Termine"), QStringLiteral("TermineAlt")}));
}

TEST_F(IniEngine, SecondCopyOfASectionStaysAsItIs) {
    // A later header in another case names the same section; only the first copy is ever read or
    // changed.
    const QByteArray second = "[rabatte]\r\nzweite Kopie\r\n";
    writeBytes(path, "[Rabatte]\r\nerste\r\n[Andere]\r\nk=v\r\n" + second);
    ASSERT_TRUE(ini::writeSectionLines(path, QStringLiteral("Rabatte"), {QStringLiteral("neu")}));
    EXPECT_EQ(readBytes(path), "[Rabatte]\r\nneu\r\n[Andere]\r\nk=v\r\n" + second);
    ASSERT_TRUE(ini::writeString(path, QStringLiteral("RABATTE"), QStringLiteral("k"),
                                 QStringLiteral("1")));
    // Deleted, the first copy keeps its header, so the second is not read in
    // its place (at this start or the next) and stays byte for byte.
    ASSERT_TRUE(ini::deleteSection(path, QStringLiteral("Rabatte")));
    // The key k=1 added to the first copy went with the delete, but its header stayed.
    EXPECT_EQ(readBytes(path), "[Rabatte]\r\n[Andere]\r\nk=v\r\n" + second);
    // The empty first copy still hides the second one.
    EXPECT_TRUE(ini::readSection(path, QStringLiteral("Rabatte")).isEmpty());
    ASSERT_TRUE(ini::writeSectionLines(path, QStringLiteral("Rabatte"), {QStringLiteral("neu")}));
    EXPECT_EQ(readBytes(path), "[Rabatte]\r\nneu\r\n[Andere]\r\nk=v\r\n" + second);
    // A section of one copy goes whole.
    ASSERT_TRUE(ini::deleteSection(path, QStringLiteral("Andere")));
    // A section with one copy loses its header as well as its lines.
    EXPECT_EQ(readBytes(path), "[Rabatte]\r\nneu\r\n" + second);
}

TEST_F(IniEngine, LinesAWindowsInstallationCouldWriteReadAsThemselves) {
    // Lines that start with "\:" or hold "\n" as text have no leading NUL and are read verbatim,
    // not unescaped.
    const QByteArray bytes = "[Rabatte]\r\n\\:zwei\\nZeilen\r\n\\:\r\n[S]\r\nk=\\:wert\\r\r\n";
    writeBytes(path, bytes);
    EXPECT_EQ(ini::readSection(path, QStringLiteral("Rabatte")),
              (QStringList{QStringLiteral("\\:zwei\\nZeilen"), QStringLiteral("\\:")}));
    EXPECT_EQ(ini::readString(path, QStringLiteral("S"), QStringLiteral("k")),
              QStringLiteral("\\:wert\\r"));
    // Written back unchanged, and as they are when written by the program.
    ASSERT_TRUE(ini::writeSectionLines(path, QStringLiteral("Rabatte"),
                                       ini::readSection(path, QStringLiteral("Rabatte"))));
    ASSERT_TRUE(ini::writeString(path, QStringLiteral("S"), QStringLiteral("k"),
                                 QStringLiteral("\\:wert\\r")));
    // Writing the same lines and value back gives identical bytes, so no escape is added.
    EXPECT_EQ(readBytes(path), bytes);
}

// A document of a few sections holds exactly their lines as the whole
// file's document gives them; no line of another section is built.
TEST(IniEngineSections, OnlyTheNamedSectionsAreBuilt) {
    // The first file has a line before any section and a second A spelt "  [ a ]  "; the second
    // mixes LF, CR and CRLF with a control byte and a Windows-1252 byte; the third is UTF-8.
    const QByteArray files[] = {
        "vorne\r\n[A]\r\na=1\r\n[b]\r\nb=2\r\n\r\n[C]\r\nc=3\r\n  [ a ]  \r\nzweite=1\r\n",
        "[B]\nb=1\r[A]\r\n\x01roh\r\n[C]\r\nc=\xE4\r\n",
        "[A]\r\na=\xC3\xA4\r\n[C]\r\nc=1\r\n", // UTF-8
    };
    for (const QByteArray &bytes : files) {
        SCOPED_TRACE(bytes.constData());
        const IniDocument whole = IniDocument::fromBytes(bytes);
        // The section list matches without regard to case, so "a" and "C" select A and C, whose
        // lines must equal the whole file's.
        const IniDocument some =
            IniDocument::fromBytes(bytes, {QStringLiteral("a"), QStringLiteral("C")});
        for (const char *section : {"A", "C", "c"})
            EXPECT_EQ(some.sectionLines(QString::fromLatin1(section)),
                      whole.sectionLines(QString::fromLatin1(section)))
                << section;
        // In the first file, "zweite" lies only in the second copy of A, so both documents must
        // give the same answer for it.
        EXPECT_EQ(some.value(QStringLiteral("a"), QStringLiteral("zweite")),
                  whole.value(QStringLiteral("a"), QStringLiteral("zweite")));
        EXPECT_FALSE(some.hasSection(QStringLiteral("B")));
        // No line from B ("b=2", "b=1") may appear; B's header starts with "[" and is not caught
        // by this check.
        for (const QString &line : some.lines())
            EXPECT_FALSE(line.startsWith(QLatin1Char('b'))) << line.toStdString();
    }
}
