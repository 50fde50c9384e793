#pragma once
// Windows whose drawing lives in a surface of their own (a picture box): GetDC of such a
// window hands back the context of that surface, so what is drawn through the window's handle
// is what the window shows after its next paint, as on Linux. The window registers its
// context while it lives.
#include "platform/win32/win_types.h"

namespace win32 {

void RegisterWindowDC(HWND hwnd, HDC surfaceDC);
void UnregisterWindowDC(HWND hwnd);

}  // namespace win32
