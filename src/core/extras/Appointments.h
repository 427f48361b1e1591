#pragma once
// The appointment store, widget-free: entries, the two sorted lists, the file
// Termine.ini, the missed check, the due check of the reminder tick and the
// printout text. The planner window shows these lists; every rule lives here.
//
// An entry is one line with fixed places (counted from 1):
//   1-10  date "dd.MM.yyyy"      11-13 three blanks
//   14-18 time "HH:mm"           19-25 seven blanks
//   26-   the description (1 to 150 characters)
// Characters 1-18 are the appointment's moment. Dates and times are always
// written with "." and ":"; on reading, any one non-digit separator is taken.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace brivex::appointments {

inline constexpr int MaxDescription = 150;
inline constexpr int MomentLength = 18;
inline constexpr int DescriptionStart = 25; // zero-based
inline constexpr int MaxEntry = DescriptionStart + MaxDescription;

inline const QString CurrentSection = QStringLiteral("Termine");
inline const QString OldSection = QStringLiteral("TermineAlt");

// "dd.MM.yyyy   HH:mm" of a moment (18 characters), as the clock shows it.
QString momentText(const QDateTime &moment);
QString momentText(const QDate &date, const QTime &time);
// The entry of a moment and a description.
QString makeEntry(const QDateTime &moment, const QString &description);
QString makeEntry(const QDate &date, const QTime &time, const QString &description);
// Appointments are times of the clock on the wall: 02:30 on the night the
// clocks go forward is an appointment like any other, and 02:07 on the night
// they go back comes after 02:05 whichever of the two 02:05 it is. Moments
// are therefore compared by their date and time fields, carried in UTC
// (which has no such nights), never as instants of the local zone.
QDateTime wallClock(const QDateTime &localMoment);
// The moment of an entry (seconds 0) by the fixed places, as wallClock
// carries it; nullopt when characters 1-18 are no date and time.
std::optional<QDateTime> readMoment(const QString &entry);
// Date of an entry (characters 1-10 read as a date); invalid when none.
QDate readDate(const QString &entry);
// Characters 1-10, 14-18, and the description (from character 19, trimmed).
inline QString datePart(const QString &entry) { return entry.left(10); }
inline QString timePart(const QString &entry) { return entry.mid(13, 5); }
inline QString descriptionOf(const QString &entry) { return entry.mid(MomentLength).trimmed(); }
// True when the entry keeps the fixed layout (moment, blanks, description of
// 1 to 150 characters).
bool isWellFormed(const QString &entry);

// A typed description as an entry may hold it: every line break becomes a
// blank, other control characters are dropped, cut to 150 characters.
QString cleanDescription(const QString &typed);

// --- sorted lists: ascending by the whole text without regard to case; rows
// equal but for letter case by their letters (capitals first), so the order
// never depends on the order the rows came in; a new row goes in front of
// the rows that compare equal to it (the very same text).
int compareRows(const QString &a, const QString &b);
// Inserts row and returns its index.
int insertSorted(QStringList &list, const QString &row);
// The list that inserting rows one after the other gives.
QStringList sortedAsInserted(const QStringList &rows);

// --- the add step's checks of the five fields and the description.
struct FieldTexts {
    QString hour, minute, day, month, year, description;
};
struct AddCheck {
    enum Kind { Ok, Incomplete, BadTime, BadDate, NoText };
    Kind kind = Ok;
    // Field that gets the focus: "Stunden", "Minuten", "Tage", "Monate",
    // "Jahre" or "TerminText" ("" when Ok).
    QString field;
    QString entry; // the built entry when Ok
};
// Checks in the order: empty fields, hour 0-23 and minute 0-59, the date
// (year 1990-9999), the description; builds the entry.
AddCheck checkNewEntry(const FieldTexts &fields);

// --- the field rules of the planner's date and time boxes.
// The leading number of a field's text (0 for none).
int fieldValue(const QString &text);
// While typing: a value above the field's top becomes the top; otherwise the
// text stays. top 0 means no limit.
QString clampWhileTyping(const QString &text, int top);
// On leaving: "00" (two digits) or "0000" (four digits, below 1990 -> 1990).
QString padOnLeave(const QString &text, bool year);

// --- Termine.ini
struct Lists {
    QStringList current, old;
};
// Reads both sections: every "key=value" line with a value is a row, those
// under a decimal key in the order of the numbers (rows after a gap
// included), then those under a key used before or not a number, in file
// order; values whole, without trailing blanks; empty values are no row. A
// missing file gives empty lists. notKept receives the section lines that
// the next save cannot keep as they stand: rows under such keys (saved under
// a new number) and lines that hold no row at all (not saved).
Lists load(const QString &path, QStringList *notKept = nullptr);
// Writes the file once (temporary file renamed over the old one): the two
// sections rewritten (an empty list removes its section), everything else in
// the file kept; a file that holds exactly that already stays as it is. False on
// failure; error then holds a German sentence naming the file and the cause,
// errorNumber the run-time error number. unchanged (when given) tells whether
// the file held exactly that already.
bool save(const QString &path, const Lists &lists, QString *error = nullptr,
          int *errorNumber = nullptr, bool *unchanged = nullptr);

// --- the missed check: rows of the current list whose moment lies strictly
// before now; rows that read as no moment are listed apart and left alone.
struct MissedScan {
    std::vector<int> missed;
    std::vector<int> malformed;
};
MissedScan scanMissed(const QStringList &current, const QDateTime &now);

// --- the reminder tick: first row at or after from whose characters 1-18
// equal momentText(now); -1 when none.
int findDue(const QStringList &current, const QString &nowText, int from = 0);

// --- the printout.
enum class PrintChoice { All, Today, Period, Old };
// The three header lines followed by one line per chosen entry (CR LF).
// Period: dates strictly after from and strictly before to.
QString printoutText(const QStringList &rows, PrintChoice choice, const QDate &today,
                     const QDate &from = QDate(), const QDate &to = QDate());
// "Aktuelle Termine - Ausdruck vom <date> um <time>" ("Alte ..." for old).
QString printoutHeader(bool old, const QDateTime &now);

} // namespace brivex::appointments
