#pragma once
// The error log "Error.log" in the program folder: the latest error with the
// system report. Never throws and never re-enters itself.
#include <QString>

namespace brivex {

void WriteErrorLog(int number, const QString &description, const QString &label);

} // namespace brivex
