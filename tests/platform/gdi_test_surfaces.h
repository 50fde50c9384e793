#pragma once
// Memory contexts with a bitmap selected, released at the end of a test.
#include <array>
#include <cstdint>
#include <initializer_list>

#include "platform/win32/gdi.h"

namespace win32::testing {

// A bitmap compatible with the screen: 32-bit, all black. (A null context is the screen to
// the stand-ins, but Windows wants a real one.)
inline HBITMAP CreateScreenBitmap(int width, int height) {
    const HDC screen = GetDC(0);
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    ReleaseDC(0, screen);
    return bitmap;
}

class MemorySurface {
public:
    // A 32-bit compatible bitmap, all black.
    MemorySurface(int width, int height)
        : dc_(CreateCompatibleDC(0)), bitmap_(CreateScreenBitmap(width, height)) {
        old_ = SelectObject(dc_, bitmap_);
    }
    // An 8-bit bottom-up DIB section with |colors| as the start of its colour table.
    MemorySurface(int width, int height, std::initializer_list<COLORREF> colors)
        : dc_(CreateCompatibleDC(0)) {
        BITMAPINFO info;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = height;
        info.bmiHeader.biBitCount = 8;
        info.bmiHeader.biClrUsed = 256;
        int i = 0;
        for (COLORREF c : colors) {
            info.bmiColors[i++] = RGBQUAD{GetBValue(c), GetGValue(c), GetRValue(c), 0};
        }
        bitmap_ = CreateDIBSection(0, &info, DIB_RGB_COLORS, &bits_, 0, 0);
        old_ = SelectObject(dc_, bitmap_);
    }
    ~MemorySurface() {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    MemorySurface(const MemorySurface&) = delete;
    MemorySurface& operator=(const MemorySurface&) = delete;

    HDC Dc() const { return dc_; }
    HBITMAP Bitmap() const { return bitmap_; }
    void* Bits() const { return bits_; }

    // 8-bit sections: the index at (x, y), counted from the top.
    BYTE Index(int x, int y) const {
        BITMAP b;
        GetObject(bitmap_, sizeof b, &b);
        return static_cast<const BYTE*>(b.bmBits)[(b.bmHeight - 1 - y) * b.bmWidthBytes + x];
    }
    void SetIndex(int x, int y, BYTE index) const {
        BITMAP b;
        GetObject(bitmap_, sizeof b, &b);
        static_cast<BYTE*>(b.bmBits)[(b.bmHeight - 1 - y) * b.bmWidthBytes + x] = index;
    }
    void Fill(COLORREF color) const {
        const HBRUSH brush = CreateSolidBrush(color);
        BITMAP b;
        GetObject(bitmap_, sizeof b, &b);
        const RECT all{0, 0, b.bmWidth, b.bmHeight};
        FillRect(dc_, &all, brush);
        DeleteObject(brush);
    }

private:
    HDC dc_;
    HBITMAP bitmap_ = 0;
    HGDIOBJ old_ = 0;
    void* bits_ = nullptr;
};

}  // namespace win32::testing
