// Rendering: direct drawing, composition in the back buffer (disposal, transparency,
// backgrounds), the palette-row cache, and the background operations' results.
#include <gtest/gtest.h>

#include "gif/case_printer.h"
#include "gif/gif_viewer.h"
#include "gif/gif_writer.h"
#include "gif/recording_host.h"
#include "gif/temp_gif.h"
#include "gif/test_canvas.h"
#ifndef _WIN32
#include "gif/test_window_surface.h"
#endif
#include "platform/win32/handle_value.h"
#include "support/wine.h"

namespace qf {
namespace {

using test::GifImage;
using test::GifWriter;
using test::RecordingHost;
using test::SolidImage;
using test::TempGif;
using test::TestCanvas;
using test::TestWindow;

// A COLORREF from 0xRRGGBB.
constexpr win32::COLORREF Ref(std::uint32_t rgb) {
    // RGB puts red in the low byte, so each channel is taken out of 0xRRGGBB and repacked.
    return win32::RGB(static_cast<win32::BYTE>(rgb >> 16), static_cast<win32::BYTE>(rgb >> 8),
                      static_cast<win32::BYTE>(rgb));
}

constexpr std::uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kGrey = 0x808080;
// Index 1 is red, 2 green, 3 blue, 4 white and 5 grey. The tests pick pixel colours by these
// indices.
const std::vector<std::uint32_t> kColours = {0x000000, kRed,  kGreen,   kBlue,
                                             0xFFFFFF, kGrey, 0x123456, 0x654321};
// A colour found in no frame, so a pixel showing it can only come from the background.
constexpr win32::COLORREF kBackdrop = win32::RGB(7, 7, 7);

// Replaces the solid fill, so pixels must hold width × height indices.
GifImage Pixels(int left, int top, int width, int height, std::vector<std::uint8_t> pixels) {
    GifImage image = SolidImage(left, top, width, height, 0);
    image.pixels = std::move(pixels);
    return image;
}

class RenderTest : public ::testing::Test {
protected:
    // The screen starts as RGB(1, 1, 1), so any pixel still showing it was never drawn. The host
    // hands out the screen's DC, so playback draws onto it.
    RenderTest() : screen(64, 64, win32::RGB(1, 1, 1)) { host.destDC = win32::ValueOfHandle(screen.Dc()); }

    // Keeps the temporary file alive in file_ for the rest of the test, beyond the load.
    void Load(const std::vector<std::uint8_t>& bytes, int expected) {
        file_ = std::make_unique<TempGif>(bytes);
        ASSERT_EQ(viewer.LoadGIF(file_->path(), 1, &host, window.Handle()), expected);
    }
    // bkgY is thrown away. The tests that pass cx and cy of 0 find the frame drawn at its own
    // size.
    bool ColourBackground(std::int32_t x, std::int32_t y, std::int32_t cx, std::int32_t cy,
                          std::int32_t mode = 0, std::int32_t colour = kBackdrop) {
        std::int32_t bkgY = -1;
        return viewer.SetAnimationBkg(0, colour, x, y, cx, cy, mode, -1, bkgY);
    }
    // The next frame, as the window timer delivers it.
    void Tick() { ASSERT_TRUE(win32::FireTimer(window.Handle(), viewer.TimerId())); }

