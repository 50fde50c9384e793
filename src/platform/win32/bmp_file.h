#pragma once
// A bitmap's pixels as a Windows BMP file: BITMAPFILEHEADER, a 40-byte BITMAPINFOHEADER, for
// 8-bit pixels the 256-entry colour table, then the rows bottom-up, each padded to 4 bytes.
#include <vector>

#include "platform/win32/surface.h"

namespace win32 {

std::vector<BYTE> BmpFileBytes(const Surface& pixels);

}  // namespace win32
