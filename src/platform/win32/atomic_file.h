#pragma once
// Replacing a file whole or not at all: the bytes go to a temporary file in the target's
// folder, reach the disk, and only then take the target's name in one step. A crash, a full
// disk or a failed write leaves the old file as it was and no temporary behind.
#include <cstdint>
#include <filesystem>
#include <span>

namespace win32 {

// False when the folder does not exist, the target exists but may not be written, or any
// step fails. A new file gets the permissions new files get; a replaced one keeps its own.
// When the target is a symbolic link, the file it points to is replaced and the link stays.
[[nodiscard]] bool ReplaceFileAtomically(const std::filesystem::path& target,
                                         std::span<const std::uint8_t> bytes);

}  // namespace win32
