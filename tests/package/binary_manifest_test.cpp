// The binary manifest reader: the facts written by the tests' writer come back, and a
// manifest cut short anywhere, or with a wrong root, is refused without reading outside it.
#include <gtest/gtest.h>

#include "package/apk_writer.h"
#include "package/binary_manifest.h"

namespace qf {
namespace {

TEST(BinaryManifest, ReadsTheIdentityItWasWrittenWith) {
    const test::ManifestFacts cases[] = {
        {},
        {"org.example.game_two", 2147483647, "", 1},
        {"x.y", 0, "10.0.1-beta \xC3\xA9t\xC3\xA9", 34},
    };
    for (const test::ManifestFacts& facts : cases) {
        package::PackageIdentity identity;
        const auto xml = test::BinaryManifest(facts);
        ASSERT_TRUE(package::ReadBinaryManifest(xml, identity).ok()) << facts.packageName;
        EXPECT_EQ(identity.packageName, facts.packageName);
        EXPECT_EQ(identity.versionCode, facts.versionCode);
        EXPECT_EQ(identity.minSdk, facts.minSdk);
        // The writer stores bytes as UTF-16 units one by one, so only ASCII names round-trip.
        if (facts.versionName.find('\xC3') == std::string::npos) {
            EXPECT_EQ(identity.versionName, facts.versionName);
        }
    }
}

TEST(BinaryManifest, EveryTruncationIsRefused) {
    const auto xml = test::BinaryManifest({});
    for (std::size_t size = 0; size < xml.size(); ++size) {
        auto cut = std::vector<std::uint8_t>(xml.begin(), xml.begin() + static_cast<std::ptrdiff_t>(size));
        // The outer chunk keeps claiming the whole length, as a truncated file would.
        package::PackageIdentity identity;
        EXPECT_FALSE(package::ReadBinaryManifest(cut, identity).ok()) << size;
    }
}

TEST(BinaryManifest, FieldsPointingOutsideTheirChunksAreRefused) {
    const auto xml = test::BinaryManifest({});
    struct Damage {
        std::size_t at;
        std::uint32_t value;
    };
    // Outer size, string pool's string count, its strings start, and the first string offset.
    const Damage damages[] = {{4, 0xffffffff}, {16, 0x00ffffff}, {28, 0xfffffff0}, {36, 0x7ffffff0}};
    for (const Damage& d : damages) {
        auto bytes = xml;
        test::PutU32(bytes, d.at, d.value);
        package::PackageIdentity identity;
        EXPECT_EQ(package::ReadBinaryManifest(bytes, identity).reason, package::Reason::BadManifest)
            << d.at;
    }
}

}  // namespace
}  // namespace qf
