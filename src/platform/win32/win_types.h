#pragma once
// The basic Windows data types, with the widths the Windows API gives them. On Windows they
// are the system's own types: the handles are the very pointer types <windows.h> declares (in
// its STRICT mode, which mingw-w64 and the SDK default to), named here without including it.
// <windows.h> defines much of the API as macros (SRCCOPY, RGB, COLOR_WINDOW, GetObject...),
// which would take over the win32:: names of these headers: a file that needs <windows.h> as
// well includes it after them and does not use those win32:: names below it.
#include <cstdint>

#ifdef _WIN32
struct HWND__;
struct HDC__;
struct HBITMAP__;
struct HBRUSH__;
struct HRGN__;

namespace win32 {

using BYTE = unsigned char;
using WORD = unsigned short;
using DWORD = unsigned long;
using LONG = long;
using UINT = unsigned int;
using BOOL = int;
using UINT_PTR = std::uintptr_t;

using HANDLE = void*;
using HWND = ::HWND__*;
using HDC = ::HDC__*;
using HBITMAP = ::HBITMAP__*;
using HBRUSH = ::HBRUSH__*;
using HRGN = ::HRGN__*;
using HGDIOBJ = void*;

}  // namespace win32
#else
#include "platform/win32/handle_table.h"

namespace win32 {

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using UINT = std::uint32_t;
using BOOL = int;  // nonzero = success, as the API reports it
using UINT_PTR = std::uintptr_t;

using HANDLE = HANDLE32;
using HDC = HANDLE32;
using HBITMAP = HANDLE32;
using HBRUSH = HANDLE32;
using HGDIOBJ = HANDLE32;
using HRGN = HANDLE32;

}  // namespace win32
#endif

namespace win32 {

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

#ifdef _WIN32
#include "platform/win32/handle_table.h"
#endif
