/*
 * Holds the fixed list of games the artwork generator paints, one GameArt per game, and hands it
 * out as a read-only span in table order. Each entry pairs a thumbnail folder and the title text
 * with the Scene painter and Hud style that draw its screenshots, plus three colours. Several
 * games reuse one Scene or Hud, so games that share a look are told apart only by those colours
 * and their texts.
 */
#include "game_table.h"

#include <array>

namespace artgen {

namespace {

// The element type and the count, 28 entries, are deduced from the initialisers, so adding or
// removing a line needs no other edit here. Every Scene value appears at least once: the castle
// and pixel-quest scenes serve three games each and the block world serves two. Folder strings
// keep their mixed case because they must match the page folder names exactly. Two entries share a
// title and differ only by folder and subtitle. An empty subtitle leaves the title on one line.
constexpr std::array kGames = {
    GameArt{"gta", "Grand Theft Auto", "III", "ACTION", Scene::kCityDrive, Hud::kRacing, 0xFFE8A33C,
            0xFF1D2238, 0xFFFFFFFF},
    GameArt{"rise", "Rise And Destroy", "", "ACTION", Scene::kMonster, Hud::kArcade, 0xFFD8442A,
            0xFF3A2A22, 0xFFFFC93C},
    GameArt{"injustice", "Injustice", "Gods Among Us", "FIGHTING", Scene::kArenaFight,
            Hud::kFighting, 0xFF2F6BD8, 0xFF8A1C1C, 0xFFE0E6F0},
    GameArt{"casino", "Full House Casino", "Lucky Slots", "CASINO", Scene::kCasino, Hud::kCasino,
            0xFF0F7A3A, 0xFFB3121E, 0xFFFFD34A},
    GameArt{"Cyberlord", "Cyberlords", "Arcology", "SHOOTER", Scene::kCyber, Hud::kAdventure,
            0xFF19E3E0, 0xFFD12BD6, 0xFFB6FF3A},
    GameArt{"leos", "Leo's Fortune", "", "PLATFORM", Scene::kPlatform, Hud::kArcade, 0xFF6DBE45,
            0xFFF2A93B, 0xFFFFF4C9},
    GameArt{"motor", "Top Motorcycle", "Climb Racing 3D", "RACING", Scene::kBikeClimb, Hud::kRacing,
            0xFF5AA33A, 0xFFE0432B, 0xFFFFE14D},
    GameArt{"realsteel", "Real Steel HD", "", "FIGHTING", Scene::kRobotBoxing, Hud::kFighting,
            0xFF9FB3C8, 0xFFC8372D, 0xFFFFB020},
    GameArt{"Legacy", "Legacy Quest", "", "RPG", Scene::kDungeon, Hud::kAdventure, 0xFFB0742E,
            0xFF3C2A4E, 0xFFFFC86A},
    GameArt{"minecraft", "Minecraft", "Pocket Edition", "SANDBOX", Scene::kBlocks, Hud::kBuilding,
            0xFF5FA336, 0xFF7A5230, 0xFFDDE8FF},
    GameArt{"build", "Anno", "Build An Empire", "STRATEGY", Scene::kEmpire, Hud::kBuilding,
            0xFF2F7FB8, 0xFFC9A45C, 0xFFFFE7A8},
    GameArt{"genesis", "Eve Of The Genesis", "", "RPG", Scene::kPixelQuest, Hud::kAdventure,
            0xFF4A7BD0, 0xFF7B3FA0, 0xFFFFE07A},
    GameArt{"chrono", "Chrono Saga", "", "STRATEGY", Scene::kFarm, Hud::kBuilding, 0xFF8BB84A,
            0xFF8A5A32, 0xFFFFD56B},
    GameArt{"needforspeed", "Need For Speed", "No Limits", "RACING", Scene::kStreetRace,
            Hud::kRacing, 0xFF2BD06A, 0xFF15171C, 0xFFE9FF4A},
    GameArt{"adventure", "Knights Quest", "Amazing Adventure", "ADVENTURE", Scene::kCastle,
            Hud::kAdventure, 0xFF3F8FD6, 0xFF5C8C2E, 0xFFFFD24A},
    GameArt{"coc", "Clash Of Clans", "", "STRATEGY", Scene::kVillage, Hud::kBuilding, 0xFFF0B429,
            0xFF6A3E1E, 0xFFFFFFFF},
    GameArt{"guns", "Guns And Glory", "", "SHOOTER", Scene::kWestern, Hud::kArcade, 0xFFC8874A,
            0xFF5A3A1E, 0xFFFFE0A0},
    GameArt{"seven", "Seven Knights", "", "RPG", Scene::kCastle, Hud::kAdventure, 0xFF8B5CF6,
            0xFF1E2A5A, 0xFFFFD700},
    GameArt{"Traffic", "Real Racer", "Crash Traffic 3D", "RACING", Scene::kTraffic, Hud::kRacing,
            0xFFE84A3A, 0xFF3A4452, 0xFFFFFFFF},
    GameArt{"Geometry", "Geometry Dash", "", "ARCADE", Scene::kNeonDash, Hud::kArcade, 0xFF2A7BFF,
            0xFFFF3FD0, 0xFFC8FF3A},
    GameArt{"Kingdom", "Kingdom In Chaos", "", "ACTION RPG", Scene::kCastle, Hud::kAdventure,
            0xFFB8342C, 0xFF2A1E1A, 0xFFFFB347},
    GameArt{"Dungeon", "Dungeon Village", "", "SIMULATION", Scene::kPixelQuest, Hud::kBuilding,
            0xFF6EA84A, 0xFF8C5A2E, 0xFFFFF1B0},
    GameArt{"Ninja", "World Of Ninjas", "", "FIGHTING", Scene::kNinja, Hud::kFighting, 0xFFD8263A,
            0xFF1A1A22, 0xFFFFE6E6},
    GameArt{"Tavrel", "Tavrel", "Legend Of The Brofist", "ADVENTURE", Scene::kPixelQuest,
            Hud::kArcade, 0xFFE07A2E, 0xFF2E5A8A, 0xFFFFF08A},
    GameArt{"W2K", "WWE 2K", "", "WRESTLING", Scene::kWrestling, Hud::kFighting, 0xFFD81E2A,
            0xFF111111, 0xFFF2F2F2},
    GameArt{"McStory", "Minecraft", "Story Mode", "ADVENTURE", Scene::kBlocks, Hud::kAdventure,
            0xFF8E6CC8, 0xFF4E7A2E, 0xFFFFE9A8},
    GameArt{"WinterRacing", "Winter Racing", "", "RACING", Scene::kSnowRace, Hud::kRacing,
            0xFF4AB8F0, 0xFF1E3A5A, 0xFFFFFFFF},
    GameArt{"Marvel", "Marvel", "Super Heroes", "ACTION", Scene::kHeroes, Hud::kFighting,
            0xFFE23636, 0xFF1C3F94, 0xFFFFD23F},
};

}  // namespace

// The span views the static array, so it stays valid for the whole run and nothing is copied;
// callers get the entries in the order listed above.
std::span<const GameArt> Games() {
    return kGames;
}

}  // namespace artgen
