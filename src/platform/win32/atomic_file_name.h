#pragma once
// The names an atomic replacement works with: the file it replaces, and the temporary file it
// writes first.
#include <filesystem>
#include <optional>

namespace win32::detail {

// The file a replacement of |requested| writes: a symbolic link is followed, so that the link
// stays a link and its target takes the new bytes. Empty when the link leads nowhere.
std::optional<std::filesystem::path> ReplacedFile(const std::filesystem::path& requested);

// Hidden, beside the target, and different on every call, so two writers of one target never
// share it.
std::filesystem::path TemporaryNameBeside(const std::filesystem::path& target);

}  // namespace win32::detail
