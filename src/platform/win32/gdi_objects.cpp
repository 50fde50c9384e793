// Device contexts, bitmaps and brushes: creation, selection, release and description.
#include "platform/win32/gdi_objects.h"

#include <memory>
#include <unordered_map>

#include "platform/win32/window_surface_registry.h"

namespace win32 {
namespace detail {
namespace {

// Each kind of object lives in its own map from handle to owned object; a handle is valid for a
// kind only while its map holds it.
template <typename T>
using Store = std::unordered_map<HANDLE32, std::unique_ptr<T>>;

// Function-local statics build each map on first use, before a stock object is inserted into it.
Store<BitmapObject>& Bitmaps() {
    static Store<BitmapObject> bitmaps;
    return bitmaps;
}
Store<BrushObject>& Brushes() {
    static Store<BrushObject> brushes;
    return brushes;
}
Store<DcObject>& Dcs() {
    static Store<DcObject> dcs;
    return dcs;
}

// Returns null for handles the store does not hold, so each public call rejects unknown or
// released handles with a single lookup.
template <typename T>
T* Find(Store<T>& store, HANDLE32 handle) {
    const auto it = store.find(handle);
    return it == store.end() ? nullptr : it->second.get();
}

// Every memory context starts with this 1 x 1 bitmap, and every context with a white brush,
// as on Windows; neither can be deleted.
HBITMAP StockBitmap() {
    // The lambda runs only on the first call. Marking the bitmap stock makes DeleteObject report
    // success without erasing it, and SelectObject never records which context holds it.
    static const HBITMAP handle = [] {
        const HBITMAP h = AllocateHandle(ObjectType::Bitmap);
        auto object = std::make_unique<BitmapObject>(BitmapObject{Surface(1, 1, 32, false)});
        object->stock = true;
        Bitmaps().emplace(h, std::move(object));
        return h;
    }();
    return handle;
}

HBRUSH StockWhiteBrush() {
    // The brush is created as stock, so DeleteObject leaves it in place and it can serve as the
    // fallback brush of any context.
    static const HBRUSH handle = [] {
        const HBRUSH h = AllocateHandle(ObjectType::Brush);
        Brushes().emplace(h, std::make_unique<BrushObject>(BrushObject{RGB(255, 255, 255), true}));
        return h;
    }();
    return handle;
}

// Screen and window contexts get bitmap 0 because their pixels come from elsewhere. Memory
// contexts start with the shared stock bitmap, so a bitmap lookup finds something until a real
// bitmap is selected.
HDC MakeDc(DcKind kind, HWND hwnd) {
    const HDC hdc = AllocateHandle(kind == DcKind::Memory ? ObjectType::MemDC : ObjectType::DC);
    auto dc = std::make_unique<DcObject>();
    dc->kind = kind;
    dc->hwnd = hwnd;
    dc->bitmap = kind == DcKind::Memory ? StockBitmap() : 0;
    dc->brush = StockWhiteBrush();
    Dcs().emplace(hdc, std::move(dc));
    return hdc;
}

// Takes ownership of the surface; dibSection decides whether GetObject hands out the bits pointer.
HBITMAP AddBitmap(Surface pixels, bool dibSection) {
    const HBITMAP h = AllocateHandle(ObjectType::Bitmap);
    auto object = std::make_unique<BitmapObject>(BitmapObject{std::move(pixels)});
    object->dibSection = dibSection;
    Bitmaps().emplace(h, std::move(object));
    return h;
}

// Clears the holder mark of a selected non-stock bitmap so it can later be selected elsewhere or
// deleted; the bitmap itself stays. Unknown handles are ignored.
void FreeDc(HDC hdc) {
    DcObject* dc = Find(Dcs(), hdc);
    if (dc == nullptr) return;
    if (BitmapObject* bitmap = Find(Bitmaps(), dc->bitmap); bitmap && !bitmap->stock) {
        bitmap->selectedInto = 0;
    }
    Dcs().erase(hdc);
    ReleaseHandle(hdc);
}

}  // namespace

BitmapObject* FindBitmap(HANDLE32 handle) {
    return Find(Bitmaps(), handle);
}
BrushObject* FindBrush(HANDLE32 handle) {
    return Find(Brushes(), handle);
}
DcObject* FindDc(HANDLE32 handle) {
    return Find(Dcs(), handle);
}

// Callers must handle null: the screen context has no pixels, and a memory context whose bitmap
// lookup fails has none either.
Surface* DcPixels(HDC hdc) {
    const DcObject* dc = FindDc(hdc);
    if (dc == nullptr) return nullptr;
    switch (dc->kind) {
        case DcKind::Memory: {
            BitmapObject* bitmap = FindBitmap(dc->bitmap);
            return bitmap ? &bitmap->pixels : nullptr;
        }
        case DcKind::Window:
            return WindowPixelsOf(dc->hwnd);
        case DcKind::Screen:
            return nullptr;
    }
    return nullptr;
}

void NoteDrawn(HDC hdc, const RECT& rect) {
    const DcObject* dc = FindDc(hdc);
    if (dc == nullptr || dc->kind != DcKind::Window) return;
    // Empty or inverted rectangles are dropped, e.g. left 10 with right 10.
    if (rect.right <= rect.left || rect.bottom <= rect.top) return;
    InvalidateRect(dc->hwnd, &rect, 0);
}

// Compares squared distances over all 256 entries. Strict less-than keeps the lowest index on
// ties, and a zero distance ends the scan. Example: 0x00FF0000 against entry 0 black and entry 1
// pure red gives 65025, then 0, so the result is 1.
BYTE NearestIndex(const Surface& surface, std::uint32_t rgb) {
    const auto& table = surface.ColorTable();
    int best = 0;
    int bestDistance = 1 << 30;
    for (int i = 0; i < 256; ++i) {
        const int dr = table[i].rgbRed - static_cast<int>((rgb >> 16) & 0xFF);
        const int dg = table[i].rgbGreen - static_cast<int>((rgb >> 8) & 0xFF);
        const int db = table[i].rgbBlue - static_cast<int>(rgb & 0xFF);
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
            if (distance == 0) break;
        }
    }
    return static_cast<BYTE>(best);
}

}  // namespace detail

