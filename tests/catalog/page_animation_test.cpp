// The three timers of a page: news-line ticker, screenshot slideshow and clock.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>

#include "catalog/catalog_fixture.h"
#include "catalog/clock_text.h"
#include "catalog/news_line_colour.h"
#include "catalog/slideshow.h"
#include "platform/paths.h"

namespace qf {
namespace {

using catalog::TilePlace;
using catalog_test::CatalogTest;
using catalog_test::ShotSize;

// ---- Ticker -------------------------------------------------------------------------------

using TickerTest = CatalogTest;

// The ticker checks the position before it moves the line. After 208 ticks the left edge is 120 −
// 20800 = −20680, so the right edge is at 50. Tick 209 moves it to −20780 (right edge at −50), and
// tick 210 sees the edge at or below zero and wraps.
TEST_F(TickerTest, PageOneNewsLineWrapsOnThe210thTick) {
    CatalogPage& page = OpenPage(1);
    Label news = page.NewsLine();
    // This is the page window's outer width in twips. A wrapped line starts 100 twips inside that
    // width.
    const int outer = page.Peer()->OuterWidthTwips();
    ASSERT_GT(outer, 0);
    for (int tick = 0; tick < 209; ++tick) page.TickerTimer()->Fire();
    EXPECT_EQ(news.Left(), -20780);
    page.TickerTimer()->Fire();
    EXPECT_EQ(news.Left(), outer - 100);
    // On the screen: 100 twips, on the page's scale, inside the screen's right edge.
    EXPECT_NEAR(NativeWidget(news)->x(),
                NativeWindow(page)->width() - 100 * catalog_test::ScaleOf(page) / kTwipsPerPixel,
                1);
    EXPECT_EQ(news.Top(), 0);
}

// The wrap point follows each page's design width of its news line.
class TickerWrapTest : public CatalogTest,
                       public ::testing::WithParamInterface<std::pair<int, int>> {};

// With one twip still showing, the tick moves the line to −width − 99 even though it is then past
// zero. Only a right edge already at zero before the tick wraps the line.
TEST_P(TickerWrapTest, LineWhoseRightEdgeReachesZeroWrapsOnThatTick) {
    const auto [number, width] = GetParam();
    CatalogPage& page = OpenPage(number);
    Label news = page.NewsLine();
    EXPECT_EQ(news.Width(), width);
    const int outer = page.Peer()->OuterWidthTwips();
    news.SetLeft(-width + 1);  // one twip still inside
    page.TickerTimer()->Fire();
    EXPECT_EQ(news.Left(), -width - 99);
    news.SetLeft(-width);  // left + width == 0
    page.TickerTimer()->Fire();
    EXPECT_EQ(news.Left(), outer - 100);
}

INSTANTIATE_TEST_SUITE_P(AllPages, TickerWrapTest,
                         ::testing::Values(std::pair{1, 20730}, std::pair{2, 40410},
                                           std::pair{3, 30730}, std::pair{4, 20730},
                                           std::pair{5, 20730}, std::pair{6, 20730},
                                           std::pair{7, 20730}));

// |draws| are the values the fake random source returns, in order. |drawsUsed| is how many of them
// one ticker tick consumes.
struct ColourCase {
    const char* name;
    int page;
    std::vector<float> draws;
    QColor colour;
    std::size_t drawsUsed;
};

void PrintTo(const ColourCase& c, std::ostream* os) {
    *os << c.name;
}

class TickerColourTest : public CatalogTest, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(TickerColourTest, RandomDrawsScaleToTheNewsLineColour) {
    const ColourCase& c = GetParam();
    services.fakeRandom.values = c.draws;
    CatalogPage& page = OpenPage(c.page);
    // |next| is the index of the next draw to be returned. A value of 0 here shows that opening a
    // page consumes no draws.
    ASSERT_EQ(services.fakeRandom.next, 0u) << "opening a page draws nothing";
    page.TickerTimer()->Fire();
    EXPECT_EQ(catalog_test::TextColour(page.NewsLine()), c.colour);
    EXPECT_EQ(services.fakeRandom.next, c.drawsUsed);
}

// The expected colours are the draws scaled by 100 (red) and 10 (green) on page 1, and by 250
// (red) on the other pages, with halves rounded to even. For example, 0.125 × 100 = 12.5 gives 12,
// 0.375 × 100 = 37.5 gives 38, and 0.25 × 250 = 62.5 gives 62. 0.99999994 is the largest float
// below 1, and 0.99999994 × 250 gives 250.
const ColourCase kColours[] = {
    {"PageOneZero", 1, {0.0f, 0.0f}, QColor(0, 0, 0), 2},
    {"PageOneTiesGoToEven", 1, {0.125f, 0.25f}, QColor(12, 2, 0), 2},
    {"PageOneTiesGoToEvenUpwards", 1, {0.375f, 0.75f}, QColor(38, 8, 0), 2},
    {"PageOneRedFirstThenGreen", 1, {0.5f, 0.3f}, QColor(50, 3, 0), 2},
    {"PageOneHighestDraw", 1, {0.99999994f, 0.99999994f}, QColor(100, 10, 0), 2},
    {"PageTwoHalf", 2, {0.5f}, QColor(125, 0, 0), 1},
    {"PageThreeTieGoesToEven", 3, {0.25f}, QColor(62, 0, 0), 1},
    {"PageFourTieGoesToEvenUpwards", 4, {0.75f}, QColor(188, 0, 0), 1},
    {"PageSevenHighestDraw", 7, {0.99999994f}, QColor(250, 0, 0), 1},
};
INSTANTIATE_TEST_SUITE_P(Table, TickerColourTest, ::testing::ValuesIn(kColours),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NewsLineColour, StaysWithinItsPagesRangeForEveryDraw) {
    // Sweep the draws over [0, 1): page 1 never goes beyond red 100 and green 10, the other
    // pages never beyond red 250, and only page 1 has any green; blue is never used.
    test::FakeRandom random;
    random.values.clear();
    // The draws are 4096 evenly spaced values in [0, 1), plus the largest float below 1.
    for (int i = 0; i < 4096; ++i) random.values.push_back(static_cast<float>(i) / 4096.0f);
    random.values.push_back(0.99999994f);
    // The array is indexed by page number, so row 0 stays unused.
    int maxima[8][3] = {};
    for (int page = 1; page <= 7; ++page) {
        // The draw index is reset for each page, so every page sees the same series of draws.
        random.next = 0;
        for (std::size_t draw = 0; draw < random.values.size(); ++draw) {
            const Colour colour = NewsLineColour(page, random);
            // Every draw has to produce an explicit RGB colour, never a system colour.
            ASSERT_FALSE(colour.IsSystem());
            maxima[page][0] = std::max<int>(maxima[page][0], colour.Red());
            maxima[page][1] = std::max<int>(maxima[page][1], colour.Green());
            maxima[page][2] = std::max<int>(maxima[page][2], colour.Blue());
        }
    }
    EXPECT_EQ(maxima[1][0], 100);
    EXPECT_EQ(maxima[1][1], 10);
    EXPECT_EQ(maxima[1][2], 0);
    for (int page = 2; page <= 7; ++page) {
        EXPECT_EQ(maxima[page][0], 250);
        EXPECT_EQ(maxima[page][1], 0);
        EXPECT_EQ(maxima[page][2], 0);
    }
}

// ---- Slideshow ----------------------------------------------------------------------------

TEST(SlideIndex, RunsTwoThreeFourThenOneAgain) {
    // After picture 4 the index goes back to 1.
    EXPECT_EQ(NextSlideIndex(1), 2);
    EXPECT_EQ(NextSlideIndex(2), 3);
    EXPECT_EQ(NextSlideIndex(3), 4);
    EXPECT_EQ(NextSlideIndex(4), 1);
}

// A folder already on disk is found whatever the case of its name, as with "Legacy" and "image". A
// folder that does not exist keeps the name as given. Numbers are written as they are, so 12 gives
// gbr12.jpg.
TEST(ThumbnailPath, NamesGbrNumberJpgInTheTilesFolderWithoutRegardToCase) {
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("image/legacy")));
    const std::filesystem::path folder = root.path().toStdString();
    EXPECT_EQ(ThumbnailPath(folder, "Legacy", 3), folder / "image" / "legacy" / "gbr3.jpg");
    EXPECT_EQ(ThumbnailPath(folder, "gta", 12), folder / "image" / "gta" / "gbr12.jpg");
}

