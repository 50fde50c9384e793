/*
 * Checks which surface sizes may be made, builds the pixel storage, and reads or resizes it.
 * SizeAllowed is the gate a caller such as Picture::LoadFromBytes passes before constructing, and
 * the constructor sizes the buffer as stride times height. Row32 and PixelRgb go through Row, so
 * the bottom-up flip applies to them as well.
 */
#include "platform/win32/surface.h"

#include <algorithm>
#include <cstring>

namespace win32 {

bool Surface::SizeAllowed(LONG width, LONG height, int bitsPerPixel) {
    if (bitsPerPixel != 8 && bitsPerPixel != 32) return false;
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return false;
    // The product is taken in 64 bits so it cannot overflow: a width of 2^24 at 32 bits has a
    // stride of 2^26 bytes, so 16 rows make exactly kMaxBytes and pass, while 17 rows are refused.
    return std::int64_t{RowStride(width, bitsPerPixel)} * height <= kMaxBytes;
}

Surface::Surface(LONG width, LONG height, int bitsPerPixel, bool bottomUp)
    : width_(width),
      height_(height),
      bits_(bitsPerPixel),
      stride_(RowStride(width, bitsPerPixel)),
      bottomUp_(bottomUp),
      pixels_(static_cast<std::size_t>(stride_) * static_cast<std::size_t>(height)) {}

std::span<std::uint32_t> Surface::Row32(LONG y) {
    // The pixel vector's storage is suitably aligned for 32-bit access and every row starts
    // on a 4-byte boundary.
    auto row = Row(y);
    return {reinterpret_cast<std::uint32_t*>(row.data()), static_cast<std::size_t>(width_)};
}

std::span<const std::uint32_t> Surface::Row32(LONG y) const {
    auto row = Row(y);
    return {reinterpret_cast<const std::uint32_t*>(row.data()), static_cast<std::size_t>(width_)};
}

std::uint32_t Surface::PixelRgb(LONG x, LONG y) const {
    // An 8-bit pixel is an index looked up in the colour table; a 32-bit pixel just loses its top
    // byte.
    if (bits_ == 8) return QuadToRgb(colors_[Row(y)[static_cast<std::size_t>(x)]]);
    return Row32(y)[static_cast<std::size_t>(x)] & 0x00FFFFFF;
}

void Surface::Resize(LONG width, LONG height, std::uint32_t fill) {
    // The new surface keeps this one's depth, row order and colour table. Pixels in the overlap
    // are copied by row counted from the top, and the rest take fill. Growing 2x2 to 3x3 keeps two
    // pixels in each of the first two rows, and the third row is all fill.
    Surface resized(width, height, bits_, bottomUp_);
    resized.colors_ = colors_;
    const LONG keepWidth = std::min(width, width_);
    const LONG keepHeight = std::min(height, height_);
    for (LONG y = 0; y < height; ++y) {
        if (bits_ == 32) {
            auto row = resized.Row32(y);
            LONG from = 0;
            if (y < keepHeight) {
                std::memcpy(row.data(), Row32(y).data(), sizeof(std::uint32_t) * keepWidth);
                from = keepWidth;
            }
            std::fill(row.begin() + from, row.end(), fill);
        } else {
            auto row = resized.Row(y);
            LONG from = 0;
            if (y < keepHeight) {
                std::memcpy(row.data(), Row(y).data(), static_cast<std::size_t>(keepWidth));
                from = keepWidth;
            }
            // Only fill's low byte is used here, and filling stops at width, so the row padding
            // stays zero.
            std::fill(row.begin() + from, row.begin() + width, static_cast<BYTE>(fill));
        }
    }
    *this = std::move(resized);
}

}  // namespace win32
