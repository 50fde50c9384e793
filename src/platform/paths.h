#pragma once
#include <QString>

namespace qf {

// A path of the program's tables (relative to the program folder, written with backslashes)
// as a path of this file system. Each existing component is matched without regard to case,
// so "Image\GameAndroid\GBR1.JPG" finds "image/GameAndroid/gbr1.jpg"; components that do not
// exist yet keep their spelling.
QString ProgramPath(const QString& programFolder, const QString& relative);

// Where the program writes its downloads and updates: |programFolder| when the program may
// write there (the build tree, a portable copy), else |userDataFolder| + "/QuillfernGames"
// (an installed copy). Subfolders are made when a file is saved.
QString WritableFolder(const QString& programFolder, const QString& userDataFolder);

}  // namespace qf
