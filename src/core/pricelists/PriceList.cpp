#include "core/pricelists/PriceList.h"

#include "core/formats/IniFile.h"
#include "core/foundation/Currency.h"
#include "core/platform/AppError.h"
#include "core/platform/ProgramFolder.h"

#include <QFileInfo>
#include <QStringView>

#include <algorithm>
#include <vector>

namespace brivex {

namespace {

// The profile read's buffer holds 255 characters with the terminator.
constexpr int ReadBufferChars = 254;

QString trimBlanks(const QString &s) {
    qsizetype a = 0, b = s.size();
    while (a < b && s.at(a) == QLatin1Char(' '))
        ++a;
    while (b > a && s.at(b - 1) == QLatin1Char(' '))
        --b;
    return s.mid(a, b - a);
}

} // namespace

PriceListSections priceListSections(PriceListKind kind) {
    if (kind == PriceListKind::FoilPriceList)
        return {QStringLiteral("Folien"), QStringLiteral("FPreise"), FoilPriceWidth};
    return {QStringLiteral("Versalien"), QStringLiteral("Preise"), HeightPriceWidth};
}

QString PriceListFilePath() { return programFile(QStringLiteral("Brivex.pdb")); }

QString PriceListReadResult::failureText() const {
    if (failures.isEmpty())
        return QString();
    QString s = QStringLiteral("Diese Zeilen der Preisliste wurden nicht geladen, weil ihr Preis "
                               "zu lang für die Spalte ist:");
    for (const PriceListRowFailure &f : failures)
        s += QStringLiteral("\r\nZeile %1: \"%2\" = \"%3\"").arg(f.key).arg(f.name, f.value);
    return s;
}

QString AlignPriceCell(const QString &value, int width) {
    if (value.size() > width)
        throw AppError(err::InvalidArgument);
    QString cell(width, Qt::Uninitialized);
    QChar *out = cell.data();
    const qsizetype blanks = width - value.size();
    std::fill(out, out + blanks, QLatin1Char(' '));
    std::copy(value.cbegin(), value.cend(), out + blanks);
    return cell;
}

QString FormPriceCell(const QString &typedPrice, int width) {
    const std::optional<double> v = ParseTypedNumber(typedPrice);
    if (!v)
        throw AppError(err::TypeMismatch);
    // Already a point: the stored form never carries a comma.
    return AlignPriceCell(Currency::fromDouble(*v).formatDot(QStringLiteral("EUR")), width);
}

QString PlaceholderPriceCell() { return QString(10, QLatin1Char(' ')) + PriceListPlaceholder; }

double PriceOfCell(const QString &cell) { return LeadingNumber(cell); }

namespace {

// The values of a section under the row numbers 0 .. (lines - 1), in one
// pass (a key read by key would scan the section again for every row):
// the first line of a key counts, values as the profile read gives them;
// rows[k] is null where no line has the key k. Only a key written as a
// decimal number without leading zeros can be read as a row number (digits
// have no letter case), and no row beyond the section's line count can be
// reached without a gap before it.
QStringList numberedValues(const IniDocument &doc, const QString &section) {
    const QStringList lines = doc.sectionLines(section);
    QStringList rows(lines.size());
    std::vector<bool> seen(size_t(lines.size()), false);
    for (const QString &line : lines) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        const QStringView key = QStringView(line).left(eq).trimmed();
        if (key.isEmpty() || key.size() > 9 || (key.size() > 1 && key.front() == u'0'))
            continue;
        qsizetype k = 0;
        bool digits = true;
        for (const QChar c : key) {
            if (c < u'0' || c > u'9') {
                digits = false;
                break;
            }
            k = k * 10 + (c.unicode() - u'0');
        }
        if (!digits || k >= rows.size() || seen[size_t(k)])
            continue;
        seen[size_t(k)] = true;
        // A plain value is its text without the blanks at its ends; an
        // escaped one (a NUL first) goes through the engine's decoding.
        qsizetype first = eq + 1;
        while (first < line.size() && (line.at(first) == u' ' || line.at(first) == u'\t'))
            ++first;
        rows[k] = first < line.size() && line.at(first) == QChar(0)
                      ? ini::decodeValue(line.mid(eq + 1))
                      : QStringView(line).mid(eq + 1).trimmed().toString();
    }
    return rows;
}

} // namespace

PriceListReadResult ReadPriceList(PriceListKind kind, const QString &path) {
    const PriceListSections sec = priceListSections(kind);
    // Only this list's two sections are read: the other list's rows are
    // never built.
    IniDocument doc;
    doc.load(path.isEmpty() ? PriceListFilePath() : path, {sec.nameSection, sec.priceSection});
    const QStringList names = numberedValues(doc, sec.nameSection);
    const QStringList prices = numberedValues(doc, sec.priceSection);
    PriceListReadResult result;
    result.list.names.reserve(names.size());
    result.list.cells.reserve(names.size());
    for (int k = 0; k < names.size(); ++k) {
        const QString name = names.at(k).left(ReadBufferChars);
        const QString price = k < prices.size() ? prices.at(k).left(ReadBufferChars) : QString();
        if (name.isEmpty())
            break;
        if (price.size() > sec.width) {
            result.failures.append({k, name, price});
            continue;
        }
        result.list.append(name, AlignPriceCell(price, sec.width));
    }
    return result;
}

void WritePriceList(PriceListKind kind, const PriceList &list, const QString &pathIn) {
    const PriceListSections sec = priceListSections(kind);
    const QString path = pathIn.isEmpty() ? PriceListFilePath() : pathIn;
    const bool exists = QFileInfo::exists(path);
    if (!exists && list.isEmpty())
        return; // nothing to delete, nothing to write
    IniDocument doc;
    if (exists && !doc.load(path))
        throw AppError(err::PermissionDenied);
    // Each section written whole: "key=value" lines in row order. A value
    // with a line break or a NUL (which no editor can type; a damaged file
    // may hold them) goes through the key writer, which stores it escaped.
    auto writeSection = [&doc](const QString &section, const QStringList &values) {
        doc.removeSection(section);
        if (values.isEmpty())
            return;
        QStringList lines;
        lines.reserve(values.size());
        QList<int> escaped;
        for (int k = 0; k < values.size(); ++k) {
            const QString &v = values.at(k);
            if (v.contains(QLatin1Char('\r')) || v.contains(QLatin1Char('\n')) ||
                v.contains(QChar(0)))
                escaped << k;
            else
                lines << QString::number(k) + QLatin1Char('=') + v;
        }
        doc.setSectionLines(section, lines);
        for (int k : escaped)
            doc.setValue(section, QString::number(k), values.at(k));
    };
    QStringList prices;
    prices.reserve(list.count());
    for (int k = 0; k < list.count(); ++k)
        prices << (k < list.cells.size() ? trimBlanks(list.cells.at(k)) : QString());
    writeSection(sec.nameSection, list.names);
    writeSection(sec.priceSection, prices);
    // The old file stays whole unless every byte of the new one was written.
    QString error;
    int number = 0;
    if (!doc.save(path, &error, &number))
        throw AppError(number, error);
}

QString HeightWithUnit(const QString &height, const QString &unit) {
    const QString u = unit.trimmed();
    const QString h = height.trimmed();
    if (!u.isEmpty() && h.endsWith(u, Qt::CaseInsensitive)) {
        // Only a whole word: "20 mm" ends with "mm", but not with the unit "m".
        const qsizetype before = h.size() - u.size() - 1;
        if (before < 0 || !h.at(before).isLetter())
            return height;
    }
    return height + QLatin1Char(' ') + unit;
}

} // namespace brivex
