// The Content-Range of a partial answer is read strictly: anything a hostile or broken server
// may send that does not describe one part of a whole exactly is refused.
#include "platform/content_range.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace qf {
namespace {

// One header text and the range it must parse to. The label becomes the test name, so each label
// must be unique and usable as an identifier.
struct RangeCase {
    const char* label;
    const char* header;
    std::optional<ContentRange> expected;  // nullopt: refused
};

class ContentRangeTest : public ::testing::TestWithParam<RangeCase> {};

TEST_P(ContentRangeTest, ReadsOnlyAWellFormedPart) {
    const RangeCase& c = GetParam();
    const std::optional<ContentRange> range = ParseContentRange(c.header);
    // ASSERT ends the case when only one side has a value, so the field comparisons below run only
    // when both sides were parsed.
    ASSERT_EQ(range.has_value(), c.expected.has_value()) << c.header;
    if (!range) return;
    EXPECT_EQ(range->first, c.expected->first);
    EXPECT_EQ(range->last, c.expected->last);
    EXPECT_EQ(range->total, c.expected->total);
}

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

// Accepted forms: the unit in any letter case, blanks around the whole text, leading zeros, and
// "*" as the total, which is reported as -1. Exactly one space must follow the unit. The part must
// satisfy first <= last < total: "bytes 0-10/10" is refused because last reaches the total. The
// largest case is accepted because last is kMax - 1, just below the total of kMax.
INSTANTIATE_TEST_SUITE_P(
    Headers, ContentRangeTest,
    ::testing::Values(
        RangeCase{"rest_of_the_file", "bytes 1000000-2999999/3000000",
                  ContentRange{1000000, 2999999, 3000000}},
        RangeCase{"one_byte", "bytes 0-0/1", ContentRange{0, 0, 1}},
        RangeCase{"unit_in_capitals_and_spaces_around", "  BYTES 5-9/10 ",
                  ContentRange{5, 9, 10}},
        RangeCase{"leading_zeros", "bytes 007-009/010", ContentRange{7, 9, 10}},
        RangeCase{"whole_length_untold", "bytes 100-199/*", ContentRange{100, 199, -1}},
        RangeCase{"largest_numbers", "bytes 0-9223372036854775806/9223372036854775807",
                  ContentRange{0, kMax - 1, kMax}},
        RangeCase{"empty", "", std::nullopt},
        RangeCase{"unit_only", "bytes ", std::nullopt},
        RangeCase{"other_unit", "items 0-9/10", std::nullopt},
        RangeCase{"no_space_after_unit", "bytes0-9/10", std::nullopt},
        RangeCase{"two_spaces_after_unit", "bytes  0-9/10", std::nullopt},
        RangeCase{"unsatisfied_range", "bytes */3000000", std::nullopt},
        RangeCase{"no_total", "bytes 0-9", std::nullopt},
        RangeCase{"no_total_after_slash", "bytes 0-9/", std::nullopt},
        RangeCase{"open_ended", "bytes 5-/10", std::nullopt},
        RangeCase{"first_after_last", "bytes 1000000-999999/3000000", std::nullopt},
        RangeCase{"last_at_the_total", "bytes 0-10/10", std::nullopt},
        RangeCase{"last_past_the_total", "bytes 1000000-3999999/3000000", std::nullopt},
        RangeCase{"negative_first", "bytes -5-9/10", std::nullopt},
        RangeCase{"negative_total", "bytes 0-9/-10", std::nullopt},
        RangeCase{"plus_sign", "bytes +5-9/10", std::nullopt},
        RangeCase{"spaces_inside", "bytes 5 - 9 / 10", std::nullopt},
        RangeCase{"hexadecimal", "bytes 0x10-0x1f/0x20", std::nullopt},
        RangeCase{"fraction", "bytes 1.5-9/10", std::nullopt},
        RangeCase{"trailing_text", "bytes 0-9/10; more", std::nullopt},
        RangeCase{"two_ranges", "bytes 0-4/10, 5-9/10", std::nullopt},
        RangeCase{"total_past_64_bits", "bytes 0-9/9223372036854775808", std::nullopt},
        RangeCase{"last_past_64_bits", "bytes 0-99999999999999999999/*", std::nullopt},
        RangeCase{"star_then_text", "bytes 0-9/*0", std::nullopt}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace qf
