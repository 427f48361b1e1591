#pragma once
// The program's error convention. A handler runs its body through
// trapErrors(label, ...): a trapped error resets the mouse pointer; numbers 0
// and 32755 (a dialog cancelled) end the handler silently; any other error
// shows its description in a critical box titled "Fehler", sets ErrorLabel to
// the handler's label and writes the error log. Handlers that ignore errors
// and go on run each step through tryStep.
#include "core/platform/AppError.h"

#include <QString>
#include <exception>
#include <functional>
#include <utility>

namespace brivex {

// Label of the procedure that failed last ("MAIN-Calc").
extern QString ErrorLabel;

// What puts the mouse pointer back to normal when a handler fails; the user
// interface installs it at start (platform/DesktopUi.h).
void setPointerReset(std::function<void()> reset);

// Applies the convention to an error caught by a handler.
void handleError(const AppError &e, const QString &label);
void handleCurrentException(const QString &label);

template <typename F> void trapErrors(const QString &label, F &&body) {
    try {
        std::forward<F>(body)();
    } catch (...) {
        handleCurrentException(label);
    }
}

// Runs one step, swallowing any error ("on error resume next").
template <typename F> bool tryStep(F &&step) noexcept {
    try {
        std::forward<F>(step)();
        return true;
    } catch (...) {
        return false;
    }
}

// Maps any exception to an AppError (unknown ones to number 5 / 7).
AppError toAppError(std::exception_ptr p);

} // namespace brivex
