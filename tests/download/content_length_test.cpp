// The Content-Length of an answer is read strictly: a length that is not one number cannot
// frame a body, so such an answer is refused before a byte of it is written.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/answer_head.h"

namespace qf {
namespace {

struct LengthCase {
    const char* label;
    bool sent;
    const char* text;
    std::int64_t expected;
};

class ContentLengthTest : public ::testing::TestWithParam<LengthCase> {};

TEST_P(ContentLengthTest, IsOneNumberOrMalformed) {
    const LengthCase& c = GetParam();
    AnswerHead head{.status = 200, .hasContentLength = c.sent, .contentLength = c.text};
    EXPECT_EQ(ContentLengthOf(head), c.expected) << '"' << c.text << '"';
    EXPECT_EQ(Judge(head, KeptBytes{}),
              c.expected == kLengthMalformed ? HeadVerdict::Malformed : HeadVerdict::Body);
}

INSTANTIATE_TEST_SUITE_P(
    Headers, ContentLengthTest,
    ::testing::Values(LengthCase{"absent", false, "", kLengthNotTold},
                      LengthCase{"plain", true, "300000", 300000},
                      LengthCase{"zero", true, "0", 0},
                      LengthCase{"blanks_around", true, " \t42 ", 42},
                      LengthCase{"past_32_bits", true, "5000000000", 5000000000},
                      LengthCase{"largest", true, "9223372036854775807", INT64_MAX},
                      LengthCase{"same_value_twice", true, "42, 42", 42},
                      LengthCase{"empty", true, "", kLengthMalformed},
                      LengthCase{"negative", true, "-42", kLengthMalformed},
                      LengthCase{"plus_sign", true, "+42", kLengthMalformed},
                      LengthCase{"words", true, "lots", kLengthMalformed},
                      LengthCase{"hexadecimal", true, "0x10", kLengthMalformed},
                      LengthCase{"two_numbers_in_one", true, "4 2", kLengthMalformed},
                      LengthCase{"fraction", true, "42.0", kLengthMalformed},
                      LengthCase{"past_64_bits", true, "9223372036854775808", kLengthMalformed},
                      LengthCase{"two_different_values", true, "42, 21", kLengthMalformed},
                      LengthCase{"empty_list_item", true, "42,", kLengthMalformed}),
    [](const auto& info) { return std::string(info.param.label); });

// An error answer is told by its status whatever its length says; a malformed length on a part
// that cannot continue the kept bytes still asks for the whole body again.
TEST(ContentLengthTest, TheStatusAndTheRangeAreJudgedFirst) {
    const AnswerHead missing{.status = 404, .hasContentLength = true, .contentLength = "lots"};
    EXPECT_EQ(Judge(missing, KeptBytes{}), HeadVerdict::ErrorAnswer);
    const AnswerHead part{.status = 206, .hasContentLength = true, .contentLength = "-1",
                          .contentRange = "bytes 100-199/200"};
    EXPECT_EQ(Judge(part, KeptBytes{.end = 100, .total = 200}), HeadVerdict::StartOver);
}

}  // namespace
}  // namespace qf
