#include "catalog/slideshow.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <utility>

#include "platform/artwork.h"
#include "platform/paths.h"

namespace qf {

int NextSlideIndex(int index) {
    const int next = index + 1;
    return next > kLastSlide ? kFirstSlide : next;
}

QString ThumbnailPath(const QString& programFolder, const QString& folder, int number) {
    return ProgramPath(programFolder, QStringLiteral("%1\\%2\\gbr%3.jpg")
                                          .arg(QLatin1String(artwork::kImageFolder), folder)
                                          .arg(number));
}

Thumbnail LoadThumbnail(const QString& programFolder, const QString& folder, int number,
                        const std::function<QSize(QSize)>& shownSize) {
    // Read and decoded from the file's bytes each time: loading by file name goes through the
    // pixmap cache, which keys on name, size and time and would keep showing a replaced file.
    QFile file(ThumbnailPath(programFolder, folder, number));
    if (!file.open(QIODevice::ReadOnly)) return {};
    QImageReader reader(&file);
    const QSize own = reader.size();
    if (!own.isValid()) return {};
    const QSize shown = shownSize ? shownSize(own) : own;
    if (shown.isEmpty()) return {};
    // A JPEG is then decoded at the nearest larger eighth of its size and smoothed down to
    // the rest, as the tile would otherwise scale it.
    if (shown != own) reader.setScaledSize(shown);
    QImage image = reader.read();
    if (image.isNull()) return {};
    if (image.size() != shown) {
        image = image.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return {own, QPixmap::fromImage(std::move(image))};
}

}  // namespace qf
