#pragma once
// 32-bit handles, as the Windows API hands them out. Each live handle has an object type;
// a value that was never handed out, or was released, has none.
#include <cstdint>

namespace win32 {

using HANDLE32 = std::uint32_t;
using HWND = HANDLE32;

// Object types as GetObjectType reports them (0 = not a GDI object).
enum class ObjectType : std::uint32_t {
    None = 0,
    Pen = 1,
    Brush = 2,
    DC = 3,
    Bitmap = 7,
    MemDC = 10,
};

// Window handles: the window set gives each open window one, released when it closes.
HWND CreateWindowHandle();
void DestroyWindowHandle(HWND hwnd);
bool IsWindow(HWND hwnd);

}  // namespace win32
