// The animation's scheduling on its own: which frame comes next and what a completed pass
// means for the clock, without a viewer, a host or a timer.
#include "gif/frame_schedule.h"

#include <gtest/gtest.h>

namespace qf {
namespace {

// From the cases: a current frame below the count moves on by one. A current at or past the count,
// such as 3 of 3 or 7 of 3, goes back to frame 1 and sets wrapped. A lone frame wraps on every
// step, and current 0 gives frame 1 with no wrap.
TEST(FrameSchedule, FrameAfterWrapsToFrameOne) {
    struct Case {
        std::int32_t current, count, index;
        bool wrapped;
    };
    for (const Case c : {Case{0, 3, 1, false},  // the load's first step shows frame 1
                         Case{1, 3, 2, false}, Case{2, 3, 3, false}, Case{3, 3, 1, true},
                         Case{1, 1, 1, true}, Case{7, 3, 1, true}}) {
        const NextFrame next = FrameAfter(c.current, c.count);
        EXPECT_EQ(next.index, c.index) << c.current << " of " << c.count;
        EXPECT_EQ(next.wrapped, c.wrapped) << c.current << " of " << c.count;
    }
}

struct PassCase {
    const char* name;
    std::int32_t count;
    bool wrapped;
    std::uint32_t loopCount;
    // CountPass updates this counter through its reference. As an int16 it stops at 32767, so a
    // loop count of 40000 is never reached and the pass stands still.
    std::int16_t loopsBefore;
    AfterTick after;
    std::int16_t loopsAfter;
};

class CountPassTest : public ::testing::TestWithParam<PassCase> {};

TEST_P(CountPassTest, CountsThePassAgainstTheLoopCount) {
    const PassCase& c = GetParam();
    std::int16_t loops = c.loopsBefore;
    // Only a wrapped pass with a nonzero loop count is counted. Loops grows by one, and the
    // animation ends once loops reaches the loop count, so 1 becomes 2 against 2. A single frame
    // ends after one pass whatever its loop count.
    EXPECT_EQ(CountPass(c.count, c.wrapped, c.loopCount, loops), c.after);
    EXPECT_EQ(loops, c.loopsAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CountPassTest,
    ::testing::Values(
        PassCase{"single_frame_ends_with_one_pass", 1, true, 5, 0, AfterTick::Ended, 1},
        PassCase{"mid_pass_goes_on", 3, false, 2, 1, AfterTick::GoOn, 1},
        PassCase{"without_end_counts_nothing", 3, true, 0, 0, AfterTick::GoOn, 0},
        PassCase{"first_of_two_passes", 3, true, 2, 0, AfterTick::GoOn, 1},
        PassCase{"last_pass_ends", 3, true, 2, 1, AfterTick::Ended, 2},
        PassCase{"last_countable_pass_ends", 2, true, 32767, 32766, AfterTick::Ended, 32767},
        PassCase{"pass_beyond_the_counter_stands_still", 2, true, 40000, 32767,
                 AfterTick::StandStill, 32767}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qf
