#pragma once
// The GDI objects behind the handles, shared by the parts of the pixel core.
#include "platform/win32/gdi.h"
#include "platform/win32/surface.h"

namespace win32::detail {

struct BitmapObject {
    Surface pixels;
    bool dibSection = false;
    bool stock = false;
    HDC selectedInto = 0;  // the memory context holding it (never tracked for stock ones)
};

struct BrushObject {
    COLORREF color = 0;
    bool stock = false;
};

enum class DcKind { Screen, Window, Memory };

struct DcObject {
    DcKind kind = DcKind::Memory;
    HWND hwnd = 0;  // a window context's window
    HBITMAP bitmap = 0;
    HBRUSH brush = 0;
    int stretchMode = BLACKONWHITE;
    POINT brushOrigin;
};

BitmapObject* FindBitmap(HANDLE32 handle);
BrushObject* FindBrush(HANDLE32 handle);
DcObject* FindDc(HANDLE32 handle);

// The pixels a context draws into: its window's surface or its selected bitmap; null when
// there are none (the screen context, or a window without a surface).
Surface* DcPixels(HDC hdc);

// Tells a window context's window that |rect| (already clipped) was drawn.
void NoteDrawn(HDC hdc, const RECT& rect);

// Nearest colour-table index for a 0x00RRGGBB colour (exact matches win, lowest index first).
BYTE NearestIndex(const Surface& surface, std::uint32_t rgb);

}  // namespace win32::detail

namespace win32::detail {

// BitBlt and StretchBlt with the source given as pixels rather than as a context. The
// stretch leaves source pixels of |transparentIndex| (8-bit sources; -1 = none) out.
BOOL BlitFrom(HDC dest, int x, int y, int cx, int cy, Surface* source, int sourceX, int sourceY,
              DWORD rop);
BOOL StretchFrom(HDC dest, int x, int y, int cx, int cy, Surface* source, int sourceX, int sourceY,
                 int sourceCx, int sourceCy, DWORD rop, int transparentIndex);

}  // namespace win32::detail
