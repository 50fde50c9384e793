// Frame export: a frame as a bitmap picture, as a GIF picture encoded again from the strip,
// or as its colour table; what an export does to a playing animation and to the strip.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <iterator>

#include "gif/case_printer.h"
#include "gif/gif_viewer.h"
#include "gif/gif_writer.h"
#include "gif/recording_host.h"
#include "gif/rgba_image.h"
#include "gif/test_canvas.h"
#include "platform/win32/handle_value.h"
#include "platform/win32/surface.h"
#include "support/temp_folder.h"

namespace qf {
namespace {

using test::GifImage;
using test::GifWriter;
using test::RecordingHost;
using test::SolidImage;
using test::TestCanvas;
using test::TestWindow;

// A frame whose pixel (x, y) has index (x + 5y) mod |colours|.
GifImage Pattern(int width, int height, int colours) {
    // Starts from a solid index-0 frame at the origin and overwrites every pixel; with width 3 and
    // 4 colours, pixel (2, 1) gets (2 + 5) mod 4 = 3, so neighbouring rows differ and a row or
    // column mix-up shows.
    GifImage image = SolidImage(0, 0, width, height, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.pixels[static_cast<std::size_t>(y * width + x)] =
                static_cast<std::uint8_t>((x + 5 * y) % colours);
        }
    }
    return image;
}

// Takes an int index so callers can pass the pattern's arithmetic directly.
std::uint32_t ColorAt(const std::vector<std::uint32_t>& table, int index) {
    return table[static_cast<std::size_t>(index)];
}

class FrameExportTest : public ::testing::Test {
protected:
    // The bytes are copied into a member that lives as long as the fixture, so the buffer handed
    // to LoadGIF outlives the call and stays valid for every export the test makes afterwards.
    std::int32_t Load(const std::vector<std::uint8_t>& bytes) {
        bytes_ = bytes;
        return viewer.LoadGIF(bytes_, 3, nullptr, 0);
    }
    cGIFViewer viewer;

private:
    std::vector<std::uint8_t> bytes_;
};

// With nothing loaded, both kinds of export give no picture, and FramePalette reports failure yet
// still clears the caller's array, which was filled with a non-zero value first.
TEST_F(FrameExportTest, NothingForFramesThatDoNotExist) {
    std::array<std::uint32_t, kPaletteEntries> palette;
    palette.fill(0xABCDEF);
    EXPECT_EQ(viewer.FrameImage(1, 0), nullptr);
    EXPECT_EQ(viewer.FrameImage(1, 1), nullptr);
    EXPECT_FALSE(viewer.FramePalette(1, palette));
    EXPECT_EQ(palette, (std::array<std::uint32_t, kPaletteEntries>{}));

    GifWriter gif(3, 2, test::DistinctColors(4));
    gif.Image(Pattern(3, 2, 4)).Image(Pattern(3, 2, 4)).Trailer();
    ASSERT_EQ(Load(gif.Bytes()), -2);
    // Frames are numbered from 1, so with two frames loaded, 0, -1 and 3 all lie outside the
    // range.
    for (const std::int32_t index : {0, -1, 3}) {
        EXPECT_EQ(viewer.FrameImage(index, 0), nullptr) << index;
        EXPECT_EQ(viewer.FrameImage(index, 1), nullptr) << index;
        // Refilled on each pass so every index is checked for clearing the array again, not just
        // the first.
        palette.fill(1);
        EXPECT_FALSE(viewer.FramePalette(index, palette)) << index;
        EXPECT_EQ(palette, (std::array<std::uint32_t, kPaletteEntries>{}));
    }
}

// The second frame carries its own 4-entry table and code size 2; the expected colour at (x, y) is
// local[(x + 5y) mod 4], e.g. (2, 1) gives entry 3, 0x808080.
TEST_F(FrameExportTest, BitmapPictureShowsTheFrameInItsOwnColours) {
    const auto global = test::DistinctColors(8);
    std::vector<std::uint32_t> local = {0xFF0000, 0x00FF00, 0x0000FF, 0x808080};
    GifWriter gif(6, 4, global);
    GifImage second = Pattern(5, 3, 4);
    second.localTable = local;
    second.minCodeSize = 2;
    // Transparency is lost in a bitmap: the transparent index shows its palette colour.
    gif.Image(Pattern(6, 4, 8)).Control({.transparent = true, .transIndex = 2}).Image(second);
    ASSERT_EQ(Load(gif.Trailer().Bytes()), -2);

    // Second argument 1 asks for a bitmap; the GIF test below passes 0 and gets a loaded GIF.
    const auto picture = viewer.FrameImage(2, 1);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Kind(), win32::PictureKind::Bitmap);
    EXPECT_EQ(picture->Width(), 5);
    EXPECT_EQ(picture->Height(), 3);
    TestCanvas canvas(5, 3);
    ASSERT_TRUE(picture->Draw(canvas.Dc(), 0, 0));
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            EXPECT_EQ(win32::ColorRefToRgb(canvas.At(x, y)), ColorAt(local, (x + 5 * y) % 4))
                << x << "," << y;
        }
    }
    // The strip shows the frame's colours now, and the next draw loads its palette again.
    EXPECT_EQ(viewer.Tables().PaletteRow, -1);
    std::array<win32::RGBQUAD, 256> table;
    ASSERT_EQ(win32::GetDIBColorTable(viewer.Strip().StripDC(), 0, 256, table.data()), 256u);
    EXPECT_EQ(win32::QuadToRgb(table[3]), local[3]);

    // Saved, it is a BMP file that shows the same.
    test::TempFolder dir;
    ASSERT_TRUE(dir.ok());
    const std::filesystem::path path = dir / "frame.bmp";
    ASSERT_TRUE(picture->SaveAsFile(path));
    const std::optional<test::RgbaImage> saved = test::ReadImageFile(path);
    ASSERT_TRUE(saved.has_value());
    ASSERT_EQ(saved->width, 5);
    ASSERT_EQ(saved->height, 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            // The alpha byte of the read-back image is masked off, since only the colour is
            // compared with the table.
            EXPECT_EQ(saved->At(x, y) & 0xFFFFFF, ColorAt(local, (x + 5 * y) % 4));
        }
    }
}

