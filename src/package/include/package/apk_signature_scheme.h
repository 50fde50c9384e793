// APK Signature Schemes v2 and v3 (v3.1 has v3's layout): the signers of one scheme block,
// each signer's signatures over its signed data verified, its certificate tied to its key,
// and, for v3, its proof of rotation verified link by link. The content digests the signers
// claim are returned for the caller to compare with the file's.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "package/status.h"

namespace qf::package {

struct ClaimedDigest {
    std::uint32_t algorithm;
    std::vector<std::uint8_t> digest;
};

struct SchemeSigner {
    std::vector<std::uint8_t> certificate;  // DER, the first certificate
    std::string fingerprint;                // SHA-256 of |certificate|, lower-case hex
    std::uint32_t minSdk = 0;
    std::uint32_t maxSdk = 0x7fffffff;
    std::vector<ClaimedDigest> digests;     // only those of algorithms that are checked
    // v3 proof of rotation: fingerprints from the first signer to this one; empty without.
    std::vector<std::string> lineage;
    // v2: the scheme IDs the signer says were also applied (stripping protection).
    std::vector<std::uint32_t> alsoSignedWith;
};

// |scheme| is 2 or 3; |block| the value of the scheme's pair in the signing block.
Status ParseSchemeBlock(int scheme, std::span<const std::uint8_t> block,
                        std::vector<SchemeSigner>& signers);

}  // namespace qf::package
