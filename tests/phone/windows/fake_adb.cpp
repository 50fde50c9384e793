// A stand-in adb.exe for the process starter's tests. It writes what it received beside
// itself, in command-line.txt: its process id on the first line, then each argument as the
// system's splitter reads the command line, every one ended by a NUL byte, in UTF-8; then
// whether the handle named by FAKE_ADB_PROBE_HANDLE was inherited (a handle of the same
// value that is not a file called inheritance-probe is some other handle of its own). It then sleeps
// FAKE_ADB_SLEEP_MS and ends with FAKE_ADB_EXIT (0 when unset).
#include <windows.h>
#include <shellapi.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "phone/windows/windows_test_support.h"

namespace {

long long NumberFromEnvironment(const wchar_t* name)
{
    wchar_t value[64] = {};
    if (::GetEnvironmentVariableW(name, value, 64) == 0) return 0;
    return std::wcstoll(value, nullptr, 10);
}

}  // namespace

int main()
{
    std::wstring self(32768, L'\0');
    self.resize(::GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
    std::ofstream record(std::filesystem::path(self).parent_path() / L"command-line.txt", std::ios::binary);
    record << ::GetCurrentProcessId() << '\n';
    int count = 0;
    wchar_t** arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    for (int i = 0; i < count; ++i) record << qf::test::Utf8(arguments[i]) << '\0';
    ::LocalFree(arguments);
    if (const long long probe = NumberFromEnvironment(L"FAKE_ADB_PROBE_HANDLE"); probe != 0) {
        wchar_t name[1024] = {};
        const DWORD length = ::GetFinalPathNameByHandleW(reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(probe)),
                                                         name, 1024, 0);
        const std::wstring_view path(name, length < 1024 ? length : 0);
        const bool held = path.ends_with(L"\\inheritance-probe");
        record << (held ? "inherited" : "not inherited");
    }
    record.close();
    ::Sleep(static_cast<DWORD>(NumberFromEnvironment(L"FAKE_ADB_SLEEP_MS")));
    return static_cast<int>(NumberFromEnvironment(L"FAKE_ADB_EXIT"));
}
