/*
 * Reads and writes the two price lists, the height list and the foil list, in one profile file,
 * each as a name section and a price section keyed 0, 1, 2 and so on. Reading right-aligns every
 * price to its kind's column width and sets aside rows whose price is too long. Writing rebuilds
 * both sections from the list. Typed prices are checked and brought to the stored form, a point
 * and no comma, right-aligned.
 */
#include "mainwindow/PriceList.h"

#include "foundation/Currency.h"
#include "platform/AppError.h"
#include "platform/IniFile.h"
#include "platform/ProgramFolder.h"

#include <QFileInfo>

namespace brivex {

namespace {

// The profile read's buffer holds 255 characters with the terminator.
constexpr int ReadBufferChars = 254;

// Only spaces are trimmed; tabs and other blanks stay and make a typed price fail.
QString trimBlanks(const QString &s) {
    qsizetype a = 0, b = s.size();
    while (a < b && s.at(a) == QLatin1Char(' ')) ++a;
    while (b > a && s.at(b - 1) == QLatin1Char(' ')) --b;
    return s.mid(a, b - a);
}

// A typed price: digits with at most one decimal separator (comma or point).
bool parseTypedPrice(const QString &text, double &value) {
    // "12,5" becomes "12.5" and gives 12.5; "1.2.3" fails at the second separator; ",", "" and
    // "12a" fail.
    const QString t = trimBlanks(text);
    bool digits = false, sep = false;
    QString norm;
    for (QChar c : t) {
        if (c.isDigit() && c.unicode() < 128) {
            digits = true;
            norm += c;
        } else if ((c == QLatin1Char(',') || c == QLatin1Char('.')) && !sep) {
            sep = true;
            norm += QLatin1Char('.');
        } else {
            return false;
        }
    }
    if (!digits) return false;
    bool ok = false;
    value = norm.toDouble(&ok);
    return ok;
}

} // namespace

// Any kind but the foil list gets the height list's sections and width.
PriceListSections priceListSections(PriceListKind kind) {
    if (kind == PriceListKind::FoilPriceList)
        return {QStringLiteral("Folien"), QStringLiteral("FPreise"), FoilPriceWidth};
    return {QStringLiteral("Versalien"), QStringLiteral("Preise"), HeightPriceWidth};
}

QString PriceListFilePath() { return programFile(QStringLiteral("Brivex.pdb")); }

// Empty when every row loaded; otherwise one CRLF-separated line per skipped row with its key,
// name and price.
QString PriceListReadResult::failureText() const {
    if (failures.isEmpty()) return QString();
    QString s = QStringLiteral("Diese Zeilen der Preisliste wurden nicht geladen, weil ihr Preis "
                               "zu lang für die Spalte ist:");
    for (const PriceListRowFailure &f : failures)
        s += QStringLiteral("\r\nZeile %1: \"%2\" = \"%3\"").arg(f.key).arg(f.name, f.value);
    return s;
}

// Pads on the left, so "abc" at width 5 gives "  abc"; a value longer than the width throws.
QString AlignPriceCell(const QString &value, int width) {
    if (value.size() > width) throw AppError(err::InvalidArgument);
    return QString(width - value.size(), QLatin1Char(' ')) + value;
}

QString FormPriceCell(const QString &typedPrice, int width) {
    double v = 0;
    if (!parseTypedPrice(typedPrice, v)) throw AppError(err::TypeMismatch);
    // Already a point: the stored form never carries a comma.
    return AlignPriceCell(Currency::fromDouble(v).formatDot(QStringLiteral("EUR")), width);
}

QString PlaceholderPriceCell() { return QString(10, QLatin1Char(' ')) + PriceListPlaceholder; }

double PriceOfCell(const QString &cell) { return LeadingNumber(cell); }

PriceListReadResult ReadPriceList(PriceListKind kind, const QString &path) {
    const PriceListSections sec = priceListSections(kind);
    const IniDocument doc(path.isEmpty() ? PriceListFilePath() : path);
    PriceListReadResult result;
    // Keys are read in order up to the first empty name, so a gap in the keys ends the list there.
    for (int k = 0;; ++k) {
        const QString key = QString::number(k);
        const QString name = doc.value(sec.nameSection, key).left(ReadBufferChars);
        const QString price = doc.value(sec.priceSection, key).left(ReadBufferChars);
        if (name.isEmpty()) break;
        // A too-long price skips only its row; later keys are still read.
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
    // No file and an empty list: nothing is created.
    if (!exists && list.isEmpty()) return; // nothing to delete, nothing to write
    IniDocument doc;
    // An existing file that cannot be loaded is never overwritten.
    if (exists && !doc.load(path)) throw AppError(err::PermissionDenied);
    // Removing the section first drops keys beyond the new count; other sections of the file stay
    // as loaded.
    doc.removeSection(sec.nameSection);
    for (int k = 0; k < list.count(); ++k)
        doc.setValue(sec.nameSection, QString::number(k), list.names.at(k));
    doc.removeSection(sec.priceSection);
    // Prices are stored without their padding; a name with no cell gets an empty price.
    for (int k = 0; k < list.count(); ++k)
        doc.setValue(sec.priceSection, QString::number(k),
                     k < list.cells.size() ? trimBlanks(list.cells.at(k)) : QString());
    if (!doc.save(path)) throw AppError(err::PermissionDenied);
}

} // namespace brivex
