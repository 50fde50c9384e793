/*
 * Gives tests a GDI drawing target and a window handle, each owned by an object that releases it
 * in its destructor. TestCanvas creates a memory DC, selects a screen-compatible bitmap into it,
 * fills it, then reads pixels back through GetPixel. TestWindow only creates and destroys one
 * handle for timers.
 */
#pragma once
// A 32-bit memory device context for a test to draw into and read back, and a window handle
// for timers, both released at the end of the test.
#include <cstdint>

#include "platform/gdi_test_surfaces.h"
#include "platform/win32/gdi.h"
#include "platform/win32/handle_table.h"

namespace qf::test {

class TestCanvas {
public:
    // Members initialise in declaration order, so dc_ exists before the bitmap is selected into it
    // and old_ records what it replaced.
    TestCanvas(int width, int height, win32::COLORREF fill = 0)
        : dc_(win32::CreateCompatibleDC(0)),
          bitmap_(win32::testing::CreateScreenBitmap(width, height)),
          old_(win32::SelectObject(dc_, bitmap_)),
          width_(width),
          height_(height) {
        // Fills the whole bitmap, so every pixel starts at a known colour (black by default).
        Fill(fill);
    }
    // The original object is selected back first, so the bitmap is no longer in the DC when it is
    // deleted.
    ~TestCanvas() {
        win32::SelectObject(dc_, old_);
        win32::DeleteObject(bitmap_);
        win32::DeleteDC(dc_);
    }
    // Copying is deleted so each handle is released exactly once.
    TestCanvas(const TestCanvas&) = delete;
    TestCanvas& operator=(const TestCanvas&) = delete;

    win32::HDC Dc() const { return dc_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Returns a COLORREF, with red in the low byte as win32::RGB builds it.
    win32::COLORREF At(int x, int y) const { return win32::GetPixel(dc_, x, y); }
    void Fill(win32::COLORREF color) const { FillRect(0, 0, width_, height_, color); }
    // The RECT is built as {x, y, x+cx, y+cy}. A new brush is created and deleted on every call,
    // so nothing is kept between fills.
    void FillRect(int x, int y, int cx, int cy, win32::COLORREF color) const {
        const win32::HBRUSH brush = win32::CreateSolidBrush(color);
        const win32::RECT area{x, y, x + cx, y + cy};
        win32::FillRect(dc_, &area, brush);
        win32::DeleteObject(brush);
    }

private:
    win32::HDC dc_;
    win32::HBITMAP bitmap_;
    win32::HGDIOBJ old_;
    int width_;
    int height_;
};

class TestWindow {
public:
    TestWindow() : hwnd_(win32::CreateWindowHandle()) {}
    ~TestWindow() { win32::DestroyWindowHandle(hwnd_); }
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;
    win32::HWND Handle() const { return hwnd_; }

private:
    win32::HWND hwnd_;
};

}  // namespace qf::test
