#pragma once
// The four screenshots of every catalog tile, Image\<tile folder>\gbr1.jpg ... gbr4.jpg.
#include <QDir>
#include <QImage>
#include <span>
#include <vector>

#include "game_table.h"

namespace artgen {

inline constexpr int kTileWidth = 553;
inline constexpr int kTileHeight = 233;

// Shot 1 is the game's title card; shots 2 to 4 are moments of play with the game's display.
QImage PaintTileShot(const GameArt& game, int number);
// Every game's title card (shot 1), in the order of Games(); the menu and the pages show them
// in miniature, so they are painted once.
std::vector<QImage> PaintTitleCards();
bool WriteTileShots(const QDir& root, std::span<const QImage> titleCards);

}  // namespace artgen
