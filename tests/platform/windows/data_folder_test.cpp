// Where a Windows copy saves its downloads: its own folder when a file can be made there,
// whatever the folder's read-only attribute says, else the user's local data folder; an
// installed copy always the latter.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/paths.h"

namespace qf {
namespace {
namespace fs = std::filesystem;

std::size_t Entries(const fs::path& folder) {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++count;
    return count;
}

TEST(DataFolder, ProgramFolderWhereAFileCanBeMadeElseTheUsers) {
    const fs::path root = fs::temp_directory_path() / ("quillfern-data-folder-" + std::to_string(GetCurrentProcessId()));
    fs::remove_all(root);
    const fs::path user = root / "local";
    const fs::path portable = root / "portable";
    const fs::path attribute = root / "read-only-attribute";
    const fs::path installed = root / "installed";
    for (const fs::path& folder : {portable, attribute, installed}) fs::create_directories(folder);
    std::ofstream(installed / kInstalledMarker).put('\n');
    ASSERT_TRUE(SetFileAttributesW(attribute.c_str(), FILE_ATTRIBUTE_READONLY));
    const fs::path unwritable = QUILLFERN_READ_ONLY_FOLDER;
    ASSERT_FALSE(std::ofstream(unwritable / "try").is_open()) << "the fixture's folder takes files";

    const struct {
        const char* name;
        fs::path folder;
        fs::path expected;
    } cases[] = {
        {"portable", portable, portable},
        {"read_only_attribute", attribute, attribute},
        {"installed", installed, user / "QuillfernGames"},
        {"no_file_can_be_made", unwritable, user / "QuillfernGames"},
        {"missing", root / "missing", root / "missing"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DataFolder(c.folder, user), c.expected) << c.name;
    }
    // The try leaves nothing behind.
    EXPECT_EQ(Entries(portable), 0u);
    EXPECT_EQ(Entries(attribute), 0u);
    SetFileAttributesW(attribute.c_str(), FILE_ATTRIBUTE_NORMAL);
    fs::remove_all(root);
}

}  // namespace
}  // namespace qf
