#pragma once
// The whole percentage a progress bar stores, the one rule for every bar of
// the program (the shared bar control, the splash's steps, the sort's
// passes).
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace brivex {

// The percentage for value with the bounds min and max: value x 100 / max +
// min, halves to even. Nothing when max is 0, when value x 100 leaves the
// 32-bit range or when the result does: the bar then keeps its old
// percentage. Not cut to 0..100 here.
inline std::optional<int> barPercent(int64_t value, int min, int max) {
    constexpr int64_t Lowest = std::numeric_limits<int32_t>::min();
    constexpr int64_t Highest = std::numeric_limits<int32_t>::max();
    if (max == 0 || value < Lowest / 100 || value > Highest / 100)
        return std::nullopt;
    const double p = double(value * 100) / max + min;
    if (!std::isfinite(p) || p < double(Lowest) || p > double(Highest))
        return std::nullopt;
    return int(std::nearbyint(p));
}

} // namespace brivex
