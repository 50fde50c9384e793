// cGIFViewer: the drawing entry points. What pixels go where is the renderer's; the viewer
// adds what needs the frame table's load state, the animation and the host.
#include "gif/gif_viewer.h"
#include "gif/scale_to_destination.h"
#include "platform/win32/handle_value.h"

namespace qf {

// Forwards to the free function with this viewer's tables. Position, size and ratios are
// references that it rewrites in place.
void cGIFViewer::ScaleToDestination(std::int32_t Index, std::int32_t& X, std::int32_t& Y,
                                    std::int32_t& CX, std::int32_t& CY, std::int32_t Mode,
                                    float& xRatio, float& yRatio) const {
    qf::ScaleToDestination(tables_, Index, X, Y, CX, CY, Mode, xRatio, yRatio);
}

win32::COLORREF cGIFViewer::WindowBkgColor() const {
    // Palette entries hold blue in the low byte and red at bits 16–23, as MakeBitmapPicture reads
    // them, so the bytes are swapped for RGB: 0x00FF0000 becomes RGB(255, 0, 0). Row 0 is used,
    // and a viewer without palettes gets 0.
    if (tables_.Palettes.empty()) return 0;
    const std::uint32_t c = tables_.PaletteRowData(0)[tables_.BackgroundIndex];
    return win32::RGB(static_cast<win32::BYTE>(c >> 16), static_cast<win32::BYTE>(c >> 8),
                      static_cast<win32::BYTE>(c));
}

bool cGIFViewer::RenderFrame(std::int32_t Index, std::uint32_t hdc, win32::HWND hWnd2Refresh,
                             bool AutoRedraw, std::int32_t destX, std::int32_t destY,
                             std::int32_t destCx, std::int32_t destCY, std::int32_t StretchMode) {
    // Frame indices start at 1. A size below 1 means the frame's own width or height.
    if (Index < 1 || Index > FrameCount()) return false;
    if (destCx < 1) destCx = Frame(Index).Width;
    if (destCY < 1) destCY = Frame(Index).Height;
    // A direct draw: no host notification and no back buffer.
    return DrawFrame(Index, hdc, hWnd2Refresh, AutoRedraw, false, false, destX, destY, destCx,
                     destCY, StretchMode);
}

bool cGIFViewer::DrawFrame(std::int32_t Index, std::uint32_t hdc, win32::HWND hwndRefresh,
                           bool bAutoRedraw, bool PostNotify, bool useBuffer, std::int32_t destX,
                           std::int32_t destY, std::int32_t destCx, std::int32_t destCY,
                           std::int32_t Mode) {
    // During a load only the frames decoded so far can be drawn (see FrameImage).
    if (Index < 1 || Index > FrameCount() || !InStrip(Index)) return false;
    // The renderer gives back the DC it actually drew into, or nothing on failure. That DC's value
    // is what the host receives with kFrameDrawn.
    const std::optional<win32::HDC> drawnInto = renderer_.Draw(
        Index, hdc, hwndRefresh, bAutoRedraw, useBuffer, destX, destY, destCx, destCY, Mode);
    if (!drawnInto) return false;
    // A host that fails while being notified turns an already drawn frame into a false result.
    if (PostNotify && host_ != nullptr) {
        return Notify(Index, IGifRender::kFrameDrawn, static_cast<std::int32_t>(win32::ValueOfHandle(*drawnInto))) ==
               HostResult::Done;
    }
    return true;
}

bool cGIFViewer::SetAnimationBkg(std::int32_t bkgMethod, std::int32_t bkgDC_Color,
                                 std::int32_t destX, std::int32_t destY, std::int32_t destCx,
                                 std::int32_t destCY, std::int32_t StretchMode,
                                 std::int32_t bkgDC_X, std::int32_t& bkgDC_Y) {
    if (!callbackEntry_) return false;
    const LoadToken token = Token();
    const bool wasPlaying = animationState_ == kPlaying;
    // The change happens with the clock stopped; resuming goes on with the frame after the one on
    // screen, because kPlaying from kPaused advances the index.
    if (wasPlaying) {
        AnimationState(kPaused);
        if (!StillLoaded(token)) return false;
    }
    const bool result = renderer_.SetBackground(bkgMethod, bkgDC_Color, destX, destY, destCx,
                                                destCY, StretchMode, bkgDC_X, bkgDC_Y);
    if (wasPlaying) AnimationState(kPlaying);
    return result;
}

bool cGIFViewer::SetAnimationBkgColor(std::int32_t bkgColor) {
    // Only a colour background can take a new colour. Otherwise the call returns before pausing
    // anything.
    if (!renderer_.HasColorBackground()) return false;
    const LoadToken token = Token();
    const bool wasPlaying = animationState_ == kPlaying;
    if (wasPlaying) {
        AnimationState(kPaused);
        if (!StillLoaded(token)) return false;
    }
    const bool result = renderer_.ChangeBackgroundColor(bkgColor);
    if (wasPlaying) AnimationState(kPlaying);
    return result;
}

}  // namespace qf
