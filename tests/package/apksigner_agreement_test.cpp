// Every package apksigner signed: our verdict, scheme and signer fingerprints against
// apksigner's own verification of the same file, and the identity the test package was
// written with.
#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>

#include "package/apk_writer.h"
#include "package/package_check.h"
#include "package/signed_fixtures.h"

namespace qf {
namespace {

struct SignedCase {
    const char* fixture;
    const char* schemeUsed;
    std::vector<std::string> schemesFound;
    const char* signerKey;
    std::vector<std::string> lineageKeys;
};

void PrintTo(const SignedCase& c, std::ostream* os) {
    *os << c.fixture;
}

class SignedPackage : public ::testing::TestWithParam<SignedCase> {};

TEST_P(SignedPackage, AgreesWithApksigner) {
    QF_REQUIRE_SIGNED_FIXTURES();
    const SignedCase& c = GetParam();
    const test::OracleVerdict oracle = test::ReadOracle(c.fixture);
    ASSERT_TRUE(oracle.found);
    ASSERT_TRUE(oracle.verifies) << "apksigner rejects its own " << c.fixture;

    const package::PackageReport report =
        package::CheckPackageFile(test::SignedFixture(std::string(c.fixture) + ".apk"));
    EXPECT_TRUE(report.verdict.ok()) << report.verdict.detail;
    EXPECT_EQ(report.schemeUsed, c.schemeUsed);
    EXPECT_EQ(report.schemesFound, c.schemesFound);
    EXPECT_EQ(report.signers, oracle.signers);
    EXPECT_EQ(report.signers, std::vector<std::string>{test::KeyFingerprint(c.signerKey)});
    std::vector<std::string> lineage;
    for (const std::string& key : c.lineageKeys) lineage.push_back(test::KeyFingerprint(key));
    EXPECT_EQ(report.lineage, lineage);

    const test::ManifestFacts written;
    ASSERT_TRUE(report.identityRead);
    EXPECT_EQ(report.identity.packageName, written.packageName);
    EXPECT_EQ(report.identity.versionCode, written.versionCode);
    EXPECT_EQ(report.identity.versionName, written.versionName);
    EXPECT_EQ(report.identity.minSdk, written.minSdk);
}

INSTANTIATE_TEST_SUITE_P(
    EveryScheme, SignedPackage,
    ::testing::Values(
        SignedCase{"v1-rsa", "v1", {"v1"}, "rsa", {}},
        SignedCase{"v2-rsa", "v2", {"v2"}, "rsa", {}},
        SignedCase{"v3-rsa", "v3", {"v3"}, "rsa", {}},
        SignedCase{"v1v2-rsa", "v2", {"v2", "v1"}, "rsa", {}},
        SignedCase{"v1v2v3-rsa", "v3", {"v3", "v2", "v1"}, "rsa", {}},
        SignedCase{"v1v2v3-ec", "v3", {"v3", "v2", "v1"}, "ec", {}},
        SignedCase{"v1v2-dsa", "v2", {"v2", "v1"}, "dsa", {}},
        SignedCase{"v1-ec", "v1", {"v1"}, "ec", {}},
        SignedCase{"v1-dsa", "v1", {"v1"}, "dsa", {}},
        SignedCase{"v1-sha1-rsa", "v1", {"v1"}, "rsa", {}},
        // v1 and v2 by the first key, v3 by the second with the proof that links them.
        SignedCase{"v3-rotated", "v3", {"v3", "v2", "v1"}, "rsa-next", {"rsa", "rsa-next"}}),
    [](const auto& info) { return test::CaseName(info.param.fixture); });

// A player's folder can carry any name. On Windows a narrow file name would go through the
// ANSI code page, which cannot spell these.
TEST(SignedPackageFile, IsFoundUnderANameOutsideTheAnsiCodePage) {
    QF_REQUIRE_SIGNED_FIXTURES();
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(test::SignedFixture("unicode"));
    fs::create_directories(folder);
    const fs::path copy = folder / fs::path(u8"\u30b2\u30fc\u30e0 \u03c0 \u0416.apk");
    fs::copy_file(test::SignedFixture("v2-rsa.apk"), copy, fs::copy_options::overwrite_existing);

    const package::PackageReport report = package::CheckPackageFile(copy);
    EXPECT_TRUE(report.verdict.ok()) << report.verdict.detail;
    EXPECT_EQ(report.signers, std::vector<std::string>{test::KeyFingerprint("rsa")});

    // And one that is not there is told apart from a bad package, by its name.
    const fs::path missing = folder / fs::path(u8"\u30b2\u30fc\u30e0-missing.apk");
    const package::PackageReport absent = package::CheckPackageFile(missing);
    EXPECT_FALSE(absent.verdict.ok());
    EXPECT_EQ(absent.verdict.reason, package::Reason::CannotRead);
    EXPECT_NE(absent.verdict.detail.find("\xe3\x82\xb2\xe3\x83\xbc\xe3\x83\xa0-missing.apk"),
              std::string::npos) << absent.verdict.detail;
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

}  // namespace
}  // namespace qf
