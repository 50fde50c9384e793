#include "platform/win32/handle_table.h"

#include <unordered_set>

namespace win32 {
namespace {

// Window handles count up from a base that no small integer reaches by accident.
HANDLE32 g_nextWindow = 0x00010010;
std::unordered_set<HANDLE32>& Windows() {
    static std::unordered_set<HANDLE32> windows;
    return windows;
}

}  // namespace

HWND CreateWindowHandle() {
    const HWND hwnd = g_nextWindow;
    g_nextWindow += 4;
    Windows().insert(hwnd);
    return hwnd;
}

void DestroyWindowHandle(HWND hwnd) { Windows().erase(hwnd); }

bool IsWindow(HWND hwnd) { return hwnd != 0 && Windows().count(hwnd) != 0; }

}  // namespace win32
