/*
 * Finds the two paths a replacement needs: the real file behind a possible symbolic link, and a
 * hidden temporary name in that file's folder, made from a random seed fixed per process plus a
 * counter.
 */
#include "platform/win32/atomic_file_name.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <random>

namespace win32::detail {

std::optional<std::filesystem::path> ReplacedFile(const std::filesystem::path& requested) {
    std::error_code error;
    // Any error from is_symlink, such as a missing file, counts as "not a link", so a new target
    // is allowed.
    if (!std::filesystem::is_symlink(requested, error)) return requested;
    std::filesystem::path target = std::filesystem::canonical(requested, error);
    if (error) return std::nullopt;
    return target;
}

std::filesystem::path TemporaryNameBeside(const std::filesystem::path& target) {
    static std::atomic<std::uint32_t> counter{0};
    static const std::uint32_t seed = std::random_device{}();
    char suffix[24];
    // The suffix is at most 18 characters plus the terminator. The counter repeats after 65536
    // names.
    std::snprintf(suffix, sizeof suffix, ".%08x%04x.part", static_cast<unsigned>(seed),
                  static_cast<unsigned>(counter++ & 0xFFFF));
    std::filesystem::path name = target.filename();
    name = std::filesystem::path(".") += name;
    name += suffix;
    return target.parent_path() / name;
}

}  // namespace win32::detail
