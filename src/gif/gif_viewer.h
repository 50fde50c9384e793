#pragma once
// cGIFViewer: the engine's object. A host creates one viewer per animation, loads a GIF file
// with LoadGIF (every frame is decoded once, at load time, into the frame strip), starts and
// stops the animation through AnimationState, and draws frames on demand with RenderFrame.
// The viewer talks back to its host through IGifRender, synchronously; the host may call into
// the viewer from those calls, unload it, or even destroy it, and the viewer stops touching
// its state at once when that happens.
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "gif/frame_renderer.h"
#include "gif/frame_strip.h"
#include "gif/frame_table.h"
#include "gif/gif_file.h"
#include "gif/gif_render.h"
#include "platform/win32/gdi.h"
#include "platform/win32/picture.h"
#include "platform/win32/timers.h"

namespace qf {

class cGIFViewer {
public:
    // AnimationState values and actions.
    static constexpr std::int32_t kStopped = 0;
    static constexpr std::int32_t kPlaying = 1;
    static constexpr std::int32_t kPaused = 2;
    static constexpr std::int32_t kStepping = 3;
    static constexpr std::int32_t kRedraw = 4;  // action only

    // FrameProperty codes.
    static constexpr std::int32_t kPropDelay = 0;
    static constexpr std::int32_t kPropLeft = 1;
    static constexpr std::int32_t kPropTop = 2;
    static constexpr std::int32_t kPropWidth = 3;
    static constexpr std::int32_t kPropHeight = 4;
    static constexpr std::int32_t kPropDisposal = 5;
    static constexpr std::int32_t kPropFrameCount = 6;

    cGIFViewer();
    ~cGIFViewer();
    cGIFViewer(const cGIFViewer&) = delete;
    cGIFViewer& operator=(const cGIFViewer&) = delete;

    // n > 0: n frames loaded, host registered. −n: n frames loaded without a host (none given,
    // |timerHwnd| no window, or the timer refused); only on-demand drawing works. 0: nothing
    // loaded. The host must stay alive until the next UnloadGIF or the viewer's end. When the
    // host loads or unloads the viewer from inside a notification of this load, the result is
    // what the viewer holds afterwards.
    std::int32_t LoadGIF(std::span<const std::uint8_t> gifData, std::int32_t ViewerID,
                         IGifRender* GIFRenderInterface, win32::HWND timerHwnd);
    // The same for a file, read whole; a file that cannot be read loads nothing.
    std::int32_t LoadGIF(const std::filesystem::path& gifFileName, std::int32_t ViewerID,
                         IGifRender* GIFRenderInterface, win32::HWND timerHwnd);
    void UnloadGIF();

    // Draws one frame directly into a DC or window; needs no host.
    bool RenderFrame(std::int32_t Index, std::uint32_t hdc, win32::HWND hWnd2Refresh,
                     bool AutoRedraw, std::int32_t destX, std::int32_t destY, std::int32_t destCx,
                     std::int32_t destCY, std::int32_t StretchMode);

    std::int32_t FrameProperty(std::int32_t Index, std::int32_t propID) const;

    std::int32_t AnimationIndex() const { return animationIndex_; }
    std::int32_t AnimationState() const { return animationState_; }
    // 0 stop, 1 play, 2 pause, 3 step, 4 redraw; other values stop. Ignored without a host.
    void AnimationState(std::int32_t Action);

