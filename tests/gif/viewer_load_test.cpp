// The viewer's load and unload: results, what the host hears and when, and the properties.
#include <gtest/gtest.h>

#include <array>

#include "gif/case_printer.h"
#include "gif/gif_viewer.h"
#include "gif/gif_writer.h"
#include "gif/recording_host.h"
#include "gif/temp_gif.h"
#include "gif/test_canvas.h"
#include "platform/win32/handle_value.h"
#include "platform/win32/surface.h"

namespace qf {
namespace {

using test::AskedDC;
using test::GifWriter;
using test::Notified;
using test::RecordingHost;
using test::SolidImage;
using test::TempGif;
using test::TestCanvas;
using test::TestWindow;

// Builds a 4x3 GIF of count full-size frames, each with its own control block, alternating colour
// index 0 and 1. Frame 1 therefore uses index 0 and frame 2 uses index 1.
std::vector<std::uint8_t> Frames(int count, int delay = 0) {
    GifWriter gif(4, 3);
    for (int i = 0; i < count; ++i) {
        gif.Control({.delay = delay})
            .Image(SolidImage(0, 0, 4, 3, static_cast<std::uint8_t>(i % 2)));
    }
    return gif.Trailer().Bytes();
}

// Every load through this fixture uses viewer ID 42. file_ keeps the last written file alive until
// the next Load or the end of the test.
class ViewerLoadTest : public ::testing::Test {
protected:
    std::int32_t Load(const std::vector<std::uint8_t>& bytes, IGifRender* host, win32::HWND hwnd) {
        file_ = std::make_unique<TempGif>(bytes);
        return viewer.LoadGIF(file_->path(), 42, host, hwnd);
    }
    TestWindow window;
    RecordingHost host;
    cGIFViewer viewer;

private:
    std::unique_ptr<TempGif> file_;
};

// For n frames the messages are a 0 at the start, one report per frame of floor(k*100/n), and a
// final 100. For 7 frames: 100/7 = 14.28 gives 14, 200/7 gives 28, and so on.
struct ProgressCase {
    int frames;
    std::vector<std::pair<int, int>> progress;  // (frame, value) of each message 1
};
// Case names read as their values, not as the bytes of the struct.
void PrintTo(const ProgressCase& c, std::ostream* out) { *out << c.frames << " frames"; }

class ProgressTest : public ViewerLoadTest, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(ProgressTest, HostHearsStartEachFrameAndEnd) {
    const int n = GetParam().frames;
    EXPECT_EQ(Load(Frames(n), &host, window.Handle()), n);
    std::vector<std::pair<int, int>> progress;
    for (const auto& call : host.Messages(IGifRender::kLoadProgress)) {
        EXPECT_EQ(call.viewerID, 42);
        progress.emplace_back(call.frameIndex, call.msgValue);
    }
    EXPECT_EQ(progress, GetParam().progress);
    // Frame 1 is asked for (and drawn) after it is decoded and before its progress report.
    ASSERT_GE(host.calls.size(), 3u);
    // The expected call order is the start notification, one render-DC request for frame 1, then
    // frame 1's progress. That single request is why there is exactly one call more than there are
    // progress messages.
    EXPECT_EQ(host.calls[0], Notified(42, 1, 1, 0));
    EXPECT_EQ(host.calls[1], AskedDC(42, 1));
    EXPECT_EQ(host.calls[2], Notified(42, 1, 1, progress[1].second));
    EXPECT_EQ(host.calls.size(), progress.size() + 1);
    // A finished load leaves the viewer on frame 1 and not playing.
    EXPECT_EQ(viewer.AnimationIndex(), 1);
    EXPECT_EQ(viewer.AnimationState(), cGIFViewer::kStopped);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, ProgressTest,
    ::testing::Values(
        ProgressCase{1, {{1, 0}, {1, 100}, {1, 100}}},
        ProgressCase{3, {{1, 0}, {1, 33}, {2, 66}, {3, 100}, {3, 100}}},
        ProgressCase{4, {{1, 0}, {1, 25}, {2, 50}, {3, 75}, {4, 100}, {4, 100}}},
        ProgressCase{
            7,
            {{1, 0}, {1, 14}, {2, 28}, {3, 42}, {4, 57}, {5, 71}, {6, 85}, {7, 100}, {7, 100}}}));

// With destDC 0 the host asks for a DC only once, and it receives every out value zeroed or false.
TEST_F(ViewerLoadTest, OutValuesArriveCleared) {
    host.destDC = 0;
    ASSERT_EQ(Load(Frames(2), &host, window.Handle()), 2);
    ASSERT_EQ(host.inArguments.size(), 1u);
    EXPECT_EQ(host.inArguments[0].dc, 0u);
    EXPECT_EQ(host.inArguments[0].refresh, 0u);
    EXPECT_FALSE(host.inArguments[0].autoRedraw);
    EXPECT_FALSE(host.inArguments[0].postNotify);
}

TEST_F(ViewerLoadTest, FirstFrameIsOnScreenBeforeTheRestIsDecoded) {
    TestCanvas canvas(4, 3, win32::RGB(9, 9, 9));
    host.destDC = win32::ValueOfHandle(canvas.Dc());
    std::vector<win32::COLORREF> seenAtProgress;
    host.onRendered = [&](const test::HostCall& call) {
        if (call.message == IGifRender::kLoadProgress) seenAtProgress.push_back(canvas.At(1, 1));
    };
    // This second assignment replaces the first handler, so pixel (1,1) is sampled at every
    // notification. For 3 frames that is 5 samples: start, three frames and the final one.
    int bkgCalls = 0;
    host.onRendered = [&](const test::HostCall& call) {
        seenAtProgress.push_back(canvas.At(1, 1));
        // A host sets its destination from inside the notifications, as the start-up window
        // does; during the load that draws nothing.
        std::int32_t y = -1;
        viewer.SetAnimationBkg(0, win32::RGB(1, 2, 3), 0, 0, 4, 3, 0, -1, y);
        ++bkgCalls;
        (void)call;
    };
    ASSERT_EQ(Load(Frames(3), &host, window.Handle()), 3);
    EXPECT_EQ(bkgCalls, 5);
    // Nothing drawn at the start; frame 1 (index 0 = black) from its first report on.
    ASSERT_EQ(seenAtProgress.size(), 5u);
    // The first sample still shows the fill colour. The later ones are 0, which is frame 1's index
    // 0.
    EXPECT_EQ(seenAtProgress[0], win32::RGB(9, 9, 9));
    for (std::size_t i = 1; i < seenAtProgress.size(); ++i) EXPECT_EQ(seenAtProgress[i], 0u);
}

// The last field is the load result: the frame count, negative when the host or the window is
// unusable.
struct ResultCase {
    const char* name;
    bool giveHost;
    bool validWindow;
    int expected;
};

class ResultTest : public ViewerLoadTest, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(ResultTest, NegativeWithoutHostAndSilent) {
    const auto& c = GetParam();
    // 0x7777 is a value that was not taken from the window created here.
    const win32::HWND hwnd =
        c.validWindow ? window.Handle() : win32::HandleFromValue<win32::HWND>(0x7777);
    EXPECT_EQ(Load(Frames(5), c.giveHost ? &host : nullptr, hwnd), c.expected);
    // Even a negative result leaves the file loaded: the frame count, width and height can all be
    // read.
    EXPECT_EQ(viewer.FrameProperty(1, cGIFViewer::kPropFrameCount), 5);
    EXPECT_EQ(viewer.Width(), 4);
    EXPECT_EQ(viewer.Height(), 3);
    EXPECT_EQ(viewer.HasHost(), c.expected > 0);
    if (c.expected < 0) {
        EXPECT_TRUE(host.calls.empty());
        viewer.AnimationState(cGIFViewer::kPlaying);  // ignored without a host
        EXPECT_EQ(viewer.AnimationState(), cGIFViewer::kStopped);
        EXPECT_EQ(viewer.AnimationIndex(), 0);
        EXPECT_TRUE(host.calls.empty());
        // On-demand drawing still works.
        TestCanvas canvas(4, 3, win32::RGB(9, 9, 9));
        // Frame 2 is drawn with colour index 1, which the test expects to read back as white.
        EXPECT_TRUE(viewer.RenderFrame(2, win32::ValueOfHandle(canvas.Dc()), 0, false, 0, 0, 0, 0, 0));
        EXPECT_EQ(canvas.At(0, 0), win32::RGB(255, 255, 255));
    }
    // The trial timer never stays behind.
    EXPECT_FALSE(win32::TimerExists(window.Handle(), viewer.TimerId()));
}

INSTANTIATE_TEST_SUITE_P(Hosts, ResultTest,
                         ::testing::Values(ResultCase{"host_and_window", true, true, 5},
                                           ResultCase{"no_host", false, true, -5},
                                           ResultCase{"not_a_window", true, false, -5},
                                           ResultCase{"neither", false, false, -5}),
                         [](const auto& info) { return std::string(info.param.name); });

// A failed load returns 0, and the earlier animation is torn down without a single message to the
// host.
TEST_F(ViewerLoadTest, FailedLoadEmptiesAnEarlierOne) {
    ASSERT_EQ(Load(Frames(3), &host, window.Handle()), 3);
    viewer.AnimationState(cGIFViewer::kPlaying);
    ASSERT_TRUE(win32::TimerExists(window.Handle(), viewer.TimerId()));
    host.calls.clear();
    EXPECT_EQ(viewer.LoadGIF("/nonexistent/missing.gif", 42, &host, window.Handle()), 0);
    EXPECT_FALSE(win32::TimerExists(window.Handle(), viewer.TimerId()));
    EXPECT_FALSE(viewer.HasHost());
    EXPECT_EQ(viewer.AnimationState(), cGIFViewer::kStopped);
    EXPECT_EQ(viewer.AnimationIndex(), 0);
    EXPECT_EQ(viewer.FrameProperty(1, cGIFViewer::kPropFrameCount), 0);
    EXPECT_FALSE(viewer.Strip().Exists());
    EXPECT_TRUE(host.calls.empty());
    // A tick that was due for the old animation reaches nothing.
    EXPECT_FALSE(win32::FireTimer(window.Handle(), viewer.TimerId()));
}

// The 2x2 screen holds a frame at (100,50) of size 10x10, so the reported size grows to cover it:
// 100+10 = 110 by 50+10 = 60. Unloading keeps that size and the loop count, and sets frame
// properties back to 0.
TEST_F(ViewerLoadTest, UnloadKeepsImageFactsAndDestination) {
    GifWriter gif(2, 2);
    gif.Loop(3).Image(SolidImage(100, 50, 10, 10, 1)).Trailer();
    ASSERT_EQ(Load(gif.Bytes(), &host, window.Handle()), 1);
    EXPECT_EQ(viewer.LoopCount(), 3);
    viewer.UnloadGIF();
    EXPECT_EQ(viewer.Width(), 110);
    EXPECT_EQ(viewer.Height(), 60);
    EXPECT_EQ(viewer.LoopCount(), 3);
    EXPECT_EQ(viewer.FrameProperty(1, cGIFViewer::kPropLeft), 0);
    EXPECT_EQ(viewer.WindowBkgColor(), 0u);
}

// The second file has no loop block, so loading it replaces the 5 written by hand with 0. -2 is
// two frames with no host.
TEST_F(ViewerLoadTest, ReloadResetsLoopCountToTheNewFile) {
    GifWriter looped(2, 2);
    looped.Loop(9).Image(SolidImage(0, 0, 2, 2, 1)).Trailer();
    ASSERT_EQ(Load(looped.Bytes(), nullptr, 0), -1);
    viewer.LoopCount(5);
    ASSERT_EQ(Load(Frames(2), nullptr, 0), -2);
    EXPECT_EQ(viewer.LoopCount(), 0);
}

// Both viewers share one window, and each keeps its own timer ID. Stopping the first kills only
// its timer, and firing the second's timer moves only the second viewer to frame 2 (host 43).
TEST_F(ViewerLoadTest, TwoViewersOnOneWindowHaveTheirOwnTimers) {
    cGIFViewer other;
    RecordingHost otherHost;
    ASSERT_EQ(Load(Frames(3), &host, window.Handle()), 3);
    TempGif file(Frames(2));
    ASSERT_EQ(other.LoadGIF(file.path(), 43, &otherHost, window.Handle()), 2);
    ASSERT_NE(viewer.TimerId(), other.TimerId());
    viewer.AnimationState(cGIFViewer::kPlaying);
    other.AnimationState(cGIFViewer::kPlaying);
    viewer.AnimationState(cGIFViewer::kStopped);
    EXPECT_FALSE(win32::TimerExists(window.Handle(), viewer.TimerId()));
    EXPECT_TRUE(win32::TimerExists(window.Handle(), other.TimerId()));
    // The other viewer's tick reaches the other viewer only.
    host.calls.clear();
    ASSERT_TRUE(win32::FireTimer(window.Handle(), other.TimerId()));
    EXPECT_TRUE(host.calls.empty());
    EXPECT_EQ(otherHost.calls.back(), AskedDC(43, 2));
}

// The viewer is destroyed while playing, and its timer must go with it.
TEST_F(ViewerLoadTest, DestroyedViewerLeavesNoTimer) {
    win32::UINT_PTR id = 0;
    {
        cGIFViewer shortLived;
        TempGif file(Frames(3));
        ASSERT_EQ(shortLived.LoadGIF(file.path(), 1, &host, window.Handle()), 3);
        shortLived.AnimationState(cGIFViewer::kPlaying);
        id = shortLived.TimerId();
        ASSERT_TRUE(win32::TimerExists(window.Handle(), id));
    }
    EXPECT_FALSE(win32::TimerExists(window.Handle(), id));
}

// An exception from the host during a progress message makes the load return 0 and clears
// everything, timer included.
TEST_F(ViewerLoadTest, HostFailingInANotificationFailsTheLoad) {
    host.throwInRenderedMessage = IGifRender::kLoadProgress;
    EXPECT_EQ(Load(Frames(3), &host, window.Handle()), 0);
    EXPECT_FALSE(viewer.HasHost());
    EXPECT_FALSE(viewer.Strip().Exists());
    EXPECT_EQ(viewer.FrameProperty(1, cGIFViewer::kPropFrameCount), 0);
    EXPECT_FALSE(win32::TimerExists(window.Handle(), viewer.TimerId()));
}

// A throw while the render DC is requested stops only the drawing of frame 1. All 3 frames still
// load, and all 5 progress messages still arrive.
TEST_F(ViewerLoadTest, HostFailingInGetRenderDCOnlyEndsTheFirstFrameStep) {
    host.throwInGetRenderDC = true;
    EXPECT_EQ(Load(Frames(3), &host, window.Handle()), 3);
    EXPECT_EQ(host.Messages(IGifRender::kLoadProgress).size(), 5u);
}

// A host that loads or unloads the viewer from inside a notification of a load: the outer
// LoadGIF reports what the viewer holds afterwards.
struct NestedLoadCase {
    const char* name;
    // A 4-frame load sends 6 of these messages: the start, one per frame and the final one.
    int atNotification;  // the n-th message 1 of the outer load (6 = the final one)
    int nestedFrames;    // frames of the nested load; 0 = unload, -1 = a missing file
    int outer;           // the outer result
};

class NestedLoadTest : public ViewerLoadTest,
                       public ::testing::WithParamInterface<NestedLoadCase> {};

// The nested loads pass no host, so a nested 2-frame load yields -2. The outer call returns that
// value too, and the frame count and strip agree with it.
TEST_P(NestedLoadTest, OuterLoadReportsWhatTheViewerHolds) {
    TempGif other(Frames(2));
    int seen = 0;
    host.onRendered = [&](const test::HostCall& call) {
        if (call.message != IGifRender::kLoadProgress || ++seen != GetParam().atNotification) {
            return;
        }
        if (GetParam().nestedFrames == 0) {
            viewer.UnloadGIF();
        } else if (GetParam().nestedFrames < 0) {
            EXPECT_EQ(viewer.LoadGIF("/nonexistent/x.gif", 5, nullptr, 0), 0);
        } else {
            EXPECT_EQ(viewer.LoadGIF(other.path(), 5, nullptr, 0), -2);
        }
    };
    EXPECT_EQ(Load(Frames(4), &host, window.Handle()), GetParam().outer);
    EXPECT_EQ(viewer.FrameProperty(1, cGIFViewer::kPropFrameCount), std::abs(GetParam().outer));
    EXPECT_EQ(viewer.Strip().Exists(), GetParam().outer != 0);
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, NestedLoadTest,
    ::testing::Values(NestedLoadCase{"reload_while_decoding", 3, 2, -2},
                      NestedLoadCase{"reload_in_final_notification", 6, 2, -2},
                      NestedLoadCase{"unload_in_final_notification", 6, 0, 0},
                      NestedLoadCase{"failed_reload_in_final_notification", 6, -1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The viewer is destroyed during the frame 2 notification, and the outer LoadGIF is expected to
// return 0.
TEST_F(ViewerLoadTest, HostMayDestroyTheViewerFromInsideANotification) {
    auto owned = std::make_unique<cGIFViewer>();
    host.onRendered = [&](const test::HostCall& call) {
        if (call.frameIndex == 2) owned.reset();
    };
    TempGif file(Frames(4));
    EXPECT_EQ(owned->LoadGIF(file.path(), 1, &host, window.Handle()), 0);
    EXPECT_EQ(owned, nullptr);
}

// Frames are decoded against the index palette: whatever the first-frame step or the host
// drew in between (a transparent frame leaves its mask colours in the strip with PaletteRow
// already -1), the strip holds it again when the next frame is decoded.
struct IndexPaletteCase {
    const char* name;
    bool hostDrawsInNotification;  // else the first-frame step draws, scaled
};

class IndexPaletteTest : public ViewerLoadTest,
                         public ::testing::WithParamInterface<IndexPaletteCase> {};

// Frame 1 is transparent with a 16-colour table, and the canvas is twice the image size, so frame
// 1 is drawn scaled. Progress 1 is the start message, progress 2 follows frame 1, and progress 3
// and 4 follow frames 2 and 3, which is where the strip's palette is checked.
TEST_P(IndexPaletteTest, StripHoldsTheIndexPaletteInLaterNotifications) {
    GifWriter gif(4, 3, test::DistinctColors(16));
    gif.Control({.transparent = true, .transIndex = 2}).Image(SolidImage(0, 0, 4, 3, 1));
    gif.Image(SolidImage(0, 0, 4, 3, 3)).Image(SolidImage(0, 0, 4, 3, 4)).Trailer();
    TestCanvas canvas(8, 6);
    host.destDC = win32::ValueOfHandle(canvas.Dc());
    int progress = 0;
    std::vector<bool> indexPaletteSeen;
    host.onRendered = [&](const test::HostCall& call) {
        if (call.message != IGifRender::kLoadProgress) return;
        ++progress;
        if (progress == 1 && !GetParam().hostDrawsInNotification) {
            std::int32_t bkgY = -1;
            // Setting the destination at the start lets the first-frame step draw frame 1 scaled
            // into the 8x6 canvas.
            EXPECT_TRUE(viewer.SetAnimationBkg(0, 0x00112233, 0, 0, 8, 6, 2, -1, bkgY));
        }
        if (progress == 2 && GetParam().hostDrawsInNotification) {
            // Mode 2 stretches frame 1 across the whole 8x6 canvas from inside the notification.
            EXPECT_TRUE(viewer.RenderFrame(1, win32::ValueOfHandle(canvas.Dc()), 0, false, 0, 0, 8, 6, 2));
        }
        if (progress >= 3 && progress <= 4) {
            std::array<win32::RGBQUAD, 256> table;
            EXPECT_EQ(win32::GetDIBColorTable(viewer.Strip().StripDC(), 0, 256, table.data()),
                      256u);
            bool index = true;
            // The index palette is the one whose entry j holds the colour value j, for all 256
            // entries.
            for (std::uint32_t j = 0; j < 256; ++j) index = index && win32::QuadToRgb(table[j]) == j;
            indexPaletteSeen.push_back(index);
        }
    };
    ASSERT_EQ(Load(gif.Bytes(), &host, window.Handle()), 3);
    EXPECT_EQ(indexPaletteSeen, (std::vector<bool>{true, true}));
    EXPECT_EQ(viewer.Tables().PaletteRow, -1);
}

INSTANTIATE_TEST_SUITE_P(Draws, IndexPaletteTest,
                         ::testing::Values(IndexPaletteCase{"first_frame_step", false},
                                           IndexPaletteCase{"host_in_notification", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Property writes.
struct LoopWriteCase {
    std::int32_t written;
    std::int32_t read;
};

class LoopCountWriteTest : public ::testing::TestWithParam<LoopWriteCase> {};

TEST_P(LoopCountWriteTest, StoresLow16BitsAndMinusOneAsZero) {
    cGIFViewer viewer;
    viewer.LoopCount(GetParam().written);
    EXPECT_EQ(viewer.LoopCount(), GetParam().read);
}

INSTANTIATE_TEST_SUITE_P(Values, LoopCountWriteTest,
                         ::testing::Values(LoopWriteCase{-1, 0}, LoopWriteCase{70000, 4464},
                                           LoopWriteCase{65535, 65535}, LoopWriteCase{0, 0},
                                           LoopWriteCase{3, 3}, LoopWriteCase{-2, 65534}));

// accepted is the setter's return value. read is the value afterwards, starting from 77.
struct DelayWriteCase {
    std::int32_t written;
    bool accepted;
    std::int32_t read;
};
void PrintTo(const DelayWriteCase& c, std::ostream* out) { *out << "written " << c.written; }

class MinimumDelayWriteTest : public ::testing::TestWithParam<DelayWriteCase> {};

// The rows show the low 16 bits are read as a signed number. Negatives such as 40000 (-25536) and
// -1 are refused and leave 77. -65536 has low bits 0 and is raised to 10. 65556 keeps 20.
TEST_P(MinimumDelayWriteTest, RaisesToTenAndRefusesOverflow) {
    cGIFViewer viewer;
    ASSERT_TRUE(viewer.MinimumDelay(77));
    EXPECT_EQ(viewer.MinimumDelay(GetParam().written), GetParam().accepted);
    EXPECT_EQ(viewer.MinimumDelay(), GetParam().read);
}

INSTANTIATE_TEST_SUITE_P(
    Values, MinimumDelayWriteTest,
    ::testing::Values(DelayWriteCase{5, true, 10}, DelayWriteCase{65556, true, 20},
                      DelayWriteCase{40000, false, 77}, DelayWriteCase{-1, false, 77},
                      DelayWriteCase{-65536, true, 10}, DelayWriteCase{32767, true, 32767},
                      DelayWriteCase{10, true, 10}));

// A new viewer already has a nonzero timer ID before any load, and a minimum delay of 50.
TEST(ViewerProperties, DefaultsOfANewViewer) {
    cGIFViewer viewer;
    EXPECT_EQ(viewer.MinimumDelay(), 50);
    EXPECT_EQ(viewer.Width(), 0);
    EXPECT_EQ(viewer.Height(), 0);
    EXPECT_EQ(viewer.LoopCount(), 0);
    EXPECT_EQ(viewer.AnimationState(), 0);
    EXPECT_EQ(viewer.AnimationIndex(), 0);
    EXPECT_EQ(viewer.FrameProperty(1, 6), 0);
    EXPECT_EQ(viewer.WindowBkgColor(), 0u);
    EXPECT_NE(viewer.TimerId(), 0u);
}

struct PropertyCase {
    std::int32_t index;
    std::int32_t propID;
    std::int32_t expected;
};
void PrintTo(const PropertyCase& c, std::ostream* out) {
    *out << "frame " << c.index << " property " << c.propID;
}

// One 50x50, three-frame file is loaded once for the whole suite. -3 means three frames with no
// host. Frame 2 has no control block.
class FramePropertyTest : public ::testing::TestWithParam<PropertyCase> {
protected:
    static void SetUpTestSuite() {
        GifWriter gif(50, 50);
        gif.Control({.disposal = 2, .delay = 7}).Image(SolidImage(3, 4, 5, 6, 1));
        gif.Image(SolidImage(10, 11, 12, 13, 1));
        gif.Control({.disposal = 7, .delay = 2}).Image(SolidImage(0, 0, 1, 1, 1)).Trailer();
        file_ = new TempGif(gif.Bytes());
        viewer_ = new cGIFViewer;
        ASSERT_EQ(viewer_->LoadGIF(file_->path(), 0, nullptr, 0), -3);
        viewer_->MinimumDelay(50);
    }
    static void TearDownTestSuite() {
        delete viewer_;
        delete file_;
    }
    static TempGif* file_;
    static cGIFViewer* viewer_;
};
TempGif* FramePropertyTest::file_ = nullptr;
cGIFViewer* FramePropertyTest::viewer_ = nullptr;

TEST_P(FramePropertyTest, AnswersPerFrameValues) {
    EXPECT_EQ(viewer_->FrameProperty(GetParam().index, GetParam().propID), GetParam().expected);
}

// Property 0 is the delay: frame 1 stores 7 and reads 70, while frame 2 (none) and frame 3 (2,
// which would be 20) both read the minimum of 50. Properties 1 to 4 give the frame rectangle, 5
// the disposal (7 reads as 3), and 6 the frame count. Indices 0, 4 and -1 and properties 7 and -1
// all give 0.
INSTANTIATE_TEST_SUITE_P(
    Table, FramePropertyTest,
    ::testing::Values(PropertyCase{1, 0, 70}, PropertyCase{2, 0, 50}, PropertyCase{3, 0, 50},
                      PropertyCase{1, 1, 3}, PropertyCase{1, 2, 4}, PropertyCase{1, 3, 5},
                      PropertyCase{1, 4, 6}, PropertyCase{1, 5, 2}, PropertyCase{2, 1, 10},
                      PropertyCase{2, 4, 13}, PropertyCase{2, 5, 0}, PropertyCase{3, 5, 3},
                      PropertyCase{1, 6, 3}, PropertyCase{3, 6, 3}, PropertyCase{0, 1, 0},
                      PropertyCase{4, 1, 0}, PropertyCase{1, 7, 0}, PropertyCase{1, -1, 0},
                      PropertyCase{-1, 6, 0}));

}  // namespace
}  // namespace qf
