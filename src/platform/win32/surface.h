#pragma once
// Pixel storage of one bitmap or window: 8-bit (indices into a 256-entry colour table) or
// 32-bit (0x00RRGGBB), rows padded to 4 bytes, stored bottom-up or top-down. Row(y) always
// counts y from the top, as device coordinates do.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/win32/gdi.h"
#include "platform/win32/zeroed_bytes.h"

namespace win32 {

class Surface {
public:
    // Largest width or height, and largest size in bytes, a surface may have; bigger requests
    // are refused before anything is allocated. A frame strip lays every frame of an
    // animation side by side, so a width far beyond a screen's is ordinary, and a clip of
    // 900 frames of 640 × 480 needs 276 MB. A new surface takes memory only as its pixels
    // are written, so a size declared by a file costs nothing before data arrives.
    static constexpr LONG kMaxSide = LONG{1} << 24;
    static constexpr std::int64_t kMaxBytes = std::int64_t{1} << 30;

    static bool SizeAllowed(LONG width, LONG height, int bitsPerPixel);

    // Callers check SizeAllowed first.
    Surface(LONG width, LONG height, int bitsPerPixel, bool bottomUp);

    LONG Width() const { return width_; }
    LONG Height() const { return height_; }
    int BitsPerPixel() const { return bits_; }
    LONG Stride() const { return stride_; }
    bool BottomUp() const { return bottomUp_; }

    std::span<BYTE> Row(LONG y) {
        return {pixels_.data() + MemoryRow(y) * static_cast<std::size_t>(stride_),
                static_cast<std::size_t>(stride_)};
    }
    std::span<const BYTE> Row(LONG y) const {
        return {pixels_.data() + MemoryRow(y) * static_cast<std::size_t>(stride_),
                static_cast<std::size_t>(stride_)};
    }
    // 32-bit surfaces: one row as pixels.
    std::span<std::uint32_t> Row32(LONG y);
    std::span<const std::uint32_t> Row32(LONG y) const;

    // All rows as stored in memory.
    std::span<BYTE> Bits() { return {pixels_.data(), pixels_.size()}; }
    std::span<const BYTE> Bits() const { return {pixels_.data(), pixels_.size()}; }

    std::array<RGBQUAD, 256>& ColorTable() { return colors_; }
    const std::array<RGBQUAD, 256>& ColorTable() const { return colors_; }

    // The colour a pixel shows, 0x00RRGGBB (through the colour table for 8-bit surfaces).
    std::uint32_t PixelRgb(LONG x, LONG y) const;

    // Changes the size, keeping the pixels that still fit; new pixels are |fill|.
    void Resize(LONG width, LONG height, std::uint32_t fill);

private:
    std::size_t MemoryRow(LONG y) const {
        return static_cast<std::size_t>(bottomUp_ ? height_ - 1 - y : y);
    }

    LONG width_;
    LONG height_;
    int bits_;
    LONG stride_;
    bool bottomUp_;
    ZeroedBytes pixels_;
    std::array<RGBQUAD, 256> colors_{};
};

// 0x00RRGGBB of a colour-table entry, and of a COLORREF.
constexpr std::uint32_t QuadToRgb(RGBQUAD q) {
    return (std::uint32_t{q.rgbRed} << 16) | (std::uint32_t{q.rgbGreen} << 8) | q.rgbBlue;
}
constexpr std::uint32_t ColorRefToRgb(COLORREF c) {
    return (std::uint32_t{GetRValue(c)} << 16) | (std::uint32_t{GetGValue(c)} << 8) | GetBValue(c);
}
constexpr COLORREF RgbToColorRef(std::uint32_t rgb) {
    return RGB(static_cast<BYTE>(rgb >> 16), static_cast<BYTE>(rgb >> 8), static_cast<BYTE>(rgb));
}

}  // namespace win32
