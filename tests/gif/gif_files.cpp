/*
 * Finds a folder's .gif files through std::filesystem using only the overloads that report into
 * std::error_code, so nothing throws. A folder that cannot be opened, or a walk that fails part
 * way, yields the paths gathered so far, possibly none. GifFilesIn chooses the plain or recursive
 * iterator, Collect filters entries with IsGifName, and the result is sorted.
 */
#include "gif/gif_files.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <system_error>

namespace qf::test {
namespace {

bool IsGifName(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    // Going through unsigned char keeps std::tolower defined for bytes above 0x7F; ".GIF" and
    // ".Gif" both become ".gif".
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".gif";
}

template <typename Iterator>
void Collect(Iterator it, std::vector<std::filesystem::path>& files) {
    std::error_code error;
    // The non-throwing increment sets error instead; an iterator whose construction failed already
    // equals the default end iterator.
    for (; it != Iterator(); it.increment(error)) {
        if (error) break;
        if (it->is_regular_file(error) && IsGifName(it->path())) files.push_back(it->path());
    }
}

}  // namespace

std::vector<std::filesystem::path> GifFilesIn(const std::filesystem::path& folder, bool recursive) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    if (recursive) {
        Collect(std::filesystem::recursive_directory_iterator(folder, error), files);
    } else {
        Collect(std::filesystem::directory_iterator(folder, error), files);
    }
    // Directory order is unspecified, so sorting gives every run the same list.
    std::sort(files.begin(), files.end());
    return files;
}

std::filesystem::path TestDataFolder() {
    return std::filesystem::path(QUILLFERN_TEST_DATA);
}

std::filesystem::path GifSeedFolder() {
    // lexically_normal folds the ".." steps as text, e.g.
    // "a/tests/data/../../fuzz/corpus/gif_load" becomes "a/fuzz/corpus/gif_load".
    return (TestDataFolder() / ".." / ".." / "fuzz" / "corpus" / "gif_load").lexically_normal();
}

}  // namespace qf::test
