#pragma once
// The games whose tiles the catalog pages show: thumbnail folder, the title painted on the
// screenshots, and the look of their scenes.
#include <QRgb>
#include <span>

namespace artgen {

// The kind of scene a game's screenshots show; each kind has its own painter.
enum class Scene {
    kCityDrive,    // night-time city streets, a car chase
    kStreetRace,   // sports cars on a highway
    kTraffic,      // a crowded motorway
    kSnowRace,     // a snowy mountain road
    kBikeClimb,    // a motorbike on steep blocky hills
    kArenaFight,   // two heroes facing off in a ruined city
    kRobotBoxing,  // two robots in a boxing ring
    kWrestling,    // a wrestling ring under spotlights
    kNinja,        // ninjas among bamboo and a pagoda
    kHeroes,       // caped heroes over a skyline
    kBlocks,       // a world of cubes
    kEmpire,       // an island city seen from above
    kVillage,      // a fortified village with walls and towers
    kFarm,         // a farming settlement with fields and a windmill
    kCasino,       // cards, chips and a slot machine
    kCastle,       // knights before a castle
    kDungeon,      // torch-lit dungeon halls
    kPixelQuest,   // a retro pixel-art adventure
    kCyber,        // a neon cyberpunk city
    kNeonDash,     // squares and spikes on a neon grid
    kPlatform,     // a furry ball in a bright fairy-tale land
    kMonster,      // a monster crushing a city
    kWestern,      // a frontier battle in the desert
};

// How the heads-up display of a gameplay shot looks.
enum class Hud { kRacing, kFighting, kBuilding, kCasino, kAdventure, kArcade };

struct GameArt {
    const char* folder;    // thumbnail folder under Image, exactly as the pages name it
    const char* title;     // the game's name as the catalog gives it
    const char* subtitle;  // a second line for long names, or ""
    const char* genre;     // a short tag painted on the title card
    Scene scene;
    Hud hud;
    QRgb primary;    // the game's main colour
    QRgb secondary;  // its second colour
    QRgb accent;     // highlights and title outline
};

std::span<const GameArt> Games();

}  // namespace artgen
