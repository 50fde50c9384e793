#pragma once
// What a picture needs of its bitmap, apart from decoding into it: the stand-ins' objects on
// Linux, the system's bitmaps on Windows.
#include <vector>

#include "platform/win32/gdi.h"

namespace win32::detail {

// The index rows of an 8-bit DIB section, counted from the top.
class IndexRows {
public:
    IndexRows(BYTE* base, LONG stride, LONG height, bool bottomUp)
        : base_(base), stride_(stride), height_(height), bottomUp_(bottomUp) {}
    BYTE* Row(LONG y) const {
        const LONG row = bottomUp_ ? height_ - 1 - y : y;
        return base_ + static_cast<std::ptrdiff_t>(row) * stride_;
    }

private:
    BYTE* base_;
    LONG stride_;
    LONG height_;
    bool bottomUp_;
};

// The rows of |bitmap|, an 8-bit bottom-up DIB section of |height| rows whose pixel memory
// CreateDIBSection returned in |bits|.
IndexRows RowsOfSection(HBITMAP bitmap, void* bits, LONG width, LONG height);

// A bitmap's size; false when |bitmap| is no bitmap.
bool BitmapSize(HBITMAP bitmap, LONG& width, LONG& height);

// The bitmap as a BMP file; empty when it is gone.
std::vector<BYTE> BitmapFileBytes(HBITMAP bitmap);

// StretchBlt of the bitmap into |hdc| (the rectangles in StretchBlt's form), leaving out the
// pixels of |transparentIndex| (-1: none). False when nothing could be drawn.
bool RenderBitmap(HBITMAP bitmap, int transparentIndex, HDC hdc, int x, int y, int cx, int cy,
                  int sourceX, int sourceY, int sourceCx, int sourceCy);

}  // namespace win32::detail
