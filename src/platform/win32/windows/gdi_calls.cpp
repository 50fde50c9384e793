// The win32:: GDI names on Windows: each calls the system's function of the same name. Our
// header comes first: <windows.h> turns much of the API into macros (see win_types.h).
#include "platform/win32/gdi.h"
#include "platform/win32/windows/window_dc.h"

#include <windows.h>

#include <cstddef>
#include <map>

// GetObject is GetObjectW under UNICODE; the win32:: name stays GetObject.
#undef GetObject

namespace win32 {
namespace {

// Our structs are laid out as the system's, so pointers to them pass as they are.
template <typename Ours, typename Theirs>
constexpr bool SameLayout() {
    // Only size and alignment are compared here. Field order is not checked, so the offsetof
    // checks below pin the members whose placement the system reads.
    return sizeof(Ours) == sizeof(Theirs) && alignof(Ours) == alignof(Theirs);
}
// If one of our struct definitions drifts from the system's in size or alignment, the build stops
// here, before any call below passes it through As.
static_assert(SameLayout<RGBQUAD, ::RGBQUAD>());
static_assert(SameLayout<BITMAPINFOHEADER, ::BITMAPINFOHEADER>());
static_assert(SameLayout<BITMAP, ::BITMAP>());
static_assert(SameLayout<POINT, ::POINT>());
static_assert(SameLayout<RECT, ::RECT>());
// The colour entries must begin where the system looks for them after the header, or
// CreateDIBSection and the colour-table calls would read the wrong bytes.
static_assert(offsetof(BITMAPINFO, bmiColors) == offsetof(::BITMAPINFO, bmiColors));
static_assert(offsetof(BITMAP, bmBits) == offsetof(::BITMAP, bmBits));

// Reinterprets a pointer to one of our structs as the system's type, which only the layout checks
// above make sound. A null pointer stays null, so optional arguments such as SetBrushOrgEx's
// previous origin still reach the system as absent.
template <typename Theirs, typename Ours>
Theirs* As(Ours* ours) {
    return reinterpret_cast<Theirs*>(ours);
}
// The const form keeps read-only arguments, such as FillRect's rectangle, const on the way to the
// system.
template <typename Theirs, typename Ours>
const Theirs* As(const Ours* ours) {
    return reinterpret_cast<const Theirs*>(ours);
}

// Every window runs on the GUI thread, so the table needs no lock.
std::map<HWND, HDC>& WindowDCs() {
    // Holds one context per window: registering again replaces the earlier context, and
    // unregistering a window that was never registered does nothing.
    static std::map<HWND, HDC> contexts;
    return contexts;
}

HDC SurfaceDCOf(HWND hwnd) {
    const auto it = WindowDCs().find(hwnd);
    return it == WindowDCs().end() ? nullptr : it->second;
}

}  // namespace

// From this call until UnregisterWindowDC, GetDC and ReleaseDC on this window are redirected to
// its surface context.
void RegisterWindowDC(HWND hwnd, HDC surfaceDC) {
    WindowDCs()[hwnd] = surfaceDC;
}
void UnregisterWindowDC(HWND hwnd) {
    WindowDCs().erase(hwnd);
}

// A registered window gets its surface's context, so what is drawn lands in the pixels it shows.
// Every other window gets the system's context for it.
HDC GetDC(HWND hwnd) {
    if (const HDC surface = SurfaceDCOf(hwnd)) return surface;
    return ::GetDC(hwnd);
}
int ReleaseDC(HWND hwnd, HDC hdc) {
    // The surface's context belongs to its window, not to the caller.
    if (hdc != nullptr && SurfaceDCOf(hwnd) == hdc) return 1;
    // A null context, or one that is not this window's registered surface, is released by the
    // system as usual.
    return ::ReleaseDC(hwnd, hdc);
}
HDC CreateCompatibleDC(HDC hdc) {
    return ::CreateCompatibleDC(hdc);
}
BOOL DeleteDC(HDC hdc) {
    return ::DeleteDC(hdc);
}
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
    return ::SelectObject(hdc, object);
}
BOOL DeleteObject(HGDIOBJ object) {
    return ::DeleteObject(object);
}
DWORD GetObjectType(HGDIOBJ handle) {
    return ::GetObjectType(handle);
}
// GetObjectW takes an untyped buffer, so our BITMAP passes without As. The layout checks make the
// fields land where ours are read.
int GetObject(HGDIOBJ object, int size, BITMAP* out) {
    return ::GetObjectW(object, size, out);
}
HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD offset) {
    return ::CreateDIBSection(hdc, As<::BITMAPINFO>(info), usage, bits, section, offset);
}
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
    return ::CreateCompatibleBitmap(hdc, width, height);
}
UINT SetDIBColorTable(HDC hdc, UINT start, UINT count, const RGBQUAD* colors) {
    return ::SetDIBColorTable(hdc, start, count, As<::RGBQUAD>(colors));
}
UINT GetDIBColorTable(HDC hdc, UINT start, UINT count, RGBQUAD* colors) {
    return ::GetDIBColorTable(hdc, start, count, As<::RGBQUAD>(colors));
}
BOOL BitBlt(HDC dest, int x, int y, int cx, int cy, HDC source, int sourceX, int sourceY,
            DWORD rop) {
    return ::BitBlt(dest, x, y, cx, cy, source, sourceX, sourceY, rop);
}
BOOL StretchBlt(HDC dest, int x, int y, int cx, int cy, HDC source, int sourceX, int sourceY,
                int sourceCx, int sourceCy, DWORD rop) {
    return ::StretchBlt(dest, x, y, cx, cy, source, sourceX, sourceY, sourceCx, sourceCy, rop);
}
int SetStretchBltMode(HDC hdc, int mode) {
    return ::SetStretchBltMode(hdc, mode);
}
int GetStretchBltMode(HDC hdc) {
    return ::GetStretchBltMode(hdc);
}
BOOL SetBrushOrgEx(HDC hdc, int x, int y, POINT* previous) {
    return ::SetBrushOrgEx(hdc, x, y, As<::POINT>(previous));
}
COLORREF GetPixel(HDC hdc, int x, int y) {
    return ::GetPixel(hdc, x, y);
}
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
    return ::SetPixel(hdc, x, y, color);
}
HBRUSH CreateSolidBrush(COLORREF color) {
    return ::CreateSolidBrush(color);
}
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    return ::FillRect(hdc, As<::RECT>(rect), brush);
}
DWORD GetSysColor(int index) {
    return ::GetSysColor(index);
}
// Invalidation and redraw go to the system for every window, whether it has a registered surface
// or not.
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    return ::InvalidateRect(hwnd, As<::RECT>(rect), erase);
}
BOOL UpdateWindow(HWND hwnd) {
    return ::UpdateWindow(hwnd);
}
BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags) {
    return ::RedrawWindow(hwnd, As<::RECT>(rect), region, flags);
}

}  // namespace win32
