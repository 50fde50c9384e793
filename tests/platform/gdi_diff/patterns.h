#pragma once
// The surfaces the cases start from. Every pixel of a source differs from every other, and
// every pixel of a destination's background too, so a pixel taken from the wrong place, or a
// pixel left alone that should not have been, shows in the result.
#include <cstdint>
#include <vector>

#include "platform/gdi_diff/dib.h"

namespace gdi_diff {

constexpr int kSourceWidth = 7;
constexpr int kSourceHeight = 5;

// 36 distinct colours; entry 1 + y * 7 + x is the source pixel at (x, y).
const std::vector<std::uint32_t>& SourcePalette();
// 16 colours a source colour can be matched against; none is black.
const std::vector<std::uint32_t>& DestPalette();

// 7 x 5 colour indices 1 ... 35 through SourcePalette().
struct Source8 : Dib {
    explicit Source8(Rows rows = Rows::BottomUp, unsigned colorsUsed = 0);
};
// 7 x 5 colours, the high byte 0.
struct Source32 : Dib {
    explicit Source32(Rows rows = Rows::BottomUp);
};
// A 32-bit destination with a background of distinct colours.
struct Dest32 : Dib {
    Dest32(int width, int height, Rows rows = Rows::TopDown);
};
// An 8-bit destination whose background cycles through its colour table's first 16 entries.
struct Dest8 : Dib {
    Dest8(int width, int height, const std::vector<std::uint32_t>& colors, unsigned colorsUsed);
};

}  // namespace gdi_diff
