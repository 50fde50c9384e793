#include "platform/win32/picture.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/win32/atomic_file.h"
#include "platform/win32/picture_bitmap.h"
#include "platform/win32/surface.h"

namespace win32 {
namespace {

struct MemoryStream {
    std::span<const BYTE> bytes;
    std::size_t position = 0;
};

int ReadMemory(GifFileType* gif, GifByteType* buffer, int length) {
    auto* stream = static_cast<MemoryStream*>(gif->UserData);
    if (length <= 0) return 0;
    const std::size_t available = stream->bytes.size() - stream->position;
    const std::size_t n = std::min(available, static_cast<std::size_t>(length));
    if (n == 0) return 0;
    std::memcpy(buffer, stream->bytes.data() + stream->position, n);
    // The signature is matched without regard to case, as the file parser matches it; giflib
    // accepts it only in capitals.
    constexpr std::size_t kSignatureLength = 3;
    for (std::size_t i = stream->position; i < std::min(kSignatureLength, stream->position + n); ++i) {
        GifByteType& byte = buffer[i - stream->position];
        if (byte >= 'a' && byte <= 'z') byte = static_cast<GifByteType>(byte - 'a' + 'A');
    }
    stream->position += n;
    return static_cast<int>(n);
}

struct GifCloser {
    void operator()(GifFileType* gif) const {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};
using GifHandle = std::unique_ptr<GifFileType, GifCloser>;

// Deletes a bitmap unless ownership was handed on.
class BitmapGuard {
public:
    explicit BitmapGuard(HBITMAP bitmap) : bitmap_(bitmap) {}
    ~BitmapGuard() {
        if (bitmap_ != HBITMAP{}) DeleteObject(bitmap_);
    }
    BitmapGuard(const BitmapGuard&) = delete;
    BitmapGuard& operator=(const BitmapGuard&) = delete;
    HBITMAP Release() { return std::exchange(bitmap_, HBITMAP{}); }

private:
    HBITMAP bitmap_;
};

// The transparent index of a graphic control extension's data, or -1.
int TransparentIndexOf(const GifByteType* data) {
    if (data == nullptr || data[0] < 4) return -1;
    return (data[1] & 0x01) != 0 ? data[4] : -1;
}

bool SkipExtensionBlocks(GifFileType* gif, GifByteType* data) {
    while (data != nullptr) {
        if (DGifGetExtensionNext(gif, &data) == GIF_ERROR) return false;
    }
    return true;
}

// The pixels a stream decodes into: the pixel memory of the picture's 8-bit DIB section,
// |width| x |height|, whose rows are stored bottom-up and padded to 4 bytes on either platform.
struct Canvas {
    BYTE* bits;
    LONG width;
    LONG height;

    // Row |y| counted from the top.
    BYTE* Row(LONG y) const {
        return bits + static_cast<std::ptrdiff_t>(height - 1 - y) * RowStride(width, 8);
    }
};

// Decodes the image data of the current image descriptor into |canvas| (clipped to it).
bool DecodeImage(GifFileType* gif, const Canvas& canvas) {
    const GifImageDesc& desc = gif->Image;
    const LONG width = desc.Width;
    const LONG height = desc.Height;
    std::vector<GifPixelType> line(static_cast<std::size_t>(width));

    // Interlaced images arrive in four passes: every 8th row from 0, every 8th from 4,
    // every 4th from 2, every 2nd from 1.
    static constexpr int kStart[] = {0, 4, 2, 1};
    static constexpr int kStep[] = {8, 8, 4, 2};
    const int passes = desc.Interlace ? 4 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        const int start = desc.Interlace ? kStart[pass] : 0;
        const int step = desc.Interlace ? kStep[pass] : 1;
        for (LONG row = start; row < height; row += step) {
            if (DGifGetLine(gif, line.data(), width) == GIF_ERROR) return false;
            const LONG y = desc.Top + row;
            if (y < 0 || y >= canvas.height) continue;
            const LONG left = std::max<LONG>(desc.Left, 0);
            const LONG right = std::min<LONG>(desc.Left + width, canvas.width);
            if (left >= right) continue;
            std::memcpy(canvas.Row(y) + left, line.data() + (left - desc.Left),
                        static_cast<std::size_t>(right - left));
        }
    }
    return true;
}

// Fills the canvas outside the image's rectangle with |fill| (a new canvas is all 0).
void FillAroundImage(const Canvas& canvas, const GifImageDesc& desc, BYTE fill) {
    if (fill == 0) return;
    const LONG top = std::clamp<LONG>(desc.Top, 0, canvas.height);
    const LONG bottom = std::clamp<LONG>(desc.Top + desc.Height, top, canvas.height);
    const LONG left = std::clamp<LONG>(desc.Left, 0, canvas.width);
    const LONG right = std::clamp<LONG>(desc.Left + desc.Width, left, canvas.width);
    for (LONG y = 0; y < canvas.height; ++y) {
        BYTE* row = canvas.Row(y);
        if (y < top || y >= bottom) {
            std::fill(row, row + canvas.width, fill);
        } else {
            std::fill(row, row + left, fill);
            std::fill(row + right, row + canvas.width, fill);
        }
    }
}

}  // namespace

std::vector<BYTE> Picture::FileBytes() const {
    if (kind_ == PictureKind::LoadedGif) return stream_;
    return detail::BitmapFileBytes(bitmap_);
}

bool Picture::SaveAsFile(const std::filesystem::path& path) const {
    const std::vector<BYTE> bytes = FileBytes();
    if (bytes.empty()) return false;
    return ReplaceFileAtomically(path, bytes);
}

Picture::Picture(Key /*key*/, PictureKind kind, HBITMAP bitmap, bool owns, LONG width,
                 LONG height, int transparent, std::vector<BYTE> stream)
    : kind_(kind),
      bitmap_(bitmap),
      owns_(owns),
      width_(width),
      height_(height),
      transparent_(transparent),
      stream_(std::move(stream)) {}

Picture::~Picture() {
    if (owns_) DeleteObject(bitmap_);
}

std::unique_ptr<Picture> Picture::LoadFromBytes(std::span<const BYTE> stream) {
    MemoryStream source{stream};
    int error = 0;
    GifHandle gif(DGifOpen(&source, ReadMemory, &error));
    if (!gif) return nullptr;
    const LONG screenWidth = gif->SWidth;
    const LONG screenHeight = gif->SHeight;
    if (!Surface::SizeAllowed(screenWidth, screenHeight, 8)) return nullptr;

    int transparent = -1;
    for (;;) {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &record) == GIF_ERROR) return nullptr;
        if (record == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* data = nullptr;
            if (DGifGetExtension(gif.get(), &code, &data) == GIF_ERROR) return nullptr;
            if (code == GRAPHICS_EXT_FUNC_CODE) transparent = TransparentIndexOf(data);
            if (!SkipExtensionBlocks(gif.get(), data)) return nullptr;
            continue;
        }
        if (record != IMAGE_DESC_RECORD_TYPE) return nullptr;  // a trailer before any image
        if (DGifGetImageDesc(gif.get()) == GIF_ERROR) return nullptr;
        const GifImageDesc& desc = gif->Image;
        // The image's own size bounds the work of decoding it, whatever the screen size.
        if (!Surface::SizeAllowed(desc.Width, desc.Height, 8)) return nullptr;
        const ColorMapObject* colors = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
        if (colors == nullptr || colors->Colors == nullptr) return nullptr;