using namespace detail;

HDC GetDC(HWND hwnd) {
    // A null window yields a screen context, while a non-null handle that is not a window fails
    // with 0.
    if (hwnd == 0) return MakeDc(DcKind::Screen, 0);
    if (!IsWindow(hwnd)) return 0;
    return MakeDc(DcKind::Window, hwnd);
}

int ReleaseDC(HWND hwnd, HDC hdc) {
    const DcObject* dc = FindDc(hdc);
    // Only window and screen contexts can be released, and only with the window they were got for
    // (0 for the screen). Memory contexts must go through DeleteDC.
    if (dc == nullptr || dc->kind == DcKind::Memory || dc->hwnd != hwnd) return 0;
    FreeDc(hdc);
    return 1;
}

HDC CreateCompatibleDC(HDC hdc) {
    // The reference context only has to be valid when given; nothing is copied from it.
    if (hdc != 0 && FindDc(hdc) == nullptr) return 0;
    return MakeDc(DcKind::Memory, 0);
}

BOOL DeleteDC(HDC hdc) {
    // Unlike ReleaseDC, this accepts any kind of context.
    if (FindDc(hdc) == nullptr) return 0;
    FreeDc(hdc);
    return 1;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
    DcObject* dc = FindDc(hdc);
    if (dc == nullptr) return 0;
    // Brushes are checked first: any context takes any brush, and the old handle is returned.
    if (BrushObject* brush = FindBrush(object)) {
        (void)brush;
        const HBRUSH previous = dc->brush;
        dc->brush = object;
        return previous;
    }
    BitmapObject* bitmap = FindBitmap(object);
    // Bitmaps go only into memory contexts. Reselecting the current bitmap returns it unchanged,
    // and a non-stock bitmap held by another context is refused.
    if (bitmap == nullptr || dc->kind != DcKind::Memory) return 0;
    if (dc->bitmap == object) return object;
    if (!bitmap->stock && bitmap->selectedInto != 0) return 0;
    const HBITMAP previous = dc->bitmap;
    // The old bitmap's mark is cleared before the new one is set, so each non-stock bitmap is held
    // by at most one context.
    if (BitmapObject* old = FindBitmap(previous); old && !old->stock) old->selectedInto = 0;
    if (!bitmap->stock) bitmap->selectedInto = hdc;
    dc->bitmap = object;
    return previous;
}

