// cGIFViewer: the animation clock (a one-shot timer re-armed with each frame's display time)
// and the AnimationState actions.
#include <new>

#include "gif/frame_schedule.h"
#include "gif/gif_viewer.h"
#include "platform/win32/handle_value.h"

namespace qf {

void cGIFViewer::KillAnimationTimer() {
    win32::KillTimer(timerWindow_, identity_);
}

bool cGIFViewer::ArmAnimationTimer(win32::HWND window) {
    // Without a callback entry the clock cannot reach the viewer; Play still shows the frame.
    if (!callbackEntry_) return true;
    return win32::SetTimer(window, identity_,
                           static_cast<win32::UINT>(FrameProperty(animationIndex_, kPropDelay)),
                           callbackEntry_) != 0;
}

void cGIFViewer::ArmOrStop(win32::HWND window) {
    if (!ArmAnimationTimer(window)) animationState_ = kStopped;
}

bool cGIFViewer::DrawAnimationFrame(const LoadToken& token) {
    RenderTarget target;
    if (AskRenderDC(animationIndex_, target) == HostResult::Failed) return false;
    if (!StillLoaded(token)) return false;
    if (target.destDC != 0) {
        // A frame that cannot be drawn does not stop the clock; the host may have been
        // reached (PostNotify) and have unloaded the viewer, though.
        (void)DrawFrame(animationIndex_, target.destDC,
                        win32::HandleFromValue<win32::HWND>(target.hwndRefresh), target.autoRedraw,
                        target.postNotify, true, 0, 0, 0, 0, 0);
        if (!StillLoaded(token)) return false;
    }
    return true;
}

std::int32_t cGIFViewer::AnimationTick(win32::HWND hwnd, std::uint32_t /*message*/,
                                       std::uint32_t timerId, std::uint32_t /*time*/) {
    // The timer is a one-shot: every tick stops it and, unless the animation ends, sets it
    // again with the display time of the frame it has just drawn.
    if (hwnd != 0) win32::KillTimer(timerWindow_, timerId);
    const int count = FrameCount();
    if (count == 0 || host_ == nullptr) return 0;

    const NextFrame next = FrameAfter(animationIndex_, count);
    animationIndex_ = next.index;

    // From here on a failure ends the tick: the timer is not set again and the animation
    // stands (a failing host, or memory running out while drawing).
    try {
        if (!DrawAnimationFrame(Token())) return 0;

        const AfterTick after = CountPass(count, next.wrapped, tables_.LoopCount, loopsDone_);
        if (after == AfterTick::StandStill) return 0;
        if (after == AfterTick::Ended) animationState_ = kStopped;
        if (hwnd != 0) {
            if (after == AfterTick::GoOn) {
                // Only a playing animation keeps its clock: the host may have paused or
                // stopped it from inside GetRenderDC.
                if (animationState_ == kPlaying) ArmOrStop(hwnd);
            } else {
                (void)Notify(animationIndex_, IGifRender::kAnimationEnded, loopsDone_);
            }
        }
    } catch (const std::bad_alloc&) {
    }
    return 0;
}

bool cGIFViewer::Redraw() {
    if (animationIndex_ < 1 || animationIndex_ > FrameCount()) animationIndex_ = 1;
    return DrawAnimationFrame(Token());
}

void cGIFViewer::PlaySteps() {
    animationState_ = kPlaying;
    if (!Redraw()) return;
    if (FrameCount() > 1) {
        ArmOrStop(timerWindow_);
    } else {
        animationState_ = kStopped;
        (void)Notify(1, IGifRender::kAnimationEnded, 1);
    }
}

void cGIFViewer::AnimationState(std::int32_t Action) {
    if (host_ == nullptr || FrameCount() == 0) return;
    if (Action < kStopped || Action > kRedraw) Action = kStopped;
    const bool single = FrameCount() == 1;
    // A failure (of the host, or memory running out) ends the action silently; the host's
    // failures end it through the results of Redraw and PlaySteps.
    try {
        switch (Action) {
            case kStopped:
            case kPaused:
                if (single || animationState_ == kPaused) {
                    animationState_ = kStopped;  // pausing a paused animation stops it
                } else {
                    if (animationState_ == kPlaying) KillAnimationTimer();
                    animationState_ = Action;
                }
                break;
            case kPlaying:
                if (animationState_ == kPlaying) break;
                if (animationState_ == kStopped) {
                    loopsDone_ = 0;
                    animationIndex_ = 1;
                } else {
                    ++animationIndex_;  // continue with the next frame
                }
                PlaySteps();
                break;
            case kStepping:
                if (single) {
                    animationState_ = kStopped;
                } else if (animationState_ == kPlaying) {
                    // Freeze on the frame on screen.
                    KillAnimationTimer();
                    loopsDone_ = 0;
                    animationState_ = kStepping;
                } else {
                    ++animationIndex_;
                    animationState_ = kStepping;
                }
                (void)Redraw();
                break;
            case kRedraw:
                (void)Redraw();
                break;
        }
    } catch (const std::bad_alloc&) {
    }
}

}  // namespace qf
