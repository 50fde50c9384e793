#pragma once
// Composes one frame of the strip into 32-bit pixels at actual size, row by row: each colour
// index becomes its palette entry, and pixels of the transparent index leave the target as it
// was. This is what the two-pass mask blit gives for an unscaled frame, in one pass over the
// pixels and without touching the strip's colour table, so a composed animation tick costs
// about as much as copying the frame.
#include <cstdint>
#include <span>

namespace qf {

struct IndexedRows {
    std::span<const std::uint8_t> bits;  // bottom-up rows, as the strip stores them
    std::int32_t stride = 0;             // bytes per row
    std::int32_t width = 0;
    std::int32_t height = 0;
};

struct PixelRows {
    std::uint32_t* bits = nullptr;  // top-down rows of 0x00RRGGBB
    std::int32_t stride = 0;        // pixels per row
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// Copies the |cx| × |cy| indices at (sourceX, 0) of |source| to (x, y) of |target| through
// |palette| (256 entries), skipping |transparentIndex| when it is 0-255. The rectangle is
// clipped to both surfaces.
void ComposeFrame(const IndexedRows& source, std::int32_t sourceX, std::int32_t cx, std::int32_t cy,
                  const std::uint32_t* palette, int transparentIndex, const PixelRows& target,
                  std::int32_t x, std::int32_t y);

}  // namespace qf
