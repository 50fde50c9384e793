/*
 * Declares the painters that draw a game screenshot's scene, all with one signature: the painter,
 * the game's art entry and the Shot. The Shot is passed non-const because a painter draws from its
 * random stream, as PaintTown does through shot.rng.
 */
#pragma once
// The scene painters of the game screenshots. Each paints the whole shot area.
#include <QPainter>

#include "game_table.h"
#include "scene_kit.h"

namespace artgen {

// The entry PaintTileShot calls for every shot, between a painter save and restore.
void PaintScene(QPainter& painter, const GameArt& game, Shot& shot);

void PaintRoad(QPainter& painter, const GameArt& game, Shot& shot);
void PaintBikeClimb(QPainter& painter, const GameArt& game, Shot& shot);
void PaintFight(QPainter& painter, const GameArt& game, Shot& shot);
void PaintBlocks(QPainter& painter, const GameArt& game, Shot& shot);
void PaintTown(QPainter& painter, const GameArt& game, Shot& shot);
void PaintCasino(QPainter& painter, const GameArt& game, Shot& shot);
void PaintCastle(QPainter& painter, const GameArt& game, Shot& shot);
void PaintDungeon(QPainter& painter, const GameArt& game, Shot& shot);
void PaintPixelQuest(QPainter& painter, const GameArt& game, Shot& shot);
void PaintCyber(QPainter& painter, const GameArt& game, Shot& shot);
void PaintNeonDash(QPainter& painter, const GameArt& game, Shot& shot);
void PaintPlatform(QPainter& painter, const GameArt& game, Shot& shot);
void PaintMonster(QPainter& painter, const GameArt& game, Shot& shot);
void PaintWestern(QPainter& painter, const GameArt& game, Shot& shot);

}  // namespace artgen
