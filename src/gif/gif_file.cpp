#include "gif/gif_file.h"

#include <fstream>
#include <limits>
#include <system_error>

namespace qf {

bool ReadWholeFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    // A folder opens for reading on some systems and then reads as garbage or nothing.
    std::error_code ignored;
    if (std::filesystem::is_directory(path, ignored)) return false;
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    file.seekg(0, std::ios::end);
    const std::streamoff end = file.tellg();
    file.seekg(0, std::ios::beg);
    // A stream that cannot seek (a pipe) tells no size and reads as empty.
    const std::streamoff size = (end < 0 || !file) ? 0 : end;
    file.clear();
    // Positions in the frame table are 32-bit; a longer file cannot be described by them.
    if (size > std::numeric_limits<std::int32_t>::max()) return false;
    bytes.resize(static_cast<std::size_t>(size));
    file.read(reinterpret_cast<char*>(bytes.data()), size);
    // A file that shrank while it was read keeps what could be read.
    bytes.resize(static_cast<std::size_t>(file.gcount()));
    return true;
}

}  // namespace qf
