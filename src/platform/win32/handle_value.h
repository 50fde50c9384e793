#pragma once
// Handles as the engine's interface carries them: 32-bit values (the Long of the system the
// engine was designed on). Windows keeps USER and GDI handles 32-bit significant, also in a
// 64-bit process, and a value widens back by sign extension, so the round trip is exact. On
// Linux the stand-ins' handles are those values already.
#include <cstdint>

#include "platform/win32/win_types.h"

namespace win32 {

template <typename Handle>
Handle HandleFromValue(std::uint32_t value) {
#ifdef _WIN32
    return reinterpret_cast<Handle>(static_cast<std::intptr_t>(static_cast<std::int32_t>(value)));
#else
    return static_cast<Handle>(value);
#endif
}

template <typename Handle>
std::uint32_t ValueOfHandle(Handle handle) {
#ifdef _WIN32
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(handle));
#else
    return static_cast<std::uint32_t>(handle);
#endif
}

}  // namespace win32
