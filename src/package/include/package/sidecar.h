// What is kept beside a checked package: <file>.sha256 in sha256sum's format, so
// `sha256sum -c` checks the file again, and <file>.json with the report and the check time.
#pragma once

#include <string>
#include <string_view>

#include "package/byte_source.h"
#include "package/package_check.h"
#include "package/status.h"

namespace qf::package {

// SHA-256 of every byte of the source, lower-case hex, read piece by piece.
Status FileSha256(ByteSource& source, std::string& hex);

// "<hex>  <file name>\n": the name is the package's own, without a folder, as sha256sum -c
// finds it when run in the package's folder.
std::string Sha256SidecarText(std::string_view hex, std::string_view fileName);

// |checkedAt|: the check's time, ISO 8601 in UTC ("2026-12-13T10:41:08Z").
std::string JsonSidecarText(const PackageReport& report, std::string_view fileName,
                            std::string_view hex, std::string_view checkedAt);

}  // namespace qf::package
