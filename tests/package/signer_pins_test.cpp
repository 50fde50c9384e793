// Trust on first use across a run of downloads of one package name: the first signer is
// pinned, the same signer passes, a rotation proven by v3 moves the pin, another signer is
// caught and never pinned; the pins survive a round trip through their file.
#include <gtest/gtest.h>

#include "package/package_check.h"
#include "package/signed_fixtures.h"
#include "package/signer_pins.h"

namespace qf {
namespace {

using package::PinCheck;

package::PackageReport Check(const char* fixture) {
    return package::CheckPackageFile(test::SignedFixture(std::string(fixture) + ".apk"));
}

TEST(SignerPins, FollowsASequenceOfDownloads) {
    QF_REQUIRE_SIGNED_FIXTURES();
    struct Step {
        const char* fixture;
        PinCheck expected;
        const char* pinnedKeyAfter;
    };
    // Every fixture is the same package name, signed by the key the step names.
    const Step steps[] = {
        {"v1v2v3-rsa", PinCheck::FirstSeen, "rsa"},
        {"v2-rsa", PinCheck::Same, "rsa"},
        {"v1v2v3-ec", PinCheck::Changed, "rsa"},
        {"v3-rotated", PinCheck::Rotated, "rsa-next"},
        {"v3-rotated", PinCheck::Same, "rsa-next"},
        // The old key after a rotation away from it is not the signer a phone now expects.
        {"v1-rsa", PinCheck::Changed, "rsa-next"},
    };
    package::SignerPins pins;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.fixture);
        const package::PackageReport report = Check(step.fixture);
        ASSERT_TRUE(report.verdict.ok()) << report.verdict.detail;
        EXPECT_EQ(pins.Check(report), step.expected);
        pins.Record(report);
        // Through the file after every step, as the program keeps them between downloads.
        pins = package::SignerPins::Parse(pins.Serialize());
        const std::string* pinned = pins.pinned(report.identity.packageName);
        ASSERT_NE(pinned, nullptr);
        EXPECT_EQ(*pinned, test::KeyFingerprint(step.pinnedKeyAfter));
    }
}

TEST(SignerPins, AnUnverifiedPackageIsNeverPinned) {
    QF_REQUIRE_SIGNED_FIXTURES();
    package::SignerPins pins;
    pins.Record(Check("tamper-signing-block"));
    pins.Record(Check("unsigned"));
    EXPECT_EQ(pins.Serialize(), "");
}

TEST(SignerPins, DamagedLinesLoseOnlyThemselves) {
    const std::string good(64, 'a');
    const package::SignerPins pins = package::SignerPins::Parse(
        "com.one " + good + "\r\n" + "com.two " + good.substr(1) + "\n" + "com three " + good +
        "\n" + "com.four " + std::string(64, 'G') + "\n" + "\n" + "com.five " + good);
    EXPECT_EQ(pins.Serialize(), "com.five " + good + "\ncom.one " + good + "\n");
}

}  // namespace
}  // namespace qf
