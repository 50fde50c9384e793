#pragma once
// A window with pixels of its own, as a picture box has: GetDC on its handle draws into its
// surface, and it records the refresh requests it receives.
#include <vector>

#include "gif/test_canvas.h"
#include "platform/win32/surface.h"
#include "platform/win32/window_surface.h"

namespace qf::test {

class TestSurfaceWindow final : public win32::WindowSurfaceOwner {
public:
    TestSurfaceWindow(int width, int height) : pixels_(width, height, 32, false) {
        win32::AttachWindowSurface(window_.Handle(), this);
    }
    ~TestSurfaceWindow() override { win32::DetachWindowSurface(window_.Handle()); }

    win32::HWND Handle() const { return window_.Handle(); }
    std::uint32_t PixelRgb(int x, int y) const { return pixels_.PixelRgb(x, y); }

    win32::Surface& WindowPixels() override { return pixels_; }
    void InvalidateArea(const win32::RECT* rect) override {
        invalidated.push_back(rect ? *rect : win32::RECT{-1, -1, -1, -1});
    }
    void RepaintNow() override { ++repaints; }

    std::vector<win32::RECT> invalidated;
    int repaints = 0;

private:
    TestWindow window_;
    win32::Surface pixels_;
};

}  // namespace qf::test
