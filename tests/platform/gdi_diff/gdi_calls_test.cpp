// The GDI calls of the GIF engine, pixel for pixel against what Wine's GDI made of them. Built
// for Linux it checks the display-free stand-ins; built for Windows and run under wine64 it
// checks that the recorded file still describes the system's GDI. QUILLFERN_GDI_RECORD=1
// records instead of checking (see the header of the expected file).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>

#include "platform/gdi_diff/expected_file.h"

namespace gdi_diff {

void PrintTo(const GdiCase& c, std::ostream* out) {
    *out << c.name;
}

namespace {

#ifdef _WIN32
constexpr bool kSystemGdi = true;
#else
constexpr bool kSystemGdi = false;
#endif

std::string ExpectedPath() {
    const char* overridden = std::getenv("QUILLFERN_GDI_EXPECTED");
    return overridden != nullptr ? overridden : QUILLFERN_GDI_EXPECTED;
}

std::string ResultOf(const GdiCase& c) {
    Outcome outcome;
    c.run(outcome);
    return outcome.Text();
}

const ExpectedResults& Expected() {
    static const ExpectedResults results = [] {
        std::string error;
        auto read = ReadExpected(ExpectedPath(), error);
        if (!read) {
            ADD_FAILURE() << error;
            return ExpectedResults{};
        }
        return *read;
    }();
    return results;
}

class GdiCalls : public ::testing::TestWithParam<GdiCase> {};

TEST_P(GdiCalls, GiveTheRecordedPixels) {
    const GdiCase& c = GetParam();
    const auto wine = Expected().wine.find(c.name);
    ASSERT_NE(wine, Expected().wine.end()) << "no result recorded for " << c.name;
    const std::string actual = ResultOf(c);
    if (kSystemGdi || c.standInDifference == nullptr) {
        EXPECT_EQ(actual, wine->second) << DescribeDifference(wine->second, actual);
        return;
    }
    // A known difference must stay exactly as pinned, and must still be one.
    const auto pinned = Expected().standIns.find(c.name);
    ASSERT_NE(pinned, Expected().standIns.end()) << "no stand-in result pinned for " << c.name;
    EXPECT_EQ(actual, pinned->second) << DescribeDifference(pinned->second, actual);
    EXPECT_NE(actual, wine->second)
        << c.name << " now gives Wine's result: unpin it (" << c.standInDifference << ")";
}

INSTANTIATE_TEST_SUITE_P(Engine, GdiCalls, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<GdiCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(GdiCallsFile, HoldsExactlyTheCasesOfTheTable) {
    std::set<std::string> names;
    for (const GdiCase& c : AllCases()) {
        EXPECT_TRUE(names.insert(c.name).second) << c.name << " twice in the table";
        EXPECT_EQ(Expected().standIns.count(c.name), c.standInDifference != nullptr ? 1u : 0u)
            << c.name << ": a stand-in line belongs to exactly the pinned cases";
    }
    for (const auto& [name, result] : Expected().wine) {
        EXPECT_EQ(names.count(name), 1u) << name << " recorded but not in the table";
    }
}

// Rewrites this platform's lines of the expected file from a run of every case.
int Record() {
    const std::vector<GdiCase> cases = AllCases();
    std::string error;
    ExpectedResults results = ReadExpected(ExpectedPath(), error).value_or(ExpectedResults{});
    auto& mine = kSystemGdi ? results.wine : results.standIns;
    mine.clear();
    int pixels = 0;
    for (const GdiCase& c : cases) {
        if (!kSystemGdi && c.standInDifference == nullptr) continue;
        mine[c.name] = ResultOf(c);
        pixels += PixelCount(mine[c.name]);
    }
    if (!WriteExpected(ExpectedPath(), results, cases)) {
        std::fprintf(stderr, "cannot write %s\n", ExpectedPath().c_str());
        return 1;
    }
    std::printf("%zu cases (%d pixels) recorded into %s\n", mine.size(), pixels,
                ExpectedPath().c_str());
    return 0;
}

}  // namespace
}  // namespace gdi_diff

int main(int argc, char** argv) {
    if (const char* record = std::getenv("QUILLFERN_GDI_RECORD");
        record != nullptr && *record != '\0' && std::string(record) != "0") {
        return gdi_diff::Record();
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
