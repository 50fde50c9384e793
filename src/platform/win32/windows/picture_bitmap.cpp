// A picture's bitmap among the system's GDI objects.
#include "platform/win32/picture_bitmap.h"

#include "platform/win32/bmp_file.h"
#include "platform/win32/surface.h"

#include <windows.h>

#include <array>
#include <cstring>

#undef GetObject

namespace win32::detail {
namespace {

// A memory context holding a bitmap for the length of one operation.
class SelectedBitmap {
public:
    SelectedBitmap(HBITMAP bitmap, HDC like)
        : dc_(::CreateCompatibleDC(like)), old_(dc_ ? ::SelectObject(dc_, bitmap) : nullptr) {}
    ~SelectedBitmap() {
        if (old_ != nullptr) ::SelectObject(dc_, old_);
        if (dc_ != nullptr) ::DeleteDC(dc_);
    }
    SelectedBitmap(const SelectedBitmap&) = delete;
    SelectedBitmap& operator=(const SelectedBitmap&) = delete;
    bool ok() const { return dc_ != nullptr && old_ != nullptr; }
    HDC dc() const { return dc_; }

private:
    HDC dc_;
    HGDIOBJ old_;
};

}  // namespace

bool BitmapSize(HBITMAP bitmap, LONG& width, LONG& height) {
    ::BITMAP info{};
    if (::GetObjectType(bitmap) != OBJ_BITMAP || ::GetObjectW(bitmap, sizeof info, &info) == 0)
        return false;
    width = info.bmWidth;
    height = info.bmHeight;
    return true;
}

std::vector<BYTE> BitmapFileBytes(HBITMAP bitmap) {
    ::DIBSECTION section{};
    const int described = ::GetObjectType(bitmap) == OBJ_BITMAP
                              ? ::GetObjectW(bitmap, sizeof section, &section)
                              : 0;
    if (described == 0) return {};
    const ::BITMAP& info = section.dsBm;
    const bool indexed = described == sizeof section && info.bmBitsPixel == 8;
    if (!Surface::SizeAllowed(info.bmWidth, info.bmHeight, indexed ? 8 : 32)) return {};
    Surface pixels(info.bmWidth, info.bmHeight, indexed ? 8 : 32, true);
    if (indexed) {
        // A DIB section: its own rows and colour table, as they are.
        SelectedBitmap selected(bitmap, nullptr);
        if (!selected.ok() ||
            ::GetDIBColorTable(selected.dc(), 0, 256,
                               reinterpret_cast<::RGBQUAD*>(pixels.ColorTable().data())) == 0)
            return {};
        const bool bottomUp = section.dsBmih.biHeight > 0;
        for (LONG y = 0; y < info.bmHeight; ++y) {
            const LONG stored = bottomUp ? info.bmHeight - 1 - y : y;
            std::memcpy(pixels.Row(y).data(),
                        static_cast<const BYTE*>(info.bmBits) + stored * info.bmWidthBytes,
                        static_cast<std::size_t>(pixels.Stride()));
        }
        return BmpFileBytes(pixels);
    }
    // Any other bitmap: its pixels as 32-bit, bottom-up rows.
    ::BITMAPINFO request{};
    request.bmiHeader.biSize = sizeof request.bmiHeader;
    request.bmiHeader.biWidth = info.bmWidth;
    request.bmiHeader.biHeight = info.bmHeight;
    request.bmiHeader.biPlanes = 1;
    request.bmiHeader.biBitCount = 32;
    request.bmiHeader.biCompression = BI_RGB;
    const HDC reader = ::CreateCompatibleDC(nullptr);
    const int rows = ::GetDIBits(reader, bitmap, 0, static_cast<UINT>(info.bmHeight),
                                 pixels.Bits().data(), &request, DIB_RGB_COLORS);
    ::DeleteDC(reader);
    if (rows != info.bmHeight) return {};
    for (LONG y = 0; y < info.bmHeight; ++y) {
        for (std::uint32_t& pixel : pixels.Row32(y)) pixel &= 0x00FFFFFF;
    }
    return BmpFileBytes(pixels);
}

bool RenderBitmap(HBITMAP bitmap, int transparentIndex, HDC hdc, int x, int y, int cx, int cy,
                  int sourceX, int sourceY, int sourceCx, int sourceCy) {
    if (::GetObjectType(hdc) != OBJ_DC && ::GetObjectType(hdc) != OBJ_MEMDC) return false;
    SelectedBitmap source(bitmap, hdc);
    if (!source.ok()) return false;
    const auto blit = [&](DWORD rop) {
        return ::StretchBlt(hdc, x, y, cx, cy, source.dc(), sourceX, sourceY, sourceCx, sourceCy,
                            rop) != 0;
    };
    std::array<::RGBQUAD, 256> table{};
    const UINT entries =
        transparentIndex < 0 ? 0 : ::GetDIBColorTable(source.dc(), 0, 256, table.data());
    if (entries == 0 || static_cast<UINT>(transparentIndex) >= entries) return blit(SRCCOPY);
    // The transparent index left out the way GDI leaves out a colour key: first the
    // destination is cleared where the picture is opaque (a mask, white only at the
    // transparent index, ANDed in), then the picture with black at that index is ORed over.
    std::array<::RGBQUAD, 256> mask{};
    mask[static_cast<std::size_t>(transparentIndex)] = ::RGBQUAD{255, 255, 255, 0};
    std::array<::RGBQUAD, 256> image = table;
    image[static_cast<std::size_t>(transparentIndex)] = ::RGBQUAD{0, 0, 0, 0};
    ::SetDIBColorTable(source.dc(), 0, entries, mask.data());
    bool drawn = blit(SRCAND);
    ::SetDIBColorTable(source.dc(), 0, entries, image.data());
    drawn = blit(SRCPAINT) && drawn;
    ::SetDIBColorTable(source.dc(), 0, entries, table.data());
    return drawn;
}

}  // namespace win32::detail
