#include "gif/frame_composer.h"

#include <algorithm>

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
            for (std::size_t i = 0; i < width; ++i) out[i] = palette[in[i]];
        } else {
            const auto skip = static_cast<std::uint8_t>(transparentIndex);
            for (std::size_t i = 0; i < width; ++i) {
                if (in[i] != skip) out[i] = palette[in[i]];
            }
        }
    }
}

}  // namespace qf