        BITMAPINFO info;
        info.bmiHeader.biWidth = screenWidth;
        info.bmiHeader.biHeight = screenHeight;
        info.bmiHeader.biBitCount = 8;
        info.bmiHeader.biClrUsed = 256;
        const int count = std::clamp(colors->ColorCount, 0, 256);
        for (int i = 0; i < count; ++i) {
            info.bmiColors[i] =
                RGBQUAD{colors->Colors[i].Blue, colors->Colors[i].Green, colors->Colors[i].Red, 0};
        }
        void* bits = nullptr;
        const HBITMAP handle = CreateDIBSection(0, &info, DIB_RGB_COLORS, &bits, 0, 0);
        if (handle == 0) return nullptr;
        BitmapGuard bitmap(handle);
        // A positive height: the section is bottom-up.
        const Canvas canvas{static_cast<BYTE*>(bits), screenWidth, screenHeight};
        if (!DecodeImage(gif.get(), canvas)) return nullptr;
        // Pixels the image does not cover show the background, or nothing when the stream
        // has a transparent index. They are filled only once the image has decoded: a
        // stream that declares a huge screen and brings no data takes no memory for it.
        const BYTE fill = static_cast<BYTE>(transparent >= 0 ? transparent : gif->SBackGroundColor);
        FillAroundImage(canvas, desc, fill);
        return std::make_unique<Picture>(Key{}, PictureKind::LoadedGif, bitmap.Release(), true,
                                         screenWidth, screenHeight, transparent,
                                         std::vector<BYTE>(stream.begin(), stream.end()));
    }
}

std::unique_ptr<Picture> Picture::FromBitmap(HBITMAP bitmap, bool ownsHandle) {
    LONG width = 0;
    LONG height = 0;
    if (!detail::BitmapSize(bitmap, width, height)) return nullptr;
    return std::make_unique<Picture>(Key{}, PictureKind::Bitmap, bitmap, ownsHandle, width, height,
                                     -1, std::vector<BYTE>{});
}

bool Picture::Render(HDC hdc, LONG x, LONG y, LONG cx, LONG cy, LONG sourceX, LONG sourceY,
                     LONG sourceCx, LONG sourceCy, const RECT* /*bounds*/) const {
    if (cx == 0 || cy == 0 || sourceCx == 0 || sourceCy == 0) return false;
    // The rectangles here are edge to edge, the source's y counting up from the bottom.
    // StretchBlt takes a negative extent e at origin o as the pixels o + e + 1 to o, run
    // backwards; convert to that form.
    const LONG deviceSourceY = height_ - sourceY;
    const LONG deviceSourceCy = -sourceCy;
    const auto origin = [](LONG edge, LONG extent) { return extent < 0 ? edge - 1 : edge; };
    return detail::RenderBitmap(bitmap_, transparent_, hdc, origin(x, cx), origin(y, cy), cx, cy,
                                origin(sourceX, sourceCx), origin(deviceSourceY, deviceSourceCy),
                                sourceCx, deviceSourceCy);
}

}  // namespace win32
