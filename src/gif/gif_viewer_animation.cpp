// cGIFViewer: the animation clock (a one-shot timer re-armed with each frame's display time)
// and the AnimationState actions.
#include <limits>

#include "gif/gif_viewer.h"

namespace qf {

void cGIFViewer::KillAnimationTimer() {
    win32::KillTimer(timerWindow_, identity_);
}

void cGIFViewer::ArmAnimationTimer(win32::HWND window) {
    if (!callbackEntry_) return;
    win32::SetTimer(window, identity_,
                    static_cast<win32::UINT>(FrameProperty(animationIndex_, kPropDelay)),
                    callbackEntry_);
}

std::int32_t cGIFViewer::AnimationTick(win32::HWND hwnd, std::uint32_t /*message*/,
                                       std::uint32_t timerId, std::uint32_t /*time*/) {
    // The timer is a one-shot: every tick stops it and, unless the animation ends, sets it
    // again with the display time of the frame it has just drawn.
    if (hwnd != 0) win32::KillTimer(timerWindow_, timerId);
    const int count = FrameCount();
    if (count == 0 || host_ == nullptr) return 0;

    bool wrapped = false;
    if (++animationIndex_ > count) {
        animationIndex_ = 1;
        wrapped = true;
    }

    const LoadToken token = Token();
    try {
        std::uint32_t destDC = 0;
        win32::HWND hwndRefresh = 0;
        bool autoRedraw = false;
        bool postNotify = false;
        host_->GetRenderDC(viewerID_, animationIndex_, destDC, hwndRefresh, autoRedraw, postNotify);
        if (!StillLoaded(token)) return 0;
        if (destDC != 0) {
            DrawFrame(animationIndex_, destDC, hwndRefresh, autoRedraw, postNotify, true, 0, 0, 0,
                      0, 0);
            if (!StillLoaded(token)) return 0;
        }

        bool goOn = true;
        if (count == 1) {
            loopsDone_ = 1;
            animationState_ = kStopped;
            goOn = false;
        } else if (wrapped && tables_.LoopCount != 0) {
            // The loop counter is 16-bit: it cannot count past 32767, and the animation
            // stands still on frame 1 when a loop count beyond that asks it to.
            if (loopsDone_ == std::numeric_limits<std::int16_t>::max()) return 0;
            ++loopsDone_;
            if (static_cast<std::uint32_t>(loopsDone_) == tables_.LoopCount) {
                animationState_ = kStopped;
                goOn = false;
            }
        }
        if (hwnd != 0) {
            if (goOn) {
                // Only a playing animation keeps its clock: the host may have paused or
                // stopped it from inside GetRenderDC.
                if (animationState_ == kPlaying) ArmAnimationTimer(hwnd);
            } else {
                host_->Rendered(viewerID_, animationIndex_, IGifRender::kAnimationEnded,
                                loopsDone_);
            }
        }
    } catch (...) {
        // A failing host ends the tick: the timer is not set again and the animation stands.
    }
    return 0;
}

bool cGIFViewer::Redraw() {
    if (animationIndex_ < 1 || animationIndex_ > FrameCount()) animationIndex_ = 1;
    const LoadToken token = Token();
    std::uint32_t destDC = 0;
    win32::HWND hwndRefresh = 0;
    bool autoRedraw = false;
    bool postNotify = false;
    host_->GetRenderDC(viewerID_, animationIndex_, destDC, hwndRefresh, autoRedraw, postNotify);
    if (!StillLoaded(token)) return false;
    if (destDC != 0) {
        DrawFrame(animationIndex_, destDC, hwndRefresh, autoRedraw, postNotify, true, 0, 0, 0, 0,
                  0);
    }
    return StillLoaded(token);
}

void cGIFViewer::PlaySteps() {
    animationState_ = kPlaying;
    if (!Redraw()) return;
    if (FrameCount() > 1) {
        ArmAnimationTimer(timerWindow_);
    } else {
        animationState_ = kStopped;
        host_->Rendered(viewerID_, 1, IGifRender::kAnimationEnded, 1);
    }
}

void cGIFViewer::AnimationState(std::int32_t Action) {
    if (host_ == nullptr || FrameCount() == 0) return;
    if (Action < kStopped || Action > kRedraw) Action = kStopped;
    const bool single = FrameCount() == 1;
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
                Redraw();
                break;
            case kRedraw:
                Redraw();
                break;
        }
    } catch (...) {
        // A failing host ends the action silently.
    }
}

}  // namespace qf
