#include "catalog/slideshow.h"

#include <QFile>
#include <QImage>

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

QPixmap LoadThumbnail(const QString& programFolder, const QString& folder, int number) {
    // Read and decoded from the file's bytes each time: loading by file name goes through the
    // pixmap cache, which keys on name, size and time and would keep showing a replaced file.
    QFile file(ThumbnailPath(programFolder, folder, number));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QPixmap::fromImage(QImage::fromData(file.readAll()));
}

}  // namespace qf
