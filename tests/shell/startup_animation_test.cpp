// The start-up window as the GIF engine's host: where its animation lands, what the viewer
// hears from it, and how the animation ends.
#include "shell/startup_animation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <tuple>
#include <vector>

#include "gif/gif_writer.h"
#include "platform/win32/gdi.h"
#include "platform/win32/handle_table.h"
#include "platform/win32/timers.h"
#include "shell/shell_fixture.h"
#include "support/temp_folder.h"

namespace qf {
namespace {

using test::GifImage;
using test::GifWriter;
using test::GraphicControl;
using test::SolidImage;

constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kGreen = 0x00FF00;
constexpr std::uint32_t kBlue = 0x0000FF;

// The colours as a device context reports them.
constexpr win32::COLORREF kShownRed = win32::RGB(255, 0, 0);
constexpr win32::COLORREF kShownGreen = win32::RGB(0, 255, 0);
constexpr win32::COLORREF kShownBlue = win32::RGB(0, 0, 255);

// A screen-sized animation of solid frames, one colour index each.
std::vector<std::uint8_t> SolidAnimation(int width, int height, std::vector<std::uint8_t> indices,
                                         int loops, bool transparentZero = false) {
    // The palette order fixes the colour indices callers pass: 0 red, 1 green, 2 blue, 3 white.
    GifWriter gif(width, height, {kRed, kGreen, kBlue, 0xFFFFFF});
    // A negative count writes no loop block; the tests use 0 for an animation that keeps playing
    // and 1 for one that stops after a pass.
    if (loops >= 0) gif.Loop(loops);
    // Each index becomes one full-size frame with its own control block, so the frame count equals
    // indices.size().
    for (const std::uint8_t index : indices) {
        gif.Control(GraphicControl{1, 10, transparentZero, 3});
        gif.Image(SolidImage(0, 0, width, height, index));
    }
    return gif.Trailer().Bytes();
}

// A program folder holding only Gif\Giffile.gif.
class ProgramFolderWithGif {
public:
    explicit ProgramFolderWithGif(const std::vector<std::uint8_t>& gif) {
        std::error_code error;
        // ok_ is true only if the temporary folder exists, the Gif folder is created and the file
        // is written; the error_code overload keeps create_directory from throwing.
        ok_ = dir_.ok() && std::filesystem::create_directory(dir_ / "Gif", error) &&
              test::WriteFile(GifFile(), gif);
    }
    bool ok() const { return ok_; }
    const std::filesystem::path& path() const { return dir_.path(); }
    std::filesystem::path GifFile() const { return dir_ / "Gif" / "Giffile.gif"; }

private:
    test::TempFolder dir_;
    bool ok_ = false;
};

class StartupAnimationTest : public test::ShellTest {
protected:
    void Start(const std::vector<std::uint8_t>& gif) {
        // Kept in a member so the GIF file stays on disk while the window plays it.
        folder_ = std::make_unique<ProgramFolderWithGif>(gif);
        ASSERT_TRUE(folder_->ok());
        // Set before Show, where the start-up window loads its animation from the program folder.
        services.programFolder = folder_->path();
        startup.Show();
        ASSERT_TRUE(startup.Animation());
    }
    // The start-up window's animation is checked through viewer slot 0 only.
    cGIFViewer* Viewer() const { return startup.Animation()->Viewer(0); }
    win32::COLORREF At(int x, int y) const { return win32::GetPixel(startup.PicBkg().Hdc(), x, y); }
    void Tick() {
        // Fires the viewer's own timer on the window; the assertion fails if the timer is gone, as
        // after the animation stops.
        ASSERT_TRUE(win32::FireTimer(startup.Handle(), Viewer()->TimerId()));
    }

