#pragma once
// Colours as the program stores them, without a palette: a 32-bit value
// red + 256 * green + 65536 * blue (so 0x0000FF is red). A negative value (top
// bit set) names a system colour by its index in the low byte
// (0x80000000 + index); what that colour is comes from the palette where the
// value is shown (colorFromValue in platform/Units.h).
#include <cstdint>

namespace brivex {

// The classic system colour indices (low byte of a negative colour value).
namespace syscolor {
enum : uint32_t {
    ScrollBar = 0,
    Desktop = 1,
    ActiveCaption = 2,
    InactiveCaption = 3,
    Menu = 4,
    Window = 5,
    WindowFrame = 6,
    MenuText = 7,
    WindowText = 8,
    CaptionText = 9,
    ActiveBorder = 10,
    InactiveBorder = 11,
    AppWorkspace = 12,
    Highlight = 13,
    HighlightText = 14,
    ButtonFace = 15,
    ButtonShadow = 16,
    GrayText = 17,
    ButtonText = 18,
    InactiveCaptionText = 19,
    ButtonHighlight = 20,
    DarkShadow3D = 21,
    Light3D = 22,
    InfoText = 23,
    InfoBackground = 24,
};
constexpr uint32_t Flag = 0x80000000u;
} // namespace syscolor

// The value naming system colour index (negative).
constexpr int32_t systemColorValue(uint32_t index) {
    return static_cast<int32_t>(syscolor::Flag | index);
}

namespace colors {
// The value of a colour given by its channels (each 0..255).
constexpr int32_t Rgb(int red, int green, int blue) { return red + 256 * green + 65536 * blue; }
// The channels of a value that is no system colour.
constexpr int Red(int64_t value) { return int(value & 0xFF); }
constexpr int Green(int64_t value) { return int((value >> 8) & 0xFF); }
constexpr int Blue(int64_t value) { return int((value >> 16) & 0xFF); }
// Whether a value names a system colour, and which.
constexpr bool IsSystem(int64_t value) {
    return value < 0 || (static_cast<uint32_t>(value) & syscolor::Flag) != 0;
}
constexpr uint32_t SystemIndex(int64_t value) { return static_cast<uint32_t>(value) & 0xFFu; }
} // namespace colors

} // namespace brivex
