#pragma once
// What the test main (tests/test_main.cpp) set up for the tests.

namespace brivex::test {

// True when the tests run on an X server that the test main started for them
// (the tests against a real X server, with Xvfb installed); false otherwise.
bool ownXServer();

} // namespace brivex::test
