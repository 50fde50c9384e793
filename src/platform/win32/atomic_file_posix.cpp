#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/win32/atomic_file.h"
#include "platform/win32/atomic_file_name.h"

namespace win32 {
namespace {

constexpr int kNameAttempts = 64;

// Opens a temporary file beside |target| that did not exist before; -1 on failure.
int CreateTemporary(const std::filesystem::path& target, mode_t mode,
                    std::filesystem::path& made) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        made = detail::TemporaryNameBeside(target);
        const int fd = ::open(made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        // A short write is followed by another one, which reports why (no space, too large).
        if (written <= 0) return false;
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return true;
}

// Makes the new name itself durable. The rename has happened by now and the new file is
// there for every reader, so a folder that cannot be synchronised (some file systems refuse
// it) does not turn a completed replacement into a failure.
void SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool ReplaceFileAtomically(const std::filesystem::path& requested,
                           std::span<const std::uint8_t> bytes) {
    const std::optional<std::filesystem::path> replaced = detail::ReplacedFile(requested);
    if (!replaced) return false;
    const std::filesystem::path& target = *replaced;
    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists && (S_ISDIR(existing.st_mode) || ::access(target.c_str(), W_OK) != 0)) return false;

    std::filesystem::path temporary;
    // Unreadable by others until it carries the replaced file's own permissions.
    const int fd = CreateTemporary(target, exists ? 0600 : 0666, temporary);
    if (fd < 0) return false;
    bool done = WriteAll(fd, bytes);
    if (done && exists) done = ::fchmod(fd, existing.st_mode & 07777) == 0;
    done = done && ::fsync(fd) == 0;
    done = (::close(fd) == 0) && done;
    done = done && ::rename(temporary.c_str(), target.c_str()) == 0;
    if (!done) {
        ::unlink(temporary.c_str());
        return false;
    }
    SyncFolder(target.parent_path());
    return true;
}

}  // namespace win32