    std::unique_ptr<ProgramFolderWithGif> folder_;
};

TEST_F(StartupAnimationTest, ActualSizeGifIsCentredInTheMarkerAndAnimates) {
    Start(SolidAnimation(100, 80, {0, 1}, 0));
    ASSERT_EQ(Viewer()->AnimationState(), cGIFViewer::kPlaying);
    // The marker at 640,288 (117 x 89) inset by one pixel is 641,289 115 x 87; the 100 x 80
    // frame centred in it starts at 648,292.
    EXPECT_EQ(At(648, 292), kShownRed);
    // Centring in the 115 x 87 area gives (115 - 100) / 2 = 7 and (87 - 80) / 2 = 3, so the frame
    // spans 648..747 across and 292..371 down; the NE checks test one pixel past each edge.
    EXPECT_EQ(At(747, 371), kShownRed);
    EXPECT_NE(At(647, 292), kShownRed);
    EXPECT_NE(At(648, 291), kShownRed);
    EXPECT_NE(At(748, 371), kShownRed);
    EXPECT_NE(At(747, 372), kShownRed);

    Tick();
    EXPECT_EQ(At(648, 292), kShownGreen);
    // Frames count from 1, so one tick moves the index from 1 to 2.
    EXPECT_EQ(Viewer()->AnimationIndex(), 2);
}

TEST_F(StartupAnimationTest, LargerGifIsCutToTheMarkerKeepingItsTopLeft) {
    Start(SolidAnimation(200, 150, {2}, 0));
    // A 200 x 150 frame is cut to the inner area, 641..755 across (641 + 114) and 289..375 down
    // (289 + 86), with nothing drawn beyond.
    EXPECT_EQ(At(641, 289), kShownBlue);
    EXPECT_EQ(At(755, 375), kShownBlue);
    EXPECT_NE(At(756, 375), kShownBlue);
    EXPECT_NE(At(755, 376), kShownBlue);
}

TEST_F(StartupAnimationTest, TransparentPixelsShowTheCapturedBackground) {
    Start(SolidAnimation(100, 80, {3, 1}, 0, /*transparentZero=*/true));
    // A pixel outside the marker gives the plain background that the transparent frame must match.
    const win32::COLORREF background = At(600, 200);
    EXPECT_EQ(At(700, 330), background);  // frame 1 is all transparent
    Tick();
    EXPECT_EQ(At(700, 330), kShownGreen);
    EXPECT_NE(Viewer()->BackBufferDC(), 0u);
}

TEST_F(StartupAnimationTest, OneLoopEndsOnFrameOneAndStops) {
    // With one loop the second tick ends the pass: the viewer stops, shows frame one again and
    // removes its timer.
    Start(SolidAnimation(100, 80, {0, 1}, 1));
    Tick();
    EXPECT_EQ(At(648, 292), kShownGreen);
    Tick();
    EXPECT_EQ(Viewer()->AnimationState(), cGIFViewer::kStopped);
    EXPECT_EQ(At(648, 292), kShownRed);
    EXPECT_FALSE(win32::TimerExists(startup.Handle(), Viewer()->TimerId()));
}

TEST_F(StartupAnimationTest, ClosingTheWindowEndsTheViewerAndItsTimer) {
    Start(SolidAnimation(100, 80, {0, 1}, 0));
    const win32::HWND hwnd = startup.Handle();
    const auto timerId = Viewer()->TimerId();
    ASSERT_TRUE(win32::TimerExists(hwnd, timerId));
    // Closing releases the animation, its viewer and the viewer's timer, so firing that timer
    // afterwards fails.
    windows.CloseAllWindows();
    EXPECT_EQ(startup.Animation(), nullptr);
    EXPECT_FALSE(win32::TimerExists(hwnd, timerId));
    EXPECT_FALSE(win32::FireTimer(hwnd, timerId));
}

TEST_F(StartupAnimationTest, MissingGifLeavesTheMarkerAreaAndTheProbeAsUsual) {
    // No GIF at this path: the window still creates its animation and a stopped viewer, and still
    // asks the probe once.
    services.programFolder = "/nonexistent-program-folder";
    startup.Show();
    ASSERT_TRUE(startup.Animation());
    ASSERT_TRUE(Viewer());
    EXPECT_EQ(Viewer()->AnimationState(), cGIFViewer::kStopped);
    EXPECT_EQ(probe.calls, 1);
}

// The host's notifications, heard on their way in.
class RecordingAnimation : public StartupAnimation {
public:
    using StartupAnimation::StartupAnimation;
    std::vector<std::tuple<int, int, int, int>> heard;  // viewer, frame, message, value

