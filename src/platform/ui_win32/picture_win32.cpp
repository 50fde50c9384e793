// Picture files through the Windows Imaging Component: PNG, JPEG, BMP and GIF's first frame,
// decoded straight to premultiplied 32-bit pixels, at a smaller size when a fit is asked
// (the scaler decodes what it needs rather than the whole picture at full size).
#include "platform/ui/picture.h"

#include "platform/ui_win32/win32_backend.h"

#include <objbase.h>
#include <wincodec.h>

#include <algorithm>
#include <cmath>

namespace qf::win32ui {
namespace {

// Releases a COM pointer at the end of its scope.
template <class T>
class Com {
public:
    Com() = default;
    ~Com() {
        if (p_) p_->Release();
    }
    Com(const Com&) = delete;
    Com& operator=(const Com&) = delete;
    // Hands the slot to a creating call, which writes the new reference there for the destructor
    // to release. Copies are deleted so that no two Com objects release one reference.
    T** Out() { return &p_; }
    T* operator->() const { return p_; }
    T* Get() const { return p_; }

private:
    T* p_ = nullptr;
};

// The lambda's answer is kept for the thread, so a failed initialisation is not retried on later
// calls. Every WIC path here checks this before creating the factory.
bool ComReady() {
    // Once per thread; the windows' thread is a single-threaded apartment. A thread that chose
    // otherwise before us still has a working COM (RPC_E_CHANGED_MODE).
    thread_local const bool ready = [] {
        const HRESULT result = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        return SUCCEEDED(result) || result == RPC_E_CHANGED_MODE;
    }();
    return ready;
}

// The largest size within fitWidth x fitHeight with the picture's proportions, never larger
// than the picture.
void FitSize(UINT width, UINT height, int fitWidth, int fitHeight, UINT& outWidth, UINT& outHeight) {
    outWidth = width;
    outHeight = height;
    if (fitWidth <= 0 || fitHeight <= 0 || width == 0 || height == 0) return;
    const double scale = std::min({1.0, static_cast<double>(fitWidth) / width,
                                   static_cast<double>(fitHeight) / height});
    if (scale >= 1.0) return;
    outWidth = std::max<UINT>(1, static_cast<UINT>(std::lround(width * scale)));
    outHeight = std::max<UINT>(1, static_cast<UINT>(std::lround(height * scale)));
}

}  // namespace

// A PictureBits owns the bitmap it is built with: the bitmaps made in this file are handed over to
// it and deleted only here.
PictureBits::~PictureBits() {
    if (bitmap_ != nullptr) ::DeleteObject(bitmap_);
}

// Null for a picture whose data is absent or of another kind; every caller treats null as nothing
// to draw or scale.
const PictureBits* BitsOf(const Picture& picture) {
    return dynamic_cast<const PictureBits*>(picture.Data());
}

// Sizes below 1 are raised to 1 so that the request is always valid. |bits| receives the section's
// own pixel memory, which lives as long as the bitmap. Rows are width*4 bytes with no padding,
// which is the stride the WIC copies here use.
HBITMAP CreateSurfaceBitmap(int width, int height, void** bits) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = std::max(1, width);
    info.bmiHeader.biHeight = -std::max(1, height);  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, bits, nullptr, 0);
}

// Stretches the whole picture over |target|. A constant alpha of 255 with AC_SRC_ALPHA blends by
// each pixel's premultiplied alpha, which is why pictures are stored premultiplied. An empty
// target draws nothing.
void DrawPicture(HDC dc, const Picture& picture, const RECT& target) {
    const PictureBits* bits = BitsOf(picture);
    if (!bits || target.right <= target.left || target.bottom <= target.top) return;
    const HDC source = ::CreateCompatibleDC(dc);
    if (!source) return;
    const HGDIOBJ old = ::SelectObject(source, bits->Bitmap());
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ::AlphaBlend(dc, target.left, target.top, target.right - target.left, target.bottom - target.top,
                 source, 0, 0, bits->Width(), bits->Height(), blend);
    ::SelectObject(source, old);
    ::DeleteDC(source);
}

