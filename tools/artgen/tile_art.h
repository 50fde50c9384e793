#pragma once
// The four screenshots of every catalog tile, Image\<tile folder>\gbr1.jpg ... gbr4.jpg.
#include <QDir>
#include <QImage>

#include "game_table.h"

namespace artgen {

inline constexpr int kTileWidth = 553;
inline constexpr int kTileHeight = 233;

// Shot 1 is the game's title card; shots 2 to 4 are moments of play with the game's display.
QImage PaintTileShot(const GameArt& game, int number);
bool WriteTileShots(const QDir& root);

}  // namespace artgen
