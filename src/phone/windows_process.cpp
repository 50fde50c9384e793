// Finding and starting adb.exe on Windows. The program is started by its own path with a
// command line built by the splitting rules (no shell, no cmd.exe), without a window, and
// inherits nothing of ours but the NUL device for its standard streams: the server it leaves
// running must hold no socket, pipe or file of this program open.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <system_error>
#include <vector>

#include "phone/adb_client.h"
#include "windows_command_line.h"

namespace qf::phone {
namespace {

bool IsFile(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

std::wstring Wide(const std::string& utf8)
{
    if (utf8.empty()) return {};
    const int size = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size > 0 ? size : 0), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
    return wide;
}

std::wstring EnvironmentPath()
{
    const DWORD size = ::GetEnvironmentVariableW(L"PATH", nullptr, 0);
    if (size == 0) return {};
    std::wstring path(size, L'\0');
    const DWORD length = ::GetEnvironmentVariableW(L"PATH", path.data(), size);
    path.resize(length < size ? length : 0);
    return path;
}

std::filesystem::path ProgramFolder()
{
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (length == 0) return {};
        if (length < name.size()) {
            name.resize(length);
            return std::filesystem::path(name).parent_path();
        }
        name.resize(name.size() * 2);
    }
}

std::string SystemError(const char* what, DWORD error)
{
    return std::string(what) + ": Windows error " + std::to_string(error) + " (" +
           std::system_category().message(static_cast<int>(error)) + ")";
}

// Closes a handle when the starter is done with it, on every way out.
struct Handle {
    HANDLE value = nullptr;
    ~Handle()
    {
        if (value && value != INVALID_HANDLE_VALUE) ::CloseHandle(value);
    }
};

}  // namespace

// The order is the one Windows itself follows for a program named without a folder: the
// program's own folder first, then the folders of PATH in order. An adb.exe put beside this
// program was put there for it, and wins over whichever platform tools PATH names. The
// current folder is never searched (nor a relative PATH entry), so nobody can plant an
// adb.exe in a folder the player merely opened. A program given explicitly is taken or
// nothing, as on other systems: it is never replaced by another adb behind the player's back.
// `searchPath` is UTF-8, `;`-separated, entries possibly in quotes as in PATH.
std::filesystem::path FindAdb(const std::filesystem::path& program, const std::string& searchPath)
{
    if (!program.empty()) return IsFile(program) ? program : std::filesystem::path{};
    const auto beside = ProgramFolder();
    if (!beside.empty() && IsFile(beside / L"adb.exe")) return beside / L"adb.exe";

    const std::wstring folders = searchPath.empty() ? EnvironmentPath() : Wide(searchPath);
    std::size_t start = 0;
    while (start <= folders.size()) {
        std::size_t end = folders.find(L';', start);
        if (end == std::wstring::npos) end = folders.size();
        std::wstring folder = folders.substr(start, end - start);
        if (folder.size() >= 2 && folder.front() == L'"' && folder.back() == L'"') folder = folder.substr(1, folder.size() - 2);
        const std::filesystem::path candidate = std::filesystem::path(folder) / L"adb.exe";
        if (!folder.empty() && candidate.is_absolute() && IsFile(candidate)) return candidate;
        start = end + 1;
    }
    return {};
}

Status StartServer(const std::filesystem::path& adb, std::uint16_t port, Milliseconds timeout)
{
    const std::string name = adb.string();
    std::wstring line = CommandLine({adb.native(), L"-P", std::to_wstring(port), L"start-server"});

    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    Handle nul{::CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                             OPEN_EXISTING, 0, nullptr)};
    if (nul.value == INVALID_HANDLE_VALUE)
        return Status::Fail(Failure::ServerDidNotStart, SystemError("cannot open NUL", ::GetLastError()));

    // Inheritance is on for the NUL handle alone: the list names the only handle the program
    // receives, whatever else of ours happens to be inheritable (where the system knows such
    // lists; elsewhere our sockets are kept from inheritance one by one).
    SIZE_T listSize = 0;
    ::InitializeProcThreadAttributeList(nullptr, 1, 0, &listSize);
    // The list holds pointers: its storage is aligned for them.
    std::vector<std::uintptr_t> listWords((listSize + sizeof(std::uintptr_t) - 1) / sizeof(std::uintptr_t));
    auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(listWords.data());
    if (!::InitializeProcThreadAttributeList(list, 1, 0, &listSize))
        return Status::Fail(Failure::ServerDidNotStart, SystemError("attribute list", ::GetLastError()));
    HANDLE inherited[] = {nul.value};
    const bool listed = ::UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited,
                                                    sizeof inherited, nullptr, nullptr);

    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof startup;
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdInput = nul.value;
    startup.StartupInfo.hStdOutput = nul.value;
    startup.StartupInfo.hStdError = nul.value;
    startup.lpAttributeList = listed ? list : nullptr;
    PROCESS_INFORMATION started{};
    const BOOL ran = ::CreateProcessW(adb.c_str(), line.data(), nullptr, nullptr, TRUE,
                                      CREATE_NO_WINDOW | (listed ? EXTENDED_STARTUPINFO_PRESENT : 0), nullptr,
                                      nullptr, &startup.StartupInfo, &started);
    const DWORD runError = ::GetLastError();
    ::DeleteProcThreadAttributeList(list);
    if (!ran) return Status::Fail(Failure::ServerDidNotStart, SystemError(("cannot run " + name).c_str(), runError));
    Handle process{started.hProcess};
    Handle thread{started.hThread};

    // adb start-server returns once its server answers. The server is a process of its own,
    // so ending a starter that hangs past the time-out takes no running server down; left
    // alone, it could still bring one up later, behind a failure already reported, or pile
    // up with the starters of the next tries.
    const auto waitMs = static_cast<DWORD>(std::min<long long>(std::max<long long>(timeout.count(), 0), INFINITE - 1));
    if (::WaitForSingleObject(process.value, waitMs) != WAIT_OBJECT_0) {
        ::TerminateProcess(process.value, 1);
        ::WaitForSingleObject(process.value, 5000);
        return Status::Fail(Failure::ServerDidNotStart, name + " start-server did not finish in time");
    }
    DWORD exitCode = 1;
    ::GetExitCodeProcess(process.value, &exitCode);
    if (exitCode != 0)
        return Status::Fail(Failure::ServerDidNotStart,
                            name + " start-server failed (exit code " + std::to_string(exitCode) + ")");
    return {};
}

}  // namespace qf::phone
