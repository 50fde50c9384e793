// Packages changed after signing, cut short or built to harm: each is refused for its own
// reason, and apksigner refuses each one too.
#include <gtest/gtest.h>

#include "package/package_check.h"
#include "package/signed_fixtures.h"

namespace qf {
namespace {

using package::Reason;

// Each case pairs a fixture that was altered after signing with the Reason the checker must give
// for it. The one parameterised test checks the package file and compares reasons through their
// Token text. It requires that a refused report names no signer. It also reads the verdict
// recorded for the same fixture from its .oracle file, which must exist and show apksigner
// refusing too. PrintTo and the naming lambda label each instance by its fixture name.
struct TamperCase {
    const char* fixture;
    Reason reason;
};

// gtest calls this to print a case, so failures show the fixture's name instead of the struct's
// raw bytes.
void PrintTo(const TamperCase& c, std::ostream* os) {
    *os << c.fixture;
}

class TamperedPackage : public ::testing::TestWithParam<TamperCase> {};

TEST_P(TamperedPackage, FailsForItsReasonAsApksignerDoes) {
    QF_REQUIRE_SIGNED_FIXTURES();
    const TamperCase& c = GetParam();
    const package::PackageReport report =
        package::CheckPackageFile(test::SignedFixture(std::string(c.fixture) + ".apk"));
    // Comparing Token strings rather than the enums makes a mismatch print both reason names.
    EXPECT_EQ(package::Token(report.verdict.reason), package::Token(c.reason))
        << report.verdict.detail;
    EXPECT_TRUE(report.signers.empty()) << "a refused package names no signer";
    const test::OracleVerdict oracle = test::ReadOracle(c.fixture);
    // found stays false unless the .oracle file holds an "exit " line, so this catches a missing
    // verdict before verifies, false by default, is trusted.
    ASSERT_TRUE(oracle.found);
    EXPECT_FALSE(oracle.verifies);
}

// CaseName turns hyphens into underscores, because gtest test names cannot hold hyphens;
// "tamper-entry-data" becomes tamper_entry_data.
INSTANTIATE_TEST_SUITE_P(
    Table, TamperedPackage,
    ::testing::Values(
        TamperCase{"tamper-entry-data", Reason::DigestMismatch},
        TamperCase{"tamper-central-directory", Reason::DigestMismatch},
        TamperCase{"tamper-eocd-comment-length", Reason::NotAnArchive},
        TamperCase{"tamper-signing-block", Reason::BadSignature},
        TamperCase{"tamper-added-entry", Reason::DigestMismatch},
        TamperCase{"tamper-v1-entry-data", Reason::DigestMismatch},
        TamperCase{"tamper-v1-entry-data-crc-left", Reason::DamagedArchive},
        TamperCase{"tamper-v1-added-entry", Reason::DigestMismatch},
        TamperCase{"tamper-v2-stripped", Reason::SchemeRollback},
        TamperCase{"tamper-truncated-last-byte", Reason::NotAnArchive},
        TamperCase{"tamper-truncated-half", Reason::NotAnArchive},
        TamperCase{"tamper-truncated-to-21-bytes", Reason::NotAnArchive},
        TamperCase{"tamper-bomb-ratio", Reason::SuspiciousCompression},
        TamperCase{"tamper-bomb-overlap", Reason::DamagedArchive},
        TamperCase{"tamper-name-dotdot", Reason::UnsafeEntryName},
        TamperCase{"tamper-zip64-end-records", Reason::UnsupportedSignature},
        TamperCase{"unsigned", Reason::NoSignature}),
    [](const auto& info) { return test::CaseName(info.param.fixture); });

}  // namespace
}  // namespace qf
