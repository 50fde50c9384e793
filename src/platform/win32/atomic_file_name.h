#pragma once
// The name of the temporary file an atomic replacement writes first: hidden, beside the
// target, and different on every call, so two writers of one target never share it.
#include <filesystem>

namespace win32::detail {

std::filesystem::path TemporaryNameBeside(const std::filesystem::path& target);

}  // namespace win32::detail
