#pragma once
// The one-frame GIF stream through which each frame is decoded. It is the file's header and
// screen descriptor, a 256-entry "index" colour table in which colour j is (0, 0, j), the
// frame's graphic control extension (transparency flag cleared), the frame's image block with
// its position moved to (0, 0) and any local table replaced by the index table, and a
// trailer. Decoding it therefore yields, for every pixel, the frame's own colour index, and
// the logical screen is exactly the frame.
#include <cstdint>
#include <span>
#include <vector>

#include "gif/frame_table.h"

namespace qf {

// Bytes of the stream before the first frame-specific byte: 13 of header and descriptor and
// the 768-byte index table.
inline constexpr std::size_t kStreamHeadSize = 13 + 3 * kPaletteEntries;

class FrameStreamBuilder {
public:
    // |file| is the whole GIF file; |maxBlockLength| the longest ImageBlock of its frames, so
    // one buffer serves every frame.
    FrameStreamBuilder(std::span<const std::uint8_t> file, std::int32_t maxBlockLength);

    // The stream of one frame (valid until the next call), or an empty span when the frame's
    // recorded positions do not lie inside the file.
    [[nodiscard]] std::span<const std::uint8_t> Build(const FrameInfo& frame, const ImageBlock& block);

private:
    std::span<const std::uint8_t> file_;
    std::vector<std::uint8_t> buffer_;
};

}  // namespace qf
