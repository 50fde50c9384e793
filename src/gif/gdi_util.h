#pragma once
// Small GDI conveniences shared by the viewer's drawing and background code.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/win32/gdi.h"
#include "platform/win32/handle_value.h"

namespace qf::gdi_util {

// A handle that the platform reports as a device context (a DC or a memory DC).
inline bool IsDC(std::uint32_t handle) {
    const win32::DWORD type =
        win32::GetObjectType(win32::HandleFromValue<win32::HGDIOBJ>(handle));
    return type == win32::OBJ_DC || type == win32::OBJ_MEMDC;
}

// A 64-bit intermediate brought back into the coordinate range.
inline win32::LONG Clamp(std::int64_t v) {
    return static_cast<win32::LONG>(std::clamp<std::int64_t>(
        v, std::numeric_limits<win32::LONG>::min(), std::numeric_limits<win32::LONG>::max()));
}

}  // namespace qf::gdi_util
