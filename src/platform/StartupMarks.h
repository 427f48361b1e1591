#pragma once
// Start-up breakdown: with BRIVEX_FIRST_PAINT set in the environment (the
// start-up benchmark's measurement, see FirstPaint.h), mark("name") prints
// "mark <name> <ns>" with the monotonic clock at that moment, so the
// benchmark can say how long each step of the start took. Without the
// variable a mark costs one test of a cached flag and prints nothing.
// Header only and free of Qt, so the bare comparison window can mark the
// same steps and the first lines of main can mark before anything loads.
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace brivex::startupmarks {

inline bool enabled() {
    static const bool on = std::getenv("BRIVEX_FIRST_PAINT") != nullptr;
    return on;
}

// name: one word (no blanks), so the benchmark reads the line back whole.
inline void mark(const char *name) {
    if (!enabled())
        return;
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    std::printf("mark %s %lld\n", name, (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec);
}

} // namespace brivex::startupmarks
