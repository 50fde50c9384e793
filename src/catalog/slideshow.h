#pragma once
// The rotating screenshots of the catalog tiles: four pictures per tile folder, shown in turn.
#include <QPixmap>
#include <QString>

namespace qf {

inline constexpr int kFirstSlide = 1;
inline constexpr int kLastSlide = 4;

// The picture after |index|: 2, 3, 4, then 1 again.
int NextSlideIndex(int index);

// Image\<folder>\gbr<n>.jpg of the program folder, names matched without regard to case.
QString ThumbnailPath(const QString& programFolder, const QString& folder, int number);

// Reads the picture from disk (every time: the screenshots are not cached); null when the
// file is missing or not a readable picture.
QPixmap LoadThumbnail(const QString& programFolder, const QString& folder, int number);

}  // namespace qf
