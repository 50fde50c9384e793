#pragma once
// What a picture needs of its bitmap, apart from decoding into the section's pixel memory:
// the stand-ins' objects on Linux, the system's bitmaps on Windows.
#include <vector>

#include "platform/win32/gdi.h"

namespace win32::detail {

// A bitmap's size; false when |bitmap| is no bitmap.
bool BitmapSize(HBITMAP bitmap, LONG& width, LONG& height);

// The bitmap as a BMP file; empty when it is gone.
std::vector<BYTE> BitmapFileBytes(HBITMAP bitmap);

// StretchBlt of the bitmap into |hdc| (the rectangles in StretchBlt's form), leaving out the
// pixels of |transparentIndex| (-1: none). False when nothing could be drawn.
bool RenderBitmap(HBITMAP bitmap, int transparentIndex, HDC hdc, int x, int y, int cx, int cy,
                  int sourceX, int sourceY, int sourceCx, int sourceCy);

}  // namespace win32::detail
