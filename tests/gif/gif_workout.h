#pragma once
// A full workout of a viewer on one GIF file, the way a host drives it: load with a host and a
// timer window, set the animation's background and destination, play it through the back
// buffer by firing its timer, step, redraw and stop it, export every frame both ways while it
// plays, draw every frame directly, and unload.
// The fuzz target runs it on every input and the corpus replay test on every stored file, so
// both exercise the same paths and a file found by the one is checked by the other.
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "gif/gif_render.h"
#include "gif/gif_viewer.h"
#include "gif/scale_to_destination.h"
#include "gif/test_canvas.h"
#include "platform/win32/handle_value.h"
#include "platform/win32/timers.h"

namespace qf::test {

// One way of showing the animation: SetAnimationBkg's background kind, scaling mode and
// destination size (0 = the image's own size).
struct WorkoutSetup {
    std::int32_t bkgMethod = 0;  // 1: copied from the host's canvas; otherwise a colour
    std::int32_t mode = 0;
    std::int32_t destCx = 0;
    std::int32_t destCy = 0;
};

// What a workout saw, for the caller to check.
struct WorkoutResult {
    std::int32_t loaded = 0;  // LoadGIF's result
    std::int32_t frames = 0;  // FrameProperty(1, 6)
    int setupsAccepted = 0;   // SetAnimationBkg calls that returned true
    int setupsSkipped = 0;    // setups left out for the budget
    int ticksMissed = 0;      // timer fires that found no armed timer while playing
    int framesAsked = 0;      // GetRenderDC calls after the load
    int framesRendered = 0;   // RenderFrame calls that returned true
    int framesRenderCalls = 0;
    int framesExported = 0;  // frames whose two pictures and palette were checked
    int exportsBroken = 0;   // exports that failed or differ from the strip
    bool emptyAfterUnload = false;  // state, index and frame table all cleared
    bool timerGoneAfterUnload = false;
};

// The host: every frame goes to a 32-bit memory DC.
class WorkoutHost final : public IGifRender {
public:
    explicit WorkoutHost(win32::HDC dc) : dc_(dc) {}
    int asked = 0;

