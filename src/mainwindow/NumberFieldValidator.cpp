#include "mainwindow/NumberFieldValidator.h"

#include "core/platform/Dialogs.h"

#include <QLineEdit>
#include <QValidator>

#include <utility>

namespace brivex {

namespace {

class NumberValidator : public QValidator {
  public:
    NumberValidator(NumberField kind, std::function<int()> longest, QObject *parent)
        : QValidator(parent), m_kind(kind), m_longest(std::move(longest)) {}

    State validate(QString &input, int &pos) const override {
        const std::optional<QString> taken = FilterNumberText(m_kind, input);
        if (!taken)
            return Invalid;
        if (*taken != input) {
            // Rewritten (a comma as the point, grouping removed): the caret
            // keeps its distance from the end.
            const int fromEnd = int(input.size()) - pos;
            input = *taken;
            pos = std::clamp(int(input.size()) - fromEnd, 0, int(input.size()));
        }
        if (m_longest && input.size() > m_longest())
            return Invalid;
        return Acceptable;
    }

  private:
    NumberField m_kind;
    std::function<int()> m_longest;
};

} // namespace

void installNumberFilter(QLineEdit *field, NumberField kind, std::function<int()> longest) {
    if (!field)
        return;
    field->setValidator(new NumberValidator(kind, std::move(longest), field));
    // Only a change by the user is refused this way; texts the program sets
    // are not checked.
    QObject::connect(field, &QLineEdit::inputRejected, field, [] { dlg::Beep(); });
}

} // namespace brivex
