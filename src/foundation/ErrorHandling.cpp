/*
 * Turns any caught exception into an AppError and reports it. All override cursors are cleared, a
 * critical message box shows the description, and the label goes to ErrorLabel and, with the
 * number and description, to the error log.
 */
#include "foundation/ErrorHandling.h"

#include "foundation/ErrorLog.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <new>

namespace brivex {

QString ErrorLabel;

// bad_alloc becomes OutOfMemory, other standard exceptions become InvalidArgument with their
// what() text, and anything else becomes InvalidArgument alone.
AppError toAppError(std::exception_ptr p) {
    try {
        std::rethrow_exception(p);
    } catch (const AppError &e) {
        return e;
    } catch (const std::bad_alloc &) {
        return AppError(err::OutOfMemory);
    } catch (const std::exception &e) {
        return AppError(err::InvalidArgument, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        return AppError(err::InvalidArgument);
    }
}

void handleError(const AppError &e, const QString &label) {
    if (qApp)
        while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    // Number 0 and a cancelled dialog stop after the cursor reset, so ErrorLabel keeps the
    // previous label.
    if (e.number == 0 || e.number == err::DialogCancelled) return;
    dlg::MsgBox(e.description, dlg::Critical, QStringLiteral("Fehler"));
    ErrorLabel = label;
    WriteErrorLog(e.number, e.description, label);
}

// Must be called inside a catch handler, where std::current_exception names the exception in
// flight.
void handleCurrentException(const QString &label) {
    handleError(toAppError(std::current_exception()), label);
}

} // namespace brivex
