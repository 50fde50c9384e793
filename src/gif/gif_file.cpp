#include "gif/gif_file.h"

#include <QFile>
#include <limits>

namespace qf {

bool ReadWholeFile(const QString& path, std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const qint64 size = file.size();
    // Positions in the frame table are 32-bit; a longer file cannot be described by them.
    if (size < 0 || size > std::numeric_limits<std::int32_t>::max()) return false;
    bytes.resize(static_cast<std::size_t>(size));
    qint64 done = 0;
    while (done < size) {
        const qint64 got = file.read(reinterpret_cast<char*>(bytes.data()) + done, size - done);
        if (got <= 0) break;
        done += got;
    }
    // A file that shrank while it was read keeps what could be read.
    bytes.resize(static_cast<std::size_t>(done));
    return true;
}

}  // namespace qf
