/*
 * Holds the seven page rows as one constant table and hands them out by position: Pages gives the
 * whole table, Page picks a row by its 1-based number, and PageWindowName copies that row's window
 * name. Rows sit in page order, so row i is page i + 1. Nothing checks a row's number field
 * against its place in the table, so moving a row changes which page Page returns for a number.
 * Each tile that has a dialog spells it exactly as a dialogName in the download catalog.
 */
#include "catalog/page_table.h"

#include "platform/artwork.h"
#include "platform/window_names.h"

namespace qf::catalog {
namespace {

// Shown on pages 1, 4, 6 and 7. Each row stores only the pointer, so those four rows share this
// one text.
constexpr const char* kNewsA =
    "New Update : -WWE 2K,-Winter Racing,-MineCraft StoryMode,-Marvel,-Super Heroes";
// Shown on page 2 only.
constexpr const char* kNewsB =
    "Notice : Aplikasi Ini Akan DiPerbaharui DiSetiap Hari Sabtu Dan Minggu.Dimana Saya Harus "
    "Melihat Update Hariannya?, Kamu Bisa Melihatnya Di Fanspage Facebook : Quillfern Games";
// Shown on page 3 only.
constexpr const char* kNewsC =
    "Notice : Semua Games Sudah TerUpdate Dengan Versi Terbaru! | Notice: All Games Already "
    "Update With Latest Version!";
// Shown on page 5 only.
constexpr const char* kNewsD =
    "Notice : Maaf Kalau Saat Ini Kami Tidak Menyediakan GameCache/Game Data. Karna Size "
    "Terlalu Besar";

// Pages 2 to 7 place their DirectX value label with this: the given corner plus the shared label
// size, so Value(1560, 840) is {1560, 840, 1695, 255}. Page 1 spells out its own rectangle
// instead, 1575 by 495. It is constexpr so that the table below stays a compile-time constant.
constexpr TwipRect Value(int left, int top) {
    return {left, top, kDirectXLabelWidth, kDirectXLabelHeight};
}

// One row per page: window, caption, taskbar, icon, picture; news line; DirectX caption and
// value; NEXT, BACK; fan-page icon; ticker and slideshow timers; tiles TL, TR, BL, BR.
// clang-format off
constexpr std::array<PageSpec, kPageCount> kPages{{
    {1, window_names::kCatalogPages[0], "Game Android ", true, true, artwork::kPageWindow,
     {120, 0, 20730, 1335}, kNewsA,
     "Label3", {240, 840}, "Label2", {1320, 840, 1575, 495},
     "NEXT 2>3>4", {11760, 1560}, 2, nullptr, 0,
     "Image5", {18840, 600}, 1, 2,
     {{{"Image2", {480, 2040}, "gta", "Updategta"},
       {"Image3", {11760, 2040}, "rise", "ApdateRise"},
       {"Image1", {480, 6480}, "injustice", "UpdateInjustice"},
       {"Image4", {11760, 6480}, "casino", "Casino"}}}},
    {2, window_names::kCatalogPages[1], "Game Android ", true, true, artwork::kPageWindow,
     {0, 0, 40410, 1500}, kNewsB,
     "Label2", {480, 840}, "Label3", Value(1560, 840),
     "NEXT 2>3>4", {11760, 1560}, 3, "BACK <1<2", 1,
     "Image5", {18840, 600}, 1, 2,
     {{{"Image2", {360, 2040}, "Cyberlord", "Cyberlord"},
       {"Image1", {11760, 2040}, "leos", "Leos"},
       {"Image3", {360, 6600}, "motor", "UpdateMotor"},
       {"Image4", {11760, 6600}, "realsteel", "UpdateReal"}}}},
    {3, window_names::kCatalogPages[2], "GameAndroid", true, true, artwork::kPageWindow,
     {0, 0, 30730, 1335}, kNewsC,
     "Label2", {360, 720}, "Label3", Value(1560, 720),
     "NEXT 3>4>5", {11880, 1560}, 4, "BACK 1<2<3", 2,
     "Image3", {18840, 720}, 1, 2,
     // Folder names are matched without regard to case: "Legacy" also finds Image\legacy.
     {{{"Image2", {360, 2040}, "Legacy", "UpdateLegacy"},
       {"Image1", {11880, 2040}, "minecraft", "UpdateMinecraft"},
       {"Image4", {360, 6720}, "build", "UpdateBuild"},
       {"Image5", {11880, 6720}, "genesis", "UpdateGenesis"}}}},
    {4, window_names::kCatalogPages[3], "AndroidGame", true, true, artwork::kPage4Window,
     {0, 0, 20730, 1335}, kNewsA,
     "Label2", {360, 720}, "Label3", Value(1440, 720),
     "NEXT 4>5>6", {11760, 1560}, 5, "BACK 2<3<4", 3,
     "Image5", {18840, 720}, 2, 1,
     {{{"Image2", {360, 2040}, "chrono", "UpdateCrhono"},
       {"Image1", {11760, 2040}, "needforspeed", "UpdateSpeed"},
       {"Image3", {360, 6720}, "adventure", "UpdateAdventure"},
       {"Image4", {11760, 6720}, "coc", "UpdateCoc"}}}},
    {5, window_names::kCatalogPages[4], "Game Android", true, true, artwork::kPageWindow,
     {0, 0, 20730, 1335}, kNewsD,
     "Label2", {360, 720}, "Label3", Value(1440, 720),
     "NEXT 5>6>7", {11760, 1560}, 6, "BACK 3<4<5", 4,
     "Image5", {18840, 720}, 1, 2,
     {{{"Image2", {360, 2040}, "guns", "Updateguns"},
       {"Image1", {11760, 2040}, "seven", "UpdateSeven"},
       {"Image3", {360, 6720}, "Traffic", "UpdateTraffic"},
       {"Image4", {11760, 6720}, "Geometry", "UpdateGeometry"}}}},
    {6, window_names::kCatalogPages[5], "Game Android", true, true, artwork::kPageWindow,
     {0, 0, 20730, 1335}, kNewsA,
     "Label2", {360, 720}, "Label3", Value(1440, 720),
     "NEXT 6>7>8", {11760, 1560}, 7, "BACK 4<5<6", 5,
     "Image5", {18840, 720}, 1, 2,
     {{{"Image2", {360, 2040}, "Kingdom", "UpdateKingdom"},
       {"Image1", {11760, 2040}, "Dungeon", "UpdateDungeon"},
       {"Image3", {360, 6720}, "Ninja", "UpdateNinjas"},
       {"Image4", {11760, 6720}, "Tavrel", "UpdateTavrel"}}}},
    // The last page: there is no page 8, and Winter Racing has screenshots but no download yet.
    {7, window_names::kCatalogPages[6], "Form2", false, false, artwork::kPageWindow,
     {0, 0, 20730, 1335}, kNewsA,
     "Label2", {360, 720}, "Label3", Value(1440, 720),
     "NEXT 7>8>9", {11760, 1560}, 0, "BACK <5<6<7", 6,
     "Image5", {18840, 720}, 1, 2,
     {{{"Image2", {360, 2040}, "W2K", "Updatew2k"},
       {"Image1", {11760, 2040}, "McStory", "UpdateStory"},
       {"Image3", {360, 6720}, "WinterRacing", nullptr},
       {"Image4", {11760, 6720}, "Marvel", "UpdateMarvel"}}}},
}};
// clang-format on

}  // namespace

// A fixed-extent view over the static table. It stays valid for the whole run, and its size, 7, is
// part of the type, so callers can loop over every page without a separate count.
std::span<const PageSpec, kPageCount> Pages() {
    return kPages;
}

// Page 1 is row 0. at() checks the index, so 0, 8 or a negative number throws std::out_of_range
// rather than reading past the table. A negative number converts to a huge size_t, which at()
// rejects the same way.
const PageSpec& Page(int number) {
    return kPages.at(static_cast<std::size_t>(number - 1));
}

// Copies the name into a string the caller owns. An out-of-range number throws, as it does in
// Page.
std::string PageWindowName(int number) {
    return Page(number).window;
}

}  // namespace qf::catalog
