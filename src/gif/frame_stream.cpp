#include "gif/frame_stream.h"

#include <algorithm>

namespace qf {
namespace {

constexpr std::size_t kGraphicControlSize = 8;
constexpr std::uint8_t kTrailer = 0x3B;

// 1-based file positions [start, start + count) inside the file.
bool Inside(std::span<const std::uint8_t> file, std::int64_t start, std::int64_t count) {
    return start >= 1 && count >= 0 && start - 1 + count <= static_cast<std::int64_t>(file.size());
}

void WriteIndexTable(std::uint8_t* out, int entries) {
    for (int j = 0; j < entries; ++j, out += 3) {
        out[0] = 0;
        out[1] = 0;
        out[2] = static_cast<std::uint8_t>(j);
    }
}

}  // namespace

FrameStreamBuilder::FrameStreamBuilder(std::span<const std::uint8_t> file,
                                       std::int32_t maxBlockLength)
    : file_(file),
      buffer_(kStreamHeadSize + kGraphicControlSize + static_cast<std::size_t>(maxBlockLength) + 1,
              0) {
    std::copy_n(file.begin(), std::min<std::size_t>(13, file.size()), buffer_.begin());
    // Global table present, 256 entries; colour resolution and sort flag keep the file's
    // values, and so do the background index and aspect ratio.
    buffer_[10] |= 0x87;
    WriteIndexTable(buffer_.data() + 13, kPaletteEntries);
}

std::span<const std::uint8_t> FrameStreamBuilder::Build(const FrameInfo& frame,
                                                        const ImageBlock& block) {
    std::uint8_t* const out = buffer_.data();
    std::size_t p = kStreamHeadSize;
    if (frame.Position != block.Start) {
        // 21 F9 04 <packed> <delay> <delay> <transparent index> 00: transparent pixels must
        // decode to their own index, so the transparency flag (bit 0 of packed) is cleared.
        if (!Inside(file_, frame.Position, kGraphicControlSize)) return {};
        std::copy_n(file_.begin() + (frame.Position - 1), kGraphicControlSize, out + p);
        out[p + 3] &= 0xFE;
        p += kGraphicControlSize;
    }
    // 2C <left> <top> <width> <height> <packed> [local table] <LZW size> <sub-blocks> 00
    if (block.Length < 12 || !Inside(file_, block.Start, block.Length) ||
        p + static_cast<std::size_t>(block.Length) + 1 > buffer_.size()) {
        return {};
    }
    std::copy_n(file_.begin() + (block.Start - 1), block.Length, out + p);
    std::fill_n(out + p + 1, 4, 0);        // left and top become 0 ...
    std::copy_n(out + p + 5, 4, out + 6);  // ... and the screen is exactly the frame
    if (frame.PaletteIndex != 0) {
        const int entries = Pow2[static_cast<std::size_t>((out[p + 9] & 7) + 1)];
        WriteIndexTable(out + p + 10, entries);
    }
    p += static_cast<std::size_t>(block.Length);
    out[p] = kTrailer;
    return {out, p + 1};
}

}  // namespace qf
