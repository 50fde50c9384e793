// The animation clock and the AnimationState actions, driven by firing the viewer's timer
// directly.
#include <gtest/gtest.h>

#include "gif/case_printer.h"
#include "gif/gif_viewer.h"
#include "gif/gif_writer.h"
#include "gif/recording_host.h"
#include "gif/temp_gif.h"
#include "gif/test_canvas.h"
#include "platform/win32/handle_value.h"

namespace qf {
namespace {

using test::GifWriter;
using test::HostCall;
using test::Notified;
using test::RecordingHost;
using test::SolidImage;
using test::TempGif;
using test::TestCanvas;
using test::TestWindow;

// Frames with the given delays (hundredths of a second), each a different colour.
std::vector<std::uint8_t> Animation(const std::vector<int>& delays, int loops = -1) {
    // A 2x2 canvas with a four-entry palette; frame i is filled with palette index i % 4, so the
    // first frame uses index 0, whose colour is 0.
    GifWriter gif(2, 2, {0, 0xFF0000, 0x00FF00, 0x0000FF});
    // Only a non-negative |loops| writes a loop count into the file; with the default -1 none is
    // written, and such a file runs 100 ticks without stopping in LoopCountZeroNeverStops.
    if (loops >= 0) gif.Loop(loops);
    for (std::size_t i = 0; i < delays.size(); ++i) {
        // Each frame gets its own control block, so its delay applies to that image alone; a delay
        // of 10 hundredths shows up as a 100 ms timer interval.
        gif.Control({.delay = delays[i]})
            .Image(SolidImage(0, 0, 2, 2, static_cast<std::uint8_t>(i % 4)));
    }
    return gif.Trailer().Bytes();
}

class AnimationTest : public ::testing::Test {
protected:
    // The host hands out this canvas's DC as the render target, so drawn frames land on |screen|
    // where the tests read pixels; a test sets destDC to 0 to leave frames undrawn.
    AnimationTest() : screen(4, 4) { host.destDC = win32::ValueOfHandle(screen.Dc()); }

    void Load(const std::vector<std::uint8_t>& bytes, int expected) {
        // Holding the temporary file in |file_| keeps it for the rest of the test; a second Load
        // replaces it and drops the earlier one.
        file_ = std::make_unique<TempGif>(bytes);
        // The 9 comes back as the first field of each host call (AskedDC(9, ...), Notified(9,
        // ...)); |expected| is the frame count the load returns. A failing ASSERT here leaves only
        // Load, not the calling test.
        ASSERT_EQ(viewer.LoadGIF(file_->path(), 9, &host, window.Handle()), expected);
        // Calls made while loading are dropped, so each test sees only what its own actions cause.
        host.calls.clear();
    }
    // These three read or drive the timer the viewer set on the test window under its TimerId;
    // Interval reads 0 when none is armed, and Tick returns false then, which is what ends RunOut.
    bool Armed() const { return win32::TimerExists(window.Handle(), viewer.TimerId()); }
    win32::UINT Interval() const { return win32::TimerInterval(window.Handle(), viewer.TimerId()); }
    bool Tick() { return win32::FireTimer(window.Handle(), viewer.TimerId()); }
    // Ticks until the clock stops (at most |limit| ticks); returns how many ran.
    int RunOut(int limit = 1000) {
        int ticks = 0;
        while (ticks < limit && Tick()) ++ticks;
        return ticks;
    }
    // The frames the host was asked to draw since the last clear.
    std::vector<std::int32_t> Drawn() const {
        std::vector<std::int32_t> frames;
        // Each GetRenderDC call counts as one frame drawn, even when the host hands back no DC, so
        // the list records what the clock reached rather than pixels.
        for (const auto& c : host.calls) {
            if (c.kind == HostCall::Kind::GetRenderDC) frames.push_back(c.frameIndex);
        }
        return frames;
    }

