#pragma once
// The one filter of the main window's number fields, for every way text
// enters them (typing, the clipboard, the middle button, a drop): the field's
// new text either passes (perhaps rewritten) or is refused as a whole.
#include <QString>
#include <optional>

namespace brivex {

enum class NumberField {
    Decimal,      // surcharge and discount fields: digits and a point (a comma becomes a point)
    DecimalComma, // the hand amount: digits and a comma (a point becomes a comma)
    Whole,        // the piece count: digits only
};

// The text the field takes for text, or nothing when it is refused. German
// thousands grouping ("1.000,50", "12.500") is read as the number it writes
// and given in the field's own form ("1000.50", "12500"); anything else that
// holds a sign, a letter, a blank or more than one separator is refused.
std::optional<QString> FilterNumberText(NumberField kind, const QString &text);

} // namespace brivex
