#pragma once
// GIF bytes written to a file of their own for one test.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "gif/gif_writer.h"
#include "support/temp_folder.h"

namespace qf::test {

class TempGif {
public:
    explicit TempGif(const std::vector<std::uint8_t>& bytes,
                     const std::filesystem::path& name = "test.gif")
        : path_(dir_ / name) {
        ok_ = dir_.ok() && WriteFile(path_, bytes);
    }
    bool ok() const { return ok_; }
    const std::filesystem::path& path() const { return path_; }

private:
    TempFolder dir_;
    std::filesystem::path path_;
    bool ok_ = false;
};

}  // namespace qf::test
