#pragma once
// The main menu's artwork (Image1, with the pictured hot spots) and its window picture.
#include <QDir>
#include <QImage>

namespace artgen {

QImage PaintMenuArtwork();
QImage PaintMenuWindow();
bool WriteMenuArt(const QDir& root);

}  // namespace artgen
