#pragma once
#include <QString>

namespace qf {

// A path of the program's tables (relative to the program folder, written with backslashes)
// as a path of this file system. Each existing component is matched without regard to case,
// so "Image\GameAndroid\GBR1.JPG" finds "image/GameAndroid/gbr1.jpg"; components that do not
// exist yet keep their spelling.
QString ProgramPath(const QString& programFolder, const QString& relative);

}  // namespace qf
