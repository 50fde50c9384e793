#pragma once
// The heads-up display drawn over gameplay screenshots, so a shot reads as a game in play.
#include <QPainter>

#include "game_table.h"
#include "scene_kit.h"

namespace artgen {

void PaintHud(QPainter& painter, const GameArt& game, Shot& shot);

}  // namespace artgen
