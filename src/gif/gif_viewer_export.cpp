// cGIFViewer: frame export — a frame as a bitmap picture, as a GIF picture encoded again from
// the strip, or as its colour table.
#include <new>

#include "gif/gif_encoder.h"
#include "gif/gif_viewer.h"

namespace qf {
namespace {

// A bitmap selected into a memory context for the length of one copy.
class SelectedBitmap {
public:
    SelectedBitmap(win32::HDC dc, win32::HBITMAP bitmap)
        : dc_(dc), previous_(win32::SelectObject(dc, bitmap)) {}
    ~SelectedBitmap() {
        if (previous_ != 0) win32::SelectObject(dc_, previous_);
    }
    SelectedBitmap(const SelectedBitmap&) = delete;
    SelectedBitmap& operator=(const SelectedBitmap&) = delete;
    bool Selected() const { return previous_ != 0; }

private:
    win32::HDC dc_;
    win32::HGDIOBJ previous_;
};

}  // namespace

std::unique_ptr<win32::Picture> cGIFViewer::FrameImage(std::int32_t Index, std::int32_t PicType) {
    // A host asking from a notification of a load gets only the frames decoded so far: a
    // later frame's Position is still its file offset, and the strip there holds other pixels.
    if (Index < 1 || Index > FrameCount() || !InStrip(Index)) return nullptr;
    return PicType == 1 ? MakeBitmapPicture(Index) : EncodeFramePicture(Index);
}

bool cGIFViewer::FramePalette(std::int32_t Index,
                              std::array<std::uint32_t, kPaletteEntries>& Palette) const {
    Palette.fill(0);
    if (Index < 1 || Index > FrameCount()) return false;
    const std::int32_t row = Frame(Index).PaletteIndex;
    if (row < 0 || row >= tables_.PaletteRows()) return true;  // a row never read is all 0
    const std::uint32_t* entries = tables_.PaletteRowData(row);
    std::copy(entries, entries + kPaletteEntries, Palette.begin());
    return true;
}

std::unique_ptr<win32::Picture> cGIFViewer::MakeBitmapPicture(std::int32_t Index) {
    // The host may end this load while the animation resumes; nothing of the viewer is used
    // after that, so the frame is copied here.
    const FrameInfo f = Frame(Index);
    static const std::array<std::uint32_t, kPaletteEntries> kNoColors{};
    const std::uint32_t* colors = f.PaletteIndex >= 0 && f.PaletteIndex < tables_.PaletteRows()
                                      ? tables_.PaletteRowData(f.PaletteIndex)
                                      : kNoColors.data();

    win32::BITMAPINFO info;
    info.bmiHeader.biSize = 40;
    info.bmiHeader.biWidth = f.Width;
    info.bmiHeader.biHeight = f.Height;  // bottom-up rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 8;
    info.bmiHeader.biCompression = win32::BI_RGB;
    info.bmiHeader.biClrUsed = kPaletteEntries;
    for (int i = 0; i < kPaletteEntries; ++i) {
        info.bmiColors[i] = {static_cast<win32::BYTE>(colors[i]),
                             static_cast<win32::BYTE>(colors[i] >> 8),
                             static_cast<win32::BYTE>(colors[i] >> 16), 0};
    }
    const win32::HDC stripDC = strip_.StripDC();
    const win32::HBITMAP dib =
        win32::CreateDIBSection(stripDC, &info, win32::DIB_RGB_COLORS, nullptr, 0, 0);
    if (dib == 0) return nullptr;
    const win32::HDC dc = win32::CreateCompatibleDC(stripDC);
    if (dc == 0) {
        win32::DeleteObject(dib);
        return nullptr;
    }
    {
        const SelectedBitmap selected(dc, dib);
        const bool wasPlaying = animationState_ == kPlaying;
        if (wasPlaying) AnimationState(kPaused);
        // The copy keeps indices; the strip shows the frame's colours afterwards, which the
        // next frame drawn does not rely on.
        strip_.LoadColors(colors);
        tables_.PaletteRow = -1;
        win32::BitBlt(dc, 0, 0, f.Width, f.Height, stripDC, f.Position, 0, win32::SRCCOPY);
        if (wasPlaying) AnimationState(kPlaying);
    }
    win32::DeleteDC(dc);
    auto picture = win32::Picture::FromBitmap(dib, true);
    if (picture == nullptr) win32::DeleteObject(dib);
    return picture;
}

std::unique_ptr<win32::Picture> cGIFViewer::EncodeFramePicture(std::int32_t Index) {
    const LoadToken token = Token();
    const bool wasPlaying = animationState_ == kPlaying;
    if (wasPlaying) AnimationState(kPaused);

    std::unique_ptr<win32::Picture> picture;
    try {
        const FrameInfo& f = Frame(Index);
        // The strip's description, reached as the viewer keeps it: its context hands the strip
        // back when the context's original bitmap returns.
        const win32::HDC stripDC = strip_.StripDC();
        const win32::HGDIOBJ strip = win32::SelectObject(stripDC, strip_.StripOldBitmap());
        win32::BITMAP description;
        const int described = win32::GetObject(strip, sizeof description, &description);
        win32::SelectObject(stripDC, strip);

        // The frame's rows are read in place: bottom-up memory, so the frame's top row is the
        // last memory row and the rows go down in memory from there.
        const bool inside = described != 0 && description.bmBits != nullptr &&
                            description.bmBitsPixel == 8 && f.Position >= 0 &&
                            std::int64_t{f.Position} + f.Width <= description.bmWidth &&
                            f.Height <= description.bmHeight;
        if (inside && f.Width > 0 && f.Height > 0) {
            const auto* bits = static_cast<const std::uint8_t*>(description.bmBits);
            const std::ptrdiff_t stride = description.bmWidthBytes;
            const FramePixels pixels{bits + (description.bmHeight - 1) * stride + f.Position,
                                     -stride, f.Width, f.Height};
            static const std::array<std::uint32_t, kPaletteEntries> kNoColors{};
            const bool rowExists = f.PaletteIndex >= 0 && f.PaletteIndex < tables_.PaletteRows();
            const std::span<const std::uint32_t, kPaletteEntries> palette(
                rowExists ? tables_.PaletteRowData(f.PaletteIndex) : kNoColors.data(),
                kPaletteEntries);
            const std::vector<std::uint8_t> stream =
                EncodeFrameStream(pixels, palette, f.Transparent == 1 ? f.TransIndex : -1);
            if (!stream.empty()) picture = win32::Picture::LoadFromBytes(stream);
        }
    } catch (const std::bad_alloc&) {
        picture.reset();
    }

    // Clean-up in every case: the encoder's buffers are gone, a paused animation plays again.
    if (wasPlaying && StillLoaded(token)) AnimationState(kPlaying);
    return picture;
}

}  // namespace qf
