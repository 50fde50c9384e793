#pragma once
// Which frame an animation tick shows and whether the clock goes on after it: the scheduling
// of the animation, apart from drawing (what pixels) and from the timer (when).
#include <cstdint>

namespace qf {

struct NextFrame {
    std::int32_t index;  // 1 to the frame count
    bool wrapped;        // the pass through the frames began again at frame 1
};

// The frame after |current| among |count| frames (count ≥ 1).
constexpr NextFrame FrameAfter(std::int32_t current, std::int32_t count) {
    return current + 1 > count ? NextFrame{1, true} : NextFrame{current + 1, false};
}

enum class AfterTick {
    GoOn,        // set the timer for the frame just drawn
    Ended,       // the last pass is done: state 0, and the host hears of it
    StandStill,  // the loop counter cannot count the pass: no timer, no message, state kept
};

// Counts the pass a tick has completed (|wrapped|) against |loopCount| (0: without end).
// |loopsDone| is the 16-bit counter: it cannot count past 32767, so a loop count beyond that
// leaves the animation standing on frame 1. A single frame ends at once with one pass.
constexpr AfterTick CountPass(std::int32_t count, bool wrapped, std::uint32_t loopCount,
                              std::int16_t& loopsDone) {
    if (count == 1) {
        loopsDone = 1;
        return AfterTick::Ended;
    }
    if (!wrapped || loopCount == 0) return AfterTick::GoOn;
    if (loopsDone == INT16_MAX) return AfterTick::StandStill;
    ++loopsDone;
    return static_cast<std::uint32_t>(loopsDone) == loopCount ? AfterTick::Ended
                                                              : AfterTick::GoOn;
}

}  // namespace qf
