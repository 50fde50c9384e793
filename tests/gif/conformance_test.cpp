// The engine over the public GIF test suites copied into tests/data: every file loads or is
// rejected as the suite expects, without crashing, and where the engine's composition rules
// agree with the suite's, the composed frames match. Each file's verdict is pinned in a table;
// a file missing from the table must agree with its suite outright.
#include "gif/conformance.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "gif/gif_files.h"

namespace qf {
namespace {

using test::Expectation;
using test::Outcome;
using test::Verdict;

const std::filesystem::path kData = test::TestDataFolder();

// Where the engine and the suite part ways, and why (see tests/data/README.md).
const std::map<std::string, Verdict>& KnownDisagreements() {
    static const std::map<std::string, Verdict> known = {
        // No image at all: the file has no frames to show.
        {"pygif/no-data", Verdict::RejectedButSuiteLoads},
        // An image of width or height 0 makes a strip without pixels, which cannot be made.
        {"pygif/image-zero-width", Verdict::RejectedButSuiteLoads},
        {"pygif/image-zero-height", Verdict::RejectedButSuiteLoads},
        {"pygif/image-zero-size", Verdict::RejectedButSuiteLoads},
        // A frame that cannot be decoded keeps index 0 in its slot; the file still loads.
        {"pygif/invalid-code", Verdict::LoadedButSuiteRejects},
        {"pygif/overflow-codes", Verdict::LoadedButSuiteRejects},
        {"pygif/overflow-codes-max", Verdict::LoadedButSuiteRejects},
        // An index beyond the colour table shows that table row's entry (black).
        {"pygif/invalid-colors", Verdict::LoadedButSuiteRejects},
        // Plain text extensions are skipped; the image after one is shown.
        {"pygif/plain-text", Verdict::LoadedButSuiteRejects},
        // An LZW minimum code size of 11 is refused by the decoder: the frame stays index 0.
        {"pygif/max-codes", Verdict::PixelsDiffer},
    };
    return known;
}

std::vector<std::string> PygifTests() {
    std::ifstream file(kData / "gif-test-suite" / "TESTS");
    std::vector<std::string> names;
    for (std::string line; std::getline(file, line);) {
        const auto first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos) continue;
        names.push_back(line.substr(first, line.find_last_not_of(" \t\r") - first + 1));
    }
    return names;
}

std::vector<std::string> PeterdnTests() {
    std::vector<std::string> names;
    for (const auto& file : test::GifFilesIn(kData / "peterdn")) {
        names.push_back(file.stem().string());
    }
    return names;
}

std::string TestName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = info.param;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
}

void Check(const std::string& key, const std::optional<Expectation>& expected) {
    ASSERT_TRUE(expected.has_value()) << "unreadable test " << key;
    const Outcome outcome = test::RunConformance(*expected);
    const auto known = KnownDisagreements().find(key);
    const Verdict want =
        known != KnownDisagreements().end()
            ? known->second
            : (expected->frames.empty() ? Verdict::RejectedAsExpected : Verdict::Agrees);
    EXPECT_EQ(test::VerdictName(outcome.verdict), std::string(test::VerdictName(want)))
        << key << ": load " << outcome.loadResult << ", " << outcome.mismatchedPixels << " of "
        << outcome.comparedPixels << " pixels differ; " << outcome.detail;
}

TEST(Conformance, SuitesArePresent) {
    EXPECT_EQ(PygifTests().size(), 84u);
    EXPECT_EQ(PeterdnTests().size(), 13u);
}

class PygifTest : public ::testing::TestWithParam<std::string> {};

TEST_P(PygifTest, MatchesTheSuite) {
    Check("pygif/" + GetParam(), test::ReadPygifTest(kData / "gif-test-suite", GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Suite, PygifTest, ::testing::ValuesIn(PygifTests()), TestName);

class PeterdnTest : public ::testing::TestWithParam<std::string> {};

TEST_P(PeterdnTest, MatchesTheSuite) {
    Check("peterdn/" + GetParam(), test::ReadPeterdnTest(kData / "peterdn", GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Suite, PeterdnTest, ::testing::ValuesIn(PeterdnTests()), TestName);

}  // namespace
}  // namespace qf
