// The few OpenSSL services the checks need, behind plain types: digests, signature
// verification by APK signature algorithm ID, certificates, Base64.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

using EVP_MD = struct evp_md_st;
using EVP_MD_CTX = struct evp_md_ctx_st;

namespace qf::package {

using Bytes = std::vector<std::uint8_t>;

enum class ContentDigest { Sha256, Sha512 };

struct SignatureAlgorithm {
    std::uint32_t id;
    ContentDigest content;
    int keyType;  // EVP_PKEY_RSA, EVP_PKEY_EC or EVP_PKEY_DSA
    bool pss;
    int saltLength;
};

// The APK signature algorithms that are checked; verity-based ones are not among them.
std::optional<SignatureAlgorithm> FindSignatureAlgorithm(std::uint32_t id);

const EVP_MD* DigestOf(ContentDigest digest);

// An incremental digest that frees its context on every path.
class Hasher {
public:
    explicit Hasher(const EVP_MD* md);
    ~Hasher();
    Hasher(const Hasher&) = delete;
    Hasher& operator=(const Hasher&) = delete;
    void reset();
    void update(std::span<const std::uint8_t> bytes);
    Bytes finish();

private:
    const EVP_MD* md_;
    EVP_MD_CTX* context_;
};

Bytes Digest(const EVP_MD* md, std::span<const std::uint8_t> bytes);
std::string Hex(std::span<const std::uint8_t> bytes);
// Lower-case hex of the SHA-256 of a DER certificate: the fingerprint a phone pins.
std::string CertificateFingerprint(std::span<const std::uint8_t> der);
std::optional<Bytes> DecodeBase64(std::string_view text);

// Whether |der| is a whole, parsable X.509 certificate.
bool IsCertificate(std::span<const std::uint8_t> der);
// Whether the certificate's public key is the SubjectPublicKeyInfo |publicKey|.
bool CertificateHasKey(std::span<const std::uint8_t> certificate,
                       std::span<const std::uint8_t> publicKey);
// The certificate's SubjectPublicKeyInfo, DER; empty when it cannot be read.
Bytes CertificatePublicKey(std::span<const std::uint8_t> certificate);

// Verifies |signature| over |data| with the SubjectPublicKeyInfo |publicKey|.
bool VerifySignature(const SignatureAlgorithm& algorithm, std::span<const std::uint8_t> publicKey,
                     std::span<const std::uint8_t> data, std::span<const std::uint8_t> signature);

}  // namespace qf::package
