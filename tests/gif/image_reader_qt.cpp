// Picture files (PNG, BMP) for the tests on Linux, read by Qt.
#ifndef _WIN32
#include <QImage>
#include <QString>

#include "gif/rgba_image.h"

namespace qf::test {

std::optional<RgbaImage> ReadImageFile(const std::filesystem::path& path) {
    const QImage image = QImage(QString::fromStdU16String(path.u16string()))
                             .convertToFormat(QImage::Format_ARGB32);
    if (image.isNull()) return std::nullopt;
    RgbaImage out{image.width(), image.height(), {}};
    out.pixels.reserve(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) out.pixels.push_back(image.pixel(x, y));
    }
    return out;
}

}  // namespace qf::test
#endif