    // Changes the colour of a colour background; false when the background is not a colour.
    bool SetAnimationBkgColor(std::int32_t bkgColor);
    // Sets the animation's destination, scaling mode and background (bkgMethod 1: copied from
    // the DC or window |bkgDC_Color| at (bkgDC_X, bkgDC_Y), negative = the destination's
    // position; otherwise |bkgDC_Color| is a colour, negative = a system colour), and builds
    // or drops the back buffer. A negative bkgDC_Y comes back as the destination's Y.
    bool SetAnimationBkg(std::int32_t bkgMethod, std::int32_t bkgDC_Color, std::int32_t destX,
                         std::int32_t destY, std::int32_t destCx, std::int32_t destCY,
                         std::int32_t StretchMode, std::int32_t bkgDC_X, std::int32_t& bkgDC_Y);
    void ScaleToDestination(std::int32_t Index, std::int32_t& X, std::int32_t& Y, std::int32_t& CX,
                            std::int32_t& CY, std::int32_t Mode, float& xRatio,
                            float& yRatio) const;
    // The GIF's background colour (red in the low byte); 0 without colour tables.
    win32::COLORREF WindowBkgColor() const;

    std::int32_t Width() const { return tables_.Width; }
    std::int32_t Height() const { return tables_.Height; }
    std::int32_t LoopCount() const { return static_cast<std::int32_t>(tables_.LoopCount); }
    void LoopCount(std::int32_t newCount);
    std::int32_t MinimumDelay() const { return minimumDelay_; }
    // False (an overflow) when the low 16 bits of |newMinimum| exceed 32767; the value then
    // stays as it was.
    bool MinimumDelay(std::int32_t newMinimum);

    // Frame export. FrameImage gives frame |Index| as a picture that belongs to the caller:
    // PicType 1 a bitmap picture (an 8-bit DIB with the frame's colour table; transparency is
    // lost), any other PicType a GIF picture loaded from the frame encoded again as a
    // one-frame GIF89a stream with its colour table and transparent index. Null for an index
    // outside the frames or on failure. A playing animation is paused for the export and
    // resumed afterwards, which moves it on by one frame.
    std::unique_ptr<win32::Picture> FrameImage(std::int32_t Index, std::int32_t PicType);
    // The frame's 256-entry colour table (red·65536 + green·256 + blue); false, and all 0, for
    // an index outside the frames.
    bool FramePalette(std::int32_t Index, std::array<std::uint32_t, kPaletteEntries>& Palette) const;

    // One animation step: run by the viewer's window timer with the timer's arguments, and
    // once during loading with |hwnd| 0 to show frame 1 early. Always returns 0.
    std::int32_t AnimationTick(win32::HWND hwnd, std::uint32_t message, std::uint32_t timerId,
                               std::uint32_t time);

    // The viewer's identity: the id of its animation timer on the timer window.
    std::uint32_t TimerId() const { return identity_; }
    win32::HWND TimerWindow() const { return timerWindow_; }
    bool HasHost() const { return host_ != nullptr; }
    bool HasCallbackEntry() const { return static_cast<bool>(callbackEntry_); }
    std::int32_t LoopsDone() const { return loopsDone_; }

    // Read access to the decoded image, for export and checks.
    const GifTables& Tables() const { return tables_; }
    const FrameStrip& Strip() const { return strip_; }
    win32::HDC BackBufferDC() const { return renderer_.BackBufferDC(); }
    win32::HBRUSH BackgroundBrush() const { return renderer_.BackgroundBrush(); }

    // What a call into the host came to. Failed: the host threw; the operation that made the
    // call ends without touching the viewer.
    enum class HostResult { Done, Failed };

private:
    // A snapshot of "this viewer, this load": a host call may unload or destroy the viewer,
    // after which the operation that made the call must not touch it any more.
    struct LoadToken {
        std::weak_ptr<const std::int32_t> alive;
        std::uint64_t serial;
        const std::int32_t* held;  // the viewer's heldResult_, valid while |alive|
    };
    LoadToken Token() const { return {alive_, loadSerial_, &heldResult_}; }
    bool StillLoaded(const LoadToken& token) const {
        return !token.alive.expired() && loadSerial_ == token.serial;
    }

    enum class BuildResult { Built, Failed, Superseded };

    // Loading: the viewer emptied before the parse, then everything after it (host, timer,
    // frame strip) for |frames| parsed frames.
    void BeginLoad(std::int32_t ViewerID);
    std::int32_t FinishLoad(std::int32_t frames, IGifRender* GIFRenderInterface,
                            win32::HWND timerHwnd);

