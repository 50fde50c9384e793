// What a package is, read from its compiled AndroidManifest.xml (Android's binary XML):
// a chunk tree of a string pool, a resource-ID map and element nodes, every offset and
// length checked against the chunk that holds it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "package/status.h"

namespace qf::package {

struct PackageIdentity {
    std::string packageName;
    std::optional<std::int64_t> versionCode;
    std::string versionName;
    std::optional<std::int64_t> minSdk;
};

Status ReadBinaryManifest(std::span<const std::uint8_t> xml, PackageIdentity& identity);

}  // namespace qf::package
