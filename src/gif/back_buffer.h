#pragma once
// The animation's off-screen picture: one 32-bit bitmap in a memory context, made of bands
// stacked top to bottom, each as high as the destination. Band 0 is the composed picture that
// the screen shows a copy of; further bands hold the captured background and the area saved
// for a "restore previous" frame. The bitmap is a top-down DIB section in the screen's pixel
// format, so frames at actual size can be composed into its rows directly.
#include <cstdint>

#include "gif/frame_composer.h"
#include "platform/win32/gdi.h"

namespace qf {

// The largest back buffer the engine will make; a destination larger than this (a frame far
// outside its screen, asked for at actual size) is drawn without one.
inline constexpr std::int64_t kMaxBackBufferBytes = std::int64_t{256} << 20;

class BackBuffer {
public:
    BackBuffer() = default;
    ~BackBuffer() { Release(); }
    BackBuffer(const BackBuffer&) = delete;
    BackBuffer& operator=(const BackBuffer&) = delete;

    bool Exists() const { return dc_ != 0; }
    win32::HDC DC() const { return dc_; }
    // The bitmap the context held before the buffer's own was selected.
    win32::HGDIOBJ DefaultBitmap() const { return defaultBitmap_; }

    // The bitmap's pixels, top-down.
    PixelRows Pixels() const { return {bits_, width_, width_, height_}; }

    // Whether the current bitmap is at least |width| × |height|.
    bool Holds(std::int32_t width, std::int32_t height) const {
        return bitmap_ != 0 && width_ >= width && height_ >= height;
    }

    // Creates the context when there is none (set to HALFTONE stretching once) and gives it a
    // new |width| × |height| bitmap in place of any earlier one. False on failure or when the
    // size is beyond the allocation bound; the buffer may then be half made, and the caller
    // releases it.
    [[nodiscard]] bool MakeBitmap(win32::HDC screen, std::int32_t width, std::int32_t height);

    // Puts the default bitmap back, deletes the buffer's bitmap and the context.
    void Release();

private:
    void DropBitmap();

    win32::HDC dc_ = 0;
    win32::HGDIOBJ defaultBitmap_ = 0;
    win32::HBITMAP bitmap_ = 0;
    std::uint32_t* bits_ = nullptr;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
};

}  // namespace qf
