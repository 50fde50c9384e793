// The four tiles of each page: place, screenshot folder, and the download dialog each opens.
#include <gtest/gtest.h>

#include "catalog/catalog_fixture.h"
#include "platform/units.h"

namespace qf {
namespace {

using catalog::TilePlace;
using test::CatalogTest;
using test::Click;
using test::ShotSize;

struct TileCase {
    int page;
    TilePlace place;
    const char* control;
    int left, top;
    const char* folder;
    const char* dialog;  // null: the tile opens nothing
};

void PrintTo(const TileCase& c, std::ostream* os) {
    *os << "page " << c.page << " " << c.folder;
}

constexpr TilePlace TL = TilePlace::TopLeft;
constexpr TilePlace TR = TilePlace::TopRight;
constexpr TilePlace BL = TilePlace::BottomLeft;
constexpr TilePlace BR = TilePlace::BottomRight;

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
    int FolderIndex() const {
        return static_cast<int>(
            test::TileFolders().indexOf(QString::fromLatin1(GetParam().folder)));
    }
};

TEST_P(TileTest, ShowsItsFoldersFirstScreenshotAtItsPlace) {
    const TileCase& c = GetParam();
    ASSERT_GE(FolderIndex(), 0);
    CatalogPage& page = OpenPage(c.page);
    QLabel* tile = page.Tile(c.place);
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->objectName(), QString::fromLatin1(c.control));
    EXPECT_EQ(tile->frameShape(), QFrame::Box);
    EXPECT_EQ(tile->frameWidth(), 1);
    const QSize shot = ShotSize(FolderIndex(), 1);
    // Its pixels are decoded at the size its inside has on this screen.
    EXPECT_EQ(tile->pixmap().size(), tile->contentsRect().size());
    // The tile takes the picture's size, its border around it, at its design place.
    EXPECT_EQ(test::DesignRect(tile), QRect(c.left, c.top, (shot.width() + 2) * kTwipsPerPixel,
                                            (shot.height() + 2) * kTwipsPerPixel));
    EXPECT_EQ(LeftTwips(tile), c.left);
    EXPECT_EQ(TopTwips(tile), c.top);
}

TEST_P(TileTest, ClickOpensItsDialogOnTopOfThePage) {
    const TileCase& c = GetParam();
    CatalogPage& page = OpenPage(c.page);
    // The hand shows only over a tile that opens something.
    EXPECT_EQ(page.Tile(c.place)->cursor().shape(),
              c.dialog ? Qt::PointingHandCursor : Qt::ArrowCursor);
    Click(page.Tile(c.place));
    QStringList expected{page.Name()};
    if (c.dialog) expected << QString::fromLatin1(c.dialog);
    EXPECT_EQ(OpenNames(), expected);
    EXPECT_TRUE(page.IsOpen());
}

INSTANTIATE_TEST_SUITE_P(AllTiles, TileTest, ::testing::ValuesIn(kTiles), [](const auto& info) {
    return "Page" + std::to_string(info.param.page) + "_" + info.param.folder;
});

using TileTableTest = CatalogTest;

TEST_F(TileTableTest, TwentySevenTilesOpenTwentySevenDialogsEachOnce) {
    QStringList opened;
    for (const TileCase& c : kTiles) {
        if (c.dialog) opened << QString::fromLatin1(c.dialog);
    }
    opened.sort();
    QStringList dialogs = test::DialogNames();
    dialogs.sort();
    EXPECT_EQ(opened, dialogs);
    EXPECT_EQ(opened.removeDuplicates(), 0);
}

using TileClickTest = CatalogTest;

TEST_F(TileClickTest, SameTileTwiceLeavesOneDialogInFront) {
    CatalogPage& page = OpenPage(1);
    Click(page.Tile(TilePlace::TopLeft));
    Click(page.Tile(TilePlace::TopRight));
    Click(page.Tile(TilePlace::TopLeft));
    EXPECT_EQ(OpenNames(), (QStringList{"GameAndroid", "Updategta", "ApdateRise"}));
    EXPECT_TRUE(windows.Find(QStringLiteral("Updategta"))->IsVisible());
    EXPECT_TRUE(windows.Find(QStringLiteral("ApdateRise"))->IsVisible());
}

TEST_F(TileClickTest, DialogThatDoesNotExistOpensNothingAndThePageGoesOn) {
    dialogs.clear();  // no download dialogs in this program
    CatalogPage& page = OpenPage(2);
    Click(page.Tile(TilePlace::BottomRight));
    EXPECT_EQ(OpenNames(), QStringList{"GameAndroid2"});
    page.SlideshowTimer()->Fire();
    EXPECT_EQ(page.SlideIndex(), 2);
}

}  // namespace
}  // namespace qf
