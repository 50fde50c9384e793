// The package fuzz targets' seeds and findings (fuzz/corpus/package_*), replayed: every file
// is read or refused without crashing or reading outside its bytes. The package seeds are
// snapshots of the signed fixtures, so they also pin verdicts that no longer depend on
// apksigner: the signed ones verify, the tampered ones are refused and name no signer.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "package/apk_signature_scheme.h"
#include "package/apk_writer.h"
#include "package/binary_manifest.h"
#include "package/byte_source.h"
#include "package/package_check.h"
#include "package/signing_block.h"

namespace qf {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> Corpus(const char* target) {
    std::vector<fs::path> files;
    const fs::path folder = fs::path(QUILLFERN_TEST_DATA).parent_path().parent_path() / "fuzz" /
                            "corpus" / target;
    for (const auto& item : fs::directory_iterator(folder)) files.push_back(item.path());
    return files;
}

TEST(PackageFuzzCorpus, PackagesKeepTheirVerdicts) {
    const auto files = Corpus("package_zip");
    ASSERT_FALSE(files.empty());
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        const test::Bytes bytes = test::ReadFileBytes(file.string());
        package::MemorySource source(bytes);
        const package::PackageReport report = package::CheckPackage(source);
        const std::string name = file.filename().string();
        // Seeds are named after their fixture; files the fuzzer found have no extension.
        if (name.ends_with(".apk")) {
            const bool refused = name.starts_with("tamper-") || name.starts_with("unsigned");
            EXPECT_EQ(report.verdict.ok(), !refused) << report.verdict.detail;
        }
        if (!report.verdict.ok()) {
            EXPECT_TRUE(report.signers.empty());
        }
    }
}

TEST(PackageFuzzCorpus, SigningBlocksAndManifestsAreReadWithinBounds) {
    for (const fs::path& file : Corpus("package_signing_block")) {
        const test::Bytes bytes = test::ReadFileBytes(file.string());
        std::vector<package::SigningBlockPair> pairs;
        std::vector<package::SchemeSigner> signers;
        if (package::ParseSigningBlock(bytes, pairs).ok()) {
            for (const auto& pair : pairs) package::ParseSchemeBlock(3, pair.value, signers);
        }
        EXPECT_FALSE(pairs.empty()) << file.filename() << ": a seed holds a whole block";
    }
    for (const fs::path& file : Corpus("package_manifest")) {
        const test::Bytes bytes = test::ReadFileBytes(file.string());
        package::PackageIdentity identity;
        EXPECT_TRUE(package::ReadBinaryManifest(bytes, identity).ok()) << file.filename();
    }
}

}  // namespace
}  // namespace qf
