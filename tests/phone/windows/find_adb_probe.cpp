// Asks FindAdb from a program of its own, so that a test can put an adb.exe beside it:
//   find_adb_probe.exe <answer file> <search path, UTF-8>
// writes the adb found (UTF-8, empty for none) to the answer file.
#include <windows.h>
#include <shellapi.h>

#include <fstream>
#include <string>

#include "phone/adb_client.h"

namespace {

std::string Utf8(const std::wstring& text)
{
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), size, nullptr,
                          nullptr);
    return utf8;
}

}  // namespace

int main()
{
    int count = 0;
    wchar_t** arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (count != 3) return 2;
    const std::string searchPath = Utf8(arguments[2]);
    std::ofstream answer(std::filesystem::path(arguments[1]), std::ios::binary);
    answer << Utf8(qf::phone::FindAdb({}, searchPath).native());
    return answer ? 0 : 1;
}
