#pragma once
// The subset of Windows GDI the program draws with: device contexts, DIB sections with
// colour tables, compatible bitmaps, bit blits and stretch blits, solid brushes, system
// colours, and window invalidation. Names, parameter order and results follow the Windows
// API. On Windows each name calls the system's function of that name. On Linux they are our
// stand-ins, whose pixel core needs no display: a window's device context draws into the
// window's persistent 32-bit surface (see window_surface.h), which the window's widget paints.
//
// Pixel formats: 8-bit DIB sections hold colour indices into a 256-entry colour table;
// 32-bit bitmaps hold 0x00RRGGBB per pixel (blue in the lowest byte, as in a Windows DIB).
// Blits from an 8-bit source into a 32-bit destination convert through the source's colour
// table; blits between two 8-bit surfaces copy the indices when both have the same colour
// table and match each colour in the destination's table otherwise; raster operations
// combine the stored bits (indices for 8-bit destinations), and BLACKNESS and WHITENESS set
// all of them to 0 or 1.
#include <cstddef>

#include "platform/win32/win_types.h"

namespace win32 {

// Object types, as GetObjectType reports them.
constexpr DWORD OBJ_PEN = 1;
constexpr DWORD OBJ_BRUSH = 2;
constexpr DWORD OBJ_DC = 3;
constexpr DWORD OBJ_BITMAP = 7;
constexpr DWORD OBJ_MEMDC = 10;

// Raster operations.
constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr DWORD SRCPAINT = 0x00EE0086;
constexpr DWORD SRCAND = 0x008800C6;
constexpr DWORD SRCINVERT = 0x00660046;
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;

// Stretch modes.
constexpr int BLACKONWHITE = 1;
constexpr int WHITEONBLACK = 2;
constexpr int COLORONCOLOR = 3;
constexpr int HALFTONE = 4;  // area averaging

// DIB colour usage and compression.
constexpr UINT DIB_RGB_COLORS = 0;
constexpr DWORD BI_RGB = 0;

// RedrawWindow flags.
constexpr UINT RDW_INVALIDATE = 0x0001;
constexpr UINT RDW_ERASE = 0x0004;
constexpr UINT RDW_VALIDATE = 0x0008;
constexpr UINT RDW_UPDATENOW = 0x0100;
constexpr UINT RDW_ERASENOW = 0x0200;

// System colour indices (GetSysColor).
constexpr int COLOR_SCROLLBAR = 0;
constexpr int COLOR_BACKGROUND = 1;
constexpr int COLOR_ACTIVECAPTION = 2;
constexpr int COLOR_INACTIVECAPTION = 3;
constexpr int COLOR_MENU = 4;
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWFRAME = 6;
constexpr int COLOR_MENUTEXT = 7;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_CAPTIONTEXT = 9;
constexpr int COLOR_ACTIVEBORDER = 10;
constexpr int COLOR_INACTIVEBORDER = 11;
constexpr int COLOR_APPWORKSPACE = 12;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_GRAYTEXT = 17;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_INACTIVECAPTIONTEXT = 19;
constexpr int COLOR_BTNHIGHLIGHT = 20;
constexpr int COLOR_3DDKSHADOW = 21;
constexpr int COLOR_3DLIGHT = 22;
constexpr int COLOR_INFOTEXT = 23;
constexpr int COLOR_INFOBK = 24;
constexpr int COLOR_HOTLIGHT = 26;
constexpr int COLOR_GRADIENTACTIVECAPTION = 27;
constexpr int COLOR_GRADIENTINACTIVECAPTION = 28;
constexpr int COLOR_MENUHILIGHT = 29;
constexpr int COLOR_MENUBAR = 30;

struct RGBQUAD {
    BYTE rgbBlue = 0;
    BYTE rgbGreen = 0;
    BYTE rgbRed = 0;
    BYTE rgbReserved = 0;
};

struct BITMAPINFOHEADER {
    DWORD biSize = 40;
    LONG biWidth = 0;
    LONG biHeight = 0;  // positive: rows stored bottom-up; negative: top-down
    WORD biPlanes = 1;
    WORD biBitCount = 0;
    DWORD biCompression = BI_RGB;
    DWORD biSizeImage = 0;
    LONG biXPelsPerMeter = 0;
    LONG biYPelsPerMeter = 0;
    DWORD biClrUsed = 0;
    DWORD biClrImportant = 0;
};

// The colour table always has room for 256 entries; an 8-bit DIB section takes the first
// biClrUsed of them (all 256 when biClrUsed is 0), the rest are black.
struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[256] = {};
};

