#pragma once
// The main menu's artwork (Image1, with the pictured hot spots) and its window picture.
#include <QDir>
#include <QImage>
#include <span>

namespace artgen {

// titleCards: every game's title card in the order of Games(); the menu shows the newest.
QImage PaintMenuArtwork(std::span<const QImage> titleCards);
QImage PaintMenuWindow();
bool WriteMenuArt(const QDir& root, std::span<const QImage> titleCards);

}  // namespace artgen
