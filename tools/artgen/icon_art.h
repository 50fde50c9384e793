#pragma once
// The program's icon: the quill-and-fern mark on a rounded tile, 64 x 64 in the program
// folder and at the icon theme's sizes for the desktop.
#include <QDir>
#include <QImage>

namespace artgen {

QImage PaintProgramIcon(int size);
bool WriteProgramIcon(const QDir& root);
// The desktop's icon theme tree: <size>x<size>/apps/quillfern-games.png at the usual sizes.
bool WriteDesktopIcons(const QDir& hicolor);

}  // namespace artgen
