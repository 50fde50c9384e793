/*
 * Wraps the OpenSSL calls the checks need behind spans, vectors and booleans. DER certificates and
 * keys are parsed into owning pointers that are freed on every return. Hasher keeps one digest
 * context for its lifetime, and VerifySignature applies the parameters that FindSignatureAlgorithm
 * maps an ID to.
 */
#include "crypto.h"

#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

namespace qf::package {
namespace {

// Deleters let unique_ptr free each OpenSSL object with its own free function.
struct KeyDeleter {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertificateDeleter {
    void operator()(X509* certificate) const { X509_free(certificate); }
};
struct VerifyContextDeleter {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, KeyDeleter>;
using CertificatePtr = std::unique_ptr<X509, CertificateDeleter>;

// DER parsers must consume the whole field: trailing bytes would be unsigned room.
CertificatePtr ParseCertificate(std::span<const std::uint8_t> der) {
    // The 1 MiB cap also keeps the size inside the long that d2i_X509 takes.
    if (der.empty() || der.size() > 1 << 20) return nullptr;
    const unsigned char* cursor = der.data();
    // d2i_X509 advances cursor past the bytes it consumed, which the next line checks against the
    // span's end.
    CertificatePtr certificate(d2i_X509(nullptr, &cursor, static_cast<long>(der.size())));
    if (!certificate || cursor != der.data() + der.size()) return nullptr;
    return certificate;
}

KeyPtr ParsePublicKey(std::span<const std::uint8_t> der) {
    if (der.empty() || der.size() > 1 << 20) return nullptr;
    const unsigned char* cursor = der.data();
    KeyPtr key(d2i_PUBKEY(nullptr, &cursor, static_cast<long>(der.size())));
    if (!key || cursor != der.data() + der.size()) return nullptr;
    return key;
}

}  // namespace

std::optional<SignatureAlgorithm> FindSignatureAlgorithm(std::uint32_t id) {
    switch (id) {
    // Fields are ID, content digest, key type, PSS and salt length; each PSS entry uses a salt as
    // long as its digest, 32 or 64 bytes.
    case 0x0101: return SignatureAlgorithm{id, ContentDigest::Sha256, EVP_PKEY_RSA, true, 32};
    case 0x0102: return SignatureAlgorithm{id, ContentDigest::Sha512, EVP_PKEY_RSA, true, 64};
    case 0x0103: return SignatureAlgorithm{id, ContentDigest::Sha256, EVP_PKEY_RSA, false, 0};
    case 0x0104: return SignatureAlgorithm{id, ContentDigest::Sha512, EVP_PKEY_RSA, false, 0};
    case 0x0201: return SignatureAlgorithm{id, ContentDigest::Sha256, EVP_PKEY_EC, false, 0};
    case 0x0202: return SignatureAlgorithm{id, ContentDigest::Sha512, EVP_PKEY_EC, false, 0};
    case 0x0301: return SignatureAlgorithm{id, ContentDigest::Sha256, EVP_PKEY_DSA, false, 0};
    default: return std::nullopt;
    }
}

const EVP_MD* DigestOf(ContentDigest digest) {
    // Any value other than Sha256 maps to SHA-512.
    return digest == ContentDigest::Sha256 ? EVP_sha256() : EVP_sha512();
}

Hasher::Hasher(const EVP_MD* md) : md_(md), context_(EVP_MD_CTX_new()) {
    reset();
}

Hasher::~Hasher() {
    EVP_MD_CTX_free(context_);
}

void Hasher::reset() {
    // Run by the constructor, and needed again after finish before further updates, since
    // finalising ends the digest.
    EVP_DigestInit_ex(context_, md_, nullptr);
}

void Hasher::update(std::span<const std::uint8_t> bytes) {
    EVP_DigestUpdate(context_, bytes.data(), bytes.size());
}

Bytes Hasher::finish() {
    // Sized for the largest digest OpenSSL supports, then cut to the length actually written.
    Bytes out(EVP_MAX_MD_SIZE);
    unsigned int length = 0;
    EVP_DigestFinal_ex(context_, out.data(), &length);
    out.resize(length);
    return out;
}

Bytes Digest(const EVP_MD* md, std::span<const std::uint8_t> bytes) {
    Hasher hasher(md);
    hasher.update(bytes);
    return hasher.finish();
}

std::string Hex(std::span<const std::uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (std::uint8_t byte : bytes) {
        out.push_back(kDigits[byte >> 4]);
        out.push_back(kDigits[byte & 15]);
    }
    return out;
}

std::string CertificateFingerprint(std::span<const std::uint8_t> der) {
    return Hex(Digest(EVP_sha256(), der));
}

std::optional<Bytes> DecodeBase64(std::string_view text) {
    // Text must come in whole 4-character groups; the cap keeps the int cast in range.
    if (text.size() % 4 != 0 || text.size() > 1 << 16) return std::nullopt;
    Bytes out(text.size() / 4 * 3);
    const int length = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                       static_cast<int>(text.size()));
    if (length < 0) return std::nullopt;
    // EVP_DecodeBlock counts the padding as zero bytes.
    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=') ++padding;
    if (text.size() > 1 && text[text.size() - 2] == '=') ++padding;
    // For example, 8 characters ending in "==" decode to 6 bytes, less 2 for padding, leaving 4.
    out.resize(static_cast<std::size_t>(length) - padding);
    return out;
}

bool IsCertificate(std::span<const std::uint8_t> der) {
    return ParseCertificate(der) != nullptr;
}

Bytes CertificatePublicKey(std::span<const std::uint8_t> certificate) {
    CertificatePtr parsed = ParseCertificate(certificate);
    if (!parsed) return {};
    // The get0 key belongs to the certificate and is freed along with parsed.
    EVP_PKEY* key = X509_get0_pubkey(parsed.get());
    if (!key) return {};
    // The first call, with no buffer, returns the DER length; the second writes into out and
    // advances cursor.
    const int length = i2d_PUBKEY(key, nullptr);
    if (length <= 0) return {};
    Bytes out(static_cast<std::size_t>(length));
    unsigned char* cursor = out.data();
    i2d_PUBKEY(key, &cursor);
    return out;
}

bool CertificateHasKey(std::span<const std::uint8_t> certificate,
                       std::span<const std::uint8_t> publicKey) {
    CertificatePtr parsed = ParseCertificate(certificate);
    KeyPtr key = ParsePublicKey(publicKey);
    if (!parsed || !key) return false;
    EVP_PKEY* own = X509_get0_pubkey(parsed.get());
    // A result of 1 means the keys match; 0 and negative results count as a mismatch.
    return own && EVP_PKEY_eq(own, key.get()) == 1;
}

bool VerifySignature(const SignatureAlgorithm& algorithm, std::span<const std::uint8_t> publicKey,
                     std::span<const std::uint8_t> data, std::span<const std::uint8_t> signature) {
    KeyPtr key = ParsePublicKey(publicKey);
    // A key of another type than the algorithm names is refused outright.
    if (!key || EVP_PKEY_get_base_id(key.get()) != algorithm.keyType) return false;
    std::unique_ptr<EVP_MD_CTX, VerifyContextDeleter> context(EVP_MD_CTX_new());
    if (!context) return false;
    // Filled by EVP_DigestVerifyInit and owned by context, so it is never freed here.
    EVP_PKEY_CTX* keyContext = nullptr;
    const EVP_MD* md = DigestOf(algorithm.content);
    if (EVP_DigestVerifyInit(context.get(), &keyContext, md, nullptr, key.get()) != 1) return false;
    // Only the PSS entries change the padding; MGF1 uses the same digest as the signature.
    if (algorithm.pss &&
        (EVP_PKEY_CTX_set_rsa_padding(keyContext, RSA_PKCS1_PSS_PADDING) != 1 ||
         EVP_PKEY_CTX_set_rsa_pss_saltlen(keyContext, algorithm.saltLength) != 1 ||
         EVP_PKEY_CTX_set_rsa_mgf1_md(keyContext, md) != 1)) {
        return false;
    }
    // One-shot verification; failures give 0 or a negative value, so only 1 counts as success.
    return EVP_DigestVerify(context.get(), signature.data(), signature.size(), data.data(),
                            data.size()) == 1;
}

}  // namespace qf::package
