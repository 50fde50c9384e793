#pragma once
// The GIF data a load works on. The parser walks it block by block and the frame decoder
// copies each frame's bytes out of it again, so the bytes are held whole for the length of a
// load: a file is read once into memory, a caller's buffer is only looked at.
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace qf {

// Reads a whole file. False when it cannot be opened or read, or is too long for the 32-bit
// positions of the frame table.
[[nodiscard]] bool ReadWholeFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes);

class GifFile {
public:
    // Looks at |bytes| until Close(); the caller keeps them alive that long.
    void Open(std::span<const std::uint8_t> bytes) {
        bytes_ = bytes;
        open_ = true;
    }
    void Close() {
        bytes_ = {};
        open_ = false;
    }
    bool IsOpen() const { return open_; }

    std::span<const std::uint8_t> Bytes() const { return bytes_; }
    std::int32_t Length() const { return static_cast<std::int32_t>(bytes_.size()); }

private:
    std::span<const std::uint8_t> bytes_;
    bool open_ = false;
};

}  // namespace qf