// GetObject's description of a bitmap. bmBits points at the pixel memory of a DIB section
// (rows as the section stores them, each bmWidthBytes long); it is null for a compatible
// bitmap, as on Windows.
struct BITMAP {
    LONG bmType = 0;
    LONG bmWidth = 0;
    LONG bmHeight = 0;
    LONG bmWidthBytes = 0;
    WORD bmPlanes = 0;
    WORD bmBitsPixel = 0;
    void* bmBits = nullptr;
};

// Bytes in one row of a DIB: the row padded to a multiple of 4 bytes.
constexpr LONG RowStride(LONG width, LONG bitsPerPixel) {
    return ((bitsPerPixel * width + 31) & ~31) / 8;
}

// Device contexts. GetDC(0) is the screen's context (a reference for compatible objects;
// it has no pixels of its own). GetDC(hwnd) draws into the window's surface.
HDC GetDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC hdc);
// A memory device context; it starts with a 1 x 1 stock bitmap selected.
HDC CreateCompatibleDC(HDC hdc);
BOOL DeleteDC(HDC hdc);

// Selects a bitmap or brush into a context and returns the object it replaces (0 on
// failure). A bitmap can be selected into one memory context at a time, and never into a
// window's context.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object);
// Fails (returns 0) for a bitmap that is still selected into a context. Stock objects are
// never deleted.
BOOL DeleteObject(HGDIOBJ object);
// OBJ_DC, OBJ_MEMDC, OBJ_BITMAP, OBJ_BRUSH; 0 for window handles and unknown values.
DWORD GetObjectType(HGDIOBJ handle);
// Describes a bitmap: returns the bytes written (sizeof(BITMAP)), or that size when |out|
// is null; 0 when the handle is no bitmap or |size| is too small.
int GetObject(HGDIOBJ object, int size, BITMAP* out);

// Bitmaps. CreateDIBSection makes an 8-bit (with colour table) or 32-bit DIB section, all
// pixels 0; |bits| (optional) receives the pixel memory. Returns 0 for other formats,
// compressed or oversized bitmaps. |hdc|, |section| and |offset| are accepted as the API
// has them; sections are not supported (|section| must be 0).
HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD offset);
// A 32-bit bitmap, all pixels black.
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);

// Colour table of the 8-bit DIB section selected into a memory context: returns the number
// of entries set or read, 0 when the context holds no 8-bit DIB section.
UINT SetDIBColorTable(HDC hdc, UINT start, UINT count, const RGBQUAD* colors);
UINT GetDIBColorTable(HDC hdc, UINT start, UINT count, RGBQUAD* colors);

// Block transfers, clipped to both surfaces. Supported raster operations: SRCCOPY, SRCAND,
// SRCPAINT, SRCINVERT, BLACKNESS, WHITENESS.
BOOL BitBlt(HDC dest, int x, int y, int cx, int cy, HDC source, int sourceX, int sourceY,
            DWORD rop);
// A scaled transfer in the destination's stretch mode: HALFTONE averages the source area
// under each destination pixel; the other modes walk source and destination together as GDI
// does, COLORONCOLOR keeping one of the source pixels that fall on a destination pixel,
// BLACKONWHITE ANDing and WHITEONBLACK ORing them. Negative extents mirror. Equal sizes copy
// exactly as BitBlt does.
BOOL StretchBlt(HDC dest, int x, int y, int cx, int cy, HDC source, int sourceX, int sourceY,
                int sourceCx, int sourceCy, DWORD rop);
// Returns the previous mode, 0 for an invalid context or mode.
int SetStretchBltMode(HDC hdc, int mode);
int GetStretchBltMode(HDC hdc);
BOOL SetBrushOrgEx(HDC hdc, int x, int y, POINT* previous);

// Pixels, mainly for reading back what a context shows. GetPixel returns CLR_INVALID
// outside the surface.
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;
COLORREF GetPixel(HDC hdc, int x, int y);
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color);

// Brushes. FillRect also takes a system colour index + 1 in place of a brush, as on Windows,
// and reads the rectangle as PatBlt's origin and extents (an inverted one fills too).
HBRUSH CreateSolidBrush(COLORREF color);
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush);

// The standard Windows default colours; 0 for an index that names none.
DWORD GetSysColor(int index);

// Windows. Drawing into a window's context already schedules a repaint of the drawn area;
// these ask for one explicitly (InvalidateRect) or repaint pending areas at once
// (UpdateWindow, RedrawWindow with RDW_UPDATENOW). A null rectangle means the whole window.
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
BOOL UpdateWindow(HWND hwnd);
BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags);

}  // namespace win32
