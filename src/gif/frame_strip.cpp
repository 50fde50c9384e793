/*
 * Builds and serves the frame strip as an 8-bit DIB section: `Create` drops any earlier strip,
 * checks the size and the byte bound, and creates the bitmap against the screen with the index
 * palette as its colour table. It then selects the bitmap into a memory context. `LoadColors`
 * swaps the colour table for each frame drawn, `Bits` and `IndexAt` read the pixel memory
 * directly, and `Release` undoes `Create` in reverse order.
 */
#include "gif/frame_strip.h"

#include <algorithm>
#include <array>
#include <limits>

namespace qf {
namespace {

// Reads exactly kPaletteEntries values from |entries|, so the caller must supply a full 256-entry
// row.
std::array<win32::RGBQUAD, kPaletteEntries> ToRgbQuads(const std::uint32_t* entries) {
    // 0x00RRGGBB in memory is blue, green, red, 0: exactly a colour-table entry.
    std::array<win32::RGBQUAD, kPaletteEntries> quads;
    for (int i = 0; i < kPaletteEntries; ++i) {
        quads[i] = {static_cast<win32::BYTE>(entries[i]), static_cast<win32::BYTE>(entries[i] >> 8),
                    static_cast<win32::BYTE>(entries[i] >> 16), 0};
    }
    return quads;
}

// Built once, on first use, and shared by every strip; entry j is j itself, which becomes blue j.
const std::array<std::uint32_t, kPaletteEntries>& IndexPalette() {
    static const auto palette = [] {
        std::array<std::uint32_t, kPaletteEntries> entries{};
        for (std::uint32_t j = 0; j < kPaletteEntries; ++j) entries[j] = j;
        return entries;
    }();
    return palette;
}

}  // namespace

bool FrameStrip::Create(std::int64_t width, std::int64_t height) {
    Release();
    if (width < 1 || height < 1 || width > std::numeric_limits<std::int32_t>::max() ||
        height > std::numeric_limits<std::int32_t>::max()) {
        return false;
    }
    // Rows pad to a multiple of 4 bytes: width 5 gives (40 + 31) & ~31 = 64 bits, so 8 bytes.
    const std::int64_t stride = ((8 * width + 31) & ~std::int64_t{31}) / 8;
    // Both factors are below 2^31, so the 64-bit product cannot overflow before the bound is
    // checked.
    if (stride * height > kMaxStripBytes) return false;

    win32::BITMAPINFO info;
    info.bmiHeader.biSize = 40;
    info.bmiHeader.biWidth = static_cast<win32::LONG>(width);
    info.bmiHeader.biHeight = static_cast<win32::LONG>(height);  // bottom-up rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 8;
    info.bmiHeader.biCompression = win32::BI_RGB;
    info.bmiHeader.biClrUsed = kPaletteEntries;
    const auto quads = ToRgbQuads(IndexPalette().data());
    std::copy(quads.begin(), quads.end(), info.bmiColors);

    // The screen context is released on every path once the section and the compatible context
    // exist.
    const win32::HDC screen = win32::GetDC(0);
    void* bits = nullptr;
    const win32::HBITMAP strip =
        win32::CreateDIBSection(screen, &info, win32::DIB_RGB_COLORS, &bits, 0, 0);
    if (strip == 0) {
        win32::ReleaseDC(0, screen);
        return false;
    }
    dc_ = win32::CreateCompatibleDC(screen);
    win32::ReleaseDC(0, screen);
    if (dc_ == 0) {
        win32::DeleteObject(strip);
        return false;
    }
    // A nonzero oldBitmap_ marks a strip that Release must select out and delete.
    oldBitmap_ = win32::SelectObject(dc_, strip);
    bits_ = static_cast<const std::uint8_t*>(bits);
    width_ = static_cast<std::int32_t>(width);
    height_ = static_cast<std::int32_t>(height);
    return true;
}

void FrameStrip::Release() {
    if (oldBitmap_ != 0) {
        // The context hands the strip back when its original bitmap returns.
        const win32::HGDIOBJ strip = win32::SelectObject(dc_, oldBitmap_);
        if (strip != 0) win32::DeleteObject(strip);
        oldBitmap_ = 0;
    }
    if (dc_ != 0) {
        win32::DeleteDC(dc_);
        dc_ = 0;
    }
    bits_ = nullptr;
    width_ = height_ = 0;
}

void FrameStrip::LoadColors(const std::uint32_t* entries) {
    const auto quads = ToRgbQuads(entries);
    win32::SetDIBColorTable(dc_, 0, kPaletteEntries, quads.data());
}

void FrameStrip::LoadIndexPalette() {
    LoadColors(IndexPalette().data());
}

std::span<const std::uint8_t> FrameStrip::Bits() const {
    if (bits_ == nullptr) return {};
    return {bits_, static_cast<std::size_t>(win32::RowStride(width_, 8)) *
                       static_cast<std::size_t>(height_)};
}

std::uint8_t FrameStrip::IndexAt(std::int32_t x, std::int32_t y) const {
    if (bits_ == nullptr || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    const auto stride = static_cast<std::size_t>(win32::RowStride(width_, 8));
    // Memory rows run bottom-up, so top-counted y maps to row height − 1 − y: with height 4, y = 0
    // reads memory row 3.
    return bits_[static_cast<std::size_t>(height_ - 1 - y) * stride + static_cast<std::size_t>(x)];
}

}  // namespace qf
