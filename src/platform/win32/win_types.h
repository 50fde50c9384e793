#pragma once
// The basic Windows data types, with the widths the Windows API gives them.
#include <cstdint>

#include "platform/win32/handle_table.h"

namespace win32 {

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using UINT = std::uint32_t;
using BOOL = int;  // nonzero = success, as the API reports it
using UINT_PTR = std::uintptr_t;

using HDC = HANDLE32;
using HBITMAP = HANDLE32;
using HBRUSH = HANDLE32;
using HGDIOBJ = HANDLE32;
using HRGN = HANDLE32;

// A colour value: red in the low byte, then green, then blue (0x00BBGGRR).
using COLORREF = DWORD;

constexpr COLORREF RGB(BYTE red, BYTE green, BYTE blue) {
    return static_cast<COLORREF>(red) | (static_cast<COLORREF>(green) << 8) |
           (static_cast<COLORREF>(blue) << 16);
}
constexpr BYTE GetRValue(COLORREF c) {
    return static_cast<BYTE>(c & 0xFF);
}
constexpr BYTE GetGValue(COLORREF c) {
    return static_cast<BYTE>((c >> 8) & 0xFF);
}
constexpr BYTE GetBValue(COLORREF c) {
    return static_cast<BYTE>((c >> 16) & 0xFF);
}

struct POINT {
    LONG x = 0;
    LONG y = 0;
};

// Right and bottom are exclusive.
struct RECT {
    LONG left = 0;
    LONG top = 0;
    LONG right = 0;
    LONG bottom = 0;
};

}  // namespace win32
