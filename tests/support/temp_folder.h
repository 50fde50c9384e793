#pragma once
// A fresh, empty folder for one test, under the system's temporary folder, removed with
// everything in it when the test is done. Standard library only, so it serves the tests that
// are built without Qt as well.
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace qf::test {

class TempFolder {
public:
    TempFolder() {
        std::random_device random;
        const std::filesystem::path base = std::filesystem::temp_directory_path();
        for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
            const auto candidate = base / ("quillfern-test-" + std::to_string(random()));
            std::error_code error;
            // false (and no error) when the name is taken: try another.
            if (std::filesystem::create_directory(candidate, error)) path_ = candidate;
        }
    }
    ~TempFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    bool ok() const { return !path_.empty(); }
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

}  // namespace qf::test
