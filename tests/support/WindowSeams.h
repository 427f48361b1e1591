#pragma once
// The seams of the platform's user interface and of the windows, reset by
// every test's TempHome (see resetAllSeams in TestEnv.h).

namespace brivex::test {

// Registers the resets once: the printer, the windows that live for the whole
// program (container, planner, wait window, the offer print window left
// loaded), the windows' test hooks and call logs, the spelling engine.
void registerWindowSeamResets();

} // namespace brivex::test
