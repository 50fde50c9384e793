#pragma once
// The frame strip: every frame of the image side by side, as colour indices, in one 8-bit DIB
// section selected into a memory context. Frame k occupies the columns Position to
// Position + Width − 1 and the rows 0 to Height − 1 (counting from the top); everything else
// holds index 0. The colour table changes with each frame drawn; the pixels never change
// after the build.
#include <cstdint>
#include <span>

#include "gif/frame_table.h"
#include "platform/win32/gdi.h"

namespace qf {

// The largest strip the engine will make: 1 GiB, room for a 30-second clip of 640 × 480 at
// 30 frames per second (900 frames, 276 MB). Beyond it a file (tens of thousands of frames,
// or frames of absurd size) is refused rather than allowed to exhaust memory. Below it a
// strip takes memory only as frames are decoded into it, so a small file that declares huge
// frames and brings no data for them stays cheap.
inline constexpr std::int64_t kMaxStripBytes = std::int64_t{1} << 30;

class FrameStrip {
public:
    FrameStrip() = default;
    ~FrameStrip() { Release(); }
    FrameStrip(const FrameStrip&) = delete;
    FrameStrip& operator=(const FrameStrip&) = delete;

    // Creates the strip (|width| × |height|, bottom-up rows, colour table = index palette) and
    // its memory context. False when the size is zero, beyond 32 bits or beyond the
    // allocation bound, or the platform refuses.
    [[nodiscard]] bool Create(std::int64_t width, std::int64_t height);
    // Selects the context's original bitmap back, deletes the strip and the context.
    void Release();

    bool Exists() const { return dc_ != 0; }
    win32::HDC StripDC() const { return dc_; }
    win32::HGDIOBJ StripOldBitmap() const { return oldBitmap_; }
    std::int32_t Width() const { return width_; }
    std::int32_t Height() const { return height_; }

    // Replaces the strip's 256 colour-table entries (0x00RRGGBB each).
    void LoadColors(const std::uint32_t* entries);
    // Colour j = (0, 0, j): what the frames are decoded against.
    void LoadIndexPalette();

    // The colour index at (x, y), y counted from the top; for checks of the layout.
    std::uint8_t IndexAt(std::int32_t x, std::int32_t y) const;
    // The strip's memory: bottom-up rows of RowStride(width, 8) bytes.
    std::span<const std::uint8_t> Bits() const;

private:
    win32::HDC dc_ = 0;
    win32::HGDIOBJ oldBitmap_ = 0;
    const std::uint8_t* bits_ = nullptr;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
};

}  // namespace qf