// Draws the picture unscaled with its top left at (x, y), and only the part inside |clip|. For
// example, x=10, width 100 and a clip from 50 to 80 blend 30 columns taken from source column 40.
void DrawPictureAt(HDC dc, const Picture& picture, int x, int y, const RECT& clip) {
    const PictureBits* bits = BitsOf(picture);
    if (!bits) return;
    const RECT whole{x, y, x + bits->Width(), y + bits->Height()};
    RECT part{};
    if (!::IntersectRect(&part, &whole, &clip)) return;
    const HDC source = ::CreateCompatibleDC(dc);
    if (!source) return;
    const HGDIOBJ old = ::SelectObject(source, bits->Bitmap());
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ::AlphaBlend(dc, part.left, part.top, part.right - part.left, part.bottom - part.top, source, part.left - x,
                 part.top - y, part.right - part.left, part.bottom - part.top, blend);
    ::SelectObject(source, old);
    ::DeleteDC(source);
}

// The same size returns the same picture, sharing its bits. Any other size is resampled into a new
// bitmap, and any failure gives an empty picture.
Picture ScaledPicture(const Picture& picture, int width, int height) {
    const PictureBits* bits = BitsOf(picture);
    if (!bits || width <= 0 || height <= 0) return {};
    if (width == bits->Width() && height == bits->Height()) return picture;
    // Through WIC's scaler, as pictures are decoded: GDI's stretching does not keep alpha.
    DIBSECTION section{};
    // GetObjectW fills a whole DIBSECTION only for a DIB section, and the pixel pointer is needed
    // to hand the rows to WIC.
    if (::GetObjectW(bits->Bitmap(), sizeof section, &section) != sizeof section || !section.dsBm.bmBits ||
        !ComReady())
        return {};
    Com<IWICImagingFactory> factory;
    Com<IWICBitmap> source;
    Com<IWICBitmapScaler> scaler;
    const UINT sourceStride = static_cast<UINT>(bits->Width()) * 4;
    if (FAILED(::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                  reinterpret_cast<void**>(factory.Out()))) ||
        FAILED(factory->CreateBitmapFromMemory(static_cast<UINT>(bits->Width()), static_cast<UINT>(bits->Height()),
                                               GUID_WICPixelFormat32bppPBGRA, sourceStride,
                                               sourceStride * static_cast<UINT>(bits->Height()),
                                               static_cast<BYTE*>(section.dsBm.bmBits), source.Out())) ||
        FAILED(factory->CreateBitmapScaler(scaler.Out())) ||
        FAILED(scaler->Initialize(source.Get(), static_cast<UINT>(width), static_cast<UINT>(height),
                                  WICBitmapInterpolationModeFant)))
        return {};
    void* pixels = nullptr;
    const HBITMAP scaled = CreateSurfaceBitmap(width, height, &pixels);
    if (!scaled) return {};
    const UINT stride = static_cast<UINT>(width) * 4;
    // A null rectangle copies the whole scaled image. On failure no PictureBits owns the new
    // bitmap yet, so it is deleted here.
    if (FAILED(scaler->CopyPixels(nullptr, stride, stride * static_cast<UINT>(height), static_cast<BYTE*>(pixels)))) {
        ::DeleteObject(scaled);
        return {};
    }
    return Picture(std::make_shared<PictureBits>(scaled, width, height));
}

}  // namespace qf::win32ui

