#pragma once
// A colour as the windows' design writes it: an RGB value (0x00BBGGRR, red in the low byte)
// or one of the system's colours (0x80000000 | the colour's index), resolved by the backend
// when the control is drawn, as the platform the windows were designed on does.
#include <cstdint>

namespace qf {

struct Colour {
    std::uint32_t value = 0;

    bool IsSystem() const { return (value & 0x80000000u) != 0; }
    int SystemIndex() const { return static_cast<int>(value & 0xFFu); }
    std::uint8_t Red() const { return static_cast<std::uint8_t>(value & 0xFFu); }
    std::uint8_t Green() const { return static_cast<std::uint8_t>((value >> 8) & 0xFFu); }
    std::uint8_t Blue() const { return static_cast<std::uint8_t>((value >> 16) & 0xFFu); }
    bool operator==(const Colour&) const = default;
};

constexpr Colour Rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return Colour{static_cast<std::uint32_t>(red) | (static_cast<std::uint32_t>(green) << 8) |
                  (static_cast<std::uint32_t>(blue) << 16)};
}
constexpr Colour SystemColour(int index) {
    return Colour{0x80000000u | static_cast<std::uint32_t>(index & 0xFF)};
}

// The system colours the windows use, by their platform indices.
inline constexpr Colour kWindowBackground = SystemColour(5);  // COLOR_WINDOW
inline constexpr Colour kWindowText = SystemColour(8);        // COLOR_WINDOWTEXT
inline constexpr Colour kHighlight = SystemColour(13);        // COLOR_HIGHLIGHT
inline constexpr Colour kButtonFace = SystemColour(15);       // COLOR_BTNFACE
inline constexpr Colour kButtonText = SystemColour(18);       // COLOR_BTNTEXT

}  // namespace qf