    // Records each notification, then forwards it so the base class still places the viewer and
    // captures the background.
    void Rendered(std::int32_t ViewerID, std::int32_t FrameIndex, std::int32_t Message,
                  std::int32_t MsgValue) override {
        heard.emplace_back(ViewerID, FrameIndex, Message, MsgValue);
        StartupAnimation::Rendered(ViewerID, FrameIndex, Message, MsgValue);
    }
};

// A window laid out as the start-up window's background and markers, without its load step.
class HostWindow final : public Form {
public:
    using Form::Form;
    PictureBox picBkg;
    std::vector<Shape> markers;

protected:
    // Mirrors the start-up window's layout: the first marker lies inside picBkg at 9600, 4320
    // twips, which is 640, 288 pixels at 15 twips per pixel; the other two sit at 0, 0 on the
    // form.
    void CreateControls() override {
        SetClientSize(10860, 5145);
        picBkg = AddPictureBox("picBkg");
        picBkg.Move(-480, -480, 12600, 6000);
        markers = {AddShape("shpMarker", picBkg), AddShape("shpMarker"), AddShape("shpMarker")};
        markers[0].Move(9600, 4320, 1755, 1335);
        for (std::size_t i = 1; i < markers.size(); ++i) markers[i].Move(0, 0, 1755, 1335);
    }
};

class StartupHostTest : public ::testing::Test {
protected:
    StartupHostTest() {
        window_.Show();
        // A separate native handle on which the viewer sets its timer.
        hwnd_ = win32::CreateWindowHandle();
    }
    ~StartupHostTest() override {
        win32::DestroyWindowHandle(hwnd_);
        window_.Close();
        DeleteClosedWindows();
    }
    win32::COLORREF At(int x, int y) const { return win32::GetPixel(window_.picBkg.Hdc(), x, y); }

    test::FakeServices services_;
    WindowSet windows_;
    HostWindow window_{windows_, services_, "Host", Form::Kind::Secondary};
    win32::HWND hwnd_;
};

TEST_F(StartupHostTest, LoadNotifiesOncePerFramePlusStartAndEndAndEachPlacesTheViewer) {
    ProgramFolderWithGif folder(SolidAnimation(100, 80, {3, 1, 2}, 0, true));
    RecordingAnimation host(window_.picBkg, window_.markers);
    // One slot per marker, so three markers give three slots.
    EXPECT_EQ(host.SlotCount(), 3u);
    // Returns the number of frames loaded, three here.
    EXPECT_EQ(host.LoadAndPlay(folder.GifFile(), hwnd_), 3);

    std::vector<int> values;
    for (const auto& [viewer, frame, message, value] : host.heard) {
        EXPECT_EQ(viewer, 0);
        EXPECT_EQ(message, IGifRender::kLoadProgress);
        values.push_back(value);
    }
    // Five notifications for three frames: a start, one per frame and an end, the per-frame values
    // being 100 * 1 / 3 = 33, 100 * 2 / 3 = 66 and 100 in integer arithmetic.
    EXPECT_EQ(values, (std::vector<int>{0, 33, 66, 100, 100}));
    // Every notification handed the viewer its place and a captured background.
    EXPECT_NE(host.Viewer(0)->BackBufferDC(), 0u);
    // Only slot 0 receives a viewer, though three slots exist.
    EXPECT_EQ(host.Viewer(1), nullptr);
    EXPECT_EQ(host.Viewer(0)->AnimationState(), cGIFViewer::kPlaying);
}

TEST_F(StartupHostTest, SingleFrameIsDrawnAndEndsWithoutATimer) {
    ProgramFolderWithGif folder(SolidAnimation(100, 80, {2}, 0));
    RecordingAnimation host(window_.picBkg, window_.markers);
    ASSERT_EQ(host.LoadAndPlay(folder.GifFile(), hwnd_), 1);
    ASSERT_FALSE(host.heard.empty());
    // A one-frame GIF ends right after loading, so the last notification is kAnimationEnded and no
    // timer is set.
    EXPECT_EQ(std::get<2>(host.heard.back()), IGifRender::kAnimationEnded);
    EXPECT_FALSE(win32::TimerExists(hwnd_, host.Viewer(0)->TimerId()));
    // Placed with the same centring as the screen test, so the frame begins at 648, 292.
    EXPECT_EQ(At(648, 292), kShownBlue);
}

TEST_F(StartupHostTest, NotificationsForOtherViewersAreIgnored) {
    StartupAnimation host(window_.picBkg, window_.markers);
    host.Rendered(1, 1, IGifRender::kLoadProgress, 0);  // no viewer in slot 1: nothing happens
    host.Rendered(0, 1, IGifRender::kLoadProgress, 0);  // slot 0 still empty
    // Notifications without a load create no viewer in either slot.
    EXPECT_EQ(host.Viewer(0), nullptr);
}

}  // namespace
}  // namespace qf
