/*
 * Refuses any text that holds a character outside 0 to 9 and accepts all other text, the empty
 * text included; it never answers Intermediate.
 */
#include "platform/DigitsValidator.h"

#include <utility>

namespace brivex {

QValidator::State DigitsValidator::validate(QString &input, int &) const {
    for (const QChar c : std::as_const(input))
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return Invalid;
    return Acceptable;
}

} // namespace brivex
