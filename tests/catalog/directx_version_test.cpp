// The DirectX release name from the registry's version value, and where a page shows it.
#include "catalog/directx_version.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "catalog/catalog_fixture.h"

namespace qf {
namespace {

struct VersionCase {
    const char* name;
    std::string value;  // what the registry holds
    const char* release;
};

// Lets gtest name a failing row by its case name instead of printing the struct's bytes. gtest
// finds this overload by argument-dependent lookup, so it has to stay in the same namespace as
// VersionCase.
void PrintTo(const VersionCase& c, std::ostream* os) {
    *os << c.name;
}

// Builds a string that holds a zero byte inside it. std::string keeps its own length, so `before +
// '\0' + after` keeps the zero and everything after it, which a plain C string could not do.
std::string WithZero(const std::string& before, const std::string& after) {
    return before + '\0' + after;
}

// Matching is exact and covers the whole string. A blank at either end, a cut-off prefix, or the
// release name itself finds nothing. A zero byte ends the value. For the buffer rows,
// "4.06.02.0436" plus its zero takes 13 bytes, so 13 + 1010 filler bytes make the 1023-byte value
// that still fits, and 1011 filler bytes do not fit.
const VersionCase kVersions[] = {
    {"FirstRow", "4.02.0095", "1.0"},
    {"SecondRow", "4.03.00.1096", "2.0"},
    {"ThreeFirstOfTwo", "4.04.0068", "3.0"},
    {"ThreeSecondOfTwo", "4.04.0069", "3.0"},
    {"FiveLastOfThree", "4.05.01.1998", "5.0"},
    {"Six", "4.06.02.0436", "6.0"},
    {"Seven", "4.07.00.0700", "7.0"},
    {"SevenA", "4.07.00.0716", "7.0a"},
    {"Eight", "4.08.00.0400", "8.0"},
    {"EightOne", "4.08.01.0810", "8.1"},
    {"NineLong", "4.09.0000.0900", "9.0"},
    {"NineAShort", "4.09.00.0901", "9.0a"},
    {"NineBLong", "4.09.0000.0902", "9.0b"},
    {"NineCShort", "4.09.00.0904", "9.0c"},
    {"NineCLong", "4.09.0000.0904", "9.0c"},
    {"Unknown", "4.09.00.0903", ""},
    {"TrailingBlank", "4.09.00.0904 ", ""},
    {"LeadingBlank", " 4.09.00.0904", ""},
    {"Prefix", "4.09.00.090", ""},
    {"ReleaseNameItself", "9.0c", ""},
    {"Empty", "", ""},
    {"EndsAtTheFirstZero", WithZero("4.08.00.0400", "junk"), "8.0"},
    {"ZeroFirst", WithZero("", "4.08.00.0400"), ""},
    // 1023 bytes and the terminating zero fill the read buffer exactly: still read.
    {"FillsTheBuffer", WithZero("4.06.02.0436", std::string(1023 - 13, 'x')), "6.0"},
    // One byte more does not fit, and the buffer stays all zeros.
    {"LongerThanTheBuffer", WithZero("4.06.02.0436", std::string(1024 - 13, 'x')), ""},
};

class DirectXVersionTest : public ::testing::TestWithParam<VersionCase> {};

TEST_P(DirectXVersionTest, RegistryValueGivesItsReleaseName) {
    test::FakeRegistry registry;
    registry.directXVersion = GetParam().value;
    EXPECT_EQ(GetDirectXVersion(registry), GetParam().release);
}

// The fourth argument names each instance after its case, so every name in kVersions must be
// unique and made only of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, DirectXVersionTest, ::testing::ValuesIn(kVersions),
                         [](const auto& info) { return std::string(info.param.name); });

// The registry's answer changes between the two calls. The second result can only be "1.0" if
// GetDirectXVersion reads the registry on every call and keeps nothing between calls.
TEST(DirectXVersion, ReadsVersionUnderTheDirectXKeyAfreshOnEveryCall) {
    struct RecordingRegistry final : Registry {
        // This is mutable because ReadMachineString is const but still has to record each call.
        mutable std::vector<std::string> reads;
        std::string answer = "4.09.00.0904";
        std::string ReadMachineString(std::string_view key, std::string_view value) const override {
            reads.push_back(std::string(key) + '|' + std::string(value));
            return answer;
        }
    } registry;
    EXPECT_EQ(GetDirectXVersion(registry), "9.0c");
    registry.answer = "4.02.0095";
    EXPECT_EQ(GetDirectXVersion(registry), "1.0");
    // Each call records its key and value joined by '|'. Exactly two identical entries mean one
    // read per call, always of the same key and value.
    EXPECT_EQ(registry.reads, std::vector<std::string>(2, "SOFTWARE\\Microsoft\\DirectX|Version"));
}

// DirectXReleaseName is called directly, without going through a registry. A trailing newline, or
// a 13-byte view whose last byte is the literal's zero, must both fail. So the comparison uses the
// view's full length and does not stop at a zero.
TEST(DirectXVersion, ComparisonIsCaseSensitiveAndWhole) {
    EXPECT_EQ(DirectXReleaseName("4.09.00.0904"), "9.0c");
    EXPECT_EQ(DirectXReleaseName("4.09.00.0904\n"), "");
    EXPECT_EQ(DirectXReleaseName(std::string_view("4.09.00.0904\0", 13)), "");
}

using DirectXLabelTest = catalog_test::CatalogTest;

// Each registry value is followed by opening all seven pages again, so every caption shows the
// value present at that opening. "5.03.2600.2180" is not in the release table, so its label stays
// empty. Each caption is checked both through the handle and on the Qt label itself.
TEST_F(DirectXLabelTest, EveryPageShowsTheReleaseNameOrNothing) {
    for (const auto& [value, shown] :
         {std::pair{"4.08.01.0881", "8.1"}, std::pair{"", ""}, std::pair{"5.03.2600.2180", ""}}) {
        services.fakeRegistry.directXVersion = value;
        for (int number = 1; number <= 7; ++number) {
            SCOPED_TRACE(number);
            CatalogPage& page = OpenPage(number);
            EXPECT_EQ(page.DirectXValue().Caption(), shown);
            EXPECT_EQ(catalog_test::WidgetText(page.DirectXValue()), QString::fromLatin1(shown));
            EXPECT_EQ(page.DirectXCaption().Caption(), "Your DirectX :");
        }
    }
}

}  // namespace
}  // namespace qf
