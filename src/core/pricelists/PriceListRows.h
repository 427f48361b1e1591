#pragma once
// The rows of a price-list editor: parallel names and price cells, the
// selected row and the change mode. The window mirrors every change into its
// two list boxes; the rules live here.
#include <QString>
#include <QStringList>

namespace brivex {

// Typed-price forms.
// True when the typed price is a number: digits with at most one comma (or
// point) as decimal separator, at least one digit.
bool isTypedPrice(const QString &typed);
// A typed number (digits, at most one comma or point) rounded half away
// from zero to two decimals and written with the given separator, computed
// on the digits themselves so that long numbers keep every digit.
// A text that is no number throws AppError 5.
QString typedNumberFixed2(const QString &typed, QChar separator);
// The price cell of the price-list file's form: the amount text right-aligned
// to the column width. No number, or longer than the column: AppError 5.
QString formPriceCell(const QString &typed, int width);
// The placeholder row's cell: 10 blanks and "<FREI>".
QString placeholderCell();
// The price box text for a row: the leading number of the cell as the
// shortest decimal in the locale's form (12.50 EUR gives "12,5").
QString priceEditText(const QString &cell);
// A name the files can hold: not blank-only, no line break.
bool isStorableName(const QString &name);

enum class RowResult { Done, Refused };

class PriceListRows {
  public:
    // More rows than this: add, insert and change are refused.
    static constexpr int RowLimit = 32000;

    explicit PriceListRows(int cellWidth) : m_width(cellWidth) {}

    int cellWidth() const { return m_width; }
    const QStringList &names() const { return m_names; }
    const QStringList &cells() const { return m_cells; }
    int count() const { return int(m_names.size()); }
    int selected() const { return m_selected; }
    // -1 or a row; anything else selects nothing.
    void select(int row);

    bool changeMode() const { return m_changeRow >= 0; }
    // The row that the pending change replaces (-1 in adding mode).
    int changeRow() const { return m_changeRow; }

    // Fills the rows (adding mode, nothing selected).
    void load(const QStringList &names, const QStringList &cells);

    // Appends a row and selects it. Throws AppError 5 for an over-long price.
    RowResult add(const QString &name, const QString &price);
    // Adding mode: inserts before the selected row (a placeholder when both
    // texts are empty); the old row stays selected one place down.
    // Change mode: replaces the row being changed and goes back to adding
    // mode; a refused or failed change keeps change mode as it was.
    RowResult insertOrChange(const QString &name, const QString &price);
    // Enters change mode for the selected row; gives its name and price text.
    RowResult enterChange(QString *name, QString *price);
    // Removes the selected row and selects the one before it. Leaves change mode.
    RowResult remove();
    // Empties the list. Leaves change mode.
    void clear();

    // "Eintrag: 3/5"
    QString counterText() const;

  private:
    RowResult insert(const QString &name, const QString &price);
    RowResult change(const QString &name, const QString &price);
    bool acceptable(const QString &name, const QString &price) const;

    int m_width;
    QStringList m_names;
    QStringList m_cells;
    int m_selected = -1;
    int m_changeRow = -1;
};

} // namespace brivex
