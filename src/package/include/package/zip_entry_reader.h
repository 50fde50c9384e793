// An entry's uncompressed bytes, streamed piece by piece through a callback, checked against
// the sizes and CRC-32 of the central directory.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "package/byte_source.h"
#include "package/status.h"
#include "package/zip_archive.h"

namespace qf::package {

using EntrySink = std::function<void(std::span<const std::uint8_t>)>;

Status ReadEntry(ByteSource& source, const ZipEntry& entry, const EntrySink& sink);

// The whole entry in memory, refused when it would be larger than |limit| bytes.
Status ReadEntryToMemory(ByteSource& source, const ZipEntry& entry, std::uint64_t limit,
                         std::vector<std::uint8_t>& out);

}  // namespace qf::package