    // Frame export.
    std::unique_ptr<win32::Picture> MakeBitmapPicture(std::int32_t Index);
    std::unique_ptr<win32::Picture> EncodeFramePicture(std::int32_t Index);
    // The load after the parse: progress, frame strip, result. Failed and superseded loads
    // end in the two below.
    std::int32_t LoadFrames(std::int32_t frames, const LoadToken& token);
    static std::int32_t SupersededLoad(const LoadToken& token);
    std::int32_t FailedLoad(const LoadToken& token);
    [[nodiscard]] BuildResult BuildFrameStrip();
    [[nodiscard]] BuildResult DecodeFramesIntoStrip(const LoadToken& token);

    // The host's answer to GetRenderDC.
    struct RenderTarget {
        std::uint32_t destDC = 0;
        std::uint32_t hwndRefresh = 0;
        bool autoRedraw = false;
        bool postNotify = false;
    };
    // Every call into the host goes through these two.
    [[nodiscard]] HostResult AskRenderDC(std::int32_t index, RenderTarget& target);
    [[nodiscard]] HostResult Notify(std::int32_t index, std::int32_t message, std::int32_t value);

    // Timer binding.
    win32::TIMERPROC CreateTimerCallback();
    void ReleaseTimerCallback();

    // Animation.
    // False when the host failed or the viewer no longer holds this load.
    [[nodiscard]] bool Redraw();
    void PlaySteps();
    void KillAnimationTimer();
    // Sets the one-shot timer for the frame on screen; false when the timer cannot be set.
    [[nodiscard]] bool ArmAnimationTimer(win32::HWND window);
    // A timer that cannot be set again stops the animation: it would stand in state 1 with
    // no clock, where Play does nothing.
    void ArmOrStop(win32::HWND window);
    // The drawing of tick step 4 and Redraw; false when the host failed or the viewer no
    // longer holds |token|'s load.
    [[nodiscard]] bool DrawAnimationFrame(const LoadToken& token);

    // Drawing: the renderer's, plus the check that the frame is decoded and the host's
    // notification of a drawn frame.
    [[nodiscard]] bool DrawFrame(std::int32_t Index, std::uint32_t hdc, win32::HWND hwndRefresh,
                                 bool bAutoRedraw, bool PostNotify, bool useBuffer,
                                 std::int32_t destX, std::int32_t destY, std::int32_t destCx,
                                 std::int32_t destCY, std::int32_t Mode);

    int FrameCount() const { return tables_.FrameCount(); }
    bool InStrip(std::int32_t index) const { return index >= 1 && index <= framesInStrip_; }
    const FrameInfo& Frame(std::int32_t index) const {
        return tables_.Frames[static_cast<std::size_t>(index - 1)];
    }

    std::shared_ptr<const std::int32_t> alive_;
    std::uint64_t loadSerial_ = 0;
    // The result of the load the viewer holds now; 0 when it holds none.
    std::int32_t heldResult_ = 0;
    std::uint32_t identity_;

    std::int16_t minimumDelay_ = 50;
    std::int16_t loopsDone_ = 0;
    std::int32_t animationState_ = kStopped;
    std::int32_t animationIndex_ = 0;
    std::int32_t viewerID_ = 0;
    win32::TIMERPROC callbackEntry_;
    bool callbackBound_ = false;  // an entry was made since the last release
    win32::HWND timerWindow_ = 0;
    IGifRender* host_ = nullptr;

    GifFile file_;
    GifTables tables_;
    FrameStrip strip_;
    // Frames 1 to this one have their pixels in the strip and their strip offset in Position;
    // the others still hold a file offset there while the load decodes them.
    std::int32_t framesInStrip_ = 0;

    // Everything about where and how frames are drawn.
    FrameRenderer renderer_{tables_, strip_};
};

}  // namespace qf