class SlideshowTest : public CatalogTest, public ::testing::WithParamInterface<int> {};

TEST_P(SlideshowTest, EveryTileShowsPictureOneThenTwoThreeFourOneEveryTick) {
    CatalogPage& page = OpenPage(GetParam());
    // Each page shows four folders, so page p starts at folder index (p − 1) × 4.
    const int firstFolder = (GetParam() - 1) * 4;
    for (const int expected : {1, 2, 3, 4, 1, 2}) {
        SCOPED_TRACE(expected);
        EXPECT_EQ(page.SlideIndex(), expected);
        for (int place = 0; place < 4; ++place) {
            const TilePlace at = static_cast<TilePlace>(place);
            const Image tile = page.Tile(at);
            // The tile takes the picture's design size with its border around it; the pixels
            // fill its inside on this screen.
            EXPECT_EQ(QSize(tile.Width(), tile.Height()),
                      (ShotSize(firstFolder + place, expected) + QSize(2, 2)) * kTwipsPerPixel);
            const Picture shown = page.TilePicture(at);
            // The picture is decoded at the tile's inner pixel size on this screen, not at the
            // picture's own size.
            EXPECT_EQ(QSize(shown.Width(), shown.Height()), catalog_test::InsideSize(tile));
        }
        page.SlideshowTimer()->Fire();
    }
}