    void GetRenderDC(std::int32_t /*ViewerID*/, std::int32_t /*FrameIndex*/, std::uint32_t& destDC,
                     std::uint32_t& /*hwndRefresh*/, bool& /*bAutoRedraw*/,
                     bool& PostNotify) override {
        ++asked;
        destDC = win32::ValueOfHandle(dc_);
        PostNotify = true;
    }
    void Rendered(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}

private:
    win32::HDC dc_;
};

// Ticks and direct draws stop after this many frames; every frame is still decoded by the
// load, and the last one is drawn directly as well, so long files cost a bounded time.
inline constexpr std::int32_t kWorkoutFrameLimit = 256;

// Canvas size of the host: large enough for every stored file at actual size.
inline constexpr int kWorkoutCanvasWidth = 400;
inline constexpr int kWorkoutCanvasHeight = 300;

// The colour indices a picture's 8-bit bitmap holds equal those of frame |index| in the
// strip, and the bitmap is the frame's size.
inline bool PictureShowsFrame(const cGIFViewer& viewer, const win32::Picture* picture,
                              std::int32_t index) {
    if (picture == nullptr) return false;
    const FrameInfo& f = viewer.Tables().Frames[static_cast<std::size_t>(index - 1)];
    win32::BITMAP bitmap;
    if (win32::GetObject(picture->Handle(), sizeof bitmap, &bitmap) == 0 ||
        bitmap.bmBits == nullptr || bitmap.bmBitsPixel != 8 || bitmap.bmWidth != f.Width ||
        bitmap.bmHeight != f.Height) {
        return false;
    }
    const auto* bits = static_cast<const std::uint8_t*>(bitmap.bmBits);
    for (std::int32_t y = 0; y < f.Height; ++y) {
        // Both bitmaps store their rows bottom-up.
        const std::uint8_t* row = bits + static_cast<std::ptrdiff_t>(f.Height - 1 - y) *
                                             bitmap.bmWidthBytes;
        for (std::int32_t x = 0; x < f.Width; ++x) {
            if (row[x] != viewer.Strip().IndexAt(f.Position + x, y)) return false;
        }
    }
    return true;
}

// Exports frame |index| as a bitmap picture, as a GIF picture and as a colour table, and
// checks each against what the viewer holds. False when any of them is missing or differs.
inline bool ExportMatchesStrip(cGIFViewer& viewer, std::int32_t index) {
    const auto bitmap = viewer.FrameImage(index, 1);
    if (!PictureShowsFrame(viewer, bitmap.get(), index)) return false;
    const auto gif = viewer.FrameImage(index, 0);
    if (!PictureShowsFrame(viewer, gif.get(), index)) return false;
    const FrameInfo& f = viewer.Tables().Frames[static_cast<std::size_t>(index - 1)];
    if (gif->TransparentIndex() != (f.Transparent == 1 ? f.TransIndex : -1)) return false;
    std::array<std::uint32_t, kPaletteEntries> palette;
    if (!viewer.FramePalette(index, palette)) return false;
    const std::uint32_t* row = viewer.Tables().PaletteRowData(f.PaletteIndex);
    return std::equal(palette.begin(), palette.end(), row);
}

// Bounds on the work done for huge frames (a fuzz input of a few hundred bytes can declare
// frames of thousands of pixels squared), in pixels; 0 = no bound.
struct WorkoutBudget {
    // A stretching copy averages every source pixel under each destination pixel, so its cost
    // grows with the frame's area, not the destination's: the scaled setups are left out when
    // the frame strip holds more pixels than this.
    std::int64_t stretchPixels = 0;
    // Composing at actual size touches every pixel of the picture on each frame drawn: every
    // setup is left out above this.
    std::int64_t animationPixels = 0;
    // Exports encode and compare every pixel of a frame: larger frames are not exported.
    std::int64_t exportPixels = 0;
};

inline WorkoutResult Workout(std::span<const std::uint8_t> gif,
                             std::span<const WorkoutSetup> setups,
                             const WorkoutBudget& budget = {}) {
    WorkoutResult result;
    TestCanvas canvas(kWorkoutCanvasWidth, kWorkoutCanvasHeight, 0x00204060);
    TestWindow window;
    WorkoutHost host(canvas.Dc());
    cGIFViewer viewer;

    result.loaded = viewer.LoadGIF(gif, 7, &host, window.Handle());
    if (result.loaded > 0) {
        result.frames = viewer.FrameProperty(1, cGIFViewer::kPropFrameCount);
        const std::int32_t limit = std::min(result.frames, kWorkoutFrameLimit);
        host.asked = 0;
        const std::int64_t stripPixels =
            std::int64_t{viewer.Strip().Width()} * viewer.Strip().Height();
        for (const WorkoutSetup& setup : setups) {
            const bool scaled = (setup.mode & ~kModeCentre) != kModeActualSize;
            if ((scaled && budget.stretchPixels > 0 && stripPixels > budget.stretchPixels) ||
                (budget.animationPixels > 0 && stripPixels > budget.animationPixels)) {
                ++result.setupsSkipped;
                continue;
            }
            std::int32_t bkgY = -1;
            const std::int32_t source =
                setup.bkgMethod == 1 ? static_cast<std::int32_t>(win32::ValueOfHandle(canvas.Dc())) : 0x00336699;
            if (viewer.SetAnimationBkg(setup.bkgMethod, source, 3, 2, setup.destCx, setup.destCy,
                                       setup.mode, -1, bkgY)) {
                ++result.setupsAccepted;
            }
            viewer.SetAnimationBkgColor(-15);  // a system colour; false without a brush
            viewer.LoopCount(0);
            viewer.AnimationState(cGIFViewer::kPlaying);  // draws frame 1
            // Play drew frame 1; as many ticks as frames draw the others and wrap to frame 1.
            for (std::int32_t i = 1; i <= limit && result.frames > 1; ++i) {
                if (!win32::FireTimer(window.Handle(), viewer.TimerId())) ++result.ticksMissed;
            }
            viewer.AnimationState(cGIFViewer::kStepping);
            viewer.AnimationState(cGIFViewer::kStepping);
            viewer.AnimationState(cGIFViewer::kRedraw);
            viewer.AnimationState(cGIFViewer::kStopped);
        }
        // Exports while the animation plays: each pauses it and plays it on.
        viewer.AnimationState(cGIFViewer::kPlaying);
        for (std::int32_t i = 1; i <= limit; ++i) {
            const FrameInfo& f = viewer.Tables().Frames[static_cast<std::size_t>(i - 1)];
            const std::int64_t pixels = std::int64_t{f.Width} * f.Height;
            if (pixels == 0 || (budget.exportPixels > 0 && pixels > budget.exportPixels)) continue;
            ++result.framesExported;
            if (!ExportMatchesStrip(viewer, i)) ++result.exportsBroken;
        }
        if (result.frames > 1 && (viewer.AnimationState() != cGIFViewer::kPlaying ||
                                  !win32::TimerExists(window.Handle(), viewer.TimerId()))) {
            ++result.exportsBroken;
        }
        viewer.AnimationState(cGIFViewer::kStopped);
        result.framesAsked = host.asked;
        for (std::int32_t i = 1; i <= result.frames; ++i) {
            if (i > limit && i != result.frames) continue;
            ++result.framesRenderCalls;
            if (viewer.RenderFrame(i, win32::ValueOfHandle(canvas.Dc()), 0, false, 0, 0, 0, 0, 0)) {
                ++result.framesRendered;
            }
        }
    }
    viewer.UnloadGIF();
    result.emptyAfterUnload = viewer.AnimationState() == cGIFViewer::kStopped &&
                              viewer.AnimationIndex() == 0 &&
                              viewer.FrameProperty(1, cGIFViewer::kPropFrameCount) == 0;
    result.timerGoneAfterUnload = !win32::TimerExists(window.Handle(), viewer.TimerId());
    return result;
}

// The setups both the fuzz target and the replay test use: actual size over a colour, fitted
// and centred over a captured background, and stretched over a colour. Together they reach
// the plain and the stretching copies and every band layout of the back buffer.
inline constexpr WorkoutSetup kWorkoutSetups[] = {
    {.bkgMethod = 0, .mode = 0, .destCx = 0, .destCy = 0},
    {.bkgMethod = 1, .mode = 9, .destCx = 160, .destCy = 120},
    {.bkgMethod = 0, .mode = 2, .destCx = 97, .destCy = 61},
};

}  // namespace qf::test
