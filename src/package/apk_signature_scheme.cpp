/*
 * Parses the signer list of a v2 or v3 scheme block into SchemeSigner records and verifies each
 * signer as it goes. ParseSchemeBlock walks the length-prefixed list and hands each entry to
 * ReadSigner. ReadSigner first verifies the signatures over the raw signed-data bytes, and only
 * then reads the digests, certificate, SDK range and attributes from them. A v3 proof-of-rotation
 * attribute goes to ReadLineage, which checks each link and reports the last certificate so that
 * ReadSigner can require it to be the signer's own. The first failure ends the walk, as a Status
 * whose text begins with the scheme, such as "v3: ...".
 */
#include "package/apk_signature_scheme.h"

#include "crypto.h"
#include "package/le_reader.h"

namespace qf::package {
namespace {

// Attribute IDs looked for in the signed data; the rotation one is acted on only for scheme 3, the
// stripping one only for scheme 2.
constexpr std::uint32_t kProofOfRotationId = 0x3ba06f8c;
constexpr std::uint32_t kStrippingProtectionId = 0xbeeff00d;
// A list already holding this many signers rejects the next one before parsing it, so the
// seventeenth signer fails the block.
constexpr std::size_t kMaxSigners = 16;

Status Fail(Reason reason, int scheme, std::string detail) {
    return Status::Fail(reason, "v" + std::to_string(scheme) + ": " + std::move(detail));
}

// Proof of rotation (a v3 signed-data attribute):
//   u32 version, then length-prefixed nodes, each:
//     length-prefixed signed data: length-prefixed certificate, u32 algorithm
//     u32 flags, u32 algorithm with which this node signs the next, length-prefixed signature
// A node's signature is made by the previous node's key, with the algorithm the previous node
// announced, over the node's signed data; the first node is not signed.
Status ReadLineage(std::span<const std::uint8_t> value, std::vector<std::string>& lineage,
                   Bytes& lastCertificate) {
    LeReader reader(value);
    // The leading u32 version is read and ignored; every byte after it belongs to the node list.
    reader.u32();
    LeReader nodes(reader.bytes(reader.remaining()));
    Bytes previousKey;
    std::uint32_t previousAlgorithm = 0;
    // previousKey and previousAlgorithm carry one node's key and announced algorithm into the next
    // pass; previousKey is empty for the first node, so its link is not verified.
    while (nodes.remaining() > 0) {
        LeReader node(nodes.prefixed32());
        const auto signedData = node.prefixed32();
        node.u32();
        const std::uint32_t nextAlgorithm = node.u32();
        const auto signature = node.prefixed32();
        LeReader data(signedData);
        const auto certificate = data.prefixed32();
        const std::uint32_t signedAlgorithm = data.u32();
        // The three readers are checked together after all the reads, so a short node fails as
        // malformed before any certificate or signature is examined.
        if (!nodes.ok() || !node.ok() || !data.ok()) {
            return Fail(Reason::BadSignature, 3, "proof of rotation is malformed");
        }
        if (!IsCertificate(certificate)) {
            return Fail(Reason::BadCertificate, 3, "certificate in the proof of rotation");
        }
        if (!previousKey.empty()) {
            const auto algorithm = FindSignatureAlgorithm(previousAlgorithm);
            // The algorithm named inside the signed data must equal the one the previous node
            // announced, not just verify.
            if (!algorithm || signedAlgorithm != previousAlgorithm ||
                !VerifySignature(*algorithm, previousKey, signedData, signature)) {
                return Fail(Reason::BadSignature, 3, "proof of rotation link " +
                                                         std::to_string(lineage.size()));
            }
        }
        previousKey = CertificatePublicKey(certificate);
        previousAlgorithm = nextAlgorithm;
        lineage.push_back(CertificateFingerprint(certificate));
        lastCertificate.assign(certificate.begin(), certificate.end());
        // The limit is checked after the push, so 64 nodes pass and a 65th fails.
        if (lineage.size() > 64) return Fail(Reason::BadSignature, 3, "proof of rotation too long");
    }
    // The outer reader is checked only here, so a missing version fails, as does a node list with
    // no nodes.
    if (!reader.ok() || lineage.empty()) return Fail(Reason::BadSignature, 3, "empty rotation");
    return {};
}

// Signer:
//   length-prefixed signed data:
//     length-prefixed digests (each length-prefixed: u32 algorithm, length-prefixed digest)
//     length-prefixed certificates (each length-prefixed DER)
//     v3 only: u32 minimum SDK, u32 maximum SDK
//     length-prefixed attributes (each length-prefixed: u32 ID, value)
//   v3 only: u32 minimum SDK, u32 maximum SDK (the same as inside)
//   length-prefixed signatures (each length-prefixed: u32 algorithm, length-prefixed bytes)
//   length-prefixed public key (SubjectPublicKeyInfo DER)
Status ReadSigner(int scheme, std::span<const std::uint8_t> bytes, SchemeSigner& signer) {
    LeReader reader(bytes);
    const auto signedData = reader.prefixed32();
    std::uint32_t outerMin = 0, outerMax = 0;
    // Only v3 repeats the SDK pair outside the signed data; it is kept here and compared with the
    // signed copy further down.
    if (scheme == 3) {
        outerMin = reader.u32();
        outerMax = reader.u32();
    }
    LeReader signatures(reader.prefixed32());
    const auto publicKey = reader.prefixed32();
    if (!reader.ok()) return Fail(Reason::BadSignature, scheme, "signer is malformed");

    // Every signature of an algorithm that is checked must hold; at least one must exist.
    std::vector<std::uint32_t> signedWith;
    while (signatures.remaining() > 0) {
        LeReader one(signatures.prefixed32());
        const std::uint32_t id = one.u32();
        const auto signature = one.prefixed32();
        if (!signatures.ok() || !one.ok()) return Fail(Reason::BadSignature, scheme, "signatures");
        const auto algorithm = FindSignatureAlgorithm(id);
        // Signatures whose algorithm FindSignatureAlgorithm does not know are skipped, neither
        // verified nor counted.
        if (!algorithm) continue;
        if (!VerifySignature(*algorithm, publicKey, signedData, signature)) {
            return Fail(Reason::BadSignature, scheme, "signature does not verify");
        }
        signedWith.push_back(id);
    }
    // A signer whose only signatures use unknown IDs fails here as UnsupportedSignature rather
    // than BadSignature.
    if (signedWith.empty()) return Fail(Reason::UnsupportedSignature, scheme, "no known algorithm");

    LeReader data(signedData);
    LeReader digests(data.prefixed32());
    LeReader certificates(data.prefixed32());
    if (scheme == 3) {
        signer.minSdk = data.u32();
        signer.maxSdk = data.u32();
    }
    LeReader attributes(data.prefixed32());
    if (!data.ok()) return Fail(Reason::BadSignature, scheme, "signed data is malformed");
    if (scheme == 3 && (signer.minSdk != outerMin || signer.maxSdk != outerMax)) {
        return Fail(Reason::BadSignature, scheme, "SDK range differs from the signed one");
    }

    std::vector<std::uint32_t> digestedWith;
    while (digests.remaining() > 0) {
        LeReader one(digests.prefixed32());
        const std::uint32_t id = one.u32();
        const auto digest = one.prefixed32();
        if (!digests.ok() || !one.ok()) return Fail(Reason::BadSignature, scheme, "digests");
        if (!FindSignatureAlgorithm(id)) continue;
        digestedWith.push_back(id);
        signer.digests.push_back({id, Bytes(digest.begin(), digest.end())});
    }
    // Vector equality needs the same IDs in the same order and count: signatures A then B against
    // digests B then A fail.
    if (digestedWith != signedWith) {
        return Fail(Reason::BadSignature, scheme, "signature and digest algorithms differ");
    }

    const auto first = certificates.prefixed32();
    // Only the first certificate is read; it must parse and hold the signing key, and any others
    // stay unread.
    if (!certificates.ok() || first.empty()) return Fail(Reason::BadCertificate, scheme, "none");
    if (!IsCertificate(first)) return Fail(Reason::BadCertificate, scheme, "unreadable");
    if (!CertificateHasKey(first, publicKey)) {
        return Fail(Reason::BadCertificate, scheme, "certificate is not the signing key's");
    }
    signer.certificate.assign(first.begin(), first.end());
    signer.fingerprint = CertificateFingerprint(first);

    while (attributes.remaining() > 0) {
        LeReader one(attributes.prefixed32());
        const std::uint32_t id = one.u32();
        if (!attributes.ok() || !one.ok()) return Fail(Reason::BadSignature, scheme, "attributes");
        const auto value = one.bytes(one.remaining());
        if (scheme == 3 && id == kProofOfRotationId) {
            Bytes lastCertificate;
            if (Status read = ReadLineage(value, signer.lineage, lastCertificate); !read.ok()) {
                return read;
            }
            if (lastCertificate != signer.certificate) {
                return Fail(Reason::SignerMismatch, 3, "rotation does not end at the signer");
            }
        } else if (scheme == 2 && id == kStrippingProtectionId) {
            LeReader claim(value);
            const std::uint32_t other = claim.u32();
            // A value shorter than four bytes is ignored rather than failing the signer; each
            // readable claim is recorded, duplicates included.
            if (claim.ok()) signer.alsoSignedWith.push_back(other);
        }
    }
    return {};
}

}  // namespace

Status ParseSchemeBlock(int scheme, std::span<const std::uint8_t> block,
                        std::vector<SchemeSigner>& signers) {
    // Cleared first; on failure it still holds the signers parsed before the failing one.
    signers.clear();
    LeReader outer(block);
    LeReader list(outer.prefixed32());
    if (!outer.ok()) return Fail(Reason::BadSignature, scheme, "signer list is malformed");
    while (list.remaining() > 0) {
        const auto bytes = list.prefixed32();
        if (!list.ok()) return Fail(Reason::BadSignature, scheme, "signer list is malformed");
        if (signers.size() == kMaxSigners) return Fail(Reason::BadSignature, scheme, "signers");
        SchemeSigner signer;
        if (Status read = ReadSigner(scheme, bytes, signer); !read.ok()) return read;
        signers.push_back(std::move(signer));
    }
    // A well-formed but empty list fails as NoSignature, apart from the malformed cases.
    if (signers.empty()) return Fail(Reason::NoSignature, scheme, "no signers");
    return {};
}

}  // namespace qf::package
