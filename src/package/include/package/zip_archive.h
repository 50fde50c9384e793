// The ZIP structure of a package: end of central directory (with its ZIP64 form), central
// directory and local headers, checked against each other and against the file's size.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "package/byte_source.h"
#include "package/status.h"

namespace qf::package {

struct ZipEntry {
    std::string name;
    std::uint16_t flags = 0;
    std::uint16_t method = 0;  // 0 stored, 8 deflated
    std::uint32_t crc32 = 0;
    std::uint64_t compressedSize = 0;
    std::uint64_t uncompressedSize = 0;
    std::uint64_t localHeaderOffset = 0;
    std::uint64_t dataOffset = 0;  // first byte of the entry's data, from its local header

    bool isDirectory() const { return !name.empty() && name.back() == '/'; }
};

struct ZipLayout {
    std::uint64_t fileSize = 0;
    std::uint64_t centralDirectoryOffset = 0;
    std::uint64_t centralDirectorySize = 0;
    // Where the end records start: the ZIP64 record when there is one, else the classic one.
    std::uint64_t endRecordsOffset = 0;
    std::uint64_t eocdOffset = 0;
    // The classic end record with its comment; the signing schemes digest it.
    std::vector<std::uint8_t> eocd;
    // End of the last entry's data: a signing block, if any, lies between this and the
    // central directory.
    std::uint64_t entriesEnd = 0;
    std::vector<ZipEntry> entries;  // in central directory order
    std::map<std::string, std::size_t, std::less<>> byName;

    const ZipEntry* find(std::string_view name) const;
};

struct ZipLimits {
    // The central directory is held in memory while it is read; real packages stay far below.
    std::uint64_t maxCentralDirectoryBytes = std::uint64_t{64} << 20;
    // Deflate cannot expand beyond about 1032:1; a claim above that is a bomb's shape.
    std::uint64_t maxExpansionRatio = 1100;
};

// Reads and checks the whole structure; entry data is not read.
Status ReadZip(ByteSource& source, ZipLayout& layout, const ZipLimits& limits = {});

// Only the names: "..", absolute paths, drive letters, backslashes, NULs and empty
// components are refused.
bool IsSafeEntryName(std::string_view name);

}  // namespace qf::package