INSTANTIATE_TEST_SUITE_P(AllPages, SlideshowTest, ::testing::Range(1, 8));

// A screenshot decoded straight at a smaller size looks like the whole picture scaled down:
// mean and worst difference per channel, over a picture with edges, gradients and stripes.
TEST(LoadThumbnail, DecodedAtTheShownSizeLooksLikeTheWholePictureScaledDown) {
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("Image/gta")));
    // This is an arbitrary size that does not divide evenly into any of the shown sizes, so every
    // scaled size needs resampling.
    const QSize own(553, 233);
    // Like a game screenshot: a sky and ground in gradients, bars and a disc with sharp edges.
    QImage picture(own, QImage::Format_RGB32);
    for (int y = 0; y < own.height(); ++y) {
        for (int x = 0; x < own.width(); ++x) {
            const bool sky = y < own.height() / 2;
            picture.setPixelColor(
                x, y, sky ? QColor(60, 120 + y / 2, 230) : QColor(40 + x / 5, 150, 60 + y / 4));
        }
    }
    {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        for (int bar = 0; bar < 8; ++bar) {
            painter.fillRect(30 + bar * 60, 130, 24, 80, bar % 2 ? Qt::yellow : Qt::darkRed);
        }
        painter.setBrush(Qt::white);
        painter.drawEllipse(QPoint(420, 60), 40, 40);
    }
    const QString path = root.filePath(QStringLiteral("Image/gta/gbr1.jpg"));
    ASSERT_TRUE(picture.save(path, "JPG", 85));
    // The reference is the decoded file and not |picture|, because saving as JPEG loses detail.
    const QImage whole = QImage(path).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(whole.size(), own);

    // The page's scale at 1920 x 1080, 1366 x 768, 800 x 600, and a quarter.
    catalog_test::PictureWindow window;
    for (const QSize shown : {own, QSize(393, 166), QSize(230, 97), QSize(138, 58)}) {
        SCOPED_TRACE(testing::Message() << shown.width() << " x " << shown.height());
        PictureSize asked;
        const Thumbnail thumbnail =
            LoadThumbnail(root.path().toStdString(), "gta", 1, [&](PictureSize size) {
                asked = size;
                return PictureSize{shown.width(), shown.height()};
            });
        EXPECT_EQ(asked, (PictureSize{own.width(), own.height()}));
        EXPECT_EQ(thumbnail.ownSize, (PictureSize{own.width(), own.height()}));
        ASSERT_EQ(QSize(thumbnail.pixels.Width(), thumbnail.pixels.Height()), shown);
        // The pixels are read back through a window, so they are compared as the screen gets them.
        const QImage decoded = window.Pixels(thumbnail.pixels);
        ASSERT_EQ(decoded.size(), shown);
        const QImage scaled = whole.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        double total = 0;
        int worst = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                const QRgb a = decoded.pixel(x, y);
                const QRgb b = scaled.pixel(x, y);
                for (const int d :
                     {qRed(a) - qRed(b), qGreen(a) - qGreen(b), qBlue(a) - qBlue(b)}) {
                    total += std::abs(d);
                    worst = std::max(worst, std::abs(d));
                }
            }
        }
        // This is the mean over all three channels of every pixel.
        const double mean = total / (3.0 * shown.width() * shown.height());
        EXPECT_LT(mean, 4.0);
        EXPECT_LT(worst, 160);  // at the sharp edges, which the two ways blur differently
        // At the picture's own size no scaling takes place, so the decode must match the full
        // decode exactly.
        if (shown == own) {
            EXPECT_EQ(decoded, whole);
        }
    }
}