namespace qf {

namespace {

// Decodes the file's first frame at the size |sizeFor| gives for its own (false: no picture).
Picture LoadAt(const std::filesystem::path& file,
               const std::function<bool(UINT width, UINT height, UINT& outWidth, UINT& outHeight)>& sizeFor) {
    using namespace win32ui;
    // Opens the file, takes frame 0, and asks |sizeFor| for the output size. It adds a scaler only
    // when that size differs from the frame's, converts to premultiplied BGRA, and copies the
    // result into a new DIB. Any failed step returns an empty picture.
    if (!ComReady()) return {};
    Com<IWICImagingFactory> factory;
    if (FAILED(::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                  IID_IWICImagingFactory, reinterpret_cast<void**>(factory.Out()))))
        return {};
    Com<IWICBitmapDecoder> decoder;
    if (FAILED(factory->CreateDecoderFromFilename(file.wstring().c_str(), nullptr, GENERIC_READ,
                                                  WICDecodeMetadataCacheOnDemand, decoder.Out())))
        return {};
    Com<IWICBitmapFrameDecode> frame;
    if (FAILED(decoder->GetFrame(0, frame.Out()))) return {};
    UINT width = 0;
    UINT height = 0;
    if (FAILED(frame->GetSize(&width, &height)) || width == 0 || height == 0) return {};

    UINT outWidth = 0;
    UINT outHeight = 0;
    // A false answer or a zero side gives no picture rather than a 1-pixel one.
    if (!sizeFor(width, height, outWidth, outHeight) || outWidth == 0 || outHeight == 0) return {};
    // Borrowed, not released here: it points at |frame| or |scaler|, and both are declared before
    // |converter|, so they outlive it.
    IWICBitmapSource* source = frame.Get();
    Com<IWICBitmapScaler> scaler;
    if (outWidth != width || outHeight != height) {
        if (FAILED(factory->CreateBitmapScaler(scaler.Out())) ||
            FAILED(scaler->Initialize(frame.Get(), outWidth, outHeight,
                                      WICBitmapInterpolationModeFant)))
            return {};
        source = scaler.Get();
    }
    Com<IWICFormatConverter> converter;
    if (FAILED(factory->CreateFormatConverter(converter.Out())) ||
        FAILED(converter->Initialize(source, GUID_WICPixelFormat32bppPBGRA, WICBitmapDitherTypeNone,
                                     nullptr, 0.0, WICBitmapPaletteTypeCustom)))
        return {};

    void* bits = nullptr;
    const HBITMAP bitmap = CreateSurfaceBitmap(static_cast<int>(outWidth), static_cast<int>(outHeight), &bits);
    if (!bitmap) return {};
    const UINT stride = outWidth * 4;
    if (FAILED(converter->CopyPixels(nullptr, stride, stride * outHeight, static_cast<BYTE*>(bits)))) {
        ::DeleteObject(bitmap);
        return {};
    }
    return Picture(std::make_shared<PictureBits>(bitmap, static_cast<int>(outWidth),
                                                 static_cast<int>(outHeight)));
}

}  // namespace

// Keeps the picture's proportions within fitWidth x fitHeight. Zero or negative fits load at full
// size, since FitSize then keeps the own size.
Picture LoadPictureFile(const std::filesystem::path& file, int fitWidth, int fitHeight) {
    return LoadAt(file, [&](UINT width, UINT height, UINT& outWidth, UINT& outHeight) {
        win32ui::FitSize(width, height, fitWidth, fitHeight, outWidth, outHeight);
        return true;
    });
}

Picture LoadPictureFile(const std::filesystem::path& file,
                        const std::function<PictureSize(PictureSize own)>& shownSize) {
    // WIC's scaler decodes straight to the size asked, its proportions the caller's.
    return LoadAt(file, [&](UINT width, UINT height, UINT& outWidth, UINT& outHeight) {
        // The caller sees the decoded frame's own size before any pixels are read. An empty answer
        // means the file is not to be shown.
        const PictureSize shown = shownSize(PictureSize{static_cast<int>(width), static_cast<int>(height)});
        if (shown.IsEmpty()) return false;
        outWidth = static_cast<UINT>(shown.width);
        outHeight = static_cast<UINT>(shown.height);
        return true;
    });
}

}  // namespace qf
