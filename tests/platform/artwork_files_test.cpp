// The build lays out a complete program folder; these checks make sure every picture the
// windows read is there, readable and of the size the windows are laid out for.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSet>
#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/artwork.h"
#include "platform/paths.h"
#include "platform/ui_qt/qt_strings.h"

namespace qf {
namespace {

// Resolves a path relative to the program folder that the build lays out, through ProgramPath with
// QUILLFERN_PROGRAM_DIR; the relative part is handed over as the UTF-8 bytes of toStdString.
QString InProgramFolder(const QString& relative) {
    return ToQString(ProgramPath(QUILLFERN_PROGRAM_DIR, relative.toStdString()));
}

// A picture of the program folder and the width and height in pixels the windows expect it to
// have.
struct ArtworkCase {
    const char* file;
    int width;
    int height;
};

// Lets gtest name a failing case by its file instead of dumping the struct's bytes.
void PrintTo(const ArtworkCase& c, std::ostream* os) {
    *os << c.file;
}

constexpr ArtworkCase kArtwork[] = {
    {artwork::kStartupBackground, 840, 400}, {artwork::kMenuArtwork, 1572, 780},
    {artwork::kMenuWindow, 1920, 1080},      {artwork::kPageWindow, 1920, 1080},
    {artwork::kPage4Window, 1920, 1080},     {artwork::kPageButton, 137, 25},
    {artwork::kProgramIcon, 64, 64},
};

class ArtworkFile : public ::testing::TestWithParam<ArtworkCase> {};

// The assertion stops the case before the size checks, since a file that fails to load would only
// be reported as a wrong size.
TEST_P(ArtworkFile, LoadsAtItsLayoutSize) {
    const QString path = InProgramFolder(QString::fromLatin1(GetParam().file));
    const QImage image(path);
    ASSERT_FALSE(image.isNull()) << path.toStdString();
    EXPECT_EQ(image.width(), GetParam().width);
    EXPECT_EQ(image.height(), GetParam().height);
}

INSTANTIATE_TEST_SUITE_P(ProgramFolder, ArtworkFile, ::testing::ValuesIn(kArtwork));

// The news line runs across the whole top band of the pages, red or blue on its light colour:
// the band holds nothing but its colour (shading from top to bottom), apart from the fan
// icon's badge under its hot spot.
TEST(ArtworkFiles, PagesKeepTheNewsLinesBandClear) {
    // Rows 0 to 87 form the band; columns 1250 up to but not including 1345 are skipped for the
    // fan badge, so 95 columns of each row go unmeasured.
    constexpr int kBandHeight = 88;
    constexpr int kFanLeft = 1250;
    constexpr int kFanRight = 1345;
    for (const char* file : {artwork::kPageWindow, artwork::kPage4Window}) {
        SCOPED_TRACE(file);
        const QImage page =
            QImage(InProgramFolder(QString::fromLatin1(file))).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(page.isNull());
        // worst is the largest spread of any single channel within any single row; worstRow is the
        // first row that reached it, for the failure message.
        int worst = 0;
        int worstRow = 0;
        // Each row is measured on its own, so shading that changes from one row to the next adds
        // nothing; only variation across a row counts.
        for (int y = 0; y < kBandHeight; ++y) {
            int low[3] = {255, 255, 255};
            int high[3] = {0, 0, 0};
            for (int x = 0; x < page.width(); ++x) {
                if (x >= kFanLeft && x < kFanRight) continue;
                const QRgb pixel = page.pixel(x, y);
                const int channels[3] = {qRed(pixel), qGreen(pixel), qBlue(pixel)};
                for (int c = 0; c < 3; ++c) {
                    low[c] = std::min(low[c], channels[c]);
                    high[c] = std::max(high[c], channels[c]);
                }
            }
            // The row's spread is taken per channel, not summed: a row whose red runs from 200 to
            // 215 has a spread of 15 even if green and blue are flat.
            for (int c = 0; c < 3; ++c) {
                if (high[c] - low[c] > worst) {
                    worst = high[c] - low[c];
                    worstRow = y;
                }
            }
        }
        // Up to 12 levels of spread in a row count as plain colour; the 15 of the example above
        // fails.
        EXPECT_LE(worst, 12) << "row " << worstRow << " of the band is not plain";
    }
}

TEST(ArtworkFiles, PageFourHasAPictureOfItsOwn) {
    const QImage common(InProgramFolder(QString::fromLatin1(artwork::kPageWindow)));
    const QImage page4(InProgramFolder(QString::fromLatin1(artwork::kPage4Window)));
    ASSERT_FALSE(common.isNull());
    ASSERT_FALSE(page4.isNull());
    // QImage equality compares size, format and pixels, so the two pages must differ in at least
    // one of these.
    EXPECT_NE(common, page4);
}

// The thumbnail folders of the catalog pages' tiles, as the pages name them.
constexpr const char* kTileFolders[] = {
    "gta",       "rise",   "injustice", "casino", "Cyberlord", "leos",         "motor",
    "realsteel", "Legacy", "minecraft", "build",  "genesis",   "chrono",       "needforspeed",
    "adventure", "coc",    "guns",      "seven",  "Traffic",   "Geometry",     "Kingdom",
    "Dungeon",   "Ninja",  "Tavrel",    "W2K",    "McStory",   "WinterRacing", "Marvel",
};

class TileFolder : public ::testing::TestWithParam<const char*> {};

TEST_P(TileFolder, HoldsFourDifferentScreenshotsOfTileSize) {
    QSet<QByteArray> seen;
    // Reads gbr1.jpg up to gbrN.jpg, N being kShotsPerTile; the first arg call fills %1 and %2 and
    // the second fills %3 with the number.
    for (int number = 1; number <= artwork::kShotsPerTile; ++number) {
        const QString relative =
            QStringLiteral("%1\\%2\\gbr%3.jpg")
                .arg(QLatin1String(artwork::kImageFolder), QLatin1String(GetParam()))
                .arg(number);
        const QString path = InProgramFolder(relative);
        const QImage image(path);
        ASSERT_FALSE(image.isNull()) << path.toStdString();
        EXPECT_EQ(image.width(), 553) << path.toStdString();
        EXPECT_EQ(image.height(), 233) << path.toStdString();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The set holds SHA-1 hashes of the file bytes rather than the decoded pixels, so two
        // shots stored as byte-identical files count once and shrink the set below kShotsPerTile.
        seen.insert(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1));
    }
    EXPECT_EQ(seen.size(), artwork::kShotsPerTile) << "a shot repeats in " << GetParam();
}

// The folder name becomes the case name, so a failure reads as, for example,
// ProgramFolder/TileFolder.HoldsFourDifferentScreenshotsOfTileSize/gta.
INSTANTIATE_TEST_SUITE_P(ProgramFolder, TileFolder, ::testing::ValuesIn(kTileFolders),
                         [](const auto& info) { return std::string(info.param); });

// Only the first shot of each folder is compared; every folder must give a distinct hash, one per
// entry of kTileFolders.
TEST(ArtworkFiles, EveryGameHasItsOwnTitleCard) {
    QSet<QByteArray> seen;
    for (const char* folder : kTileFolders) {
        QFile file(
            InProgramFolder(QStringLiteral("Image\\%1\\gbr1.jpg").arg(QLatin1String(folder))));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << folder;
        seen.insert(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1));
    }
    EXPECT_EQ(seen.size(), static_cast<int>(std::size(kTileFolders)));
}