    TestWindow window;
    RecordingHost host;
    TestCanvas screen;
    cGIFViewer viewer;

private:
    std::unique_ptr<TempGif> file_;
};

// Two 4 × 3 frames covering the whole picture, red then green, with no control blocks.
std::vector<std::uint8_t> OpaqueFullFrames() {
    GifWriter gif(4, 3, kColours);
    gif.Image(SolidImage(0, 0, 4, 3, 1)).Image(SolidImage(0, 0, 4, 3, 2));
    return gif.Trailer().Bytes();
}

// Without transparency, partial frames or disposal, no back buffer or brush is made. The 4 × 3
// frame lands at (10, 20) through (13, 22), and the pixels around it stay untouched.
TEST_F(RenderTest, FullOpaqueFramesAreDrawnDirectly) {
    Load(OpaqueFullFrames(), 2);
    EXPECT_TRUE(ColourBackground(10, 20, 0, 0));
    EXPECT_EQ(viewer.BackBufferDC(), win32::HDC{});
    EXPECT_EQ(viewer.BackgroundBrush(), win32::HBRUSH{});
    viewer.AnimationState(cGIFViewer::kPlaying);
    EXPECT_EQ(screen.At(10, 20), Ref(kRed));
    EXPECT_EQ(screen.At(13, 22), Ref(kRed));
    EXPECT_EQ(screen.At(14, 22), win32::RGB(1, 1, 1));
    EXPECT_EQ(screen.At(9, 20), win32::RGB(1, 1, 1));
    Tick();
    EXPECT_EQ(screen.At(10, 20), Ref(kGreen));
}

struct NeedCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    int frames;
    bool needsBuffer;
};

// Among these cases, only transparency, a frame that covers part of an earlier one, and disposal 2
// or 3 need composition. An opaque single frame at an offset is still drawn directly.
std::vector<NeedCase> NeedCases() {
    std::vector<NeedCase> cases;
    cases.push_back({"opaque_full_frames", OpaqueFullFrames(), 2, false});
    GifWriter single(2, 2, kColours);
    single.Control({.transparent = true, .transIndex = 1}).Image(SolidImage(0, 0, 2, 2, 1));
    cases.push_back({"single_transparent", single.Trailer().Bytes(), 1, true});
    GifWriter singleOpaque(2, 2, kColours);
    singleOpaque.Image(SolidImage(1, 1, 2, 2, 1));
    cases.push_back({"single_opaque_offset", singleOpaque.Trailer().Bytes(), 1, false});
    GifWriter partial(4, 4, kColours);
    partial.Image(SolidImage(0, 0, 4, 4, 1)).Image(SolidImage(1, 1, 2, 2, 2));
    cases.push_back({"partial_frame", partial.Trailer().Bytes(), 2, true});
    for (int disposal : {2, 3}) {
        GifWriter disposing(2, 2, kColours);
        disposing.Image(SolidImage(0, 0, 2, 2, 1));
        disposing.Control({.disposal = disposal}).Image(SolidImage(0, 0, 2, 2, 2));
        cases.push_back(
            {disposal == 2 ? "disposal_2" : "disposal_3", disposing.Trailer().Bytes(), 2, true});
    }
    return cases;
}

class BackBufferNeedTest : public RenderTest, public ::testing::WithParamInterface<NeedCase> {};

TEST_P(BackBufferNeedTest, BuildsTheBufferOnlyWhenFramesMustBeComposed) {
    Load(GetParam().bytes, GetParam().frames);
    EXPECT_TRUE(ColourBackground(0, 0, 0, 0));
    EXPECT_EQ(viewer.BackBufferDC() != 0, GetParam().needsBuffer);
}

INSTANTIATE_TEST_SUITE_P(Files, BackBufferNeedTest, ::testing::ValuesIn(NeedCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Composition at actual size writes the back buffer's rows directly; scaled, it goes through
// the mask and colour blits. A stretch to the image's own size gives the same picture, so the
// composition tests run both ways.
class ComposeTest : public RenderTest, public ::testing::WithParamInterface<std::int32_t> {};

// Index 5 is transparent only in the first frame, which has a control block. The second frame has
// none, so the same index shows its palette colour, grey.
TEST_P(ComposeTest, OpaqueFrameAfterTransparentOneShowsItsColourAtTheTransparentIndex) {
    GifWriter gif(2, 1, kColours);
    gif.Control({.transparent = true, .transIndex = 5}).Image(Pixels(0, 0, 2, 1, {5, 1}));
    gif.Image(Pixels(0, 0, 2, 1, {5, 5}));
    Load(gif.Trailer().Bytes(), 2);
    ASSERT_TRUE(ColourBackground(0, 0, 2, 1, GetParam(), Ref(kBlue)));
    viewer.AnimationState(cGIFViewer::kPlaying);
    EXPECT_EQ(screen.At(0, 0), Ref(kBlue));  // transparent: the background shows
    EXPECT_EQ(screen.At(1, 0), Ref(kRed));
    Tick();
    EXPECT_EQ(screen.At(0, 0), Ref(kGrey));
    EXPECT_EQ(screen.At(1, 0), Ref(kGrey));
}

// Mode 0 composes at actual size; mode 2 stretches to the same 2 × 1 size.
INSTANTIATE_TEST_SUITE_P(Modes, ComposeTest, ::testing::Values(0, 2));

// With no background set, the transparent pixel is not drawn at all, so the green fill stays
// there.
TEST_F(RenderTest, DirectDrawingOfATransparentFrameKeepsWhatIsUnderIt) {
    GifWriter gif(2, 1, kColours);
    gif.Control({.transparent = true, .transIndex = 5}).Image(Pixels(0, 0, 2, 1, {5, 1}));
    gif.Image(Pixels(0, 0, 2, 1, {5, 5}));
    Load(gif.Trailer().Bytes(), 2);
    screen.Fill(Ref(kGreen));
    EXPECT_TRUE(viewer.RenderFrame(1, win32::ValueOfHandle(screen.Dc()), 0, false, 0, 0, 0, 0, 0));
    EXPECT_EQ(screen.At(0, 0), Ref(kGreen));
    EXPECT_EQ(screen.At(1, 0), Ref(kRed));
    EXPECT_TRUE(viewer.RenderFrame(2, win32::ValueOfHandle(screen.Dc()), 0, false, 0, 0, 0, 0, 0));
    EXPECT_EQ(screen.At(0, 0), Ref(kGrey));
    EXPECT_EQ(screen.At(1, 0), Ref(kGrey));
}

// Frame A covers the picture in red; frame B (green, 2 × 2 at (1, 1)) has the disposal under
// test; frame C (blue, 1 × 1 at (0, 0)) is drawn after B's disposal.
struct DisposalCase {
    const char* name;
    int disposal;
    bool captured;
    win32::COLORREF afterB;  // at (1, 1) once C is shown
};

class DisposalTest : public RenderTest,
                     public ::testing::WithParamInterface<std::tuple<DisposalCase, std::int32_t>> {
};

constexpr win32::COLORREF kCaptured = win32::RGB(40, 50, 60);

// Each frame lasts one hundredth of a second. Frame A's disposal 1 keeps it under B, so only B's
// disposal decides what C is drawn over.
TEST_P(DisposalTest, PreparesTheWorkBandForTheNextFrame) {
    const DisposalCase& c = std::get<0>(GetParam());
    const std::int32_t mode = std::get<1>(GetParam());
    GifWriter gif(4, 4, kColours);
    gif.Control({.disposal = 1, .delay = 1}).Image(SolidImage(0, 0, 4, 4, 1));
    gif.Control({.disposal = c.disposal, .delay = 1}).Image(SolidImage(1, 1, 2, 2, 2));
    gif.Control({.delay = 1}).Image(SolidImage(0, 0, 1, 1, 3));
    Load(gif.Trailer().Bytes(), 3);

    // The destination at (5, 6); what lies under it there is the captured background.
    TestCanvas backdrop(64, 64, win32::RGB(99, 99, 99));
    // The captured colour lies under the 4 × 4 destination at (5, 6), so a captured background
    // shows it, not the canvas grey.
    backdrop.FillRect(5, 6, 4, 4, kCaptured);
    std::int32_t bkgY = -1;
    // A captured background reports the destination's y in bkgY. A colour background leaves it at
    // -1.
    if (c.captured) {
        ASSERT_TRUE(viewer.SetAnimationBkg(1, static_cast<std::int32_t>(win32::ValueOfHandle(backdrop.Dc())), 5, 6, 4, 4, mode, -1, bkgY));
        EXPECT_EQ(bkgY, 6);
    } else {
        ASSERT_TRUE(viewer.SetAnimationBkg(0, kBackdrop, 5, 6, 4, 4, mode, -1, bkgY));
        EXPECT_EQ(bkgY, -1);
    }
    viewer.AnimationState(cGIFViewer::kPlaying);
    // Screen coordinates are the destination (5, 6) plus the picture position.
    EXPECT_EQ(screen.At(5 + 1, 6 + 1), Ref(kRed));
    Tick();
    EXPECT_EQ(screen.At(5 + 1, 6 + 1), Ref(kGreen));
    EXPECT_EQ(screen.At(5 + 2, 6 + 2), Ref(kGreen));
    EXPECT_EQ(screen.At(5 + 0, 6 + 0), Ref(kRed));
    Tick();
    EXPECT_EQ(screen.At(5 + 0, 6 + 0), Ref(kBlue));
    EXPECT_EQ(screen.At(5 + 1, 6 + 1), c.afterB);
    EXPECT_EQ(screen.At(5 + 2, 6 + 2), c.afterB);
    // Pixels outside B's rectangle keep frame A, whatever the disposal.
    EXPECT_EQ(screen.At(5 + 3, 6 + 3), Ref(kRed));
    EXPECT_EQ(screen.At(5 + 3, 6 + 1), Ref(kRed));
}

// The five disposal cases run in both modes, giving names such as keep_mode_2.
INSTANTIATE_TEST_SUITE_P(
    Disposals, DisposalTest,
    ::testing::Combine(::testing::Values(DisposalCase{"keep", 1, false, Ref(kGreen)},
                                         DisposalCase{"background_colour", 2, false, kBackdrop},
                                         DisposalCase{"background_captured", 2, true, kCaptured},
                                         DisposalCase{"previous_colour", 3, false, Ref(kRed)},
                                         DisposalCase{"previous_captured", 3, true, Ref(kRed)}),
                       ::testing::Values(0, 2)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + "_mode_" +
               std::to_string(std::get<1>(info.param));
    });

// The backdrop's pixels under (2, 3) and (4, 3) differ, so each transparent pixel must show
// exactly the backdrop pixel beneath it.
TEST_F(RenderTest, TransparentFrameComposesOverTheCapturedBackground) {
    GifWriter gif(3, 1, kColours);
    gif.Control({.transparent = true, .transIndex = 0}).Image(Pixels(0, 0, 3, 1, {0, 2, 0}));
    Load(gif.Trailer().Bytes(), 1);
    TestCanvas backdrop(8, 8);
    backdrop.FillRect(2, 3, 1, 1, win32::RGB(10, 0, 0));
    backdrop.FillRect(4, 3, 1, 1, win32::RGB(0, 10, 0));
    std::int32_t bkgY = -1;
    ASSERT_TRUE(viewer.SetAnimationBkg(1, static_cast<std::int32_t>(win32::ValueOfHandle(backdrop.Dc())), 2, 3, 3, 1, 0, -1, bkgY));
    viewer.AnimationState(cGIFViewer::kPlaying);
    EXPECT_EQ(screen.At(2, 3), win32::RGB(10, 0, 0));
    EXPECT_EQ(screen.At(3, 3), Ref(kGreen));
    EXPECT_EQ(screen.At(4, 3), win32::RGB(0, 10, 0));
}

// Each source pixel becomes a 2 × 2 block. The grey patch at (1, 1) covers (2, 2) through (3, 3),
// and (1, 1) keeps red from the first frame.
TEST_F(RenderTest, ScaledCompositionThroughTheBuffer) {
    if (test::RunningUnderWine()) {
        GTEST_SKIP() << "Wine's HALFTONE stretch picks and blends pixels where Windows averages";
    }
    // A 2 × 2 image stretched to 4 × 4, its second frame a 1 × 1 patch at (1, 1).
    GifWriter gif(2, 2, kColours);
    gif.Image(Pixels(0, 0, 2, 2, {1, 2, 3, 4}));
    gif.Image(SolidImage(1, 1, 1, 1, 5));
    Load(gif.Trailer().Bytes(), 2);
    ASSERT_TRUE(ColourBackground(0, 0, 4, 4, 2));
    viewer.AnimationState(cGIFViewer::kPlaying);
    EXPECT_EQ(screen.At(0, 0), Ref(kRed));
    EXPECT_EQ(screen.At(3, 0), Ref(kGreen));
    EXPECT_EQ(screen.At(0, 3), Ref(kBlue));
    EXPECT_EQ(screen.At(3, 3), Ref(0xFFFFFF));
    Tick();
    EXPECT_EQ(screen.At(2, 2), Ref(kGrey));
    EXPECT_EQ(screen.At(3, 3), Ref(kGrey));
    EXPECT_EQ(screen.At(1, 1), Ref(kRed));
}

// Frame 1 uses a local table (blue), frames 2 and 3 the global one (red), and frame 4 another
// local table (grey). The fifth step loops back to frame 1, hence i % 4.
TEST_F(RenderTest, PaletteRowsFollowTheFrames) {
    GifWriter gif(2, 2, kColours);
    auto local = SolidImage(0, 0, 2, 2, 1);
    local.localTable = {0, kBlue};
    auto otherLocal = SolidImage(0, 0, 2, 2, 1);
    otherLocal.localTable = {0, kGrey};
    gif.Image(local).Image(SolidImage(0, 0, 2, 2, 1)).Image(SolidImage(0, 0, 2, 2, 1));
    gif.Image(otherLocal);
    Load(gif.Trailer().Bytes(), 4);
    ASSERT_TRUE(ColourBackground(0, 0, 0, 0));
    viewer.AnimationState(cGIFViewer::kPlaying);
    const win32::COLORREF expected[] = {Ref(kBlue), Ref(kRed), Ref(kRed), Ref(kGrey), Ref(kBlue)};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(screen.At(1, 1), expected[i]) << "frame " << i % 4 + 1;
        EXPECT_EQ(viewer.Tables().PaletteRow, viewer.Tables().Frames[i % 4].PaletteIndex);
        Tick();
    }
}

// Index 0 is transparent, so (3, 3) shows the background colour and (4, 3) red.
TEST_F(RenderTest, UnusableBackgroundSourceKeepsTheEarlierBackground) {
    GifWriter gif(2, 2, kColours);
    gif.Control({.transparent = true, .transIndex = 0}).Image(Pixels(0, 0, 2, 2, {0, 1, 1, 1}));
    Load(gif.Trailer().Bytes(), 1);
    ASSERT_TRUE(ColourBackground(3, 3, 2, 2));
    const auto buffer = viewer.BackBufferDC();
    const auto brush = viewer.BackgroundBrush();
    std::int32_t bkgY = -1;
    // The refused source must not disturb the buffer, the brush or the destination kept from the
    // call before.
    EXPECT_FALSE(viewer.SetAnimationBkg(1, 0x13572468, 20, 20, 9, 9, 2, -1, bkgY));
    EXPECT_EQ(viewer.BackBufferDC(), buffer);
    EXPECT_EQ(viewer.BackgroundBrush(), brush);
    EXPECT_TRUE(viewer.SetAnimationBkgColor(Ref(kGreen)));
    viewer.AnimationState(cGIFViewer::kRedraw);
    EXPECT_EQ(screen.At(3, 3), Ref(kGreen));  // the earlier destination, the new colour
    EXPECT_EQ(screen.At(4, 3), Ref(kRed));
}

// A colour can only be changed once a back buffer exists with a colour background. A captured
// background refuses it too.
TEST_F(RenderTest, BackgroundColourNeedsAColourBackground) {
    Load(OpaqueFullFrames(), 2);
    EXPECT_FALSE(viewer.SetAnimationBkgColor(Ref(kGreen)));  // no back buffer at all
    GifWriter gif(2, 2, kColours);
    gif.Control({.transparent = true, .transIndex = 1}).Image(SolidImage(0, 0, 2, 2, 1));
    Load(gif.Trailer().Bytes(), 1);
    TestCanvas backdrop(4, 4);
    std::int32_t bkgY = 0;
    ASSERT_TRUE(viewer.SetAnimationBkg(1, static_cast<std::int32_t>(win32::ValueOfHandle(backdrop.Dc())), 0, 0, 2, 2, 0, 0, bkgY));
    EXPECT_FALSE(viewer.SetAnimationBkgColor(Ref(kGreen)));
    // A system colour by the low byte of a negative value.
    ASSERT_TRUE(ColourBackground(0, 0, 2, 2, 0, -256 + win32::COLOR_WINDOW));
    EXPECT_TRUE(viewer.SetAnimationBkgColor(-256 + win32::COLOR_BTNFACE));
    viewer.AnimationState(cGIFViewer::kRedraw);
    EXPECT_EQ(screen.At(0, 0), win32::GetSysColor(win32::COLOR_BTNFACE));
}

// The same buffer must serve calls with other places, sizes and modes.
TEST_F(RenderTest, RepeatedBackgroundCallsReuseTheBuffer) {
    GifWriter gif(4, 4, kColours);
    gif.Image(SolidImage(0, 0, 4, 4, 1)).Control({.disposal = 3}).Image(SolidImage(1, 1, 1, 1, 2));
    Load(gif.Trailer().Bytes(), 2);
    TestCanvas backdrop(200, 200, win32::RGB(3, 3, 3));
    for (int i = 0; i < 4; ++i) {
        std::int32_t bkgY = -1;
        EXPECT_TRUE(
            viewer.SetAnimationBkg(1, static_cast<std::int32_t>(win32::ValueOfHandle(backdrop.Dc())), 641 % 100, 289 % 100, 115, 87, 8, -1, bkgY))
            << "call " << i;
        // The origin is (41, 89), and the reported y is 89 + (87 − 4) / 2 = 130. This places the
        // 4-pixel-high picture in the middle of the 87 rows.
        EXPECT_EQ(bkgY, 89 + (87 - 4) / 2);
        EXPECT_NE(viewer.BackBufferDC(), win32::HDC{});
    }
    const auto buffer = viewer.BackBufferDC();
    std::int32_t bkgY = -1;
    EXPECT_TRUE(viewer.SetAnimationBkg(1, static_cast<std::int32_t>(win32::ValueOfHandle(backdrop.Dc())), 0, 0, 2, 2, 0, -1, bkgY));
    EXPECT_TRUE(viewer.SetAnimationBkg(1, static_cast<std::int32_t>(win32::ValueOfHandle(backdrop.Dc())), 0, 0, 30, 30, 2, -1, bkgY));
    EXPECT_EQ(viewer.BackBufferDC(), buffer);
}

// After the refusal the buffer and brush are both dropped. Direct drawing still uses the new place
// and stretch, so red reaches the screen's last column, x = 63.
TEST_F(RenderTest, BufferThatCannotBeMadeFallsBackToDirectDrawing) {
    GifWriter gif(4, 4, kColours);
    gif.Image(SolidImage(0, 0, 4, 4, 1)).Image(SolidImage(1, 1, 1, 1, 2));
    Load(gif.Trailer().Bytes(), 2);
    ASSERT_TRUE(ColourBackground(0, 0, 4, 4));
    // Stretched to 40000 x 40000 pixels: a buffer of that size is beyond the allocation bound.
    EXPECT_FALSE(ColourBackground(2, 3, 40000, 40000, 2));
    EXPECT_EQ(viewer.BackBufferDC(), win32::HDC{});
    EXPECT_EQ(viewer.BackgroundBrush(), win32::HBRUSH{});
    viewer.AnimationState(cGIFViewer::kPlaying);
    EXPECT_EQ(screen.At(2, 3), Ref(kRed));
    EXPECT_EQ(screen.At(63, 6), Ref(kRed));
}

TEST_F(RenderTest, WithoutCallbackEntryBackgroundIsRefused) {
    TempGif file(OpaqueFullFrames());
    // -2 is what a load without a host returns here. A background then needs a host and is
    // refused.
    ASSERT_EQ(viewer.LoadGIF(file.path(), 1, nullptr, 0), -2);
    std::int32_t bkgY = -1;
    EXPECT_FALSE(viewer.SetAnimationBkg(0, 0, 0, 0, 4, 3, 0, -1, bkgY));
}

// Drawn at (2, 3), frame 2 covers (12, 8) through (31, 22). That is 20 × 15 pixels: its 30 × 20
// less its own offset of (10, 5).
TEST_F(RenderTest, RenderFrameCutsAFrameByItsOwnOffset) {
    GifWriter gif(40, 25, kColours);
    gif.Image(SolidImage(0, 0, 40, 25, 1)).Image(SolidImage(10, 5, 30, 20, 2));
    Load(gif.Trailer().Bytes(), 2);
    const win32::COLORREF untouched = win32::RGB(1, 1, 1);
    EXPECT_TRUE(viewer.RenderFrame(2, win32::ValueOfHandle(screen.Dc()), 0, false, 2, 3, 0, 0, 0));
    EXPECT_EQ(screen.At(12, 8), Ref(kGreen));
    EXPECT_EQ(screen.At(31, 22), Ref(kGreen));
    EXPECT_EQ(screen.At(32, 8), untouched);
    EXPECT_EQ(screen.At(12, 23), untouched);
    EXPECT_EQ(screen.At(11, 8), untouched);
    EXPECT_EQ(screen.At(12, 7), untouched);
}

struct RenderRefusalCase {
    const char* name;
    std::int32_t index;
    std::uint32_t hdc;  // 0: the test screen
};

class RenderRefusalTest : public RenderTest,
                          public ::testing::WithParamInterface<RenderRefusalCase> {};

TEST_P(RenderRefusalTest, RefusesWithoutDrawing) {
    Load(OpaqueFullFrames(), 2);
    const std::uint32_t dc =
        GetParam().hdc == 0 ? win32::ValueOfHandle(screen.Dc()) : GetParam().hdc;
    EXPECT_FALSE(viewer.RenderFrame(GetParam().index, dc, 0, false, 0, 0, 0, 0, 0));
    EXPECT_EQ(screen.At(0, 0), win32::RGB(1, 1, 1));
}

// Index 3 is past the two frames, and the DC value names no DC.
INSTANTIATE_TEST_SUITE_P(Arguments, RenderRefusalTest,
                         ::testing::Values(RenderRefusalCase{"index_0", 0, 0},
                                           RenderRefusalCase{"index_past_end", 3, 0},
                                           RenderRefusalCase{"not_a_dc", 1, 0x00ABCDEF}),
                         [](const auto& info) { return std::string(info.param.name); });

#ifndef _WIN32
// These read back what a window shows and which refreshes it was asked for, which the Linux
// window surfaces record; a window on Windows keeps no pixels to read back without a display,
// and its refreshes go to the system.
TEST_F(RenderTest, RenderFrameIntoAWindowAndRefreshIt) {
    // Frame 2 is 4 × 3 pixels drawn at (1, 2). The invalidated rectangle (1, 2)–(5, 5) is exactly
    // that area.
    test::TestSurfaceWindow target(16, 16);
    Load(OpaqueFullFrames(), 2);
    EXPECT_TRUE(viewer.RenderFrame(2, win32::ValueOfHandle(target.Handle()), target.Handle(), true, 1, 2, 0, 0, 0));
    EXPECT_EQ(target.PixelRgb(1, 2), kGreen);
    EXPECT_EQ(target.PixelRgb(4, 4), kGreen);
    EXPECT_EQ(target.PixelRgb(5, 4), 0u);
    ASSERT_FALSE(target.invalidated.empty());
    const win32::RECT& area = target.invalidated.back();
    EXPECT_EQ(std::vector<int>({area.left, area.top, area.right, area.bottom}),
              (std::vector<int>{1, 2, 5, 5}));
    const int repaints = target.repaints;
    EXPECT_TRUE(viewer.RenderFrame(1, win32::ValueOfHandle(target.Handle()), target.Handle(), false, 0, 0, 0, 0, 0));
    EXPECT_GT(target.repaints, repaints);
}

TEST_F(RenderTest, HostWindowAsDestinationWithNotification) {
    test::TestSurfaceWindow target(16, 16);
    GifWriter gif(2, 2, kColours);
    gif.Image(SolidImage(0, 0, 2, 2, 1)).Control({.disposal = 2}).Image(SolidImage(0, 0, 2, 2, 2));
    Load(gif.Trailer().Bytes(), 2);
    ASSERT_TRUE(ColourBackground(3, 4, 2, 2));
    host.destDC = win32::ValueOfHandle(target.Handle());
    host.postNotify = true;
    // Cleared so that only the calls made during playback are counted.
    host.calls.clear();
    viewer.AnimationState(cGIFViewer::kPlaying);
    EXPECT_EQ(target.PixelRgb(3, 4), kRed);
    const auto drawn = host.Messages(IGifRender::kFrameDrawn);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].frameIndex, 1);
    // The window's DC, already released when the host hears of it.
    EXPECT_NE(drawn[0].msgValue, 0);
    EXPECT_NE(static_cast<std::uint32_t>(drawn[0].msgValue), win32::ValueOfHandle(target.Handle()));
    EXPECT_EQ(win32::GetObjectType(
                  win32::HandleFromValue<win32::HGDIOBJ>(static_cast<std::uint32_t>(drawn[0].msgValue))), 0u);
}
#endif

// The background index picks entry 2 of the global table, 0x102030.
TEST_F(RenderTest, WindowBackgroundColourIsTheGlobalTablesEntry) {
    GifWriter gif(2, 2, {0, 0, 0x102030}, 2);
    gif.Image(SolidImage(0, 0, 2, 2, 1)).Trailer();
    Load(gif.Bytes(), 1);
    EXPECT_EQ(viewer.WindowBkgColor(), win32::RGB(0x10, 0x20, 0x30));

    // Without a global table the colour is 0, even though there is a background index and a local
    // table.
    GifWriter noGlobal(2, 2, {}, 1);
    auto local = SolidImage(0, 0, 2, 2, 1);
    local.localTable = {0xFFFFFF, 0xFFFFFF};
    noGlobal.Image(local).Trailer();
    Load(noGlobal.Bytes(), 1);
    EXPECT_EQ(viewer.WindowBkgColor(), 0u);
}

}  // namespace
}  // namespace qf
