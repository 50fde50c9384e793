#pragma once
// The GIF file that is open during a load. It is read whole into memory: the parser walks it
// block by block and the frame decoder copies each frame's bytes out of it again, so one read
// serves both and no seek ever touches the disk.
#include <QString>
#include <cstdint>
#include <span>
#include <vector>

namespace qf {

class GifFile {
public:
    // False when the file cannot be opened or read, or is too long for 32-bit positions.
    bool Open(const QString& path);
    void Close();
    bool IsOpen() const { return open_; }

    std::span<const std::uint8_t> Bytes() const { return bytes_; }
    std::int32_t Length() const { return static_cast<std::int32_t>(bytes_.size()); }

private:
    std::vector<std::uint8_t> bytes_;
    bool open_ = false;
};

}  // namespace qf
