#pragma once
// The price-list file Brivex.pdb: the letter heights (price per character)
// and the foils (price per square metre). Each list is a pair of sections with
// the row numbers "0", "1", ... as keys; the name section holds the row names,
// the price section the AmountText prices ("12.50 EUR") or "<FREI>".
//
// In memory a list is two parallel lists: the names and the price cells, each
// cell being the stored price right-aligned with blanks to the list's column
// width (16 for letter heights, 18 for foils).
#include <QList>
#include <QString>
#include <QStringList>

namespace brivex {

enum class PriceListKind { HeightPriceList, FoilPriceList };

// Shorthands, as the windows name the two lists.
constexpr PriceListKind HeightPriceList = PriceListKind::HeightPriceList;
constexpr PriceListKind FoilPriceList = PriceListKind::FoilPriceList;

constexpr int HeightPriceWidth = 16;
constexpr int FoilPriceWidth = 18;

// The placeholder row: name and stored price "<FREI>".
inline const QString PriceListPlaceholder = QStringLiteral("<FREI>");

struct PriceListSections {
    QString nameSection;  // "Versalien" / "Folien"
    QString priceSection; // "Preise" / "FPreise"
    int width = 0;        // 16 / 18
};
PriceListSections priceListSections(PriceListKind kind);
inline int priceCellWidth(PriceListKind kind) { return priceListSections(kind).width; }

struct PriceList {
    QStringList names;
    QStringList cells; // same count as names; row i of one belongs to row i of the other

    int count() const { return int(names.size()); }
    bool isEmpty() const { return names.isEmpty(); }
    void append(const QString &name, const QString &cell) {
        names.append(name);
        cells.append(cell);
    }
    bool operator==(const PriceList &) const = default;
};

// A row of the file that could not be taken into the list: its price value is
// longer than the column. The row is left out of both lists (so names and
// cells stay in step) and reading goes on with the next key.
struct PriceListRowFailure {
    int key = 0;   // the row number in the file
    QString name;  // its name
    QString value; // its stored price value
};

struct PriceListReadResult {
    PriceList list;
    QList<PriceListRowFailure> failures;
    // True when every row of the file is in the list. A list read with
    // failures must not be written back over the file: the failed rows would
    // be lost.
    bool complete() const { return failures.isEmpty(); }
    // A German message naming the rows that were left out ("" when complete).
    QString failureText() const;
};

// The file: the program folder joined with "Brivex.pdb".
QString PriceListFilePath();

// Reads the list from the file (default: PriceListFilePath()). A missing file
// or section gives an empty list. Reading stops at the first key whose name
// is empty; names and prices come back as the platform's profile read gives
// them (blanks at both ends removed, at most 254 characters). Never throws for
// an over-long price: see PriceListRowFailure.
PriceListReadResult ReadPriceList(PriceListKind kind, const QString &path = QString());

// Replaces the list's two sections in the file by the rows of the list: the
// names unchanged, the cells with the blanks at both ends removed. The other
// list's sections and everything else in the file stay as they are. An empty
// list leaves both sections deleted. The file is written in one go.
// Throws AppError (file errors) when the file cannot be written.
void WritePriceList(PriceListKind kind, const PriceList &list, const QString &path = QString());

// Right-aligns a stored price value to the column width. A value longer than
// the width raises AppError 5 (invalid argument).
QString AlignPriceCell(const QString &value, int width);

// Forms a price cell from a price typed in an editor ("12,5" -> seven blanks
// and "12.50 EUR" for width 16): the text is read as a number with a comma
// (or point) as the decimal separator, whatever the locale; rounded to two
// decimals (halves away from zero); formatted "0.00 EUR" with a point;
// right-aligned. Raises AppError 13 (type mismatch) when the text is not a
// number and AppError 5 when the formatted price is longer than the width.
QString FormPriceCell(const QString &typedPrice, int width);

// The price cell of a placeholder row inserted in an editor: 10 blanks and "<FREI>".
QString PlaceholderPriceCell();

// The amount of a price cell by the leading-number parse ("<FREI>" and blanks read as 0).
double PriceOfCell(const QString &cell);

// A height with its unit: "20" and "mm" give "20 mm"; a height that already
// ends with the unit ("20 mm", "20mm") stays as it is, so a customer never
// reads the unit twice. The record and the offer printout both use it.
QString HeightWithUnit(const QString &height, const QString &unit);

} // namespace brivex
