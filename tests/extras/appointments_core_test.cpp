// The appointment store without windows: entries, sorted lists, the file,
// the missed and due checks, the field rules and the printout text.
#include "TestEnv.h"
#include "core/extras/Appointments.h"
#include "core/platform/SafeWrite.h"

#include <QFile>

namespace brivex {
namespace {

using namespace appointments;

// Builds a local date-time from its parts, with the seconds at zero unless given; the due and
// missed checks below depend on that second.
QDateTime at(int y, int mo, int d, int h, int mi, int s = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

// The expected entry, with every part at a fixed place: the ten-character date, three blanks, the
// five-character time, then seven blanks. That makes 10 + 3 + 5 + 7 = 25 characters before the
// description, so with the eight letters of "Zahnarzt" the entry is 33 long.
const QString Zahnarzt = QStringLiteral("03.04.2009   09:05       Zahnarzt");

TEST(AppointmentEntry, FixedPlaces) {
    const QString e = makeEntry(at(2009, 4, 3, 9, 5), QStringLiteral("Zahnarzt"));
    EXPECT_EQ(e, Zahnarzt);
    EXPECT_EQ(e.size(), 33);
    EXPECT_EQ(datePart(e), "03.04.2009");
    EXPECT_EQ(timePart(e), "09:05");
    EXPECT_EQ(descriptionOf(e), "Zahnarzt");
    EXPECT_EQ(e.mid(DescriptionStart), "Zahnarzt");
    // A 150-character description must bring the entry to exactly MaxEntry, and one character more
    // must fail isWellFormed, so MaxEntry is the upper bound the store accepts.
    const QString longest = makeEntry(at(2026, 12, 31, 23, 59), QString(150, u'x'));
    EXPECT_EQ(longest.size(), MaxEntry);
    EXPECT_TRUE(isWellFormed(longest));
    EXPECT_FALSE(isWellFormed(longest + u'x'));
}

// readMoment reads only the fixed places. It takes other separators there ("/" in the date, "." in
// the time) and gives no value for impossible days or hours, fields without leading zeros, free
// text and the empty string.
TEST(AppointmentEntry, ReadsItsOwnMomentAndOtherSeparators) {
    struct Case {
        const char *text;
        bool ok;
        QDateTime moment;
    };
    const Case cases[] = {
        {"03.04.2009   09:05       Zahnarzt", true, at(2009, 4, 3, 9, 5)},
        {"03/04/2009   09.05       written elsewhere", true, at(2009, 4, 3, 9, 5)},
        {"31.12.9999   23:59       last", true, at(9999, 12, 31, 23, 59)},
        {"31.02.2026   10:00       no such day", false, {}},
        {"03.04.2009   24:00       no such hour", false, {}},
        {"3.4.2009   9:05       short fields", false, {}},
        {"Zahnarzt am Freitag", false, {}},
        {"", false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // The case text is in UTF-8 and has to be turned into a QString before readMoment gets it.
        const auto m = readMoment(QString::fromUtf8(c.text));
        ASSERT_EQ(m.has_value(), c.ok);
        if (c.ok) {
            EXPECT_EQ(m->date(), c.moment.date()); // as the clock shows it
            EXPECT_EQ(m->time(), c.moment.time());
        }
    }
}

// As the cases expect, a CR LF pair becomes one blank and a tab becomes a blank, while other
// control characters such as \x01 and \x7f are dropped. Markup stays as typed, and a 200-character
// text is cut to 150.
TEST(AppointmentEntry, DescriptionsLoseLineBreaksAndControlCharacters) {
    EXPECT_EQ(cleanDescription(QStringLiteral("Montage\r\nHalle 3")), "Montage Halle 3");
    EXPECT_EQ(cleanDescription(QStringLiteral("a\tb\x01"
                                              "c\x7f")),
              "a bc");
    EXPECT_EQ(cleanDescription(QStringLiteral("<b>x</b>")), "<b>x</b>");
    EXPECT_EQ(cleanDescription(QString(200, u'y')).size(), 150);
}

// insertSorted returns the index the row went to. It compares the whole text without regard to
// case, so order follows the dd.MM.yyyy text with the day first, not the calendar. For example
// "03.04.2009" lands in front of "12.01.2008", and "15.03.2009" lands after both 12.01.2008 rows
// at index 3.
TEST(SortedList, CaseInsensitiveNewRowInFrontOfEqualOnes) {
    QStringList list;
    EXPECT_EQ(insertSorted(list, QStringLiteral("12.01.2008   10:00       b")), 0);
    EXPECT_EQ(insertSorted(list, QStringLiteral("03.04.2009   10:00       a")), 0); // day first
    // "B" equals "b" when case is ignored, and it is placed in front of it at index 1.
    EXPECT_EQ(insertSorted(list, QStringLiteral("12.01.2008   10:00       B")),
              1); // equal without case: in front
    EXPECT_EQ(insertSorted(list, QStringLiteral("15.03.2009   10:00       c")), 3);
    EXPECT_EQ(insertSorted(list, QStringLiteral("01.05.2010   10:00       d")), 0);
    EXPECT_EQ(list, (QStringList{"01.05.2010   10:00       d", "03.04.2009   10:00       a",
                                 "12.01.2008   10:00       B", "12.01.2008   10:00       b",
                                 "15.03.2009   10:00       c"}));
    // Filling in one go gives the same order as inserting one by one.
    const QStringList in{"x", "B", "a", "b", "A", "c"};
    QStringList oneByOne;
    for (const QString &r : in)
        insertSorted(oneByOne, r);
    EXPECT_EQ(sortedAsInserted(in), oneByOne);
    // Rows equal but for letter case stand in one order however they come.
    EXPECT_EQ(oneByOne, (QStringList{"A", "a", "B", "b", "c", "x"}));
    EXPECT_EQ(sortedAsInserted({"b", "B"}), sortedAsInserted({"B", "b"}));
}

// clampWhileTyping lowers a value above top to top ("75" with top 23 gives "23") and leaves short
// or empty text alone; a top of 0 is used for years and leaves them as typed. padOnLeave does not
// clamp ("75" stays "75"). It pads one digit to two ("7" gives "07") and empty text to "00". For a
// year it raises anything below 1990, and empty text, to "1990".
TEST(EntryFields, ClampingAndPadding) {
    struct Case {
        const char *typed;
        int top;
        const char *whileTyping;
        bool year;
        const char *onLeave;
    };
    const Case cases[] = {
        {"7", 23, "7", false, "07"},       {"75", 23, "23", false, "75"},
        {"", 23, "", false, "00"},         {"60", 59, "59", false, "60"},
        {"32", 31, "31", false, "32"},     {"13", 12, "12", false, "13"},
        {"1989", 0, "1989", true, "1990"}, {"9999", 0, "9999", true, "9999"},
        {"", 0, "", true, "1990"},         {"5", 12, "5", false, "05"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(clampWhileTyping(QString::fromLatin1(c.typed), c.top), c.whileTyping);
        EXPECT_EQ(padOnLeave(QString::fromLatin1(c.typed), c.year), c.onLeave);
    }
}

// checkNewEntry stops at the first failure and names the field by its widget name. It checks, in
// order, for empty fields (hours before months), then the time range, then the date (31 February,
// day 00, year 1989), then the text. Text that holds only line breaks and blanks counts as none,
// and unpadded digits are accepted.
TEST(EntryFields, AddStepChecksInOrder) {
    struct Case {
        FieldTexts f;
        AddCheck::Kind kind;
        const char *field;
    };
    const Case cases[] = {
        {{"", "05", "03", "04", "2009", "x"}, AddCheck::Incomplete, "Stunden"},
        {{"09", "05", "03", "", "2009", "x"}, AddCheck::Incomplete, "Monate"},
        {{"24", "05", "03", "04", "2009", "x"}, AddCheck::BadTime, "Stunden"},
        {{"09", "60", "03", "04", "2009", "x"}, AddCheck::BadTime, "Minuten"},
        {{"09", "05", "31", "02", "2026", "x"}, AddCheck::BadDate, "Tage"},
        {{"09", "05", "00", "04", "2009", "x"}, AddCheck::BadDate, "Tage"},
        {{"09", "05", "03", "04", "1989", "x"}, AddCheck::BadDate, "Jahre"},
        {{"09", "05", "03", "04", "2009", ""}, AddCheck::NoText, "TerminText"},
        {{"09", "05", "03", "04", "2009", "\r\n "}, AddCheck::NoText, "TerminText"},
        {{"9", "5", "3", "4", "2009", "Zahnarzt"}, AddCheck::Ok, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        const AddCheck r = checkNewEntry(c.f);
        EXPECT_EQ(r.kind, c.kind);
        EXPECT_EQ(r.field, c.field);
    }
    // The unpadded fields "9", "5", "3" and "4" must give the same fixed-place entry that
    // makeEntry built above.
    EXPECT_EQ(checkNewEntry({"9", "5", "3", "4", "2009", "Zahnarzt"}).entry, Zahnarzt);
}

// A row counts as missed only once now is past its minute. At 09:30:00 the 09:30 row is still due,
// and at 09:30:01 it is missed. The unreadable row at index 3 goes to malformed in every case,
// never to missed. At noon on the 15th even the 23:59 row of that day is not missed.
TEST(MissedCheck, MinuteEdges) {
    const QStringList rows{"16.12.2026   09:29       before",
                           "16.12.2026   09:30       this minute", "16.12.2026   09:31       after",
                           "kaputt", "15.12.2026   23:59       yesterday"};
    struct Case {
        QDateTime now;
        std::vector<int> missed;
    };
    const Case cases[] = {
        {at(2026, 12, 16, 9, 30, 0), {0, 4}},    // the minute's first second: not yet missed
        {at(2026, 12, 16, 9, 30, 1), {0, 1, 4}}, // a second later it is
        {at(2026, 12, 16, 9, 31, 0), {0, 1, 4}},
        {at(2026, 12, 15, 12, 0, 0), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.now.toString().toStdString());
        const MissedScan s = scanMissed(rows, c.now);
        EXPECT_EQ(s.missed, c.missed);
        // The malformed list must not depend on the time, which is why it is the same for every
        // case.
        EXPECT_EQ(s.malformed, std::vector<int>{3});
    }
}

// momentText drops the seconds and gives the first 18 characters of an entry. findDue compares
// them literally, so the row with "/" separators never matches, although readMoment reads it. The
// third argument starts the search at that index, and -1 means no row matched.
TEST(DueCheck, ComparesTheFirst18CharactersExactly) {
    const QStringList rows{"14.12.2026   09:30       Zahnarzt",
                           "14/12/2026   09:30       other separator",
                           "14.12.2026   09:30       second"};
    const QString now = momentText(at(2026, 12, 14, 9, 30, 42));
    EXPECT_EQ(now, "14.12.2026   09:30");
    EXPECT_EQ(findDue(rows, now), 0);
    EXPECT_EQ(findDue(rows, now, 1), 2);
    EXPECT_EQ(findDue(rows, momentText(at(2026, 12, 14, 9, 31))), -1);
}

class AppointmentFile : public test::BrivexTest {
  protected:
    // Each test gets its own Termine.ini inside the test environment's folder.
    QString path() const { return env.file(QStringLiteral("Termine.ini")); }
};

// The expected bytes show how save writes the file: CR LF line ends, [Termine] before
// [TermineAlt], keys numbered from 0, and non-ASCII text as single Latin-1 bytes (ß as 0xDF, ä as
// 0xE4). Loading gives the same lists back.
TEST_F(AppointmentFile, WritesWindowsTextAndReadsItBack) {
    Lists l;
    l.current = {Zahnarzt, QStringLiteral("12.01.2008   10:00       Straße ä")};
    l.old = {QStringLiteral("01.01.2000   00:00       alt")};
    QString error;
    ASSERT_TRUE(save(path(), l, &error)) << error.toStdString();
    const QByteArray bytes = test::readBytes(path());
    EXPECT_EQ(bytes, QByteArray("[Termine]\r\n0=03.04.2009   09:05       Zahnarzt\r\n"
                                "1=12.01.2008   10:00       Stra\xdf"
                                "e \xe4\r\n"
                                "[TermineAlt]\r\n0=01.01.2000   00:00       alt\r\n"));
    const Lists back = load(path());
    EXPECT_EQ(back.current, l.current);
    EXPECT_EQ(back.old, l.old);
}

// Saving an empty current list removes the [Termine] section, while the foreign [Andere] section
// and its key stay as they were. Saving two empty lists leaves only the foreign section.
TEST_F(AppointmentFile, EmptyListRemovesItsSectionAndOtherContentStays) {
    test::writeBytes(path(), "[Andere]\r\nk=v\r\n[Termine]\r\n0=alt\r\n[TermineAlt]\r\n0=x\r\n");
    ASSERT_TRUE(save(path(), Lists{{}, {QStringLiteral("y")}}));
    EXPECT_EQ(test::readBytes(path()), QByteArray("[Andere]\r\nk=v\r\n[TermineAlt]\r\n0=y\r\n"));
    EXPECT_TRUE(load(path()).current.isEmpty());
    ASSERT_TRUE(save(path(), Lists{}));
    EXPECT_EQ(test::readBytes(path()), QByteArray("[Andere]\r\nk=v\r\n"));
}

// load takes LF-only lines. It drops trailing blanks and keeps every value under a word key, after
// a numbering gap or under a repeated key, and then sorts the rows. An empty value gives no row.
// The lines named in notKept are the word key, the repeated keys and the line without "=", as they
// stood.
TEST_F(AppointmentFile, EveryRowThatReadsIsKeptAndOddKeysAreNamed) {
    const QString longRow = QString(300, u'y');
    test::writeBytes(path(), "[Termine]\nb=x\n0=c  \n1=a\n3=b\n1=a2\nkein Eintrag\n0=" +
                                 longRow.toLatin1() + "\n[TermineAlt]\n0=\n1=z\n");
    QStringList notKept;
    const Lists l = load(path(), &notKept);
    // Trailing blanks dropped, rows after a gap, under a word or a twice-used
    // key kept, a long value whole; an empty value is no row.
    EXPECT_EQ(l.current, (QStringList{"a", "a2", "b", "c", "x", longRow}));
    EXPECT_EQ(l.old, QStringList{"z"});
    EXPECT_EQ(notKept, (QStringList{"b=x", "1=a2", "kein Eintrag", "0=" + longRow}));
    // Saving renumbers the rows 0 to 5 in their sorted order, so loading that file again names no
    // line.
    ASSERT_TRUE(save(path(), l));
    EXPECT_EQ(test::readBytes(path()),
              QByteArray("[Termine]\r\n0=a\r\n1=a2\r\n2=b\r\n3=c\r\n4=x\r\n5=") +
                  longRow.toLatin1() + "\r\n[TermineAlt]\r\n0=z\r\n");
    notKept.clear();
    load(path(), &notKept);
    EXPECT_TRUE(notKept.isEmpty());
}

// Three rows that differ only in case must come through three load and save cycles byte for byte,
// which depends on the fixed case order tested above.
TEST_F(AppointmentFile, RowsEqualButForCaseKeepTheirOrderAcrossStarts) {
    const QByteArray file = "[Termine]\r\n0=01.01.2027   10:00       ZAHNARZT\r\n"
                            "1=01.01.2027   10:00       Zahnarzt\r\n2=01.01.2027   10:00       "
                            "zahnarzt\r\n";
    test::writeBytes(path(), file);
    for (int start = 0; start < 3; ++start) {
        ASSERT_TRUE(save(path(), load(path())));
        EXPECT_EQ(test::readBytes(path()), file) << start;
    }
}

// A missing file is no error; both lists come back empty.
TEST_F(AppointmentFile, MissingFileIsTwoEmptyLists) {
    const Lists l = load(path());
    EXPECT_TRUE(l.current.isEmpty() && l.old.isEmpty());
}

TEST_F(AppointmentFile, FailedWriteIsReported) {
    // A file standing where the folder should be: no user can write below it.
    test::writeBytes(env.file(QStringLiteral("kein-Ordner")), "x");
    const QString blocked = env.file(QStringLiteral("kein-Ordner/Termine.ini"));
    QString error;
    EXPECT_FALSE(save(blocked, Lists{{QStringLiteral("neu")}, {}}, &error));
    // The error text must name the file.
    EXPECT_TRUE(error.contains(QStringLiteral("Termine.ini"))) << error.toStdString();
}

// A save that would write the bytes the file holds leaves the file alone; a
// change, and a read-only file, still go to the save as before.
TEST_F(AppointmentFile, TheSameListsLeaveTheFileAsItIs) {
    const Lists l{{Zahnarzt}, {}};
    ASSERT_TRUE(save(path(), l));
    int replaced = 0;
    // The hook counts each time save replaces the file. Saving identical lists must not call it,
    // and saving a change to the old list calls it once. The hook is cleared afterwards so later
    // saves are not counted.
    setReplacementHook([&](const QString &) { ++replaced; });
    ASSERT_TRUE(save(path(), l));
    EXPECT_EQ(replaced, 0);
    ASSERT_TRUE(save(path(), Lists{{Zahnarzt}, {QStringLiteral("01.01.2000   00:00       alt")}}));
    EXPECT_EQ(replaced, 1);
    setReplacementHook({});

    // With only read permission set, saving the lists just loaded must still fail and report the
    // file.
    QFile::setPermissions(path(), QFileDevice::ReadOwner);
    QString error;
    EXPECT_FALSE(save(path(), load(path()), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("Termine.ini"))) << error.toStdString();
    QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// printoutText writes a column heading framed by CR LF lines, then each chosen row followed by CR
// LF. Today takes only rows dated today, and a day without rows gives the heading alone. Period
// leaves out both end days: 1 to 3 December gives only the 2nd, and 2 to 2 December gives nothing.
// Old prints the rows it gets just as All does. printoutHeader picks the "Alte" or "Aktuelle"
// title and adds the date and time to the second.
TEST(Printout, TextForEachChoice) {
    const QStringList rows{"01.12.2026   08:00       first day", "02.12.2026   09:00       inside",
                           "03.12.2026   10:00       last day", "16.12.2026   11:00       today"};
    const QString head =
        QStringLiteral("\r\nDatum          Uhrzeit     Terminbeschreibung\r\n\r\n");
    const QDate today(2026, 12, 16);
    EXPECT_EQ(printoutText(rows, PrintChoice::All, today),
              head + rows.join(QStringLiteral("\r\n")) + "\r\n");
    EXPECT_EQ(printoutText(rows, PrintChoice::Today, today), head + rows[3] + "\r\n");
    EXPECT_EQ(printoutText(rows, PrintChoice::Today, QDate(2026, 12, 24)), head);
    EXPECT_EQ(
        printoutText(rows, PrintChoice::Period, today, QDate(2026, 12, 1), QDate(2026, 12, 3)),
        head + rows[1] + "\r\n");
    EXPECT_EQ(
        printoutText(rows, PrintChoice::Period, today, QDate(2026, 12, 2), QDate(2026, 12, 2)),
        head);
    EXPECT_EQ(printoutText(rows, PrintChoice::Old, today),
              printoutText(rows, PrintChoice::All, today));
    EXPECT_EQ(printoutHeader(false, at(2026, 12, 16, 9, 5, 7)),
              "Aktuelle Termine - Ausdruck vom 16.12.2026 um 09:05:07");
    EXPECT_EQ(printoutHeader(true, at(2026, 12, 16, 9, 5, 7)),
              "Alte Termine - Ausdruck vom 16.12.2026 um 09:05:07");
}

} // namespace
} // namespace brivex
