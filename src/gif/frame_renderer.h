#pragma once
// What pixels go where: the viewer's drawing state (the animation's destination, scaling mode
// and ratios, the back buffer, the background brush, the mask colours) and the drawing of one
// frame of the frame table, directly or composed in the back buffer. It knows no host and no
// clock: which frame to draw, and when, is the viewer's business, so composition can be
// checked frame by frame on its own.
#include <array>
#include <cstdint>
#include <optional>

#include "gif/back_buffer.h"
#include "gif/frame_strip.h"
#include "gif/frame_table.h"
#include "platform/win32/gdi.h"

namespace qf {

class FrameRenderer {
public:
    // The frame table and strip belong to the caller and outlive the renderer. Drawing
    // changes the table's PaletteRow (the strip's colour table follows it) and, for a
    // moment, the transparent entry of a palette row.
    FrameRenderer(GifTables& tables, FrameStrip& strip) : tables_(tables), strip_(strip) {}
    ~FrameRenderer() { Release(); }
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    // Draws frame |Index| (1 to the frame count, its pixels in the strip) into |hdc|, a
    // device context or a window. |useBuffer|: composed in the back buffer and the whole
    // picture copied to the stored destination; without a back buffer the frame goes straight
    // to the stored destination and mode instead of the arguments. Otherwise the frame is
    // drawn directly at the given destination and mode. The area drawn is then refreshed in
    // |hwndRefresh| (none when 0). The device context drawn into (already released when
    // |hdc| was a window), or none when nothing could be drawn.
    [[nodiscard]] std::optional<win32::HDC> Draw(std::int32_t Index, std::uint32_t hdc,
                                                 win32::HWND hwndRefresh, bool bAutoRedraw,
                                                 bool useBuffer, std::int32_t destX,
                                                 std::int32_t destY, std::int32_t destCx,
                                                 std::int32_t destCY, std::int32_t Mode);

    // Stores the destination and mode and builds the back buffer with its background, or
    // drops it when the frames need no composing. False, with the earlier state kept, for a
    // background source that is neither a DC nor a window; false, with no back buffer and
    // the unscaled destination stored, when the buffer cannot be made.
    [[nodiscard]] bool SetBackground(std::int32_t bkgMethod, std::int32_t bkgDC_Color,
                                     std::int32_t destX, std::int32_t destY, std::int32_t destCx,
                                     std::int32_t destCY, std::int32_t StretchMode,
                                     std::int32_t bkgDC_X, std::int32_t& bkgDC_Y);
    // A colour background of another colour; the composed picture becomes that colour. False
    // when the background is not a colour.
    bool ChangeBackgroundColor(std::int32_t bkgColor);
    bool HasColorBackground() const { return brush_ != 0; }

    // Lets go of the back buffer and the brush; the destination, mode and ratios stay for
    // the next image.
    void Release();

    win32::HDC BackBufferDC() const { return back_.DC(); }
    win32::HBRUSH BackgroundBrush() const { return brush_; }

private:
    struct Rect {
        std::int32_t x = 0;
        std::int32_t y = 0;
        std::int32_t cx = 0;
        std::int32_t cy = 0;
    };

    void BlitFrame(std::int32_t Index, win32::HDC target, bool stretch, const Rect& r,
                   bool useBuffer);
    // Composes frame |Index| in the back buffer and copies the buffer to |dc|; the frame's
    // rectangle in the buffer, or none when it cannot be computed (nothing drawn).
    std::optional<Rect> ComposeInBuffer(std::int32_t Index, win32::HDC dc);
    // Where frame |f| goes in the back buffer; none when a coordinate does not fit.
    std::optional<Rect> BufferRect(const FrameInfo& f) const;
    // False when the area to restore cannot be computed.
    [[nodiscard]] bool DisposeInBuffer(const FrameInfo& f, const Rect& r);
    bool NeedsBackBuffer() const;
    [[nodiscard]] bool FillBackBuffer(std::int32_t bkgMethod, std::int32_t bkgDC_Color,
                                      win32::HDC source, std::int32_t bands, std::int32_t bkgDC_X,
                                      std::int32_t& bkgDC_Y);
    void DeleteBrush();
    std::int32_t SaveBandTop() const;
    const FrameInfo& Frame(std::int32_t index) const {
        return tables_.Frames[static_cast<std::size_t>(index - 1)];
    }

    GifTables& tables_;
    FrameStrip& strip_;

    BackBuffer back_;
    win32::HBRUSH brush_ = 0;
    std::int32_t storedMode_ = 0;
    std::int32_t X_ = 0;
    std::int32_t Y_ = 0;
    std::int32_t CX_ = 0;
    std::int32_t CY_ = 0;
    float xRatio_ = 0.0f;
    float yRatio_ = 0.0f;
    // All black; the transparent index turns white while a frame's mask is drawn.
    std::array<std::uint32_t, kPaletteEntries> maskColors_{};
};

}  // namespace qf
