/*
 * Builds, checks, sorts and stores appointment rows made of "dd.MM.yyyy   HH:mm", seven blanks and
 * a description. load() reads two INI sections into lists in compareRows order, and save() writes
 * them back as keys numbered from 0. checkNewEntry turns the typed fields into a row through
 * fieldValue, cleanDescription and makeEntry. readMoment reads a row's local date and time into a
 * QDateTime labelled UTC, so scanMissed compares it with wallClock(now) and no offset or
 * daylight-saving shift enters the comparison.
 */
#include "core/extras/Appointments.h"

#include "core/formats/IniFile.h"
#include "core/platform/RegularFile.h"
#include "core/platform/SafeWrite.h"

#include <QFile>
#include <QFileInfo>
#include <QTimeZone>
#include <algorithm>
#include <map>

namespace brivex::appointments {

namespace {

const QString kDateFormat = QStringLiteral("dd.MM.yyyy");
const QString kSevenBlanks = QStringLiteral("       ");

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Two or four digits at pos as a number, -1 when they are not all digits.
int digitsAt(const QString &s, int pos, int count) {
    if (s.size() < pos + count)
        return -1;
    int v = 0;
    for (int i = pos; i < pos + count; ++i) {
        if (!isDigit(s[i]))
            return -1;
        v = v * 10 + (s[i].unicode() - u'0');
    }
    return v;
}

// Any character that is neither an ASCII digit nor whitespace counts as a separator, so
// "07/03/2024" passes like "07.03.2024". A position past the end fails.
bool isSeparator(const QString &s, int pos) {
    return pos < s.size() && !isDigit(s[pos]) && !s[pos].isSpace();
}

// "key=value" of an INI line: the key and the value as the engine reads it.
bool splitKeyLine(const QString &line, QString &key, QString &value) {
    // The first '=' splits the line, so a value may contain '=' and a key cannot.
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0)
        return false;
    key = line.left(eq).trimmed();
    value = ini::decodeValue(line.mid(eq + 1));
    return true;
}

bool isNumber(const QString &key) {
    // Nine digits at most keep toInt() inside int, since 999999999 < 2^31.
    if (key.isEmpty() || key.size() > 9)
        return false;
    return std::all_of(key.begin(), key.end(), isDigit);
}

// Rows come out by key number first, then in file order for repeated or non-number keys. Example:
// "2=b", "0=a", "x=c", "0=d" give a, b, c, d before sortedAsInserted. Values that are empty after
// trailing blanks are cut are dropped without a note.
QStringList readSection(const IniDocument &doc, const QString &section, QStringList *notKept) {
    std::map<int, QString> numbered; // by key number: the first line of a key
    QStringList others;              // under a key used before or not a number
    for (const QString &line : doc.sectionLines(section)) {
        QString key, value;
        if (!splitKeyLine(line, key, value)) {
            if (notKept && !line.trimmed().isEmpty())
                *notKept << line;
            continue;
        }
        while (!value.isEmpty() && value.back().isSpace())
            value.chop(1);
        if (value.isEmpty())
            continue;
        // emplace fails for a number seen before, so only the first line of each number keeps its
        // place; "007" and "7" count as the same number.
        if (isNumber(key) && numbered.emplace(key.toInt(), value).second)
            continue;
        others << value;
        if (notKept)
            *notKept << line;
    }
    QStringList inOrder;
    inOrder.reserve(int(numbered.size()) + others.size());
    for (auto &[n, v] : numbered)
        inOrder << v;
    inOrder << others;
    return sortedAsInserted(inOrder);
}

// The old section is removed first, so keys above the new row count cannot survive. An empty list
// leaves no section at all.
void writeSection(IniDocument &doc, const QString &section, const QStringList &rows) {
    doc.removeSection(section);
    if (rows.isEmpty())
        return;
    // A row holding a NUL (read from a damaged file) goes through the key
    // writer, which stores it escaped, so it reads back as it is.
    QStringList lines;
    QList<int> escaped;
    lines.reserve(rows.size());
    // Plain rows get keys 0, 1, 2… in list order, which readSection reads back in that same order.
    for (int r = 0; r < rows.size(); ++r) {
        if (rows[r].contains(QChar(0)) || rows[r].contains(u'\r') || rows[r].contains(u'\n'))
            escaped << r;
        else
            lines << QString::number(r) + QLatin1Char('=') + rows[r];
    }
    doc.setSectionLines(section, lines);
    for (int r : escaped)
        doc.setValue(section, QString::number(r), rows[r]);
}

} // namespace

QString momentText(const QDateTime &moment) { return momentText(moment.date(), moment.time()); }

// Gives 18 characters, e.g. "07.03.2024   09:05", in the layout readMoment reads by position.
QString momentText(const QDate &date, const QTime &time) {
    return date.toString(kDateFormat) + QStringLiteral("   ") +
           time.toString(QStringLiteral("HH:mm"));
}

QString makeEntry(const QDateTime &moment, const QString &description) {
    return momentText(moment) + kSevenBlanks + description;
}

QString makeEntry(const QDate &date, const QTime &time, const QString &description) {
    return momentText(date, time) + kSevenBlanks + description;
}

