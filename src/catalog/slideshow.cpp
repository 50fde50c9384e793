#include "catalog/slideshow.h"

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
    QPixmap picture;
    picture.load(ThumbnailPath(programFolder, folder, number));
    return picture;
}

}  // namespace qf
