// Small packages made by the tests themselves: a binary AndroidManifest.xml writer and a
// ZIP writer that can also write the shapes a reader must refuse.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qf::test {

using Bytes = std::vector<std::uint8_t>;

struct ManifestFacts {
    std::string packageName = "com.quillfern.sample";
    std::int64_t versionCode = 7;
    std::string versionName = "1.7";
    std::int64_t minSdk = 24;
};

// Android's binary XML: <manifest package versionCode versionName><uses-sdk minSdkVersion/>
// with a UTF-16 string pool and the android attributes' resource IDs.
Bytes BinaryManifest(const ManifestFacts& facts);

struct ZipFile {
    std::string name;
    Bytes data;
    bool deflate = true;
    // Shapes to refuse: a claimed uncompressed size other than the real one.
    std::uint64_t claimedSize = 0;  // 0: the real size
};

struct ZipOptions {
    bool zip64EndRecords = false;  // ZIP64 end record and locator, classic fields full
    std::string comment;
};

Bytes WriteZip(const std::vector<ZipFile>& files, const ZipOptions& options = {});

// The test package: a manifest, a stored classes.dex, deflated resources and an asset.
std::vector<ZipFile> SamplePackageFiles(const ManifestFacts& facts = {});

Bytes ReadFileBytes(const std::string& path);
bool WriteFileBytes(const std::string& path, const Bytes& bytes);

void PutU16(Bytes& out, std::size_t at, std::uint16_t value);
void PutU32(Bytes& out, std::size_t at, std::uint32_t value);
std::uint16_t GetU16(const Bytes& in, std::size_t at);
std::uint32_t GetU32(const Bytes& in, std::size_t at);

}  // namespace qf::test