// Keeps the local date and time but marks them UTC, to match what readMoment returns.
QDateTime wallClock(const QDateTime &localMoment) {
    return QDateTime(localMoment.date(), localMoment.time(), QTimeZone::utc());
}

// Fixed positions: day 0–1, month 3–4, year 6–9, three blanks 10–12, hour 13–14, a separator at
// 15, minute 16–17. QDate and QTime reject values such as "31.02" or hour 24.
std::optional<QDateTime> readMoment(const QString &entry) {
    const int day = digitsAt(entry, 0, 2), month = digitsAt(entry, 3, 2),
              year = digitsAt(entry, 6, 4);
    const int hour = digitsAt(entry, 13, 2), minute = digitsAt(entry, 16, 2);
    if (day < 0 || month < 0 || year < 0 || hour < 0 || minute < 0)
        return std::nullopt;
    if (!isSeparator(entry, 2) || !isSeparator(entry, 5) || !isSeparator(entry, 15))
        return std::nullopt;
    if (entry.mid(10, 3) != QLatin1String("   "))
        return std::nullopt;
    const QDate d(year, month, day);
    const QTime t(hour, minute);
    if (!d.isValid() || !t.isValid())
        return std::nullopt;
    return QDateTime(d, t, QTimeZone::utc());
}

QDate readDate(const QString &entry) {
    const int day = digitsAt(entry, 0, 2), month = digitsAt(entry, 3, 2),
              year = digitsAt(entry, 6, 4);
    if (day < 0 || month < 0 || year < 0 || !isSeparator(entry, 2) || !isSeparator(entry, 5))
        return {};
    return QDate(year, month, day);
}

bool isWellFormed(const QString &entry) {
    // The row also needs the seven blanks after the moment, a length over DescriptionStart (a
    // description at all) and at most MaxEntry characters.
    if (!readMoment(entry) || entry.size() > MaxEntry || entry.size() <= DescriptionStart)
        return false;
    return entry.mid(MomentLength, 7) == kSevenBlanks;
}

// A run of line breaks, e.g. "a\r\n\nb", becomes one space ("a b"). Each tab becomes one space and
// other control characters are dropped. The text is cut to MaxDescription only after cleaning.
QString cleanDescription(const QString &typed) {
    QString out;
    out.reserve(typed.size());
    bool lastBreak = false;
    for (const QChar c : typed) {
        if (c == u'\r' || c == u'\n' || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator) {
            if (!lastBreak)
                out += u' ';
            lastBreak = true;
            continue;
        }
        lastBreak = false;
        if (c == u'\t') {
            out += u' ';
            continue;
        }
        if (c.category() == QChar::Other_Control)
            continue;
        out += c;
    }
    return out.left(MaxDescription);
}

// Case-insensitive first, with case deciding ties, so "abc" and "ABC" have a fixed order and only
// identical texts compare 0.
int compareRows(const QString &a, const QString &b) {
    const int folded = QString::compare(a, b, Qt::CaseInsensitive);
    return folded != 0 ? folded : QString::compare(a, b, Qt::CaseSensitive);
}

int insertSorted(QStringList &list, const QString &row) {
    // lower_bound puts the new row in front of every equal row; the returned index is where it
    // landed.
    const auto at =
        std::lower_bound(list.begin(), list.end(), row,
                         [](const QString &a, const QString &b) { return compareRows(a, b) < 0; });
    const int index = int(at - list.begin());
    list.insert(index, row);
    return index;
}

QStringList sortedAsInserted(const QStringList &rows) {
    // A file the program wrote holds its rows in the list's order already:
    // inserting them one after the other gives the same list (rows that
    // compare equal are the very same text).
    if (std::is_sorted(rows.begin(), rows.end(),
                       [](const QString &a, const QString &b) { return compareRows(a, b) < 0; }))
        return rows;
    // Each new row goes in front of its equals: the reverse order, sorted stably.
    QStringList out(rows.rbegin(), rows.rend());
    std::stable_sort(out.begin(), out.end(),
                     [](const QString &a, const QString &b) { return compareRows(a, b) < 0; });
    return out;
}

// Empty fields are reported in the order hour, minute, day, month, year, then ranges are checked.
// An impossible date such as 30.02 is blamed on "Tage", and a year outside 1990–9999 on "Jahre". A
// built row that isWellFormed still rejects counts as BadDate.
AddCheck checkNewEntry(const FieldTexts &f) {
    const std::pair<const QString *, const char *> fields[] = {{&f.hour, "Stunden"},
                                                               {&f.minute, "Minuten"},
                                                               {&f.day, "Tage"},
                                                               {&f.month, "Monate"},
                                                               {&f.year, "Jahre"}};
    for (const auto &[text, name] : fields)
        if (text->trimmed().isEmpty())
            return {AddCheck::Incomplete, QString::fromLatin1(name), {}};
    const int hour = fieldValue(f.hour), minute = fieldValue(f.minute);
    if (hour > 23)
        return {AddCheck::BadTime, QStringLiteral("Stunden"), {}};
    if (minute > 59)
        return {AddCheck::BadTime, QStringLiteral("Minuten"), {}};
    const int year = fieldValue(f.year);
    const QDate date(year, fieldValue(f.month), fieldValue(f.day));
    if (!date.isValid())
        return {AddCheck::BadDate, QStringLiteral("Tage"), {}};
    if (year < 1990 || year > 9999)
        return {AddCheck::BadDate, QStringLiteral("Jahre"), {}};
    const QString text = cleanDescription(f.description);
    if (text.trimmed().isEmpty())
        return {AddCheck::NoText, QStringLiteral("TerminText"), {}};
    const QString entry = makeEntry(date, QTime(hour, minute), text);
    if (!isWellFormed(entry))
        return {AddCheck::BadDate, QStringLiteral("Tage"), {}};
    return {AddCheck::Ok, QString(), entry};
}

