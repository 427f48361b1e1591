#include "foundation/HelpersWidgets.h"
#include "foundation/ErrorHandling.h"
#include "platform/AppError.h"

#include <QAbstractItemView>
#include <QComboBox>

namespace brivex {

void AutoSizeComboBox(QComboBox *combo, int16_t width) {
    trapErrors(QStringLiteral("modGlobal-AutoSizeComboBox"), [&] {
        if (!combo)
            throw AppError(
                91, QStringLiteral("Objektvariable oder With-Blockvariable nicht festgelegt"));
        combo->view()->setMinimumWidth(width < 0 ? 0 : width);
    });
}

} // namespace brivex