// The source frame has disposal 2 and delay 9, yet the exported GIF keeps only the transparency
// flag and index 5 in its control extension.
TEST_F(FrameExportTest, GifPictureOfATransparentFrameCarriesItsIndex) {
    GifWriter gif(4, 3, test::DistinctColors(16));
    gif.Control({.disposal = 2, .delay = 9, .transparent = true, .transIndex = 5});
    gif.Image(Pattern(4, 3, 16)).Trailer();
    ASSERT_EQ(Load(gif.Bytes()), -1);

    const auto picture = viewer.FrameImage(1, 0);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Kind(), win32::PictureKind::LoadedGif);
    EXPECT_EQ(picture->TransparentIndex(), 5);
    const std::vector<std::uint8_t> stream = picture->FileBytes();
    // Head, then the extension with the transparency flag only (no disposal, no delay).
    ASSERT_GT(stream.size(), 789u);
    EXPECT_EQ(std::vector<std::uint8_t>(stream.begin() + 781, stream.begin() + 789),
              (std::vector<std::uint8_t>{0x21, 0xF9, 0x04, 0x01, 0x00, 0x00, 0x05, 0x00}));
    // The image descriptor follows straight after that extension, with nothing between them.
    EXPECT_EQ(stream[789], 0x2C);

    test::TempFolder dir;
    ASSERT_TRUE(dir.ok());
    const std::filesystem::path path = dir / "frame.gif";
    ASSERT_TRUE(picture->SaveAsFile(path));
    std::ifstream saved(path, std::ios::binary);
    ASSERT_TRUE(saved.is_open());
    // The saved file must match FileBytes byte for byte.
    EXPECT_EQ(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(saved),
                                        std::istreambuf_iterator<char>()),
              stream);
}

// Frame 2's palette is its 4-entry local table followed by zeros up to kPaletteEntries; frame 1,
// which has no local table, takes the 256-entry global table, checked here at its own index 9.
TEST_F(FrameExportTest, PaletteOfAFrameWithASmallLocalTable) {
    GifWriter gif(2, 2, test::DistinctColors(256));
    GifImage image = Pattern(2, 2, 4);
    image.localTable = {0x102030, 0x405060, 0x708090, 0xA0B0C0};
    image.minCodeSize = 2;
    gif.Image(SolidImage(0, 0, 2, 2, 9)).Image(image).Trailer();
    ASSERT_EQ(Load(gif.Bytes()), -2);

    std::array<std::uint32_t, kPaletteEntries> palette;
    ASSERT_TRUE(viewer.FramePalette(2, palette));
    std::array<std::uint32_t, kPaletteEntries> expected{};
    std::copy(image.localTable.begin(), image.localTable.end(), expected.begin());
    EXPECT_EQ(palette, expected);
    ASSERT_TRUE(viewer.FramePalette(1, palette));
    EXPECT_EQ(palette[9], test::DistinctColors(256)[9]);
}

