// The whole check of one package, in the order Android applies it: the archive, then
// APK Signature Scheme v3 (v3.1 before it), else v2, else v1, then the identity from the
// binary manifest.
#pragma once

#include <string>
#include <vector>

#include "package/binary_manifest.h"
#include "package/byte_source.h"
#include "package/status.h"

namespace qf::package {

struct PackageReport {
    // Ok only when the archive, the signature and the manifest all passed; else the first
    // failure found.
    Status verdict;
    bool identityRead = false;
    PackageIdentity identity;
    // Signature schemes found in the package, strongest first: "v3.1", "v3", "v2", "v1".
    std::vector<std::string> schemesFound;
    // The scheme whose signature decided (the one a phone would use); empty when none did.
    std::string schemeUsed;
    // SHA-256 of the signing certificate(s) of that scheme, lower-case hex.
    std::vector<std::string> signers;
    // v3 proof of rotation, first signer to current; empty without one.
    std::vector<std::string> lineage;
};

PackageReport CheckPackage(ByteSource& source);
// A file that cannot be opened gives Reason::CannotRead.
PackageReport CheckPackageFile(const std::filesystem::path& path);

}  // namespace qf::package
