/*
 * Builds the texts of surcharge and discount rows and edits an AdjustmentTable in place, with user
 * rows in slots 1 to count-1, so count is one more than the number of user rows and slot 0 is
 * never written here. A typed amount is screened by isTypedAmount, turned into a stored value by
 * adjustmentValueText and joined with its remark by adjustmentRowText.
 */
#include "core/pricelists/AdjustmentRows.h"

#include "core/foundation/Currency.h"
#include "core/pricelists/PriceListRows.h"

#include <QLocale>

namespace brivex {

QString fixedAdjustmentRow() { return QStringLiteral("0.00 EUR -> FEST"); }

// Only digits and commas pass: "12,5" and "7" do, while "12.5", "1,2,3", "," and an empty text do
// not.
bool isTypedAmount(const QString &amount) {
    int digits = 0, seps = 0;
    for (QChar c : amount) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            ++digits;
        else if (c == QLatin1Char(','))
            ++seps;
        else
            return false;
    }
    return digits > 0 && seps <= 1;
}

// A non-empty EUR amount goes through typedNumberFixed2, which throws AppError for text it
// refuses, so callers screen with isTypedAmount first. Traced: "12,5" gives "12,50 EUR" and then
// "12.50 EUR"; as a percent it gives "12.5 %".
QString adjustmentValueText(const QString &amount, bool percent) {
    QString v;
    if (percent)
        v = amount + QStringLiteral(" %");
    else if (!amount.isEmpty())
        v = typedNumberFixed2(amount, QLatin1Char(',')) + QStringLiteral(" EUR");
    const int comma = int(v.indexOf(QLatin1Char(',')));
    if (comma >= 0)
        v[comma] = QLatin1Char('.');
    return v;
}

bool isStorableRemark(const QString &remark) {
    if (remark.contains(QLatin1Char('\r')) || remark.contains(QLatin1Char('\n')))
        return false;
    const QString t = remark.trimmed();
    return !(t.startsWith(QLatin1Char('[')) || t.startsWith(QLatin1Char(';')));
}

QString adjustmentRowText(const QString &value, const QString &remark) {
    return value + QStringLiteral(" -> ") + remark;
}

QString adjustmentEditText(const QString &value) {
    QLocale l;
    l.setNumberOptions(l.numberOptions() | QLocale::OmitGroupSeparator);
    return l.toString(LeadingNumber(value), 'f', QLocale::FloatingPointShortest);
}

QString adjustmentTooltip(const AdjustmentTable &t, int r) {
    if (r < 1 || r > AdjustmentTable::Slots)
        return QString();
    const QString &remark = t.remarks[size_t(r)];
    return remark.isEmpty() ? t.values[size_t(r)]
                            : t.values[size_t(r)] + QStringLiteral(" -> ") + remark;
}

bool normaliseAdjustmentTable(AdjustmentTable &t) {
    const AdjustmentTable before = t;
    AdjustmentTable out;
    int rows = 0;
    // Example: slot 1 empty, slot 2 "5.00 EUR" without remark and slot 3 "2 %" give slot 1 "5.00
    // EUR" with "k.A.", slot 2 "2 %" and count 3.
    for (int s = 1; s <= AdjustmentTable::Slots; ++s) {
        const QString v = t.values[size_t(s)];
        if (v.trimmed().isEmpty())
            continue;
        // Stops before rows reaches MaxCount, so count ends at MaxCount at most and later filled
        // slots are dropped.
        if (rows + 1 >= AdjustmentTable::MaxCount)
            break;
        ++rows;
        out.values[size_t(rows)] = v;
        QString r = t.remarks[size_t(s)];
        if (r.trimmed().isEmpty())
            r = QStringLiteral("k.A.");
        out.remarks[size_t(rows)] = r;
    }
    out.count = int16_t(rows + 1);
    t = out;
    return t.count != before.count || t.values != before.values || t.remarks != before.remarks;
}

bool appendAdjustmentRow(AdjustmentTable &t, const QString &value, const QString &remark) {
    // A count below 1 is raised to 1, so the new row never lands in slot 0.
    if (t.count < 1)
        t.count = 1;
    if (t.count >= AdjustmentTable::MaxCount)
        return false;
    t.values[size_t(t.count)] = value;
    t.remarks[size_t(t.count)] = remark;
    ++t.count;
    return true;
}

void changeAdjustmentRow(AdjustmentTable &t, int r, const QString &value, const QString &remark) {
    if (r < 1 || r >= t.count)
        return;
    t.values[size_t(r)] = value;
    t.remarks[size_t(r)] = remark;
}

void removeAdjustmentRow(AdjustmentTable &t, int r) {
    if (r < 1 || r >= t.count)
        return;
    // With count 4 and r 1, slots 2 and 3 move to 1 and 2, slot 3 is emptied and count becomes 3.
    for (int s = r; s < t.count - 1; ++s) {
        t.values[size_t(s)] = t.values[size_t(s + 1)];
        t.remarks[size_t(s)] = t.remarks[size_t(s + 1)];
    }
    t.values[size_t(t.count - 1)].clear();
    t.remarks[size_t(t.count - 1)].clear();
    --t.count;
}

void clearAdjustmentTable(AdjustmentTable &t) {
    for (int s = 1; s <= AdjustmentTable::Slots; ++s) {
        t.values[size_t(s)].clear();
        t.remarks[size_t(s)].clear();
    }
    t.count = 1;
}

} // namespace brivex
