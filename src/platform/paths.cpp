#include "platform/paths.h"

#include <string>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#endif

namespace qf {
namespace {

namespace fs = std::filesystem;

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Names in the program's tables are ASCII; letters beyond it are compared as they are.
bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    }
    return true;
}

std::string Utf8(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

fs::path FromUtf8(std::string_view text) {
    return fs::path(std::u8string(text.begin(), text.end()));
}

#ifdef _WIN32
// Whether a file can be made in |folder|. On NTFS a folder's read-only attribute does not stop
// that and its permissions (Program Files for a user without elevation) do, so only trying
// tells. The file deletes itself on closing.
bool CanCreateFileIn(const fs::path& folder) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        const fs::path probe = folder / (L".quillfern-write-probe-" + std::to_wstring(::GetCurrentProcessId()) +
                                         L"-" + std::to_wstring(attempt));
        const HANDLE file = ::CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                          FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE,
                                          nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            ::CloseHandle(file);
            return true;
        }
        if (::GetLastError() != ERROR_FILE_EXISTS) return false;
    }
    return false;
}
#endif

}  // namespace

fs::path ProgramPath(const fs::path& programFolder, std::string_view relative) {
    fs::path path = programFolder.lexically_normal();
    if (!path.has_filename() && path.has_relative_path()) path = path.parent_path();
    std::error_code error;
    bool exists = fs::is_directory(path, error);
    std::size_t start = 0;
    while (start <= relative.size()) {
        std::size_t end = relative.find_first_of("\\/", start);
        if (end == std::string_view::npos) end = relative.size();
        const std::string_view part = relative.substr(start, end - start);
        start = end + 1;
        if (part.empty()) continue;
        fs::path name = FromUtf8(part);
        // A name spelt as on disk needs no listing of its folder: the slideshow resolves its
        // four pictures every two seconds.
        if (exists && !fs::exists(path / name, error)) {
            const std::string wanted(part);
            for (fs::directory_iterator it(path, error), end_it; !error && it != end_it;
                 it.increment(error)) {
                const fs::path entry = it->path().filename();
                if (SameNameIgnoringCase(Utf8(entry), wanted)) {
                    name = entry;
                    break;
                }
            }
            error.clear();
        }
        path /= name;
        exists = exists && fs::is_directory(path, error);
    }
    return path;
}

std::string ShownPath(const fs::path& path) {
    fs::path shown = path;
    shown.make_preferred();
    return Utf8(shown);
}

const char kInstalledMarker[] = QUILLFERN_INSTALLED_MARKER;

fs::path DataFolder(const fs::path& programFolder, const fs::path& userDataFolder) {
    std::error_code error;
    if (fs::exists(programFolder / kInstalledMarker, error)) return userDataFolder / "QuillfernGames";
#ifdef _WIN32
    // A copy put where its user may not write (under Program Files) without an installer.
    if (fs::is_directory(programFolder, error) && !CanCreateFileIn(programFolder)) {
        return userDataFolder / "QuillfernGames";
    }
#endif
    return programFolder;
}

}  // namespace qf