// Deleter for the unique_ptr, so the file is closed on every way out of the test, early assertion
// returns included; the close error is ignored.
struct GifCloser {
    void operator()(GifFileType* gif) const {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};

TEST(ArtworkFiles, StartupGifIsALoopingAnimationWithEveryDisposal) {
    const QString path = InProgramFolder(QString::fromLatin1(artwork::kStartupGif));
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(
        DGifOpenFileName(QFile::encodeName(path).constData(), &error));
    ASSERT_TRUE(gif) << GifErrorString(error);
    // DGifSlurp reads every frame and its extension blocks into SavedImages, which everything
    // below reads from.
    ASSERT_EQ(DGifSlurp(gif.get()), GIF_OK) << GifErrorString(gif->Error);
    EXPECT_GE(gif->ImageCount, 8);
    EXPECT_LE(gif->ImageCount, 12);
    EXPECT_EQ(gif->SWidth, 100);
    EXPECT_EQ(gif->SHeight, 80);

    // The set must end up holding exactly these three disposal modes, so a frame with any other
    // mode, unspecified included, fails the comparison.
    std::set<int> disposals;
    int transparentFrames = 0;
    for (int i = 0; i < gif->ImageCount; ++i) {
        GraphicsControlBlock control{};
        ASSERT_EQ(DGifSavedExtensionToGCB(gif.get(), i, &control), GIF_OK) << "frame " << i;
        disposals.insert(control.DisposalMode);
        if (control.TransparentColor != NO_TRANSPARENT_COLOR) ++transparentFrames;
        // GIF delays count hundredths of a second, so each frame must show for 50 to 200
        // milliseconds.
        EXPECT_GE(control.DelayTime, 5) << "frame " << i;
        EXPECT_LE(control.DelayTime, 20) << "frame " << i;
        const GifImageDesc& desc = gif->SavedImages[i].ImageDesc;
        // Each frame must lie inside the logical screen: a 40-pixel-wide frame at Left 70 ends at
        // 110, past the width of 100, and fails.
        EXPECT_LE(desc.Left + desc.Width, gif->SWidth) << "frame " << i;
        EXPECT_LE(desc.Top + desc.Height, gif->SHeight) << "frame " << i;
    }
    EXPECT_EQ(disposals, (std::set<int>{DISPOSE_DO_NOT, DISPOSE_BACKGROUND, DISPOSE_PREVIOUS}));
    EXPECT_EQ(transparentFrames, gif->ImageCount);

    // The NETSCAPE2.0 block sits before the first frame; its sub-block 1 holds loop count 0.
    bool loops = false;
    const SavedImage& first = gif->SavedImages[0];
    // Each block is paired with the one after it, and the bound keeps that second block inside the
    // array; only the first frame's blocks are searched.
    for (int i = 0; i + 1 < first.ExtensionBlockCount; ++i) {
        const ExtensionBlock& app = first.ExtensionBlocks[i];
        const ExtensionBlock& data = first.ExtensionBlocks[i + 1];
        // The 11-byte identifier is stored as one block and its data as the next; bytes 0 and 0
        // are the loop count, low byte first, where 0 means repeat forever.
        if (app.Function == APPLICATION_EXT_FUNC_CODE && app.ByteCount == 11 &&
            std::string_view(reinterpret_cast<const char*>(app.Bytes), 11) == "NETSCAPE2.0" &&
            data.ByteCount == 3 && data.Bytes[0] == 1 && data.Bytes[1] == 0 && data.Bytes[2] == 0) {
            loops = true;
        }
    }
    EXPECT_TRUE(loops);
}

// Only checks that each name is an existing folder; nothing is written into it.
TEST(ArtworkFiles, WritableFoldersExist) {
    for (const char* folder : {"File Download", "Update"}) {
        EXPECT_TRUE(QFileInfo(InProgramFolder(QString::fromLatin1(folder))).isDir()) << folder;
    }
}

}  // namespace
}  // namespace qf
