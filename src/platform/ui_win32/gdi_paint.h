#pragma once
// Drawing helpers of the Win32 backend's windows: colours, rectangles, fills, frames,
// gradients, and the design's fonts at a window's scale. Included after our own headers: it
// brings <windows.h>.
#include <functional>
#include <string>

#include "platform/ui/colour.h"
#include "platform/ui/font.h"
#include "platform/ui/picture.h"
#include "platform/ui/design_fit.h"
#include "platform/ui_win32/win32_backend.h"

namespace qf::win32ui {

COLORREF ColourRef(Colour colour);
RECT ToRect(const PixelRect& r);
bool Contains(const PixelRect& r, int x, int y);
void FillColour(HDC dc, const RECT& rect, Colour colour);
void Frame(HDC dc, const RECT& rect, Colour colour);
void Gradient(HDC dc, const RECT& rect, Colour top, Colour bottom);
Colour EdgeColour(const Picture& picture);
std::string FamilyOnScale(const Font& font, double scale);
HFONT MakeFont(const Font& font, double scale);

// Paints |area| of a window into |dc| through a buffer: |paint| draws into a memory context in
// the window's own coordinates, and only |area| reaches |dc|, at once, so nothing drawn first
// (a back colour under the labels) flickers on the screen.
void PaintThroughBuffer(HDC dc, const RECT& area, const std::function<void(HDC buffer)>& paint);

}  // namespace qf::win32ui
