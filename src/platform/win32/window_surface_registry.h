#pragma once
// Lookup of the surfaces that windows attached (window_surface.h), for the pixel core.
#include "platform/win32/surface.h"

namespace win32::detail {

Surface* WindowPixelsOf(HWND hwnd);

}  // namespace win32::detail
