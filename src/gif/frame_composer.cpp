#include "gif/frame_composer.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace qf {
namespace {

// A frame's rows lie a whole strip width apart, each on a page of its own, where the
// processor's own prefetching does not follow; asking for a row a few ahead while composing
// the current one halves the time of a tick out of a long strip.
constexpr std::int64_t kRowsAhead = 4;

void Prefetch(const std::uint8_t* row, std::size_t bytes) {
#if defined(__GNUC__) || defined(__clang__)
    constexpr std::size_t kCacheLine = 64;
    for (std::size_t i = 0; i < bytes; i += kCacheLine) __builtin_prefetch(row + i);
#else
    (void)row;
    (void)bytes;
#endif
}

// A row is read eight indices at a time, as one word: one load for eight pixels instead of
// eight, and one test of the eight for the transparent index instead of a test and a branch
// per pixel, which is what a tick's time went on. Animations have their transparent pixels in
// runs, so a group of eight holding both kinds, done pixel by pixel, is the rare case.
constexpr std::uint64_t kOnes = 0x0101010101010101u;
constexpr std::uint64_t kHighBits = 0x8080808080808080u;
// The word's lowest byte must be the first index.
constexpr bool kWordwise = std::endian::native == std::endian::little;

// Written out: the compiler does not unroll the loop, and a shift by a counter is slow.
void ExpandEight(std::uint64_t word, const std::uint32_t* palette, std::uint32_t* out) {
    out[0] = palette[word & 0xFF];
    out[1] = palette[(word >> 8) & 0xFF];
    out[2] = palette[(word >> 16) & 0xFF];
    out[3] = palette[(word >> 24) & 0xFF];
    out[4] = palette[(word >> 32) & 0xFF];
    out[5] = palette[(word >> 40) & 0xFF];
    out[6] = palette[(word >> 48) & 0xFF];
    out[7] = palette[word >> 56];
}

void ExpandRow(const std::uint8_t* in, std::size_t width, const std::uint32_t* palette,
               std::uint32_t* out) {
    std::size_t i = 0;
    if constexpr (kWordwise) {
        for (; i + 8 <= width; i += 8) {
            std::uint64_t word;
            std::memcpy(&word, in + i, sizeof word);
            ExpandEight(word, palette, out + i);
        }
    }
    for (; i < width; ++i) out[i] = palette[in[i]];
}

void ComposeRow(const std::uint8_t* in, std::size_t width, const std::uint32_t* palette,
                std::uint8_t skip, std::uint32_t* out) {
    std::size_t i = 0;
    if constexpr (kWordwise) {
        const std::uint64_t transparent = kOnes * skip;
        for (; i + 8 <= width; i += 8) {
            std::uint64_t word;
            std::memcpy(&word, in + i, sizeof word);
            // A byte is zero where the index is the transparent one; the test below is
            // nonzero exactly when some byte is.
            const std::uint64_t marks = word ^ transparent;
            if (((marks - kOnes) & ~marks & kHighBits) == 0) {
                ExpandEight(word, palette, out + i);
            } else if (marks != 0) {  // not all eight transparent
                for (std::size_t k = i; k < i + 8; ++k) {
                    if (in[k] != skip) out[k] = palette[in[k]];
                }
            }
        }
    }
    for (; i < width; ++i) {
        if (in[i] != skip) out[i] = palette[in[i]];
    }
}

}  // namespace

void ComposeFrame(const IndexedRows& source, std::int32_t sourceX, std::int32_t cx, std::int32_t cy,
                  const std::uint32_t* palette, int transparentIndex, const PixelRows& target,
                  std::int32_t x, std::int32_t y) {
    // Clip against the target, moving the source along, then against the source.
    std::int64_t left = x, top = y, sx = sourceX, sy = 0;
    std::int64_t right = std::int64_t{x} + cx, bottom = std::int64_t{y} + cy;
    if (left < 0) {
        sx -= left;
        left = 0;
    }
    if (top < 0) {
        sy -= top;
        top = 0;
    }
    right = std::min<std::int64_t>(right, target.width);
    bottom = std::min<std::int64_t>(bottom, target.height);
    right = std::min<std::int64_t>(right, left + (source.width - sx));
    bottom = std::min<std::int64_t>(bottom, top + (source.height - sy));
    if (sx < 0 || sx >= source.width || right <= left || bottom <= top) return;

    const auto width = static_cast<std::size_t>(right - left);
    for (std::int64_t row = top; row < bottom; ++row) {
        const std::int64_t sourceRow = source.height - 1 - (sy + row - top);
        const std::uint8_t* in =
            source.bits.data() + static_cast<std::size_t>(sourceRow * source.stride + sx);
        std::uint32_t* out = target.bits + static_cast<std::size_t>(row * target.stride + left);
        if (row + kRowsAhead < bottom) {
            // Rows are stored bottom-up: the row below on screen lies lower in memory.
            Prefetch(in - static_cast<std::size_t>(kRowsAhead * source.stride), width);
        }
        if (transparentIndex < 0 || transparentIndex > 255) {
            ExpandRow(in, width, palette, out);
        } else {
            ComposeRow(in, width, palette, static_cast<std::uint8_t>(transparentIndex), out);
        }
    }
}

}  // namespace qf
