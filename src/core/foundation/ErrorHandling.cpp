/*
 * Holds the state behind the error convention: the last failed label and the installed pointer
 * reset. handleError applies the convention, and toAppError first turns any caught exception into
 * an AppError.
 */
#include "core/foundation/ErrorHandling.h"

#include "core/foundation/ErrorLog.h"
#include "core/platform/Dialogs.h"

#include <new>

namespace brivex {

QString ErrorLabel;

namespace {
std::function<void()> g_pointerReset;
} // namespace

void setPointerReset(std::function<void()> reset) { g_pointerReset = std::move(reset); }

AppError toAppError(std::exception_ptr p) {
    try {
        // The order of the catches matters: std::bad_alloc derives from std::exception, so it must
        // be caught first to map to OutOfMemory.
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
    // The pointer is reset for every trapped error, including the silent numbers 0 and
    // DialogCancelled.
    if (g_pointerReset)
        g_pointerReset();
    if (e.number == 0 || e.number == err::DialogCancelled)
        return;
    dlg::MsgBox(e.description, dlg::Critical, QStringLiteral("Fehler"));
    ErrorLabel = label;
    WriteErrorLog(e.number, e.description, label);
}

void handleCurrentException(const QString &label) {
    handleError(toAppError(std::current_exception()), label);
}

} // namespace brivex
