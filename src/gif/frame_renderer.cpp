/*
 * Draws the frames of an indexed strip, either straight to a target context or through a back
 * buffer. SetBackground records the destination and mode, and it asks NeedsBackBuffer whether a
 * buffer is needed. FillBackBuffer then sizes the buffer in bands: band 0 is the composed picture,
 * and it is followed by a captured background band or a solid brush, and by a save band. Draw
 * resolves its handle, composes and then disposes in the buffer or blits directly, and then
 * refreshes a window. BlitFrame caches in tables_.PaletteRow which palette row the strip currently
 * holds.
 */
#include "gif/frame_renderer.h"

#include <algorithm>

#include "gif/frame_composer.h"
#include "gif/gdi_util.h"
#include "gif/scale_to_destination.h"

namespace qf {
namespace {

using gdi_util::Clamp;
using gdi_util::IsDC;

constexpr std::uint32_t kWhite = 0x00FFFFFF;
constexpr std::int32_t kBkgFromDC = 1;

// The right and bottom edges are summed in 64 bits before each value is clamped to 32 bits.
win32::RECT RectOf(std::int64_t x, std::int64_t y, std::int64_t cx, std::int64_t cy) {
    return {Clamp(x), Clamp(y), Clamp(x + cx), Clamp(y + cy)};
}

// A drawing step whose coordinate does not fit in 32 bits ends the drawing.
std::optional<std::int32_t> Coordinate(double v) {
    std::int32_t out;
    if (!IntOf(v, out)) return std::nullopt;
    return out;
}

// A colour value as the host gives it: 0 or more is red + green·256 + blue·65536, a negative
// value names a system colour by its low byte.
win32::COLORREF ColorOf(std::int32_t value) {
    // For example, 255 is pure red, and 0x80000005 gives system colour 5.
    if (value >= 0) return static_cast<win32::COLORREF>(value);
    return win32::GetSysColor(value & 0xFF);
}

}  // namespace

std::optional<win32::HDC> FrameRenderer::Draw(std::int32_t Index, std::uint32_t hdc,
                                              win32::HWND hwndRefresh, bool bAutoRedraw,
                                              bool useBuffer, std::int32_t destX,
                                              std::int32_t destY, std::int32_t destCx,
                                              std::int32_t destCY, std::int32_t Mode) {
    // Frame indices are 1-based, from 1 to FrameCount.
    if (Index < 1 || Index > tables_.FrameCount()) return std::nullopt;
    win32::HDC dc = 0;
    win32::HWND window = 0;
    // The 32-bit value is tried first as a context and then as a window. A window's context is
    // released below, once drawing ends.
    if (IsDC(hdc)) {
        dc = win32::HandleFromValue<win32::HDC>(hdc);
    } else if (win32::IsWindow(win32::HandleFromValue<win32::HWND>(hdc))) {
        window = win32::HandleFromValue<win32::HWND>(hdc);
        dc = win32::GetDC(window);
        if (dc == 0) return std::nullopt;
    } else {
        return std::nullopt;
    }

    // This happens when SetBackground found no buffer needed or could not build one, so the
    // caller's destination gives way to the stored one.
    if (useBuffer && !back_.Exists()) {
        // Without a back buffer the animation draws straight to its stored destination.
        useBuffer = false;
        destX = X_;
        destY = Y_;
        destCx = CX_;
        destCY = CY_;
        Mode = storedMode_;
    }

    const FrameInfo& f = Frame(Index);
    std::optional<Rect> r;
    if (useBuffer) {
        r = ComposeInBuffer(Index, dc);
    } else {
        float xRatio = 0.0f;
        float yRatio = 0.0f;
        ScaleToDestination(tables_, Index, destX, destY, destCx, destCY, Mode, xRatio, yRatio);
        r = Rect{destX, destY, destCx, destCY};
        // The frame is stretched unless the mode, with the centre flag masked out, is actual size.
        BlitFrame(Index, dc, (Mode & ~kModeCentre) != kModeActualSize, *r, false);
    }
    if (window != 0) win32::ReleaseDC(window, dc);
    if (!r) return std::nullopt;
    // Disposal runs after band 0 was copied to the screen. The screen keeps this frame while the
    // buffer is prepared for the next one.
    if (useBuffer && !DisposeInBuffer(f, *r)) return std::nullopt;

    if (hwndRefresh != 0) {
        // With a buffer the whole stored picture was copied, so the whole picture is refreshed;
        // without one, only the frame's rectangle is.
        const win32::RECT area =
            useBuffer ? RectOf(X_, Y_, CX_, CY_) : RectOf(r->x, r->y, r->cx, r->cy);
        // The auto-redraw case leaves painting to the window's next paint. Otherwise the window is
        // painted now and its area validated.
        if (bAutoRedraw) {
            win32::InvalidateRect(hwndRefresh, &area, 0);
        } else {
            win32::RedrawWindow(hwndRefresh, &area, 0, win32::RDW_UPDATENOW | win32::RDW_VALIDATE);
        }
    }
    return dc;
}

std::optional<FrameRenderer::Rect> FrameRenderer::ComposeInBuffer(std::int32_t Index,
                                                                  win32::HDC dc) {
    const FrameInfo& f = Frame(Index);
    const std::optional<Rect> r = BufferRect(f);
    if (!r) return std::nullopt;
    const win32::HDC buffer = back_.DC();
    // The area a "restore previous" frame covers is saved in the buffer's save band first.
    if (f.Disposal == DisposalMethod::RestorePrevious) {
        // The composed pixels under the frame are saved at the left of the save band, where
        // DisposeInBuffer copies them back.
        win32::BitBlt(buffer, 0, SaveBandTop(), r->cx, r->cy, buffer, r->x, r->y, win32::SRCCOPY);
    }
    BlitFrame(Index, buffer, (storedMode_ & ~kModeCentre) != kModeActualSize, *r, true);
    // The whole of band 0 goes to the stored destination, not just the frame.
    win32::BitBlt(dc, X_, Y_, CX_, CY_, buffer, 0, 0, win32::SRCCOPY);
    return r;
}

std::optional<FrameRenderer::Rect> FrameRenderer::BufferRect(const FrameInfo& f) const {
    if ((storedMode_ & ~kModeCentre) == kModeActualSize) {
        // Actual size: the frame at its own place, cut where it leaves the picture.
        Rect r{f.Left, f.Top, f.Width, f.Height};
        // For example, a frame with Left 90 and Width 30 in a picture 100 wide is cut to cx 10.
        if (std::int64_t{f.Left} + f.Width > CX_) r.cx = Clamp(std::int64_t{CX_} - f.Left);
        if (std::int64_t{f.Top} + f.Height > CY_) r.cy = Clamp(std::int64_t{CY_} - f.Top);
        return r;
    }
    // The products are taken in double, so an overflow ends the draw instead of wrapping. For
    // example, with xRatio 2, a Left of 5 and a Width of 10, x is 10 and cx is 20.
    const double xr = xRatio_;
    const double yr = yRatio_;
    const auto x = Coordinate(xr * f.Left);
    const auto y = Coordinate(yr * f.Top);
    const auto cx = Coordinate(xr * f.Width);
    const auto cy = Coordinate(yr * f.Height);
    if (!x || !y || !cx || !cy) return std::nullopt;
    return Rect{*x, *y, *cx, *cy};
}

bool FrameRenderer::DisposeInBuffer(const FrameInfo& f, const Rect& r) {
    const win32::HDC buffer = back_.DC();
    if (f.Disposal == DisposalMethod::RestoreBackground) {
        // With a brush the frame's scaled area is filled with the plain colour. Without one it is
        // copied from the captured background band.
        if (brush_ != 0) {
            const auto right =
                Coordinate(static_cast<double>(xRatio_) * (std::int64_t{f.Left} + f.Width));
            const auto bottom =
                Coordinate(static_cast<double>(yRatio_) * (std::int64_t{f.Top} + f.Height));
            if (!right || !bottom) return false;
            const win32::RECT area{r.x, r.y, *right, *bottom};
            win32::FillRect(buffer, &area, brush_);
        } else {
            // The background band starts at row CY_. For example, with r.y 10 and CY_ 100, the
            // source row is 110.
            win32::BitBlt(buffer, r.x, r.y, r.cx, r.cy, buffer, r.x, Clamp(std::int64_t{CY_} + r.y),
                          win32::SRCCOPY);
        }
    } else if (f.Disposal == DisposalMethod::RestorePrevious) {
        win32::BitBlt(buffer, r.x, r.y, r.cx, r.cy, buffer, 0, SaveBandTop(), win32::SRCCOPY);
    }
    return true;
}

std::int32_t FrameRenderer::SaveBandTop() const {
    // With a brush there is no background band, so the save band is band 1. For example, with CY_
    // 100 it starts at 100 with a brush and at 200 without one.
    return brush_ != 0 ? CY_ : Clamp(std::int64_t{CY_} * 2);
}

void FrameRenderer::BlitFrame(std::int32_t Index, win32::HDC target, bool stretch, const Rect& r,
                              bool useBuffer) {
    // An empty rectangle draws nothing.
    if (r.cx < 1 || r.cy < 1) return;
    const FrameInfo& f = Frame(Index);
    static const std::array<std::uint32_t, kPaletteEntries> kNoColors{};
    // A palette index outside the table's rows draws with the kNoColors table instead.
    const bool rowExists = f.PaletteIndex >= 0 && f.PaletteIndex < tables_.PaletteRows();

    const PixelRows buffer = back_.Pixels();
    // The fast path applies only in the buffer, at actual size, and when the bitmap's pixels are
    // mapped.
    if (useBuffer && !stretch && buffer.bits != nullptr) {
        // At actual size the back buffer's rows take the frame directly: the same pixels as
        // the mask and colour passes below, in one pass.
        const IndexedRows source{strip_.Bits(), win32::RowStride(strip_.Width(), 8), strip_.Width(),
                                 strip_.Height()};
        // The band is limited to band 0, so the composition cannot spill into the background or
        // save bands.
        const PixelRows workBand{buffer.bits, buffer.stride, std::min(buffer.width, CX_),
                                 std::min(buffer.height, CY_)};
        // A frame that is not transparent passes -1, which makes ComposeFrame copy every pixel.
        ComposeFrame(source, f.Position, std::min(r.cx, f.Width), std::min(r.cy, f.Height),
                     rowExists ? tables_.PaletteRowData(f.PaletteIndex) : kNoColors.data(),
                     f.Transparent == 1 ? f.TransIndex : -1, workBand, r.x, r.y);
        return;
    }

    const win32::HDC strip = strip_.StripDC();
    // When stretched, the whole frame cell at (Position, 0) is scaled into r. Otherwise r.cx ×
    // r.cy pixels are copied from that cell.
    const auto copy = [&](win32::DWORD rop) {
        if (stretch) {
            win32::StretchBlt(target, r.x, r.y, r.cx, r.cy, strip, f.Position, 0, f.Width, f.Height,
                              rop);
        } else {
            win32::BitBlt(target, r.x, r.y, r.cx, r.cy, strip, f.Position, 0, rop);
        }
    };

    int oldMode = 0;
    win32::POINT oldOrigin;
    if (!useBuffer) {
        // The buffer's context was set to HALFTONE when it was made. A direct target gets HALFTONE
        // and a reset brush origin, as GDI requires after that mode, and both are put back
        // afterwards.
        oldMode = win32::SetStretchBltMode(target, win32::HALFTONE);
        win32::SetBrushOrgEx(target, 0, 0, &oldOrigin);
    }

    // A transparent frame is drawn in two passes: its mask (opaque pixels black, transparent
    // ones white) ANDed in, then its colours, with black at the transparent index, ORed in.
    const bool transparent = f.Transparent == 1;
    win32::DWORD rop = win32::SRCCOPY;
    if (transparent) {
        // The transparent entry is white only while the mask loads, and it is set back to 0
        // afterwards.
        maskColors_[f.TransIndex] = kWhite;
        strip_.LoadColors(maskColors_.data());
        maskColors_[f.TransIndex] = 0;
        copy(win32::SRCAND);
        rop = win32::SRCPAINT;
    }
    // The colours are reloaded only when the strip holds another row. A transparent frame always
    // reloads, because the mask replaced the strip's colours.
    if (transparent || f.PaletteIndex != tables_.PaletteRow) {
        std::uint32_t* row = rowExists ? tables_.PaletteRowData(f.PaletteIndex) : nullptr;
        if (row == nullptr) {
            strip_.LoadColors(kNoColors.data());
        } else if (transparent) {
            // The shared row is changed only while it loads and is restored at once, so the other
            // frames still see the true colour.
            const std::uint32_t kept = row[f.TransIndex];
            row[f.TransIndex] = 0;
            strip_.LoadColors(row);
            row[f.TransIndex] = kept;
        } else {
            strip_.LoadColors(row);
        }
        tables_.PaletteRow = f.PaletteIndex;
    }
    copy(rop);
    // The strip still holds black at the transparent index: the next frame reloads its row.
    if (transparent) tables_.PaletteRow = -1;

    if (!useBuffer) {
        // A zero from SetStretchBltMode means the call failed, so no earlier mode is known to
        // restore.
        if (oldMode != 0) win32::SetStretchBltMode(target, oldMode);
        win32::SetBrushOrgEx(target, oldOrigin.x, oldOrigin.y, nullptr);
    }
}

bool FrameRenderer::NeedsBackBuffer() const {
    const auto& frames = tables_.Frames;
    // A single frame needs a buffer only when it is transparent. Across several frames, any
    // transparent frame, any restoring disposal or any frame smaller than the picture needs one.
    if (frames.size() == 1) return frames[0].Transparent == 1;
    return std::any_of(frames.begin(), frames.end(), [this](const FrameInfo& f) {
        return f.Transparent == 1 || f.Disposal == DisposalMethod::RestoreBackground ||
               f.Disposal == DisposalMethod::RestorePrevious || f.Width != tables_.Width ||
               f.Height != tables_.Height;
    });
}

void FrameRenderer::Release() {
    back_.Release();
    DeleteBrush();
}

void FrameRenderer::DeleteBrush() {
    if (brush_ != 0) {
        win32::DeleteObject(brush_);
        brush_ = 0;
    }
}

bool FrameRenderer::SetBackground(std::int32_t bkgMethod, std::int32_t bkgDC_Color,
                                  std::int32_t destX, std::int32_t destY, std::int32_t destCx,
                                  std::int32_t destCY, std::int32_t StretchMode,
                                  std::int32_t bkgDC_X, std::int32_t& bkgDC_Y) {
    // A size below 1 means the animation's own size.
    if (destCx < 1) destCx = tables_.Width;
    if (destCY < 1) destCY = tables_.Height;
    // These values are kept so that an unusable source leaves the earlier destination in force.
    const std::array<std::int32_t, 5> before{X_, Y_, CX_, CY_, storedMode_};
    X_ = destX;
    Y_ = destY;
    CX_ = destCx;
    CY_ = destCY;
    storedMode_ = StretchMode;

    if (!NeedsBackBuffer()) {
        // Every frame covers the whole picture opaquely: frames are drawn directly.
        Release();
        return true;
    }
    // The band counts come out as: from a context, 2 bands, or 3 with "restore previous"; with a
    // colour, 1 band, or 2 with "restore previous".
    std::int32_t bands = tables_.HasRestorePrevious ? 3 : 2;
    if (bkgMethod != kBkgFromDC) --bands;

    win32::HDC source = 0;
    win32::HWND sourceWindow = 0;
    // For this method, bkgDC_Color carries a context or window handle rather than a colour.
    if (bkgMethod == kBkgFromDC) {
        const auto handle = static_cast<std::uint32_t>(bkgDC_Color);
        if (IsDC(handle)) {
            source = win32::HandleFromValue<win32::HDC>(handle);
        } else if (win32::IsWindow(win32::HandleFromValue<win32::HWND>(handle))) {
            sourceWindow = win32::HandleFromValue<win32::HWND>(handle);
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
    // The old brush goes only once the source is known to be usable. Leaving brush_ at 0 for the
    // context method is what selects the band layout used in SaveBandTop and DisposeInBuffer.
    DeleteBrush();

    const bool built = FillBackBuffer(bkgMethod, bkgDC_Color, source, bands, bkgDC_X, bkgDC_Y);
    if (sourceWindow != 0) win32::ReleaseDC(sourceWindow, source);
    if (!built) {
        // Without a buffer the animation draws directly, at the requested place.
        Release();
        X_ = destX;
        Y_ = destY;
        CX_ = destCx;
        CY_ = destCY;
        return false;
    }
    return true;
}

bool FrameRenderer::FillBackBuffer(std::int32_t bkgMethod, std::int32_t bkgDC_Color,
                                   win32::HDC source, std::int32_t bands, std::int32_t bkgDC_X,
                                   std::int32_t& bkgDC_Y) {
    // The screen context gives the DIB its pixel format and is released before any return.
    const win32::HDC screen = win32::GetDC(0);
    ScaleToDestination(tables_, 0, X_, Y_, CX_, CY_, storedMode_, xRatio_, yRatio_);
    const std::int64_t bufferHeight = std::int64_t{CY_} * bands;
    // For the comparison the height is capped at INT32_MAX. A band total beyond that never gets a
    // new bitmap.
    bool ready =
        back_.Exists() && back_.Holds(CX_, static_cast<std::int32_t>(
                                               std::min<std::int64_t>(bufferHeight, INT32_MAX)));
    if (!ready && bufferHeight <= INT32_MAX) {
        // A buffer that already holds the bands at this size is reused and only refilled.
        ready = back_.MakeBitmap(screen, CX_, static_cast<std::int32_t>(bufferHeight));
    }
    win32::ReleaseDC(0, screen);
    if (!ready || CX_ < 1 || CY_ < 1) return false;

    const win32::HDC buffer = back_.DC();
    if (bkgMethod == kBkgFromDC) {
        // Negative source coordinates default to the destination's. bkgDC_Y is a reference, so the
        // caller sees the value that was used.
        if (bkgDC_X < 0) bkgDC_X = X_;
        if (bkgDC_Y < 0) bkgDC_Y = Y_;
        // The background is captured into band 1 and then copied into band 0, so the first frame
        // composes over it.
        win32::BitBlt(buffer, 0, CY_, CX_, CY_, source, bkgDC_X, bkgDC_Y, win32::SRCCOPY);
        win32::BitBlt(buffer, 0, 0, CX_, CY_, buffer, 0, CY_, win32::SRCCOPY);
    } else {
        brush_ = win32::CreateSolidBrush(ColorOf(bkgDC_Color));
        if (brush_ == 0) return false;
        const win32::RECT work{0, 0, CX_, CY_};
        win32::FillRect(buffer, &work, brush_);
    }
    return true;
}

bool FrameRenderer::ChangeBackgroundColor(std::int32_t bkgColor) {
    // Only the solid-colour method has a brush. With a context background, or after Release, this
    // returns false and changes nothing.
    if (brush_ == 0) return false;
    DeleteBrush();
    brush_ = win32::CreateSolidBrush(ColorOf(bkgColor));
    if (brush_ != 0 && back_.Exists()) {
        // The composed picture becomes the plain colour; the next frames compose over it.
        const win32::RECT work{0, 0, CX_, CY_};
        win32::FillRect(back_.DC(), &work, brush_);
    }
    return true;
}

}  // namespace qf