// Reads the leading digits after trimming and stops at the first non-digit: "12a" gives 12 and ""
// gives 0. The cap at 99999999 keeps the int conversion from overflowing.
int fieldValue(const QString &text) {
    const QString t = text.trimmed();
    qint64 v = 0;
    for (const QChar c : t) {
        if (!isDigit(c))
            break;
        v = std::min<qint64>(v * 10 + (c.unicode() - u'0'), 99999999);
    }
    return int(v);
}

// A top of 0 or less means no limit. Example: "75" with top 59 becomes "59".
QString clampWhileTyping(const QString &text, int top) {
    if (top > 0 && fieldValue(text) > top)
        return QString::number(top);
    return text;
}

// "7" becomes "07" and "" becomes "00". A year is raised to at least 1990 and padded to four
// digits.
QString padOnLeave(const QString &text, bool year) {
    int v = fieldValue(text);
    if (year) {
        v = std::max(v, 1990);
        return QStringLiteral("%1").arg(v, 4, 10, QLatin1Char('0'));
    }
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

Lists load(const QString &path, QStringList *notKept) {
    IniDocument doc;
    // A missing or unreadable file gives empty lists.
    if (!QFileInfo::exists(path) || !doc.load(path))
        return {};
    Lists lists;
    lists.current = readSection(doc, CurrentSection, notKept);
    lists.old = readSection(doc, OldSection, notKept);
    return lists;
}

// Only the two appointment sections are replaced in the document read from the file, so its other
// sections and lines are carried over into the bytes handed on.
bool save(const QString &path, const Lists &lists, QString *error, int *errorNumber,
          bool *unchanged) {
    QByteArray before;
    readRegularFile(path, before); // never blocks on a pipe in the file's place
    IniDocument doc = IniDocument::fromBytes(before);
    writeSection(doc, CurrentSection, lists.current);
    writeSection(doc, OldSection, lists.old);
    // Every start writes the lists back after its load: a file that holds
    // them already stays as it is.
    const QByteArray after = doc.toBytes();
    if (unchanged)
        *unchanged = after == before;
    return writeFileUnlessSame(path, after, before, error, errorNumber);
}

// Rows whose moment cannot be read are listed as malformed, not missed. A row at exactly now is
// not missed, because the comparison is strict.
MissedScan scanMissed(const QStringList &current, const QDateTime &now) {
    MissedScan scan;
    const QDateTime wallNow = wallClock(now);
    for (int i = 0; i < current.size(); ++i) {
        const auto at = readMoment(current[i]);
        if (!at)
            scan.malformed.push_back(i);
        else if (*at < wallNow)
            scan.missed.push_back(i);
    }
    return scan;
}

// A negative from counts as 0. Calling again with the result + 1 finds further rows due in the
// same minute; -1 means none.
int findDue(const QStringList &current, const QString &nowText, int from) {
    for (int i = std::max(from, 0); i < current.size(); ++i)
        if (QStringView(current[i]).left(MomentLength) == nowText)
            return i;
    return -1;
}

// Under Period both end dates are excluded: from 01.03 to 05.03 takes 02.03–04.03. Under Today or
// Period, rows without a readable date are left out; any other choice takes every row. Each line
// ends with CRLF.
QString printoutText(const QStringList &rows, PrintChoice choice, const QDate &today,
                     const QDate &from, const QDate &to) {
    const QString crlf = QStringLiteral("\r\n");
    QString text = crlf + QStringLiteral("Datum") + QString(10, u' ') + QStringLiteral("Uhrzeit") +
                   QString(5, u' ') + QStringLiteral("Terminbeschreibung") + crlf + crlf;
    for (const QString &row : rows) {
        bool take = true;
        if (choice == PrintChoice::Today) {
            take = readDate(row) == today && today.isValid();
        } else if (choice == PrintChoice::Period) {
            const QDate d = readDate(row);
            take = d.isValid() && d > from && d < to;
        }
        if (take)
            text += row + crlf;
    }
    return text;
}

QString printoutHeader(bool old, const QDateTime &now) {
    return (old ? QStringLiteral("Alte") : QStringLiteral("Aktuelle")) +
           QStringLiteral(" Termine - Ausdruck vom ") + now.date().toString(kDateFormat) +
           QStringLiteral(" um ") + now.time().toString(QStringLiteral("HH:mm:ss"));
}

} // namespace brivex::appointments
