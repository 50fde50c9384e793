// The user's number format from the user's locale settings: the Windows side of
// number_format.h.
#include "platform/number_format.h"

#include <windows.h>

#include <string>

namespace qf {
namespace {

std::string LocaleText(LCTYPE item, const char* fallback) {
    wchar_t text[16] = {};
    const int length = ::GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, item, text, 16);
    if (length <= 1) return fallback;
    const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, text, length - 1, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(bytes), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text, length - 1, narrow.data(), bytes, nullptr, nullptr);
    return narrow;
}

}  // namespace

NumberFormat UserNumberFormat() {
    const NumberFormat defaults;
    return {LocaleText(LOCALE_STHOUSAND, defaults.groupSeparator.c_str()),
            LocaleText(LOCALE_SDECIMAL, defaults.decimalPoint.c_str())};
}

}  // namespace qf
