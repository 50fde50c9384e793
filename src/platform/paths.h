#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace qf {

// A path of the program's tables (relative to the program folder, written with backslashes)
// as a path of this file system. Each existing component is matched without regard to case,
// so "Image\GameAndroid\GBR1.JPG" finds "image/GameAndroid/gbr1.jpg"; components that do not
// exist yet keep their spelling. |relative| is UTF-8.
std::filesystem::path ProgramPath(const std::filesystem::path& programFolder,
                                  std::string_view relative);

// A path as the player reads it in a message: UTF-8, with the platform's separators.
std::string ShownPath(const std::filesystem::path& path);

// The file that an install lays down in the program folder (its name is set by the build,
// which installs it). Its presence, not the folder's permissions, tells an installed copy
// from a portable one: run by the superuser, an installed folder is writable too, and its
// downloads would stay behind when the package is removed.
extern const char kInstalledMarker[];

// Where the program writes its downloads and updates: |userDataFolder| + "/QuillfernGames"
// for an installed copy (|programFolder| holds kInstalledMarker), else |programFolder| (the
// build tree, an unpacked or copied folder). On Windows also |userDataFolder| (there
// %LOCALAPPDATA%) + "/QuillfernGames" for an existing program folder in which no file can be
// created: a copy unpacked under Program Files. Subfolders are made when a file is saved.
std::filesystem::path DataFolder(const std::filesystem::path& programFolder,
                                 const std::filesystem::path& userDataFolder);

}  // namespace qf
