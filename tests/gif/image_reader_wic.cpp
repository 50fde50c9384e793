// Picture files (PNG, BMP) for the tests on Windows, read by the Windows Imaging Component.
#ifdef _WIN32
#include "gif/rgba_image.h"

#include <wincodec.h>
#include <windows.h>

namespace qf::test {
namespace {

template <typename T>
class Com {
public:
    ~Com() {
        if (p_ != nullptr) p_->Release();
    }
    T** Out() { return &p_; }
    T* operator->() const { return p_; }
    T* get() const { return p_; }

private:
    T* p_ = nullptr;
};

}  // namespace

std::optional<RgbaImage> ReadImageFile(const std::filesystem::path& path) {
    // Apartment set-up is per thread and may already have been made; either way COM works.
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    Com<IWICImagingFactory> factory;
    if (FAILED(::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                  IID_PPV_ARGS(factory.Out()))))
        return std::nullopt;
    Com<IWICBitmapDecoder> decoder;
    if (FAILED(factory->CreateDecoderFromFilename(path.c_str(), nullptr, GENERIC_READ,
                                                  WICDecodeMetadataCacheOnDemand, decoder.Out())))
        return std::nullopt;
    Com<IWICBitmapFrameDecode> frame;
    if (FAILED(decoder->GetFrame(0, frame.Out()))) return std::nullopt;
    Com<IWICFormatConverter> converter;
    if (FAILED(factory->CreateFormatConverter(converter.Out())) ||
        FAILED(converter->Initialize(frame.get(), GUID_WICPixelFormat32bppBGRA,
                                     WICBitmapDitherTypeNone, nullptr, 0.0,
                                     WICBitmapPaletteTypeCustom)))
        return std::nullopt;
    UINT width = 0;
    UINT height = 0;
    if (FAILED(converter->GetSize(&width, &height))) return std::nullopt;
    RgbaImage out{static_cast<int>(width), static_cast<int>(height), {}};
    out.pixels.resize(static_cast<std::size_t>(width) * height);
    // 32bppBGRA, not premultiplied, is 0xAARRGGBB in a little-endian word.
    if (FAILED(converter->CopyPixels(nullptr, width * 4, width * height * 4,
                                     reinterpret_cast<BYTE*>(out.pixels.data()))))
        return std::nullopt;
    return out;
}

}  // namespace qf::test
#endif