BOOL DeleteObject(HGDIOBJ object) {
    if (BitmapObject* bitmap = FindBitmap(object)) {
        // Stock bitmaps report success and stay; a bitmap still selected into a context fails with
        // 0.
        if (bitmap->stock) return 1;
        if (bitmap->selectedInto != 0) return 0;
        Bitmaps().erase(object);
        ReleaseHandle(object);
        return 1;
    }
    if (BrushObject* brush = FindBrush(object)) {
        if (brush->stock) return 1;
        // A context still holding the brush falls back to the stock one, so no context
        // ever refers to a released handle.
        for (auto& [handle, dc] : Dcs()) {
            if (dc->brush == object) dc->brush = StockWhiteBrush();
        }
        Brushes().erase(object);
        ReleaseHandle(object);
        return 1;
    }
    return 0;
}

DWORD GetObjectType(HGDIOBJ handle) {
    // Maps the type the handle was allocated with to the OBJ_ constant; windows and unknown
    // handles give 0.
    switch (HandleType(handle)) {
        case ObjectType::Pen:
            return OBJ_PEN;
        case ObjectType::Brush:
            return OBJ_BRUSH;
        case ObjectType::DC:
            return OBJ_DC;
        case ObjectType::Bitmap:
            return OBJ_BITMAP;
        case ObjectType::MemDC:
            return OBJ_MEMDC;
        case ObjectType::None:
        case ObjectType::Window:
            return 0;
    }
    return 0;
}

int GetObject(HGDIOBJ object, int size, BITMAP* out) {
    BitmapObject* bitmap = FindBitmap(object);
    // Only bitmaps are described. A null out returns the needed size, and a smaller buffer fails
    // with 0.
    if (bitmap == nullptr) return 0;
    constexpr int kSize = static_cast<int>(sizeof(BITMAP));
    if (out == nullptr) return kSize;
    if (size < kSize) return 0;
    Surface& pixels = bitmap->pixels;
    out->bmType = 0;
    out->bmWidth = pixels.Width();
    out->bmHeight = pixels.Height();
    out->bmWidthBytes = pixels.Stride();
    out->bmPlanes = 1;
    out->bmBitsPixel = static_cast<WORD>(pixels.BitsPerPixel());
    // Only DIB sections expose their bits; compatible bitmaps report null.
    out->bmBits = bitmap->dibSection ? pixels.Bits().data() : nullptr;
    return kSize;
}

HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD offset) {
    // Clearing *bits first leaves it null on every failure path.
    if (bits != nullptr) *bits = nullptr;
    if (hdc != 0 && FindDc(hdc) == nullptr) return 0;
    // Only DIB_RGB_COLORS bitmaps in ordinary memory are accepted, with no section and no offset.
    if (info == nullptr || usage != DIB_RGB_COLORS || section != 0 || offset != 0) return 0;
    const BITMAPINFOHEADER& header = info->bmiHeader;
    if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biPlanes != 1 ||
        header.biCompression != BI_RGB) {
        return 0;
    }
    // A positive height means bottom-up. The height is widened to 64 bits before negation, because
    // negating the most negative LONG would overflow, and kMaxSide is checked before the cast back
    // to LONG.
    const bool bottomUp = header.biHeight > 0;
    const std::int64_t height = bottomUp ? header.biHeight : -std::int64_t{header.biHeight};
    if (height > Surface::kMaxSide ||
        !Surface::SizeAllowed(header.biWidth, static_cast<LONG>(height), header.biBitCount)) {
        return 0;
    }
    Surface pixels(header.biWidth, static_cast<LONG>(height), header.biBitCount, bottomUp);
    if (header.biBitCount == 8) {
        // A biClrUsed of 0 or above 256 means 256 entries. For example, 16 copies entries 0 to 15
        // and leaves the rest as the surface made them, so the caller's bmiColors must hold that
        // many entries.
        const UINT used = header.biClrUsed == 0 || header.biClrUsed > 256 ? 256 : header.biClrUsed;
        for (UINT i = 0; i < used; ++i) pixels.ColorTable()[i] = info->bmiColors[i];
    }
    const HBITMAP handle = AddBitmap(std::move(pixels), true);
    // The pointer is taken from the stored object after the move, so it points into the surface
    // the handle owns.
    if (bits != nullptr) *bits = FindBitmap(handle)->pixels.Bits().data();
    return handle;
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
    if (hdc != 0 && FindDc(hdc) == nullptr) return 0;
    // Compatible bitmaps are always 32 bits per pixel and top-down, whatever the context.
    if (!Surface::SizeAllowed(width, height, 32)) return 0;
    return AddBitmap(Surface(width, height, 32, false), false);
}

