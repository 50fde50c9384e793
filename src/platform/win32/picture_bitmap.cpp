// A picture's bitmap among the stand-ins' GDI objects.
#include "platform/win32/picture_bitmap.h"

#include "platform/win32/bmp_file.h"
#include "platform/win32/gdi_objects.h"

namespace win32::detail {

// On an unknown handle this returns false and leaves width and height untouched, so
// Picture::FromBitmap gives null.
bool BitmapSize(HBITMAP bitmap, LONG& width, LONG& height) {
    const BitmapObject* object = FindBitmap(bitmap);
    if (object == nullptr) return false;
    width = object->pixels.Width();
    height = object->pixels.Height();
    return true;
}

std::vector<BYTE> BitmapFileBytes(HBITMAP bitmap) {
    const BitmapObject* object = FindBitmap(bitmap);
    // A missing bitmap gives empty bytes, which SaveAsFile reports as failure without writing.
    if (object == nullptr) return {};
    return BmpFileBytes(object->pixels);
}

bool RenderBitmap(HBITMAP bitmap, int transparentIndex, HDC hdc, int x, int y, int cx, int cy,
                  int sourceX, int sourceY, int sourceCx, int sourceCy) {
    BitmapObject* object = FindBitmap(bitmap);
    // Both the bitmap and the context's pixels must exist, and a zero result from StretchFrom also
    // means false.
    if (object == nullptr || DcPixels(hdc) == nullptr) return false;
    return StretchFrom(hdc, x, y, cx, cy, &object->pixels, sourceX, sourceY, sourceCx, sourceCy,
                       SRCCOPY, transparentIndex) != 0;
}

}  // namespace win32::detail
