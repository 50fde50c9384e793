#pragma once
// 32-bit handles, as the Windows API hands them out. Each live handle has an object type;
// a value that was never handed out, or was released, has none.
#include <cstddef>
#include <cstdint>

#ifdef _WIN32
// On Windows the handles are the system's. What remains here is the window a test or a
// display-free user needs for its timers: a message-only window of the program's own class.
#include "platform/win32/win_types.h"

namespace win32 {

HWND CreateWindowHandle();
// Destroys the window, which ends its timers.
void DestroyWindowHandle(HWND hwnd);
bool IsWindow(HWND hwnd);
// The process's live GDI and USER objects, as GetGuiResources counts them.
std::size_t LiveHandleCount();

}  // namespace win32
#else
namespace win32 {

using HANDLE32 = std::uint32_t;
using HWND = HANDLE32;

// Object types as GetObjectType reports them (0 = not a GDI object). Window handles have a
// type of their own, which GetObjectType does not report.
enum class ObjectType : std::uint32_t {
    None = 0,
    Pen = 1,
    Brush = 2,
    DC = 3,
    Bitmap = 7,
    MemDC = 10,
    Window = 0x100,
};

// Window handles: the window set gives each open window one, released when it closes.
// Destroying a window handle also ends its timers and detaches its surface.
HWND CreateWindowHandle();
void DestroyWindowHandle(HWND hwnd);
bool IsWindow(HWND hwnd);

// Any handle: a fresh value of the given type, its release, and its type.
HANDLE32 AllocateHandle(ObjectType type);
void ReleaseHandle(HANDLE32 handle);
ObjectType HandleType(HANDLE32 handle);
// How many handles of any type are live: lets a check see that a piece of work gave back
// every handle it took.
std::size_t LiveHandleCount();

}  // namespace win32
#endif
