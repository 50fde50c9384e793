#pragma once
// The program's 64 x 64 icon: the quill-and-fern mark on a rounded tile.
#include <QDir>
#include <QImage>

namespace artgen {

QImage PaintProgramIcon();
bool WriteProgramIcon(const QDir& root);

}  // namespace artgen
