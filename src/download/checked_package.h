#pragma once
// Saving a downloaded game package only once it has been checked (archive, signature,
// identity, and the signer against the one pinned when that package was first downloaded).
// A package that passes takes its name, with <name>.sha256 (sha256sum's format) and
// <name>.json beside it; one that fails is kept as <name>.unverified, never under its own
// name, and an earlier file of that name stays as it was.
#include <cstdint>
#include <filesystem>
#include <functional>

#include "download/package_file.h"

namespace qf {

inline constexpr const char* kUnverifiedSuffix = ".unverified";

// The pins of the signers first seen, one small file in the folder the program writes to.
std::filesystem::path SignerPinsPath(const std::filesystem::path& writeFolder);

// As SavePackage, with the check first. |yield| runs after every MiB the check reads, so the
// windows stay responsive while a package of hundreds of MiB is hashed; what runs then must
// not touch |body|. A package kept under another name is saved, and the result's warning
// tells the user why.
SaveResult SaveCheckedPackage(PartialBody& body, std::int64_t length,
                              const std::filesystem::path& path,
                              const std::filesystem::path& pinsPath,
                              const std::function<void()>& yield);

}  // namespace qf
