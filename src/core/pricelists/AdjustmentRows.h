#pragma once
// The rules of the fixed surcharge and discount tables as the settings
// dialog edits them: value texts, row texts, and the table operations that
// keep user rows in slots 1..count-1 without gaps.
#include "core/foundation/AppState.h"

#include <QString>

namespace brivex {

// The fixed first row of every table list.
QString fixedAdjustmentRow();
// A typed amount the table can hold: digits with at most one comma.
bool isTypedAmount(const QString &amount);
// "12,5" gives "12.50 EUR" or "12.5 %"; an empty amount gives "" (EUR) or " %".
// The first comma of the result becomes a point.
QString adjustmentValueText(const QString &amount, bool percent);
// A remark the whole-line sections can hold: no line break, and not starting
// with "[" or ";" (which would read back as a section or a comment).
bool isStorableRemark(const QString &remark);
// "12.50 EUR -> k.A."
QString adjustmentRowText(const QString &value, const QString &remark);
// The amount field's text for a stored value: its leading number, shortest
// form, the locale's separator ("12.50 EUR" gives "12,5").
QString adjustmentEditText(const QString &value);
// The tooltip of user row r: the value, and " -> " remark when there is one.
QString adjustmentTooltip(const AdjustmentTable &t, int r);

// Makes count match the rows: filled value slots are moved up to close gaps
// (with their remarks), a value without remark gets "k.A.", count becomes
// rows + 1 (at most 100, surplus rows dropped), every slot from count on is
// emptied. Returns true when anything changed.
bool normaliseAdjustmentTable(AdjustmentTable &t);

// Appends a user row; false when the table is full (count 100).
bool appendAdjustmentRow(AdjustmentTable &t, const QString &value, const QString &remark);
// Replaces user row r (1..count-1).
void changeAdjustmentRow(AdjustmentTable &t, int r, const QString &value, const QString &remark);
// Removes user row r; the rows after it move up one slot.
void removeAdjustmentRow(AdjustmentTable &t, int r);
// No user rows: count 1, slots 1..105 empty.
void clearAdjustmentTable(AdjustmentTable &t);

} // namespace brivex
