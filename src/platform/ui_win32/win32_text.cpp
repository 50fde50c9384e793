/*
 * Converts text between UTF-8 and the UTF-16 that Win32 calls take, each in two passes: the first
 * call measures the converted length, and the second writes into a string of exactly that size.
 */
#include "platform/ui_win32/win32_backend.h"

namespace qf::win32ui {

std::wstring Wide(std::string_view text) {
    if (text.empty()) return {};
    // Passing the explicit size means no terminator is counted, so n is the exact character count.
    const int n = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
    return wide;
}

std::string Utf8(std::wstring_view text) {
    if (text.empty()) return {};
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                        nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), narrow.data(), n, nullptr,
                          nullptr);
    return narrow;
}

}  // namespace qf::win32ui
