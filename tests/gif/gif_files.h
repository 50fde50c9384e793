#pragma once
// The GIF files of a test-data folder, found with the standard library so the tests that
// read them build without Qt: names ending in ".gif" in any case, sorted by name.
#include <filesystem>
#include <vector>

namespace qf::test {

// |recursive|: the subfolders' files too. A folder that does not exist has none.
std::vector<std::filesystem::path> GifFilesIn(const std::filesystem::path& folder,
                                              bool recursive = false);

// The project's test data (tests/data) and the GIF fuzz target's seed corpus.
std::filesystem::path TestDataFolder();
std::filesystem::path GifSeedFolder();

}  // namespace qf::test
