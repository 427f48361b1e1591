/*
 * Checks and formats the name and price an editor types for a price list and keeps the rows being
 * edited. PriceListRows holds names and price cells as two lists of equal length, the selected row
 * and the row held for changing, each -1 for none. Typed prices are screened by isTypedPrice and
 * turned into right-aligned cells by formPriceCell; enterChange holds the selected row, and a
 * successful change writes it back and ends the mode.
 */
#include "core/pricelists/PriceListRows.h"

#include "core/foundation/Currency.h"
#include "core/platform/AppError.h"
#include "core/pricelists/PriceList.h"

#include <QLocale>

namespace brivex {

// Digits with at most one comma or point: "12,5", "12.5" and ",5" pass; "", "." and "1.2,3" do
// not.
bool isTypedPrice(const QString &typed) {
    int digits = 0, seps = 0;
    for (QChar c : typed) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            ++digits;
        else if (c == QLatin1Char(',') || c == QLatin1Char('.'))
            ++seps;
        else
            return false;
    }
    return digits > 0 && seps <= 1;
}

QString typedNumberFixed2(const QString &typed, QChar separator) {
    if (!isTypedPrice(typed))
        throw AppError(err::InvalidArgument);
    QString whole, frac;
    bool inFrac = false;
    for (QChar c : typed) {
        if (c == QLatin1Char(',') || c == QLatin1Char('.'))
            inFrac = true;
        else
            (inFrac ? frac : whole) += c;
    }
    // Leading zeros go but one digit stays: "007" becomes "7", "0" stays, and ",5" gets the whole
    // part "0".
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    QString cents = (frac + QStringLiteral("00")).left(2);
    // Rounds on the third decimal only, half up: "12,345" keeps "34" and rounds to "12,35"; any
    // later decimals are ignored.
    const bool up = frac.size() > 2 && frac.at(2) >= QLatin1Char('5');
    if (up) {
        // Add one hundredth, carrying through the digits.
        QString digits = whole + cents;
        int i = int(digits.size()) - 1;
        // Carry example: "9,999" gives the digits "999", every 9 turns to 0, i falls below 0 and a
        // 1 is prepended, so "1000" splits into "10" and "00".
        while (i >= 0) {
            if (digits[i] == QLatin1Char('9')) {
                digits[i] = QLatin1Char('0');
                --i;
            } else {
                digits[i] = QChar(digits[i].unicode() + 1);
                break;
            }
        }
        if (i < 0)
            digits.prepend(QLatin1Char('1'));
        whole = digits.left(digits.size() - 2);
        cents = digits.right(2);
    }
    return whole + separator + cents;
}

QString formPriceCell(const QString &typed, int width) {
    // Screens with the editor's own rule before FormPriceCell, so only digits and one separator
    // reach the number parse; a cell too long for the width still throws from FormPriceCell.
    if (!isTypedPrice(typed))
        throw AppError(err::InvalidArgument);
    return FormPriceCell(typed, width);
}

QString placeholderCell() { return PlaceholderPriceCell(); }

QString priceEditText(const QString &cell) {
    QLocale l;
    l.setNumberOptions(l.numberOptions() | QLocale::OmitGroupSeparator);
    return l.toString(LeadingNumber(cell), 'f', QLocale::FloatingPointShortest);
}

bool isStorableName(const QString &name) {
    if (name.trimmed().isEmpty())
        return false;
    for (QChar c : name)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            return false;
    return true;
}

void PriceListRows::select(int row) { m_selected = (row >= 0 && row < count()) ? row : -1; }

void PriceListRows::load(const QStringList &names, const QStringList &cells) {
    m_names = names;
    m_cells = cells;
    // Pads missing cells with blank cells of the column width and drops surplus ones, so both
    // lists keep one entry per name; selection and change mode are reset.
    while (m_cells.size() < m_names.size())
        m_cells.append(QString(m_width, QLatin1Char(' ')));
    while (m_cells.size() > m_names.size())
        m_cells.removeLast();
    m_selected = -1;
    m_changeRow = -1;
}

bool PriceListRows::acceptable(const QString &name, const QString &price) const {
    return isStorableName(name) && isTypedPrice(price);
}

RowResult PriceListRows::add(const QString &name, const QString &price) {
    if (count() > RowLimit)
        return RowResult::Refused;
    if (name.isEmpty() || price.isEmpty())
        return RowResult::Refused;
    if (!acceptable(name, price))
        return RowResult::Refused;
    const QString cell = formPriceCell(price, m_width);
    m_names.append(name);
    m_cells.append(cell);
    m_selected = count() - 1;
    return RowResult::Done;
}

RowResult PriceListRows::insertOrChange(const QString &name, const QString &price) {
    return changeMode() ? change(name, price) : insert(name, price);
}

RowResult PriceListRows::insert(const QString &name, const QString &price) {
    if (count() > RowLimit)
        return RowResult::Refused;
    if (count() == 0 || m_selected < 0)
        return RowResult::Refused;
    if (name.isEmpty() != price.isEmpty())
        return RowResult::Refused;
    QString n, cell;
    // Both fields empty inserts a placeholder row; exactly one empty was refused above.
    if (name.isEmpty()) {
        n = QStringLiteral("<FREI>");
        cell = placeholderCell();
    } else {
        if (!acceptable(name, price))
            return RowResult::Refused;
        n = name;
        cell = formPriceCell(price, m_width);
    }
    // The new row goes before the selected one and the selection follows the old row: with row 2
    // selected, the new row takes 2 and the old row, now at 3, stays selected.
    m_names.insert(m_selected, n);
    m_cells.insert(m_selected, cell);
    ++m_selected;
    return RowResult::Done;
}

RowResult PriceListRows::change(const QString &name, const QString &price) {
    if (count() > RowLimit)
        return RowResult::Refused;
    if (m_changeRow >= count()) {
        // The row is gone; nothing left to change.
        m_changeRow = -1;
        return RowResult::Refused;
    }
    if (name.isEmpty() || price.isEmpty())
        return RowResult::Refused;
    if (!acceptable(name, price))
        return RowResult::Refused;
    const QString cell = formPriceCell(price, m_width); // may throw: change mode kept
    m_names[m_changeRow] = name;
    m_cells[m_changeRow] = cell;
    m_selected = m_changeRow;
    m_changeRow = -1;
    return RowResult::Done;
}

RowResult PriceListRows::enterChange(QString *name, QString *price) {
    if (m_selected < 0)
        return RowResult::Refused;
    if (name)
        *name = m_names.at(m_selected);
    if (price)
        *price = priceEditText(m_cells.at(m_selected));
    m_changeRow = m_selected;
    return RowResult::Done;
}

RowResult PriceListRows::remove() {
    if (count() == 0 || m_selected < 0)
        return RowResult::Refused;
    m_names.removeAt(m_selected);
    m_cells.removeAt(m_selected);
    // The selection moves to the row above; removing row 0 leaves nothing selected.
    m_selected = m_selected - 1;
    m_changeRow = -1;
    return RowResult::Done;
}

void PriceListRows::clear() {
    m_names.clear();
    m_cells.clear();
    m_selected = -1;
    m_changeRow = -1;
}

QString PriceListRows::counterText() const {
    // Shows the selected row counted from 1, so with nothing selected five rows read "Eintrag:
    // 0/5".
    return QStringLiteral("Eintrag: %1/%2").arg(m_selected + 1).arg(count());
}

} // namespace brivex
