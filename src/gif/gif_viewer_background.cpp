// cGIFViewer: the animation's destination and background, and the back buffer they need.
#include <algorithm>
#include <array>

#include "gif/gdi_util.h"
#include "gif/gif_viewer.h"

namespace qf {
namespace {

using gdi_util::IsDC;

// The bkgMethod value that takes the background from a device context or a window whose handle
// arrives in bkgDC_Color; every other method fills the background with a colour.
constexpr std::int32_t kBkgFromDC = 1;

// A colour value as the host gives it: 0 or more is red + green·256 + blue·65536, a negative
// value names a system colour by its low byte.
win32::COLORREF ColorOf(std::int32_t value) {
    if (value >= 0) return static_cast<win32::COLORREF>(value);
    // Only the low byte of a negative value is kept: -251 is 0xFFFFFF05 as 32 bits, so it asks
    // GetSysColor for index 5.
    return win32::GetSysColor(value & 0xFF);
}

}  // namespace

// A back buffer is needed when a frame can leave earlier pixels showing: transparency, a restoring
// disposal, or a size other than the picture's. With no frames any_of gives false, so no buffer is
// made.
bool cGIFViewer::NeedsBackBuffer() const {
    const auto& frames = tables_.Frames;
    // A single frame is never followed by another, so its disposal and size do not matter and only
    // its transparency does.
    if (frames.size() == 1) return frames[0].Transparent == 1;
    return std::any_of(frames.begin(), frames.end(), [this](const FrameInfo& f) {
        return f.Transparent == 1 || f.Disposal == DisposalMethod::RestoreBackground ||
               f.Disposal == DisposalMethod::RestorePrevious ||
               f.Width != tables_.Width || f.Height != tables_.Height;
    });
}

void cGIFViewer::ReleaseBackBuffer() {
    back_.Release();
}

void cGIFViewer::DeleteBrush() {
    if (brush_ != 0) {
        win32::DeleteObject(brush_);
        brush_ = 0;
    }
}

bool cGIFViewer::SetAnimationBkg(std::int32_t bkgMethod, std::int32_t bkgDC_Color,
                                 std::int32_t destX, std::int32_t destY, std::int32_t destCx,
                                 std::int32_t destCY, std::int32_t StretchMode,
                                 std::int32_t bkgDC_X, std::int32_t& bkgDC_Y) {
    if (!callbackEntry_) return false;
    const LoadToken token = Token();
    // A playing animation is paused around the change so its timer cannot draw while the buffer
    // and brush are rebuilt. The token check stops the call if the viewer's load changed
    // meanwhile.
    const bool wasPlaying = animationState_ == kPlaying;
    if (wasPlaying) {
        AnimationState(kPaused);
        if (!StillLoaded(token)) return false;
    }
    const bool result = ApplyAnimationBkg(bkgMethod, bkgDC_Color, destX, destY, destCx, destCY,
                                          StretchMode, bkgDC_X, bkgDC_Y);
    // Resuming from kPaused advances animationIndex_ by one before drawing, so the animation goes
    // on with the next frame.
    if (wasPlaying) AnimationState(kPlaying);
    return result;
}

bool cGIFViewer::ApplyAnimationBkg(std::int32_t bkgMethod, std::int32_t bkgDC_Color,
                                   std::int32_t destX, std::int32_t destY, std::int32_t destCx,
                                   std::int32_t destCY, std::int32_t StretchMode,
                                   std::int32_t bkgDC_X, std::int32_t& bkgDC_Y) {
    // A width or height below 1 means the picture's full size.
    if (destCx < 1) destCx = tables_.Width;
    if (destCY < 1) destCY = tables_.Height;
    // The previous placement and mode, kept so that an unusable source can put them back.
    const std::array<std::int32_t, 5> before{X_, Y_, CX_, CY_, storedMode_};
    X_ = destX;
    Y_ = destY;
    CX_ = destCx;
    CY_ = destCY;
    storedMode_ = StretchMode;

    if (!NeedsBackBuffer()) {
        // Every frame covers the whole picture opaquely: frames are drawn directly.
        ReleaseBackBuffer();
        DeleteBrush();
        return true;
    }
    // The buffer is a stack of CY_-tall bands: band 0 for the composed picture, one for the copied
    // DC background, and one more when a frame restores the previous picture. A colour background
    // has no copied band, so with restore-previous it needs 2 bands and without it needs 1.
    std::int32_t bands = tables_.HasRestorePrevious ? 3 : 2;
    if (bkgMethod != kBkgFromDC) --bands;

    win32::HDC source = 0;
    win32::HWND sourceWindow = 0;
    if (bkgMethod == kBkgFromDC) {
        // For kBkgFromDC the colour argument carries a handle: a DC is used as it is, and a
        // window's DC is fetched here and released after the fill.
        const auto handle = static_cast<std::uint32_t>(bkgDC_Color);
        if (IsDC(handle)) {
            source = handle;
        } else if (win32::IsWindow(handle)) {
            sourceWindow = handle;
            source = win32::GetDC(sourceWindow);
        }
        if (source == 0) {
            // An unusable source changes nothing: the earlier background still works.
            X_ = before[0];
            Y_ = before[1];
            CX_ = before[2];
            CY_ = before[3];
            storedMode_ = before[4];
            return false;
        }
    }
    // The old brush goes in either case: a colour fill creates a new one, and a DC background uses
    // none.
    DeleteBrush();

    const bool built = FillBackBuffer(bkgMethod, bkgDC_Color, source, bands, bkgDC_X, bkgDC_Y);
    if (sourceWindow != 0) win32::ReleaseDC(sourceWindow, source);
    if (!built) {
        // Without a buffer the animation draws directly, at the requested place.
        ReleaseBackBuffer();
        DeleteBrush();
        X_ = destX;
        Y_ = destY;
        CX_ = destCx;
        CY_ = destCY;
        return false;
    }
    return true;
}

bool cGIFViewer::FillBackBuffer(std::int32_t bkgMethod, std::int32_t bkgDC_Color, win32::HDC source,
                                std::int32_t bands, std::int32_t bkgDC_X, std::int32_t& bkgDC_Y) {
    // The buffer bitmap is made compatible with the screen's DC.
    const win32::HDC screen = win32::GetDC(0);
    // Adjusts X_, Y_, CX_ and CY_ in place for the stored mode and sets the ratios; the buffer is
    // then sized from the adjusted values.
    ScaleToDestination(0, X_, Y_, CX_, CY_, storedMode_, xRatio_, yRatio_);
    // The product is computed in 64 bits so that it cannot overflow: a CY_ of 1,000,000,000 with 3
    // bands is 3,000,000,000, above INT32_MAX, so no bitmap is made and the fill fails.
    const std::int64_t bufferHeight = std::int64_t{CY_} * bands;
    bool ready =
        back_.Exists() && back_.Holds(CX_, static_cast<std::int32_t>(
                                               std::min<std::int64_t>(bufferHeight, INT32_MAX)));
    if (!ready && bufferHeight <= INT32_MAX) {
        // A buffer that already holds the bands at this size is reused and only refilled.
        ready = back_.MakeBitmap(screen, CX_, static_cast<std::int32_t>(bufferHeight));
    }
    win32::ReleaseDC(0, screen);
    // The screen DC has already been released, so it is freed on this failure path as well.
    if (!ready || CX_ < 1 || CY_ < 1) return false;

    const win32::HDC buffer = back_.DC();
    if (bkgMethod == kBkgFromDC) {
        // A negative source position means the destination's own position. bkgDC_Y is a reference,
        // so the caller sees that substituted value.
        if (bkgDC_X < 0) bkgDC_X = X_;
        if (bkgDC_Y < 0) bkgDC_Y = Y_;
        // The source is copied into band 1 (y = CY_), and band 1 is then copied into band 0 as the
        // starting picture.
        win32::BitBlt(buffer, 0, CY_, CX_, CY_, source, bkgDC_X, bkgDC_Y, win32::SRCCOPY);
        win32::BitBlt(buffer, 0, 0, CX_, CY_, buffer, 0, CY_, win32::SRCCOPY);
    } else {
        // A colour background fills only band 0. The brush is kept in brush_, so
        // SetAnimationBkgColor can refill the buffer with a new colour later.
        brush_ = win32::CreateSolidBrush(ColorOf(bkgDC_Color));
        if (brush_ == 0) return false;
        const win32::RECT work{0, 0, CX_, CY_};
        win32::FillRect(buffer, &work, brush_);
    }
    return true;
}

bool cGIFViewer::SetAnimationBkgColor(std::int32_t bkgColor) {
    // brush_ is nonzero only after a colour fill, so this works only for a colour background.
    if (brush_ == 0) return false;
    const LoadToken token = Token();
    const bool wasPlaying = animationState_ == kPlaying;
    if (wasPlaying) {
        AnimationState(kPaused);
        if (!StillLoaded(token)) return false;
    }
    DeleteBrush();
    brush_ = win32::CreateSolidBrush(ColorOf(bkgColor));
    if (brush_ != 0 && back_.Exists()) {
        // The composed picture becomes the plain colour; the next frames compose over it.
        const win32::RECT work{0, 0, CX_, CY_};
        win32::FillRect(back_.DC(), &work, brush_);
    }
    if (wasPlaying) AnimationState(kPlaying);
    return true;
}

}  // namespace qf
