#include "platform/ui_win32/gdi_paint.h"

#include <cmath>
#include <cstdint>

namespace qf::win32ui {

// System colours are looked up when drawn, so a theme change shows at the next paint.
COLORREF ColourRef(Colour colour) {
    return colour.IsSystem() ? ::GetSysColor(colour.SystemIndex()) : (colour.value & 0xFFFFFFu);
}

RECT ToRect(const PixelRect& r) { return RECT{r.x, r.y, r.x + r.width, r.y + r.height}; }

bool Contains(const PixelRect& r, int x, int y) {
    return x >= r.x && y >= r.y && x < r.x + r.width && y < r.y + r.height;
}

void FillColour(HDC dc, const RECT& rect, Colour colour) {
    const HBRUSH brush = ::CreateSolidBrush(ColourRef(colour));
    ::FillRect(dc, &rect, brush);
    ::DeleteObject(brush);
}

// A single-line border just inside |rect|.
void Frame(HDC dc, const RECT& rect, Colour colour) {
    const HBRUSH brush = ::CreateSolidBrush(ColourRef(colour));
    ::FrameRect(dc, &rect, brush);
    ::DeleteObject(brush);
}

// A vertical gradient from |top| to |bottom| over |rect|.
void Gradient(HDC dc, const RECT& rect, Colour top, Colour bottom) {
    const COLORREF a = ColourRef(top);
    const COLORREF b = ColourRef(bottom);
    TRIVERTEX vertices[2] = {
        {rect.left, rect.top, static_cast<COLOR16>(GetRValue(a) << 8), static_cast<COLOR16>(GetGValue(a) << 8),
         static_cast<COLOR16>(GetBValue(a) << 8), 0xFF00},
        {rect.right, rect.bottom, static_cast<COLOR16>(GetRValue(b) << 8), static_cast<COLOR16>(GetGValue(b) << 8),
         static_cast<COLOR16>(GetBValue(b) << 8), 0xFF00}};
    GRADIENT_RECT area{0, 1};
    ::GradientFill(dc, vertices, 2, &area, 1, GRADIENT_FILL_RECT_V);
}

// The mean colour of a picture's top and left edges (of its colour, alpha aside).
Colour EdgeColour(const Picture& picture) {
    const PictureBits* bits = BitsOf(picture);
    DIBSECTION section{};
    if (!bits || ::GetObjectW(bits->Bitmap(), sizeof section, &section) != sizeof section ||
        !section.dsBm.bmBits)
        return kButtonFace;
    const auto* pixels = static_cast<const std::uint8_t*>(section.dsBm.bmBits);
    const int width = bits->Width();
    const int height = bits->Height();
    const auto at = [&](int x, int y) { return pixels + (static_cast<std::size_t>(y) * width + x) * 4; };
    double top[3] = {};
    double left[3] = {};
    for (int x = 0; x < width; ++x)
        for (int c = 0; c < 3; ++c) top[c] += at(x, 0)[c];
    for (int y = 0; y < height; ++y)
        for (int c = 0; c < 3; ++c) left[c] += at(0, y)[c];
    // Blue, green, red in memory.
    const auto mean = [&](int c) {
        return static_cast<std::uint8_t>(std::lround((top[c] / width + left[c] / height) / 2));
    };
    return Rgb(mean(2), mean(1), mean(0));
}

// The family a font is made with on |scale|. MS Sans Serif is a bitmap font with a few sizes
// only: a scaled design writes with its outline successor, which has every size.
std::string FamilyOnScale(const Font& font, double scale) {
    if (scale != 1.0 && font.family == "MS Sans Serif") return "Microsoft Sans Serif";
    return font.family;
}

HFONT MakeFont(const Font& font, double scale) {
    // Points at 96 pixels an inch, on the window's scale: a design keeps its proportions.
    const int height = -static_cast<int>(std::lround(font.points * 96.0 / 72.0 * scale));
    return ::CreateFontW(height, 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, font.italic, font.underline, 0,
                         DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                         DEFAULT_PITCH | FF_DONTCARE, Wide(FamilyOnScale(font, scale)).c_str());
}

void PaintThroughBuffer(HDC dc, const RECT& area, const std::function<void(HDC buffer)>& paint) {
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    if (width <= 0 || height <= 0) return;
    const HDC buffer = ::CreateCompatibleDC(dc);
    const HBITMAP bitmap = ::CreateCompatibleBitmap(dc, width, height);
    const HGDIOBJ old = ::SelectObject(buffer, bitmap);
    ::SetViewportOrgEx(buffer, -area.left, -area.top, nullptr);
    paint(buffer);
    ::SetViewportOrgEx(buffer, 0, 0, nullptr);
    ::BitBlt(dc, area.left, area.top, width, height, buffer, 0, 0, SRCCOPY);
    ::SelectObject(buffer, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(buffer);
}

}  // namespace qf::win32ui