TEST(LoadThumbnail, MissingOrUnreadablePictureGivesNone) {
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("Image/gta")));
    QFile broken(root.filePath(QStringLiteral("Image/gta/gbr2.jpg")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    // Picture 1 does not exist and picture 2 is not an image. Neither case may ask for a size.
    for (const int number : {1, 2}) {
        bool asked = false;
        const Thumbnail thumbnail =
            LoadThumbnail(root.path().toStdString(), "gta", number, [&asked](PictureSize) {
                asked = true;
                return PictureSize{10, 10};
            });
        EXPECT_TRUE(thumbnail.pixels.IsNull()) << number;
        // Nothing to size when there is no picture.
        EXPECT_FALSE(asked) << number;
    }
}

// A program folder of its own, whose pictures the test removes and replaces.
class SlideshowFilesTest : public CatalogTest {
protected:
    // The test gets its own copy of the screenshots because the suite's folder is created once and
    // shared by every test. Removing or replacing files there would break later tests.
    SlideshowFilesTest() {
        catalog_test::WriteScreenshots(own.path());
        services.programFolder = own.path().toStdString();
    }
    QString Shot(const char* folder, int number) const {
        return own.filePath(
            QStringLiteral("Image/%1/gbr%2.jpg").arg(QLatin1String(folder)).arg(number));
    }
    QTemporaryDir own;
};

TEST_F(SlideshowFilesTest, MissingPictureKeepsThePreviousOneAndTheShowGoesOn) {
    // On page 1 the tiles are, in order, gta, rise, injustice and casino, which are folders 0 to
    // 3.
    ASSERT_TRUE(QFile::remove(Shot("rise", 3)));
    ASSERT_TRUE(QFile::remove(Shot("casino", 1)));
    QFile broken(Shot("gta", 3));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("not a picture");
    broken.close();

    CatalogPage& page = OpenPage(1);
    const Image casino = page.Tile(TilePlace::BottomRight);
    // No picture yet: the empty frame at its design size, still a tile that can be clicked.
    EXPECT_TRUE(page.TilePicture(TilePlace::BottomRight).IsNull());
    // 8295 × 3495 twips is the empty tile's design size, used while the tile has no picture.
    EXPECT_EQ(casino.Width(), 8295);
    EXPECT_EQ(casino.Height(), 3495);
    catalog_test::Click(casino);
    EXPECT_EQ(OpenNames(), (catalog_test::Names{"GameAndroid", "Casino"}));

    page.SlideshowTimer()->Fire();  // 2
    // On the cycle to picture 3, gta's file is broken and rise's is missing. Both keep picture 2,
    // while injustice and casino show picture 3.
    page.SlideshowTimer()->Fire();  // 3: gta and rise have none
    EXPECT_EQ(catalog_test::ShownShotSize(page.Tile(TilePlace::TopLeft)), ShotSize(0, 2));
    EXPECT_EQ(catalog_test::ShownShotSize(page.Tile(TilePlace::TopRight)), ShotSize(1, 2));
    EXPECT_EQ(catalog_test::ShownShotSize(page.Tile(TilePlace::BottomLeft)), ShotSize(2, 3));
    EXPECT_EQ(catalog_test::ShownShotSize(casino), ShotSize(3, 3));
    page.SlideshowTimer()->Fire();  // 4
    EXPECT_EQ(catalog_test::ShownShotSize(page.Tile(TilePlace::TopRight)), ShotSize(1, 4));
    EXPECT_EQ(page.SlideIndex(), 4);
}

// A picture of one colour as JPEG bytes, padded to |size| bytes (readers stop at its end).
QByteArray JpegOfColour(QColor colour, qsizetype size) {
    QImage image(ShotSize(0, 1), QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    if (bytes.size() < size) bytes.append(size - bytes.size(), '\0');
    return bytes;
}

TEST_F(SlideshowFilesTest, PicturesAreReadAfreshOnEveryCycle) {
    // The replacement has the same name, size in bytes, picture size and modification time:
    // only reading the file again shows it.
    const QString path = Shot("gta", 1);
    const QByteArray red = JpegOfColour(Qt::red, 2000);
    const QByteArray blue = JpegOfColour(Qt::blue, 2000);
    ASSERT_EQ(red.size(), blue.size());
    auto write = [&path](const QByteArray& bytes) {
        QFile file(path);
        // An ASSERT is allowed here because the lambda returns void. gtest only accepts ASSERT_*
        // in functions that return void.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    };
    write(red);
    const QDateTime modified = QFileInfo(path).lastModified();

    CatalogPage& page = OpenPage(1);
    // What the tile shows on the screen, at the middle of its inside.
    auto centre = [&page] {
        const QImage shown = catalog_test::TileInside(page.Tile(TilePlace::TopLeft));
        return shown.pixelColor(shown.width() / 2, shown.height() / 2);
    };
    EXPECT_GT(centre().red(), 200);
    write(blue);
    {
        QFile file(path);
        // Qt sets a file's time only on an open file, so the blue file is opened again just to
        // restore its modification time.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    }
    ASSERT_EQ(QFileInfo(path).lastModified(), modified);
    ASSERT_EQ(QFileInfo(path).size(), red.size());

    // Four ticks take the index 1→2→3→4→1, so picture 1 is loaded again.
    for (int tick = 0; tick < 4; ++tick) page.SlideshowTimer()->Fire();
    EXPECT_EQ(page.SlideIndex(), 1);
    EXPECT_GT(centre().blue(), 200);
    EXPECT_LT(centre().red(), 60);
}

TEST_F(SlideshowFilesTest, NoPicturesAtAllLeavesEmptyTilesAndARunningPage) {
    // This folder does not exist, so every load in every cycle fails.
    services.programFolder = own.filePath(QStringLiteral("nothing-here")).toStdString();
    CatalogPage& page = OpenPage(6);
    for (int tick = 0; tick < 5; ++tick) page.SlideshowTimer()->Fire();
    for (int place = 0; place < 4; ++place) {
        const TilePlace at = static_cast<TilePlace>(place);
        EXPECT_TRUE(page.TilePicture(at).IsNull());
        EXPECT_EQ(page.Tile(at).Width(), 8295);
    }
    EXPECT_TRUE(page.IsVisible());
}

// ---- Clock --------------------------------------------------------------------------------

struct ClockCase {
    double seconds;
    const char* text;
};

void PrintTo(const ClockCase& c, std::ostream* os) {
    *os << c.seconds << " s";
}

class ClockTextTest : public ::testing::TestWithParam<ClockCase> {};

TEST_P(ClockTextTest, TwentyFourHourClockWithTwoDigitsEach) {
    EXPECT_EQ(ClockText(GetParam().seconds), GetParam().text);
}

// Fractions of a second are truncated, not rounded. 86400 wraps to the next day, and negative
// values count back from midnight. Values far beyond any integer still give a time of day.
const ClockCase kClockCases[] = {
    {0.0, "00:00:00"},
    {86399.0, "23:59:59"},
    {86399.999, "23:59:59"},  // fractions never round up into the next second (or day)
    {9 * 3600 + 5 * 60 + 3, "09:05:03"},
    {21 * 3600 + 5 * 60 + 3, "21:05:03"},
    {12 * 3600 + 0.5, "12:00:00"},
    {3599.9, "00:59:59"},
    {86400.0, "00:00:00"},  // a clock that reports the end of the day has started the next
    {-1.0, "23:59:59"},
    {1e19, "17:46:40"},  // beyond any integer of the clock's: still a time of day
    {-1e19, "06:13:20"},
};
INSTANTIATE_TEST_SUITE_P(Table, ClockTextTest, ::testing::ValuesIn(kClockCases));

using ClockTest = CatalogTest;

TEST_F(ClockTest, ReadsCLockUntilTheFirstTickThenTheTimeOfDay) {
    // The clock is read at the tick: 3.75 seconds shows as 03. Setting the clock back to 0 before
    // the second tick gives 00:00:00.
    services.fakeClock.seconds = 21 * 3600 + 5 * 60 + 3.75;
    CatalogPage& page = OpenPage(4);
    // "CLock" is the label's design text, which stays until the first tick.
    EXPECT_EQ(page.ClockLabel().Caption(), "CLock");
    page.ClockTimer()->Fire();
    EXPECT_EQ(page.ClockLabel().Caption(), "21:05:03");
    EXPECT_EQ(catalog_test::WidgetText(page.ClockLabel()), QStringLiteral("21:05:03"));
    services.fakeClock.seconds = 0;
    page.ClockTimer()->Fire();
    EXPECT_EQ(page.ClockLabel().Caption(), "00:00:00");
}

}  // namespace
}  // namespace qf