// A host may export or draw from inside the load's notifications: only the frames decoded so
// far have pixels; a later frame gives none, never another frame's pixels.
TEST(FrameExportDuringLoadTest, OnlyFramesAlreadyDecodedGivePixels) {
    GifWriter gif(64, 2, test::DistinctColors(4));
    for (int i = 1; i <= 3; ++i) gif.Image(SolidImage(0, 0, 64, 2, static_cast<std::uint8_t>(i)));
    const std::vector<std::uint8_t> bytes = gif.Trailer().Bytes();
    TestWindow window;
    RecordingHost host;
    cGIFViewer viewer;
    // Per notification: which frames could be exported (as GIF, as bitmap) and drawn.
    std::vector<std::string> seen;
    // Runs on every load-progress notification and records, for frames 1 to 3, whether a GIF
    // export, a bitmap export and a draw each succeeded.
    host.onRendered = [&](const test::HostCall& call) {
        if (call.message != IGifRender::kLoadProgress) return;
        std::string line;
        for (std::int32_t index = 1; index <= 3; ++index) {
            const auto gifPicture = viewer.FrameImage(index, 0);
            const auto bitmap = viewer.FrameImage(index, 1);
            // Pre-filled with RGB(9, 9, 9), so a draw that fails leaves 0x090909 at the sampled
            // pixel.
            TestCanvas canvas(64, 2, win32::RGB(9, 9, 9));
            const bool drawn = viewer.RenderFrame(index, win32::ValueOfHandle(canvas.Dc()), 0, false, 0, 0, 0, 0, 0);
            line += gifPicture ? 'g' : '-';
            line += bitmap ? 'b' : '-';
            line += drawn ? 'd' : '-';
            line += ' ';
            // What is handed out is the frame's own colour.
            const std::uint32_t own = test::DistinctColors(4)[static_cast<std::size_t>(index)];
            if (bitmap) {
                TestCanvas shown(64, 2);
                ASSERT_TRUE(bitmap->Draw(shown.Dc(), 0, 0));
                EXPECT_EQ(win32::ColorRefToRgb(shown.At(40, 1)), own) << index;
            }
            const std::uint32_t expected = drawn ? own : 0x090909u;
            EXPECT_EQ(win32::ColorRefToRgb(canvas.At(40, 1)), expected) << index;
        }
        seen.push_back(line);
    };
    ASSERT_EQ(viewer.LoadGIF(bytes, 4, &host, window.Handle()), 3);
    // Five notifications: the first comes before any frame is decoded, the next three follow one
    // frame each, and the last repeats the full state.
    EXPECT_EQ(seen, (std::vector<std::string>{"--- --- --- ", "gbd --- --- ", "gbd gbd --- ",
                                              "gbd gbd gbd ", "gbd gbd gbd "}));
}

// An export pauses a playing animation and plays it on: it moves on by one frame.
class ExportWhilePlayingTest : public ::testing::TestWithParam<std::int32_t> {};

TEST_P(ExportWhilePlayingTest, AnimationPlaysOnOneFrameFurther) {
    GifWriter gif(3, 3, test::DistinctColors(4));
    // Frame k (from 1) is solid index k - 1, so the colour shown identifies the frame on screen.
    for (int i = 0; i < 4; ++i) gif.Control({.delay = 10}).Image(SolidImage(0, 0, 3, 3, i));
    const std::vector<std::uint8_t> bytes = gif.Trailer().Bytes();
    TestWindow window;
    RecordingHost host;
    TestCanvas canvas(3, 3);
    host.destDC = win32::ValueOfHandle(canvas.Dc());
    cGIFViewer viewer;
    ASSERT_EQ(viewer.LoadGIF(bytes, 8, &host, window.Handle()), 4);
    std::int32_t bkgY = -1;
    ASSERT_TRUE(viewer.SetAnimationBkg(0, 0, 0, 0, 3, 3, 0, -1, bkgY));
    viewer.AnimationState(cGIFViewer::kPlaying);
    // One timer tick moves the animation from frame 1 to frame 2.
    ASSERT_TRUE(win32::FireTimer(window.Handle(), viewer.TimerId()));
    ASSERT_EQ(viewer.AnimationIndex(), 2);
    // Cleared so that only the host calls made by the export are compared below.
    host.calls.clear();

    // The export shows the next frame: index 3 is solid index 2, drawn through a single DC request
    // to the host, and the timer stays set so playing goes on.
    const auto picture = viewer.FrameImage(1, GetParam());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(viewer.AnimationState(), cGIFViewer::kPlaying);
    EXPECT_EQ(viewer.AnimationIndex(), 3);
    EXPECT_EQ(host.calls, (std::vector<test::HostCall>{test::AskedDC(8, 3)}));
    EXPECT_EQ(win32::ColorRefToRgb(canvas.At(1, 1)), test::DistinctColors(4)[2]);
    EXPECT_TRUE(win32::TimerExists(window.Handle(), viewer.TimerId()));
}

// Parameter 1 exports as a bitmap, 0 as a GIF, matching FrameImage's second argument.
INSTANTIATE_TEST_SUITE_P(PicTypes, ExportWhilePlayingTest, ::testing::Values(0, 1),
                         [](const auto& info) {
                             return std::string(info.param == 1 ? "bitmap" : "gif");
                         });

}  // namespace
}  // namespace qf