namespace {

// Colour tables are reachable only through a memory context holding an 8-bit DIB section; anything
// else gives null, so callers return 0.
Surface* ColorTableOwner(HDC hdc) {
    const DcObject* dc = FindDc(hdc);
    if (dc == nullptr || dc->kind != DcKind::Memory) return nullptr;
    BitmapObject* bitmap = FindBitmap(dc->bitmap);
    if (bitmap == nullptr || !bitmap->dibSection || bitmap->pixels.BitsPerPixel() != 8) {
        return nullptr;
    }
    return &bitmap->pixels;
}

}  // namespace

UINT SetDIBColorTable(HDC hdc, UINT start, UINT count, const RGBQUAD* colors) {
    Surface* pixels = ColorTableOwner(hdc);
    if (pixels == nullptr || colors == nullptr || start >= 256) return 0;
    // The count is clamped to the table's end: start 250 with count 10 copies 6 entries and
    // returns 6.
    const UINT n = count < 256 - start ? count : 256 - start;
    for (UINT i = 0; i < n; ++i) pixels->ColorTable()[start + i] = colors[i];
    return n;
}

UINT GetDIBColorTable(HDC hdc, UINT start, UINT count, RGBQUAD* colors) {
    Surface* pixels = ColorTableOwner(hdc);
    if (pixels == nullptr || colors == nullptr || start >= 256) return 0;
    // Clamped the same way as SetDIBColorTable, so colors needs room for only the returned count.
    const UINT n = count < 256 - start ? count : 256 - start;
    for (UINT i = 0; i < n; ++i) colors[i] = pixels->ColorTable()[start + i];
    return n;
}

int SetStretchBltMode(HDC hdc, int mode) {
    DcObject* dc = FindDc(hdc);
    // A mode outside BLACKONWHITE..HALFTONE fails with 0 and leaves the context unchanged.
    if (dc == nullptr || mode < BLACKONWHITE || mode > HALFTONE) return 0;
    const int previous = dc->stretchMode;
    dc->stretchMode = mode;
    return previous;
}

int GetStretchBltMode(HDC hdc) {
    const DcObject* dc = FindDc(hdc);
    // 0 doubles as the failure value for unknown contexts.
    return dc ? dc->stretchMode : 0;
}

BOOL SetBrushOrgEx(HDC hdc, int x, int y, POINT* previous) {
    DcObject* dc = FindDc(hdc);
    if (dc == nullptr) return 0;
    // The old origin is written before the new one is stored, and only when previous is given.
    if (previous != nullptr) *previous = dc->brushOrigin;
    dc->brushOrigin = POINT{x, y};
    return 1;
}

HBRUSH CreateSolidBrush(COLORREF color) {
    const HBRUSH h = AllocateHandle(ObjectType::Brush);
    // Clearing the top byte keeps only the 0x00BBGGRR part of the colour.
    Brushes().emplace(h, std::make_unique<BrushObject>(BrushObject{color & 0x00FFFFFF, false}));
    return h;
}

}  // namespace win32
