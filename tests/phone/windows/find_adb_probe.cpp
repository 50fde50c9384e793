// Asks FindAdb from a program of its own, so that a test can put an adb.exe beside it:
//   find_adb_probe.exe <answer file> <search path, UTF-8>
// writes the adb found (UTF-8, empty for none) to the answer file.
#include <windows.h>
#include <shellapi.h>

#include <fstream>
#include <string>

#include "phone/adb_client.h"
#include "phone/windows/windows_test_support.h"

int main()
{
    int count = 0;
    wchar_t** arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (count != 3) return 2;
    const std::string searchPath = qf::test::Utf8(arguments[2]);
    std::ofstream answer(std::filesystem::path(arguments[1]), std::ios::binary);
    answer << qf::test::Utf8(qf::phone::FindAdb({}, searchPath).native());
    return answer ? 0 : 1;
}
