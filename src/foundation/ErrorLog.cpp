#include "foundation/ErrorLog.h"

namespace brivex {

// Placeholder until the full system report lands.
void WriteErrorLog(int, const QString &, const QString &) {}

} // namespace brivex
