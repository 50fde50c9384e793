/*
 * Replaces a file on Windows in five steps: write the bytes to a newly created temporary file
 * beside it, flush, close, then move it over the target with one MoveFileExW call. If any step
 * fails, the temporary file is deleted and the target is left as it was.
 */
#include <windows.h>

#include <algorithm>
#include <system_error>

#include "platform/win32/atomic_file.h"
#include "platform/win32/atomic_file_name.h"

namespace win32 {
namespace {

constexpr int kNameAttempts = 64;

HANDLE CreateTemporary(const std::filesystem::path& target, std::filesystem::path& made) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        made = detail::TemporaryNameBeside(target);
        const HANDLE file = ::CreateFileW(made.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                          FILE_ATTRIBUTE_NORMAL, nullptr);
        // Only a name collision retries with a new name. Any other error, such as a missing
        // folder, returns the invalid handle at once.
        if (file != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_FILE_EXISTS) return file;
    }
    return INVALID_HANDLE_VALUE;
}

bool WriteAll(HANDLE file, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        // WriteFile takes a DWORD count, so a large span is written in chunks of at most 1 GiB.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
        bytes = bytes.subspan(written);
    }
    return true;
}

}  // namespace

bool ReplaceFileAtomically(const std::filesystem::path& requested,
                           std::span<const std::uint8_t> bytes) {
    const std::optional<std::filesystem::path> replaced = detail::ReplacedFile(requested);
    if (!replaced) return false;
    const std::filesystem::path& target = *replaced;
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    // A missing target gives INVALID_FILE_ATTRIBUTES and becomes a new file. A directory or a
    // read-only file fails before anything is written.
    if (attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0)
        return false;

    std::filesystem::path temporary;
    const HANDLE file = CreateTemporary(target, temporary);
    if (file == INVALID_HANDLE_VALUE) return false;
    bool done = WriteAll(file, bytes) && ::FlushFileBuffers(file);
    // The handle is closed even after a failed write or flush, so the temporary file can always be
    // deleted.
    done = ::CloseHandle(file) && done;
    // Write-through: the call returns once the new name is on the disk.
    done = done && ::MoveFileExW(temporary.c_str(), target.c_str(),
                                 MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!done) {
        ::DeleteFileW(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace win32
