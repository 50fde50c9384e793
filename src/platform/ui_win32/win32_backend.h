#pragma once
// What the Win32 backend's parts share. Included after our own headers: it brings <windows.h>.
#include <windows.h>

#include "platform/ui/picture.h"

#include <string>
#include <string_view>

namespace qf::win32ui {

// UTF-8 to the system's UTF-16 and back.
std::wstring Wide(std::string_view text);
std::string Utf8(std::wstring_view text);

// The thread the windows run on: the first one to make a window or yield. WakeEventLoop posts
// to it from other threads.
void NoteGuiThread();
DWORD GuiThread();

// The keyboard of our windows as in a dialog (Tab and the arrows move between the controls):
// true when |message| was handled so, and must not be dispatched. The program's message loop
// calls it too.
bool HandleDialogKeys(MSG& message);

// A picture's pixels: a top-down 32-bit DIB section, premultiplied BGRA (an opaque picture has
// alpha 255 everywhere), drawn with AlphaBlend.
class PictureBits final : public PictureData {
public:
    PictureBits(HBITMAP bitmap, int width, int height) : bitmap_(bitmap), width_(width), height_(height) {}
    ~PictureBits() override;
    PictureBits(const PictureBits&) = delete;
    PictureBits& operator=(const PictureBits&) = delete;

    int Width() const override { return width_; }
    int Height() const override { return height_; }
    HBITMAP Bitmap() const { return bitmap_; }

private:
    HBITMAP bitmap_;
    int width_;
    int height_;
};

const PictureBits* BitsOf(const Picture& picture);

// Draws |picture| into |target| on |dc|, blending its alpha over what is there.
void DrawPicture(HDC dc, const Picture& picture, const RECT& target);

// The part of |picture| at its size, placed at (x, y), that falls inside |clip|: a repaint of a
// small area blends only that area.
void DrawPictureAt(HDC dc, const Picture& picture, int x, int y, const RECT& clip);

// A copy of |picture| at |width| x |height|, or the picture itself when that is its size.
Picture ScaledPicture(const Picture& picture, int width, int height);

// A 32-bit top-down DIB section of |width| x |height|; |bits| receives its pixels.
HBITMAP CreateSurfaceBitmap(int width, int height, void** bits);

}  // namespace qf::win32ui
