// The four tiles of each page: place, screenshot folder, and the download dialog each opens.
#include <gtest/gtest.h>

#include <algorithm>

#include "catalog/catalog_fixture.h"

namespace qf {
namespace {

using catalog::TilePlace;
using catalog_test::CatalogTest;
using catalog_test::Click;
using catalog_test::Names;
using catalog_test::ShotSize;

// One row per tile: the page, the corner, the control name, the design left and top in twips, the
// folder its screenshots come from, and the dialog a click opens.
struct TileCase {
    int page;
    TilePlace place;
    const char* control;
    int left, top;
    const char* folder;
    const char* dialog;  // null: the tile opens nothing
};

// Prints a failing case as its page number and folder, which together pick out one row.
void PrintTo(const TileCase& c, std::ostream* os) {
    *os << "page " << c.page << " " << c.folder;
}

// Short names for the four corners keep each table row on one line.
constexpr TilePlace TL = TilePlace::TopLeft;
constexpr TilePlace TR = TilePlace::TopRight;
constexpr TilePlace BL = TilePlace::BottomLeft;
constexpr TilePlace BR = TilePlace::BottomRight;

// Seven pages of four tiles make 28 rows, and only page 7's WinterRacing tile has no dialog, which
// leaves 27. Control names do not follow the corners: page 3's bottom right is Image5. Folder and
// dialog names must match the fixture's exactly.
const TileCase kTiles[] = {
    {1, TL, "Image2", 480, 2040, "gta", "Updategta"},
    {1, TR, "Image3", 11760, 2040, "rise", "ApdateRise"},
    {1, BL, "Image1", 480, 6480, "injustice", "UpdateInjustice"},
    {1, BR, "Image4", 11760, 6480, "casino", "Casino"},
    {2, TL, "Image2", 360, 2040, "Cyberlord", "Cyberlord"},
    {2, TR, "Image1", 11760, 2040, "leos", "Leos"},
    {2, BL, "Image3", 360, 6600, "motor", "UpdateMotor"},
    {2, BR, "Image4", 11760, 6600, "realsteel", "UpdateReal"},
    {3, TL, "Image2", 360, 2040, "Legacy", "UpdateLegacy"},
    {3, TR, "Image1", 11880, 2040, "minecraft", "UpdateMinecraft"},
    {3, BL, "Image4", 360, 6720, "build", "UpdateBuild"},
    {3, BR, "Image5", 11880, 6720, "genesis", "UpdateGenesis"},
    {4, TL, "Image2", 360, 2040, "chrono", "UpdateCrhono"},
    {4, TR, "Image1", 11760, 2040, "needforspeed", "UpdateSpeed"},
    {4, BL, "Image3", 360, 6720, "adventure", "UpdateAdventure"},
    {4, BR, "Image4", 11760, 6720, "coc", "UpdateCoc"},
    {5, TL, "Image2", 360, 2040, "guns", "Updateguns"},
    {5, TR, "Image1", 11760, 2040, "seven", "UpdateSeven"},
    {5, BL, "Image3", 360, 6720, "Traffic", "UpdateTraffic"},
    {5, BR, "Image4", 11760, 6720, "Geometry", "UpdateGeometry"},
    {6, TL, "Image2", 360, 2040, "Kingdom", "UpdateKingdom"},
    {6, TR, "Image1", 11760, 2040, "Dungeon", "UpdateDungeon"},
    {6, BL, "Image3", 360, 6720, "Ninja", "UpdateNinjas"},
    {6, BR, "Image4", 11760, 6720, "Tavrel", "UpdateTavrel"},
    {7, TL, "Image2", 360, 2040, "W2K", "Updatew2k"},
    {7, TR, "Image1", 11760, 2040, "McStory", "UpdateStory"},
    {7, BL, "Image3", 360, 6720, "WinterRacing", nullptr},
    {7, BR, "Image4", 11760, 6720, "Marvel", "UpdateMarvel"},
};

class TileTest : public CatalogTest, public ::testing::WithParamInterface<TileCase> {
protected:
    // Position of this row's folder among the fixture's folders. The first test requires it to be
    // non-negative before passing it to ShotSize.
    int FolderIndex() const { return catalog_test::FolderIndex(GetParam().folder); }
};

TEST_P(TileTest, ShowsItsFoldersFirstScreenshotAtItsPlace) {
    const TileCase& c = GetParam();
    ASSERT_GE(FolderIndex(), 0);
    CatalogPage& page = OpenPage(c.page);
    const Image tile = page.Tile(c.place);
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile.Name(), c.control);
    // Pixel size of the folder's first screenshot file; the tile's design size is built from it.
    const QSize shot = ShotSize(FolderIndex(), 1);
    // Its pixels are decoded at the size its inside has on this screen.
    const Picture picture = page.TilePicture(c.place);
    ASSERT_FALSE(picture.IsNull());
    // The picture is decoded at the tile's inside size on this screen, not at the file's own size.
    EXPECT_EQ(QSize(picture.Width(), picture.Height()), catalog_test::InsideSize(tile));
    // The tile takes the picture's size, its border around it, at its design place.
    EXPECT_EQ(catalog_test::DesignRect(tile),
              QRect(c.left, c.top, (shot.width() + 2) * kTwipsPerPixel,
                    (shot.height() + 2) * kTwipsPerPixel));
    // A one-pixel box line around the picture.
    const QImage shown = catalog_test::Grab(tile);
    // A width above 2 puts column 1 inside the border, so the next two checks read the border line
    // and then the picture.
    ASSERT_GT(shown.width(), 2);
    EXPECT_LT(qGray(shown.pixel(0, shown.height() / 2)), 60);
    // One column in, the pixel must have a blue channel above 150, apart from the dark border at
    // column 0.
    EXPECT_GT(qBlue(shown.pixel(1, shown.height() / 2)), 150);
    // Its lit frame lies around it, 90 twips on every side.
    EXPECT_EQ(catalog_test::DesignRect(page.TileFrame(c.place)),
              QRect(c.left - 90, c.top - 90, (shot.width() + 2) * kTwipsPerPixel + 180,
                    (shot.height() + 2) * kTwipsPerPixel + 180));
}

// A click adds the tile's dialog after the page and leaves the page open. A tile with no dialog
// keeps the arrow cursor and changes nothing.
TEST_P(TileTest, ClickOpensItsDialogOnTopOfThePage) {
    const TileCase& c = GetParam();
    CatalogPage& page = OpenPage(c.page);
    // The hand shows only over a tile that opens something.
    EXPECT_EQ(NativeWidget(page.Tile(c.place))->cursor().shape(),
              c.dialog ? Qt::PointingHandCursor : Qt::ArrowCursor);
    Click(page.Tile(c.place));
    Names expected{page.Name()};
    if (c.dialog) expected.push_back(c.dialog);
    EXPECT_EQ(OpenNames(), expected);
    EXPECT_TRUE(page.IsOpen());
}

INSTANTIATE_TEST_SUITE_P(AllTiles, TileTest, ::testing::ValuesIn(kTiles), [](const auto& info) {
    return "Page" + std::to_string(info.param.page) + "_" + info.param.folder;
});

using TileTableTest = CatalogTest;

// Checks the table against the fixture: sorted, the 27 dialog names from the rows equal the full
// dialog list. Because the list is sorted, adjacent_find finding no repeat means no dialog is
// reached from two tiles.
TEST_F(TileTableTest, TwentySevenTilesOpenTwentySevenDialogsEachOnce) {
    Names opened;
    for (const TileCase& c : kTiles) {
        if (c.dialog) opened.push_back(c.dialog);
    }
    std::sort(opened.begin(), opened.end());
    Names dialogs = catalog_test::DialogNames();
    std::sort(dialogs.begin(), dialogs.end());
    EXPECT_EQ(opened, dialogs);
    EXPECT_EQ(std::adjacent_find(opened.begin(), opened.end()), opened.end());
}

using TileClickTest = CatalogTest;

// Clicking the gta tile again after the rise tile opens no second Updategta. The open list keeps
// one entry per dialog, in the order of first opening, and both dialogs stay visible.
TEST_F(TileClickTest, SameTileTwiceLeavesOneDialogInFront) {
    CatalogPage& page = OpenPage(1);
    Click(page.Tile(TilePlace::TopLeft));
    Click(page.Tile(TilePlace::TopRight));
    Click(page.Tile(TilePlace::TopLeft));
    EXPECT_EQ(OpenNames(), (Names{"GameAndroid", "Updategta", "ApdateRise"}));
    EXPECT_TRUE(windows.Find("Updategta")->IsVisible());
    EXPECT_TRUE(windows.Find("ApdateRise")->IsVisible());
}

// With the fixture's dialog list emptied, page 2's bottom-right tile finds no dialog to open. The
// page stays alone and open, and one slideshow tick still moves the slide index to 2.
TEST_F(TileClickTest, DialogThatDoesNotExistOpensNothingAndThePageGoesOn) {
    dialogs.clear();  // no download dialogs in this program
    CatalogPage& page = OpenPage(2);
    Click(page.Tile(TilePlace::BottomRight));
    EXPECT_EQ(OpenNames(), Names{"GameAndroid2"});
    page.SlideshowTimer()->Fire();
    EXPECT_EQ(page.SlideIndex(), 2);
}

}  // namespace
}  // namespace qf
