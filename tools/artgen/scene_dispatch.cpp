/*
 * Routes a game's art request to the painter for its kind of scene. PaintScene switches on
 * game.scene and hands the same painter, game and shot to exactly one Paint function. Related
 * scenes share a painter: four road scenes go to PaintRoad, five fight scenes to PaintFight and
 * three town scenes to PaintTown. Each shared painter tells its scenes apart by reading game
 * itself.
 */
#include "scenes.h"

namespace artgen {

void PaintScene(QPainter& painter, const GameArt& game, Shot& shot) {
    switch (game.scene) {
        case Scene::kCityDrive:
        case Scene::kStreetRace:
        case Scene::kTraffic:
        case Scene::kSnowRace:
            // Each case returns the void call directly, so control never falls through into the
            // next group of cases.
            return PaintRoad(painter, game, shot);
        case Scene::kBikeClimb:
            return PaintBikeClimb(painter, game, shot);
        case Scene::kArenaFight:
        case Scene::kRobotBoxing:
        case Scene::kWrestling:
        case Scene::kNinja:
        case Scene::kHeroes:
            return PaintFight(painter, game, shot);
        case Scene::kBlocks:
            return PaintBlocks(painter, game, shot);
        case Scene::kEmpire:
        case Scene::kVillage:
        case Scene::kFarm:
            return PaintTown(painter, game, shot);
        case Scene::kCasino:
            return PaintCasino(painter, game, shot);
        case Scene::kCastle:
            return PaintCastle(painter, game, shot);
        case Scene::kDungeon:
            return PaintDungeon(painter, game, shot);
        case Scene::kPixelQuest:
            return PaintPixelQuest(painter, game, shot);
        case Scene::kCyber:
            return PaintCyber(painter, game, shot);
        case Scene::kNeonDash:
            return PaintNeonDash(painter, game, shot);
        case Scene::kPlatform:
            return PaintPlatform(painter, game, shot);
        case Scene::kMonster:
            return PaintMonster(painter, game, shot);
        case Scene::kWestern:
            return PaintWestern(painter, game, shot);
    }
}

}  // namespace artgen
