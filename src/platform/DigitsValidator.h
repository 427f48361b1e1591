#pragma once
// A field that takes digits only (0 to 9), however the text comes in: typed,
// pasted or dropped. Anything else is refused whole, as a digits-only
// pattern refuses it.
#include <QValidator>

namespace brivex {

class DigitsValidator : public QValidator {
  public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override;
};

} // namespace brivex
