/*
 * Builds the colour tables and the starting pixels of the surfaces the cases draw from and into.
 * Each constructor lets Dib create the section and then writes every pixel directly with Put. The
 * two tables are built once, on first use, and handed out by reference. SourcePalette feeds both
 * Source8 and the mask swap of the transparent-frame cases.
 */
#include "platform/gdi_diff/patterns.h"

namespace gdi_diff {

const std::vector<std::uint32_t>& SourcePalette() {
    static const std::vector<std::uint32_t> colors = [] {
        std::vector<std::uint32_t> table;
        for (std::uint32_t i = 0; i < 36; ++i) {
            // Red rises by 6 and green falls by 5 per entry, so no two of the 36 entries are
            // equal. For example, i = 1 gives 0x16EB35. Entry 0 is never used by a Source8 pixel.
            table.push_back((0x10 + i * 6) << 16 | (0xF0 - i * 5) << 8 | ((i * 0x35) & 0xFF));
        }
        return table;
    }();
    return colors;
}

const std::vector<std::uint32_t>& DestPalette() {
    static const std::vector<std::uint32_t> colors = {
        0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080,
        0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0xFFFFFF, 0x404040};
    return colors;
}

Source8::Source8(Rows rows, unsigned colorsUsed)
    : Dib(kSourceWidth, kSourceHeight, 8, rows, SourcePalette(), colorsUsed) {
    for (int y = 0; y < kSourceHeight; ++y) {
        // The indices run 1 to 35, for example (3, 2) holds 1 + 14 + 3 = 18.
        for (int x = 0; x < kSourceWidth; ++x) Put(x, y, static_cast<std::uint32_t>(1 + y * 7 + x));
    }
}

Source32::Source32(Rows rows) : Dib(kSourceWidth, kSourceHeight, 32, rows) {
    for (int y = 0; y < kSourceHeight; ++y) {
        for (int x = 0; x < kSourceWidth; ++x) {
            const auto ux = static_cast<std::uint32_t>(x);
            const auto uy = static_cast<std::uint32_t>(y);
            // Red depends only on x and green only on y, so every pixel of the 7 x 5 source
            // differs; the top byte stays 0.
            Put(x, y,
                (0x20 + ux * 0x1C) << 16 | (0x18 + uy * 0x2F) << 8 |
                    ((ux * 0x25 + uy * 0x4B) & 0xFF));
        }
    }
}

Dest32::Dest32(int width, int height, Rows rows) : Dib(width, height, 32, rows) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // 0x030507 has an odd low byte, so y * 16 + x stays distinct in the blue byte while x
            // < 16 and the product index is below 256. For example, (1, 0) gives 0xA0C0E0 ^
            // 0x030507 = 0xA3C5E7.
            Put(x, y,
                (0x00A0C0E0 ^ (static_cast<std::uint32_t>(y * 16 + x) * 0x00030507)) & 0x00FFFFFF);
        }
    }
}

Dest8::Dest8(int width, int height, const std::vector<std::uint32_t>& colors, unsigned colorsUsed)
    : Dib(width, height, 8, Rows::BottomUp, colors, colorsUsed) {
    for (int y = 0; y < height; ++y) {
        // The index is x + 2y modulo 16, for example (3, 1) gives 5, so only table entries 0 to 15
        // appear.
        for (int x = 0; x < width; ++x) Put(x, y, static_cast<std::uint32_t>((x + 2 * y) % 16));
    }
}

}  // namespace gdi_diff