    TestWindow window;
    RecordingHost host;
    TestCanvas screen;
    cGIFViewer viewer;

private:
    std::unique_ptr<TempGif> file_;
};

TEST_F(AnimationTest, EachFrameStaysForItsOwnDisplayTime) {
    Load(Animation({10, 0, 25}), 3);
    viewer.AnimationState(cGIFViewer::kPlaying);
    // Play arms frame 1's time, and each tick moves on one frame and arms that frame's time: 10
    // gives 100 ms, 25 gives 250 ms, and frame 2's zero delay becomes 50 ms.
    const win32::UINT expected[] = {100, 50, 250, 100, 50};
    for (const win32::UINT interval : expected) {
        ASSERT_TRUE(Armed());
        EXPECT_EQ(Interval(), interval);
        ASSERT_TRUE(Tick());
    }
    // Play draws frame 1 at once, then the five ticks draw 2, 3, 1, 2, 3.
    EXPECT_EQ(Drawn(), (std::vector<std::int32_t>{1, 2, 3, 1, 2, 3}));
    // Stop and Play restart from frame 1, and the new minimum raises its 100 ms interval to 120.
    viewer.MinimumDelay(120);
    viewer.AnimationState(cGIFViewer::kStopped);
    viewer.AnimationState(cGIFViewer::kPlaying);
    EXPECT_EQ(Interval(), 120u);
}

struct AnimationLoopCase {
    const char* name;
    int frames;
    int loopCount;  // written to the viewer after the load
    std::vector<std::int32_t> drawn;
    int endFrame;
    int loopsDone;
};

class AnimationLoopTest : public AnimationTest,
                          public ::testing::WithParamInterface<AnimationLoopCase> {};

TEST_P(AnimationLoopTest, PlaysTheLoopsThenStopsOnFrameOne) {
    const AnimationLoopCase& c = GetParam();
    // Every frame lasts 5 hundredths; only the frame count and the loop count change between
    // cases.
    Load(Animation(std::vector<int>(static_cast<std::size_t>(c.frames), 5)), c.frames);
    // Set after Load, so it replaces whatever count the load read from the file.
    viewer.LoopCount(c.loopCount);
    viewer.AnimationState(cGIFViewer::kPlaying);
    RunOut();
    EXPECT_EQ(Drawn(), c.drawn);
    EXPECT_EQ(viewer.AnimationState(), cGIFViewer::kStopped);
    EXPECT_FALSE(Armed());
    // Exactly one end message, naming the frame left on screen and the passes counted; for
    // three_frames_twice, Play draws 1 and six ticks draw 2, 3, 1, 2, 3, 1, ending on frame 1
    // after 2 passes.
    EXPECT_EQ(host.Messages(IGifRender::kAnimationEnded),
              (std::vector<HostCall>{Notified(9, c.endFrame, 2, c.loopsDone)}));
    EXPECT_EQ(viewer.AnimationIndex(), c.endFrame);
}

// A single frame ends after one pass whatever the count, even 0, which for longer animations means
// playing without end.
INSTANTIATE_TEST_SUITE_P(
    Counts, AnimationLoopTest,
    ::testing::Values(AnimationLoopCase{"three_frames_twice", 3, 2, {1, 2, 3, 1, 2, 3, 1}, 1, 2},
                      AnimationLoopCase{"three_frames_once", 3, 1, {1, 2, 3, 1}, 1, 1},
                      AnimationLoopCase{
                          "two_frames_three_times", 2, 3, {1, 2, 1, 2, 1, 2, 1}, 1, 3},
                      AnimationLoopCase{"single_frame", 1, 0, {1}, 1, 1},
                      AnimationLoopCase{"single_frame_loop_count_ignored", 1, 5, {1}, 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimationTest, LoopCountFromTheFileIsHonoured) {
    // The file itself asks for one pass.
    Load(Animation({5, 5}, 1), 2);
    EXPECT_EQ(viewer.LoopCount(), 1);
    viewer.AnimationState(cGIFViewer::kPlaying);
    // Play draws frame 1, the first tick draws 2, and the second returns to 1, completes the pass
    // and stops the clock, so only 2 ticks fire.
    EXPECT_EQ(RunOut(), 2);
    EXPECT_EQ(host.Messages(2), (std::vector<HostCall>{Notified(9, 1, 2, 1)}));
}

TEST_F(AnimationTest, LoopCountZeroNeverStops) {
    // No loop count in the file, so the count stays 0 and all 100 ticks fire without an end
    // message or a pass counted.
    Load(Animation({5, 5, 5}), 3);
    viewer.AnimationState(cGIFViewer::kPlaying);
    EXPECT_EQ(RunOut(100), 100);
    EXPECT_EQ(viewer.AnimationState(), cGIFViewer::kPlaying);
    EXPECT_EQ(viewer.LoopsDone(), 0);
    EXPECT_TRUE(host.Messages(2).empty());
}

TEST_F(AnimationTest, LoopCountBeyondTheCounterStandsStillOnFrameOne) {
    Load(Animation({5, 5}), 2);
    // 40000 lies beyond 32767, the highest pass number the counter reaches.
    viewer.LoopCount(40000);
    host.destDC = 0;  // the clock runs without drawing
    viewer.AnimationState(cGIFViewer::kPlaying);
    // The bulk of the passes runs as untimed steps (the form the decoder uses): they count
    // loops like timer ticks but leave the armed timer alone, so no timer is set 65,536 times.
    for (int step = 0; step < 2 * 32766; ++step) viewer.AnimationTick(0, 0, 0, 0);
    // 65,532 untimed steps over 2 frames give exactly 32,766 passes and leave frame 1 current.
    ASSERT_EQ(viewer.LoopsDone(), 32766);
    ASSERT_EQ(viewer.AnimationIndex(), 1);
    ASSERT_TRUE(Armed());
    // Real ticks finish pass 32767; the tick that would count pass 32768 stands still.
    EXPECT_EQ(RunOut(), 4);
    EXPECT_FALSE(Armed());
    EXPECT_EQ(viewer.LoopsDone(), 32767);
    EXPECT_EQ(viewer.AnimationIndex(), 1);
    EXPECT_EQ(viewer.AnimationState(), cGIFViewer::kPlaying);
    EXPECT_TRUE(host.Messages(2).empty());
}

TEST_F(AnimationTest, ClockRunsWhenTheHostDrawsNothing) {
    Load(Animation({5, 5}), 2);
    viewer.LoopCount(1);
    // With no DC the viewer still asks for one per frame and still counts passes, so Drawn and the
    // end message match a run that draws.
    host.destDC = 0;
    screen.Fill(win32::RGB(5, 6, 7));
    viewer.AnimationState(cGIFViewer::kPlaying);
    RunOut();
    EXPECT_EQ(Drawn(), (std::vector<std::int32_t>{1, 2, 1}));
    EXPECT_EQ(host.Messages(2), (std::vector<HostCall>{Notified(9, 1, 2, 1)}));
    // The fill survives, so nothing was painted on the canvas.
    EXPECT_EQ(screen.At(0, 0), win32::RGB(5, 6, 7));
}

TEST_F(AnimationTest, SingleFramePlayDrawsAndEndsAtOnce) {
    Load(Animation({0}), 1);
    viewer.AnimationState(cGIFViewer::kPlaying);
    // Play on a single frame asks for its DC once and at once sends the end message for one pass,
    // setting no timer in between.
    EXPECT_EQ(host.calls, (std::vector<HostCall>{test::AskedDC(9, 1), Notified(9, 1, 2, 1)}));
    EXPECT_EQ(viewer.AnimationState(), cGIFViewer::kStopped);
    EXPECT_FALSE(Armed());
    // Frame 1 uses palette index 0, whose colour is 0.
    EXPECT_EQ(screen.At(1, 1), 0u);
}

// State reached by a few actions from a fresh load (state 0, frame 1 shown), then one action.
struct ActionCase {
    const char* name;
    std::vector<std::int32_t> setup;
    std::int32_t action;
    std::int32_t state;
    std::int32_t index;
    win32::UINT timer;  // 0: no timer armed
    std::vector<std::int32_t> drawn;
};

class ActionTest : public AnimationTest, public ::testing::WithParamInterface<ActionCase> {};

TEST_P(ActionTest, FollowsTheActionTable) {
    const ActionCase& c = GetParam();
    Load(Animation({10, 0, 25}), 3);
    // The setup actions run after Load has cleared the calls, and the calls are cleared once more
    // so |drawn| lists only what |action| drew.
    for (const std::int32_t a : c.setup) viewer.AnimationState(a);
    host.calls.clear();
    viewer.AnimationState(c.action);
    EXPECT_EQ(viewer.AnimationState(), c.state);
    EXPECT_EQ(viewer.AnimationIndex(), c.index);
    EXPECT_EQ(Interval(), c.timer);
    EXPECT_EQ(Drawn(), c.drawn);
}

// The action numbers given to AnimationState; the states read back are 0 stopped, 1 playing, 2
// paused and 3 stepping, matching the cGIFViewer constants used in the other tests.
constexpr std::int32_t kStop = 0, kPlay = 1, kPause = 2, kStep = 3, kRedraw = 4;

// Rows worth tracing: Play from Pause moves on to frame 2 with its 50 ms time; a second Pause
// stops; Step while playing redraws the current frame and drops the timer; stepping past frame 3
// wraps to 1; any action outside 0 to 4 while playing stops.
INSTANTIATE_TEST_SUITE_P(
    Table, ActionTest,
    ::testing::Values(
        ActionCase{"stopped_stop", {}, kStop, 0, 1, 0, {}},
        ActionCase{"stopped_play", {}, kPlay, 1, 1, 100, {1}},
        ActionCase{"stopped_pause", {}, kPause, 2, 1, 0, {}},
        ActionCase{"stopped_step", {}, kStep, 3, 2, 0, {2}},
        ActionCase{"stopped_redraw", {}, kRedraw, 0, 1, 0, {1}},
        ActionCase{"playing_stop", {kPlay}, kStop, 0, 1, 0, {}},
        ActionCase{"playing_play", {kPlay}, kPlay, 1, 1, 100, {}},
        ActionCase{"playing_pause", {kPlay}, kPause, 2, 1, 0, {}},
        ActionCase{"playing_step_freezes", {kPlay}, kStep, 3, 1, 0, {1}},
        ActionCase{"playing_redraw", {kPlay}, kRedraw, 1, 1, 100, {1}},
        ActionCase{"playing_7_stops", {kPlay}, 7, 0, 1, 0, {}},
        ActionCase{"playing_minus_1_stops", {kPlay}, -1, 0, 1, 0, {}},
        ActionCase{"paused_stop", {kPlay, kPause}, kStop, 0, 1, 0, {}},
        ActionCase{"paused_play_next_frame", {kPlay, kPause}, kPlay, 1, 2, 50, {2}},
        ActionCase{"paused_pause_stops", {kPlay, kPause}, kPause, 0, 1, 0, {}},
        ActionCase{"paused_step", {kPlay, kPause}, kStep, 3, 2, 0, {2}},
        ActionCase{"paused_redraw", {kPlay, kPause}, kRedraw, 2, 1, 0, {1}},
        ActionCase{"paused_twice_play_restarts", {kPlay, kPause, kPause}, kPlay, 1, 1, 100, {1}},
        ActionCase{"stepping_stop", {kStep}, kStop, 0, 2, 0, {}},
        ActionCase{"stepping_play_next_frame", {kStep}, kPlay, 1, 3, 250, {3}},
        ActionCase{"stepping_pause", {kStep}, kPause, 2, 2, 0, {}},
        ActionCase{"stepping_step", {kStep}, kStep, 3, 3, 0, {3}},
        ActionCase{"stepping_past_the_end", {kStep, kStep}, kStep, 3, 1, 0, {1}},
        ActionCase{"stepping_redraw", {kStep}, kRedraw, 3, 2, 0, {2}},
        ActionCase{"resume_past_the_end", {kStep, kStep, kPause}, kPlay, 1, 1, 100, {1}}),
    [](const auto& info) { return std::string(info.param.name); });

struct SingleActionCase {
    const char* name;
    std::int32_t action;
    std::vector<HostCall> calls;
};

class SingleFrameActionTest : public AnimationTest,
                              public ::testing::WithParamInterface<SingleActionCase> {};

TEST_P(SingleFrameActionTest, EndsInStateZero) {
    Load(Animation({0}), 1);
    viewer.AnimationState(GetParam().action);
    EXPECT_EQ(viewer.AnimationState(), cGIFViewer::kStopped);
    EXPECT_EQ(host.calls, GetParam().calls);
    EXPECT_FALSE(Armed());
}

// Only Step and Play draw, and only Play also sends the end message for its single pass.
INSTANTIATE_TEST_SUITE_P(
    Actions, SingleFrameActionTest,
    ::testing::Values(SingleActionCase{"stop", kStop, {}}, SingleActionCase{"pause", kPause, {}},
                      SingleActionCase{"step", kStep, {test::AskedDC(9, 1)}},
                      SingleActionCase{"play", kPlay, {test::AskedDC(9, 1), Notified(9, 1, 2, 1)}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimationTest, StepWhilePlayingFreezesThenAdvances) {
    Load(Animation({5, 5, 5}), 3);
    viewer.AnimationState(kPlay);
    ASSERT_TRUE(Tick());  // frame 2 on screen
    // Step while playing draws frame 2 again instead of moving on and disarms the clock; each
    // later Step moves on, wrapping from 3 to 1.
    viewer.AnimationState(kStep);
    EXPECT_FALSE(Armed());
    viewer.AnimationState(kStep);
    viewer.AnimationState(kStep);
    EXPECT_EQ(Drawn(), (std::vector<std::int32_t>{1, 2, 2, 3, 1}));
    EXPECT_EQ(viewer.AnimationState(), cGIFViewer::kStepping);
}

TEST_F(AnimationTest, HostMayRestartFromTheEndMessage) {
    Load(Animation({5, 5}), 2);
    viewer.LoopCount(1);
    int restarts = 0;
    // Only the first end message restarts play; |restarts| still counts the second one.
    host.onRendered = [&](const HostCall& call) {
        if (call.message == IGifRender::kAnimationEnded && restarts++ == 0) {
            viewer.AnimationState(kPlay);
        }
    };
    viewer.AnimationState(kPlay);
    // Play draws 1, two ticks draw 2 and 1 and the end follows; the restart from inside the
    // message draws 1, two more ticks draw 2 and 1 and the end comes again: 4 ticks, six frames
    // drawn.
    EXPECT_EQ(RunOut(), 4);
    EXPECT_EQ(restarts, 2);
    EXPECT_EQ(Drawn(), (std::vector<std::int32_t>{1, 2, 1, 1, 2, 1}));
    EXPECT_EQ(viewer.AnimationState(), cGIFViewer::kStopped);
}

TEST_F(AnimationTest, FailingHostStopsTheClockUntilStoppedAndPlayed) {
    Load(Animation({5, 5, 5}), 3);
    viewer.AnimationState(kPlay);
    // The throw comes from the next frame's GetRenderDC, inside the tick.
    host.throwInGetRenderDC = true;
    // The tick has moved the index to frame 2 before the host fails, and the viewer does not arm
    // the timer again, though its state stays Playing.
    ASSERT_TRUE(Tick());
    EXPECT_FALSE(Armed());
    EXPECT_EQ(viewer.AnimationState(), cGIFViewer::kPlaying);
    EXPECT_EQ(viewer.AnimationIndex(), 2);
    host.throwInGetRenderDC = false;
    viewer.AnimationState(kPlay);  // already playing: nothing
    EXPECT_FALSE(Armed());
    // Only Stop followed by Play starts the clock again, from frame 1.
    viewer.AnimationState(kStop);
    viewer.AnimationState(kPlay);
    EXPECT_TRUE(Armed());
    EXPECT_EQ(viewer.AnimationIndex(), 1);
}

// The timer window goes away under a playing animation: its timer ends with it and cannot be
// set again. The animation stops (state 0) instead of standing in state 1 with no clock, so a
// later Play starts it again.
TEST_F(AnimationTest, TimerThatCannotBeSetAgainStopsTheAnimation) {
    const win32::HWND gone = win32::CreateWindowHandle();
    TempGif file(Animation({5, 5, 5}));
    ASSERT_EQ(viewer.LoadGIF(file.path(), 9, &host, gone), 3);
    viewer.AnimationState(kPlay);
    ASSERT_TRUE(win32::TimerExists(gone, viewer.TimerId()));
    win32::DestroyWindowHandle(gone);
    ASSERT_FALSE(win32::TimerExists(gone, viewer.TimerId()));
    EXPECT_EQ(viewer.AnimationState(), cGIFViewer::kPlaying);

    // A tick that was already due when the window went.
    host.calls.clear();
    // Called by hand with the gone window's handle, the timer message and the id, as a timer
    // message already queued would arrive.
    viewer.AnimationTick(gone, win32::WM_TIMER, viewer.TimerId(), 0);
    EXPECT_EQ(Drawn(), (std::vector<std::int32_t>{2}));
    EXPECT_EQ(viewer.AnimationState(), cGIFViewer::kStopped);
    EXPECT_TRUE(host.Messages(IGifRender::kAnimationEnded).empty());

    // Play is heard again: it draws frame 1 and, with no timer to be had, stops once more.
    host.calls.clear();
    viewer.AnimationState(kPlay);
    EXPECT_EQ(Drawn(), (std::vector<std::int32_t>{1}));
    EXPECT_EQ(viewer.AnimationState(), cGIFViewer::kStopped);
    EXPECT_FALSE(win32::TimerExists(gone, viewer.TimerId()));
}

TEST_F(AnimationTest, HostPausingFromInsideATickKeepsTheClockStopped) {
    Load(Animation({5, 5, 5}), 3);
    viewer.AnimationState(kPlay);
    // Pause is called while the viewer is in the middle of drawing the tick's frame.
    host.onGetRenderDC = [&](const HostCall&) { viewer.AnimationState(kPause); };
    ASSERT_TRUE(Tick());
    // The tick must not arm the timer again after the host's pause dropped it.
    EXPECT_FALSE(Armed());
    EXPECT_EQ(viewer.AnimationState(), cGIFViewer::kPaused);
}

TEST_F(AnimationTest, HostMayDestroyTheViewerFromInsideATick) {
    auto owned = std::make_unique<cGIFViewer>();
    TempGif file(Animation({5, 5, 5}));
    ASSERT_EQ(owned->LoadGIF(file.path(), 1, &host, window.Handle()), 3);
    owned->AnimationState(kPlay);
    // Read before the tick, since the viewer no longer exists to ask afterwards.
    const auto id = owned->TimerId();
    // The host destroys the viewer during the tick's draw; the test expects FireTimer to return
    // and the timer to be gone with the viewer.
    host.onGetRenderDC = [&](const HostCall&) { owned.reset(); };
    EXPECT_TRUE(win32::FireTimer(window.Handle(), id));
    EXPECT_EQ(owned, nullptr);
    EXPECT_FALSE(win32::TimerExists(window.Handle(), id));
}

TEST_F(AnimationTest, NewLoadReleasesTheOldTimerFirst) {
    Load(Animation({5, 5, 5}), 3);
    viewer.AnimationState(kPlay);
    ASSERT_TRUE(Armed());
    bool armedDuringLoad = true;
    // Records whether the old timer still existed when the new load reached the host; Load clears
    // these calls afterwards.
    host.onRendered = [&](const HostCall&) { armedDuringLoad = Armed(); };
    Load(Animation({5, 5}), 2);
    EXPECT_FALSE(armedDuringLoad);
    EXPECT_FALSE(Armed());
    EXPECT_EQ(viewer.AnimationState(), cGIFViewer::kStopped);
}

TEST_F(AnimationTest, BackgroundChangeWhilePlayingDrawsTheNextFrame) {
    GifWriter gif(2, 2, {0, 0xFF0000, 0x00FF00, 0x0000FF});
    // Frame 1 fills with index 1 (0xFF0000), frame 2 covers only the top-left pixel with index 2
    // and is disposed to the background, and frame 3 fills with index 3.
    gif.Control({.delay = 5}).Image(SolidImage(0, 0, 2, 2, 1));
    gif.Control({.disposal = 2, .delay = 5}).Image(SolidImage(0, 0, 1, 1, 2));
    gif.Control({.delay = 5}).Image(SolidImage(0, 0, 2, 2, 3));
    Load(gif.Trailer().Bytes(), 3);
    std::int32_t bkgY = -1;
    ASSERT_TRUE(viewer.SetAnimationBkg(0, 0, 0, 0, 2, 2, 0, -1, bkgY));
    viewer.AnimationState(kPlay);
    host.calls.clear();
    // Changing the colour while playing draws the next frame at once and leaves the clock armed.
    ASSERT_TRUE(viewer.SetAnimationBkgColor(win32::RGB(1, 2, 3)));
    EXPECT_EQ(Drawn(), (std::vector<std::int32_t>{2}));
    EXPECT_EQ(viewer.AnimationState(), cGIFViewer::kPlaying);
    EXPECT_TRUE(Armed());
    // The composition restarted from the colour.
    EXPECT_EQ(screen.At(1, 1), win32::RGB(1, 2, 3));
    // The top-left pixel is frame 2's index 2, 0x00FF00, while pixel (1,1) shows the new colour
    // instead of frame 1's red, so frame 1 was not composed under frame 2.
    EXPECT_EQ(screen.At(0, 0), win32::RGB(0, 255, 0));
    ASSERT_TRUE(viewer.SetAnimationBkg(0, 0, 0, 0, 2, 2, 0, -1, bkgY));
    // Setting the background again also draws the next frame, 3.
    EXPECT_EQ(Drawn(), (std::vector<std::int32_t>{2, 3}));
}

TEST_F(AnimationTest, DrawnFrameIsReportedWhenAsked) {
    Load(Animation({5, 5}), 2);
    // With postNotify set, a frame-drawn message follows each draw: one for Play's frame 1 and one
    // for the tick's frame 2.
    host.postNotify = true;
    viewer.AnimationState(kPlay);
    Tick();
    const auto drawn = host.Messages(IGifRender::kFrameDrawn);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].frameIndex, 1);
    EXPECT_EQ(drawn[1].frameIndex, 2);
    // The message value carries the DC the frame was drawn into, here the canvas's.
    EXPECT_EQ(static_cast<std::uint32_t>(drawn[1].msgValue), win32::ValueOfHandle(screen.Dc()));
}

}  // namespace
}  // namespace qf
