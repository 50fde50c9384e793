/*
 * Checks a package's v1 (JAR) signature. Each .SF file in META-INF that has a .RSA, .EC or .DSA
 * block of the same base name counts as one signer: the PKCS#7 block must sign the .SF bytes, and
 * the .SF digests must match the manifest, either whole or section by section. Then every entry
 * other than directories and signature files is streamed once and compared with the digests its
 * manifest section lists. VerifyJarSignature drives the other helpers and stops at the first
 * failure. Along the way it fills the result with one certificate fingerprint per signer and with
 * the scheme numbers the .SF files say were also applied.
 */
#include "package/jar_signature.h"

#include <openssl/bio.h>
#include <openssl/pkcs7.h>
#include <openssl/x509.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>

#include "crypto.h"
#include "jar_manifest.h"
#include "package/zip_entry_reader.h"

namespace qf::package {
namespace {

// Size caps passed to ReadEntryToMemory: 16 MiB for the manifest, and 1 MiB for each .SF file and
// for each signature block.
constexpr std::uint64_t kMaxManifestBytes = std::uint64_t{16} << 20;
constexpr std::uint64_t kMaxSignatureFileBytes = std::uint64_t{1} << 20;

struct DigestName {
    const char* prefix;  // lower-case, as the manifest attributes are kept
    const EVP_MD* (*md)();
};
// Strongest first. Every algorithm whose attribute is present is checked, not only the first one
// found, so a section that lists both SHA-256 and SHA1 must match both.
constexpr std::array<DigestName, 4> kDigests{{
    {"sha-512", EVP_sha512},
    {"sha-384", EVP_sha384},
    {"sha-256", EVP_sha256},
    {"sha1", EVP_sha1},
}};

// Deleters for unique_ptr, so that every early return in VerifyPkcs7 frees the OpenSSL objects.
struct Pkcs7Deleter {
    void operator()(PKCS7* p) const { PKCS7_free(p); }
};
struct BioDeleter {
    void operator()(BIO* b) const { BIO_free(b); }
};

// A view that does not copy. Manifest sections parsed from it keep views into |bytes|, so the
// buffer must outlive the parsed Manifest.
std::string_view AsText(const Bytes& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Goes through unsigned char because std::toupper is undefined for negative char values other than
// EOF. Used so that extension checks ignore case.
std::string Upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

Status Mismatch(std::string detail) {
    return Status::Fail(Reason::DigestMismatch, "v1: " + std::move(detail));
}

// Compares every "<algorithm><suffix>" attribute of |section| that names a known digest with
// the digest of |bytes|. |found| tells whether there was any.
bool DigestsMatch(const ManifestSection& section, std::string_view suffix,
                  std::span<const std::uint8_t> bytes, bool& found) {
    // Starts at "none found". If no attribute with the suffix exists, the function returns true
    // with |found| false, so callers must check |found| as well.
    found = false;
    for (const DigestName& name : kDigests) {
        auto value = section.attribute(std::string(name.prefix) + std::string(suffix));
        if (!value) continue;
        found = true;
        // An attribute whose value is not valid base64 counts as a mismatch, not as absent. For
        // example, a section that holds only "sha-256-digest-manifest" skips sha-512 and sha-384,
        // compares SHA-256, skips sha1, and returns true with |found| true.
        auto expected = DecodeBase64(*value);
        if (!expected || *expected != Digest(name.md(), bytes)) return false;
    }
    return true;
}

std::span<const std::uint8_t> AsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The PKCS#7 block must sign the .SF file's bytes; its certificate is the signer.
Status VerifyPkcs7(const Bytes& block, const Bytes& signatureFile, std::string& fingerprint) {
    // d2i_PKCS7 moves |cursor| past the parsed DER; |block| itself is not changed.
    const unsigned char* cursor = block.data();
    std::unique_ptr<PKCS7, Pkcs7Deleter> p7(
        d2i_PKCS7(nullptr, &cursor, static_cast<long>(block.size())));
    if (!p7 || !PKCS7_type_is_signed(p7.get())) {
        return Status::Fail(Reason::BadSignature, "v1: signature block is not PKCS#7 SignedData");
    }
    // The .SF bytes are given as detached content. PKCS7_BINARY keeps line endings unchanged, so
    // the exact bytes are checked.
    std::unique_ptr<BIO, BioDeleter> content(
        BIO_new_mem_buf(signatureFile.data(), static_cast<int>(signatureFile.size())));
    // Android trusts no authority for packages: the certificate is the identity, so the
    // chain is not checked, only the signature.
    if (PKCS7_verify(p7.get(), nullptr, nullptr, content.get(), nullptr,
                     PKCS7_NOVERIFY | PKCS7_BINARY) != 1) {
        return Status::Fail(Reason::BadSignature, "v1: signature over the .SF file does not verify");
    }
    // The stack is freed with sk_X509_free, which releases only the stack itself; the certificates
    // stay owned by |p7|, which outlives their use here.
    STACK_OF(X509)* signers = PKCS7_get0_signers(p7.get(), nullptr, 0);
    if (!signers || sk_X509_num(signers) < 1) {
        sk_X509_free(signers);
        return Status::Fail(Reason::BadCertificate, "v1: no signer certificate");
    }
    // Only the first signer's certificate becomes the fingerprint.
    X509* certificate = sk_X509_value(signers, 0);
    unsigned char* der = nullptr;
    // With |der| null, i2d_X509 allocates the output buffer, which must then be released with
    // OPENSSL_free.
    const int length = i2d_X509(certificate, &der);
    sk_X509_free(signers);
    if (length <= 0) return Status::Fail(Reason::BadCertificate, "v1: certificate");
    fingerprint = CertificateFingerprint(std::span(der, static_cast<std::size_t>(length)));
    OPENSSL_free(der);
    return {};
}

// Splits on any non-digit and keeps each run of digits as a number, clamped to 1000 so it cannot
// overflow. For example, "2, 3" gives {2, 3}, "12345" gives {1000}, and text with no digits gives
// an empty list.
std::vector<int> ParseSchemeList(std::string_view text) {
    std::vector<int> out;
    int value = -1;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            value = (value < 0 ? 0 : value * 10) + (c - '0');
            if (value > 1000) value = 1000;
        } else if (value >= 0) {
            out.push_back(value);
            value = -1;
        }
    }
    if (value >= 0) out.push_back(value);
    return out;
}

// One .SF file against the manifest: the whole manifest's digest, or else the main section's
// and every entry section's.
Status CheckSignatureFile(const Manifest& signature, const Manifest& manifest,
                          const Bytes& manifestBytes, const std::string& name,
                          bool& coversEverything) {
    // First choice is a digest of the whole manifest. If none is present, or one does not match,
    // the check falls through to the per-section digests instead of failing.
    bool found = false;
    coversEverything = false;
    if (DigestsMatch(signature.main, "-digest-manifest", manifestBytes, found) && found) {
        coversEverything = true;
        return {};
    }
    // The main-section digests must match whenever any are present. Whether one was present is not
    // used afterwards.
    bool mainFound = false;
    if (!DigestsMatch(signature.main, "-digest-manifest-main-attributes",
                      AsBytes(manifest.main.bytes), mainFound)) {
        return Mismatch(name + " does not match the manifest's main section");
    }
    // Only the sections this .SF lists are checked here. Each must name a manifest section and
    // carry at least one known digest that matches that section's exact bytes. Entries missing
    // from the .SF are caught later in VerifyJarSignature.
    for (const ManifestSection& section : signature.entries) {
        const ManifestSection* signedSection = manifest.entry(section.name);
        bool any = false;
        if (!signedSection || !DigestsMatch(section, "-digest", AsBytes(signedSection->bytes), any) ||
            !any) {
            return Mismatch(name + " does not match the manifest's section " + section.name);
        }
    }
    return {};
}

}  // namespace

// Accepts only direct children of "META-INF/", which is 9 characters. MANIFEST.MF must match
// exactly, while the other extensions are compared after upper-casing. For example,
// "META-INF/CERT.rsa" passes, but "META-INF/a/B.SF" and "META-INF/MANIFEST.mf" do not.
bool IsJarSignatureFile(std::string_view name) {
    if (name.rfind("META-INF/", 0) != 0) return false;
    const std::string_view rest = name.substr(9);
    if (rest.find('/') != std::string_view::npos) return false;
    if (rest == "MANIFEST.MF") return true;
    const std::size_t dot = rest.rfind('.');
    if (dot == std::string_view::npos) return false;
    const std::string extension = Upper(rest.substr(dot));
    return extension == ".SF" || extension == ".RSA" || extension == ".DSA" || extension == ".EC";
}

Status VerifyJarSignature(ByteSource& source, const ZipLayout& layout, JarSignatureResult& result) {
    // Reset first, so that a failure part way through leaves no data from an earlier call.
    result = JarSignatureResult{};
    struct SignerFiles {
        const ZipEntry* signatureFile;
        const ZipEntry* block;
    };
    std::vector<SignerFiles> signers;
    // Only .SF files start a signer. |base| keeps the .SF name's own case, so "CERT.sf" looks for
    // "CERT.RSA", "CERT.EC" and then "CERT.DSA", and the first one found is used.
    for (const ZipEntry& entry : layout.entries) {
        if (!IsJarSignatureFile(entry.name) || Upper(entry.name).size() < 4 ||
            Upper(entry.name.substr(entry.name.size() - 3)) != ".SF") {
            continue;
        }
        const std::string base = entry.name.substr(0, entry.name.size() - 3);
        const ZipEntry* block = nullptr;
        for (const char* extension : {".RSA", ".EC", ".DSA"}) {
            if (!block) block = layout.find(base + extension);
        }
        // A .SF file with no block beside it is skipped, not reported.
        if (block) signers.push_back({&entry, block});
    }
    const ZipEntry* manifestEntry = layout.find("META-INF/MANIFEST.MF");
    if (signers.empty()) {
        return Status::Fail(Reason::NoSignature, "no v3, v2 or v1 signature");
    }
    // Set before the manifest is read, so a caller sees that a v1 signature exists even when a
    // later check fails.
    result.present = true;
    if (!manifestEntry) return Mismatch("META-INF/MANIFEST.MF is missing");

    Bytes manifestBytes;
    if (Status read = ReadEntryToMemory(source, *manifestEntry, kMaxManifestBytes, manifestBytes);
        !read.ok()) {
        return read;
    }
    Manifest manifest;
    if (!ParseManifest(AsText(manifestBytes), manifest)) return Mismatch("manifest is malformed");

    // Stays true only while every .SF digests the whole manifest. Otherwise each .SF must list
    // every entry, as checked in the loop below.
    bool everyEntryCovered = true;
    std::vector<Manifest> signatureFiles(signers.size());
    // Kept for the whole call, because the sections of signatureFiles[i] are views into
    // signatureBytes[i].
    std::vector<Bytes> signatureBytes(signers.size());
    for (std::size_t i = 0; i < signers.size(); ++i) {
        Bytes block;
        const std::string& name = signers[i].signatureFile->name;
        if (Status read = ReadEntryToMemory(source, *signers[i].signatureFile,
                                            kMaxSignatureFileBytes, signatureBytes[i]);
            !read.ok()) {
            return read;
        }
        if (Status read = ReadEntryToMemory(source, *signers[i].block, kMaxSignatureFileBytes, block);
            !read.ok()) {
            return read;
        }
        std::string fingerprint;
        // The PKCS#7 check runs before the .SF is parsed, so unsigned text is never trusted for
        // digests.
        if (Status verified = VerifyPkcs7(block, signatureBytes[i], fingerprint); !verified.ok()) {
            return verified;
        }
        // One fingerprint per .SF/block pair, in archive order. The same certificate signing twice
        // appears twice.
        result.fingerprints.push_back(fingerprint);
        if (!ParseManifest(AsText(signatureBytes[i]), signatureFiles[i])) {
            return Mismatch(name + " is malformed");
        }
        // The scheme numbers are only collected here. Comparing them with the schemes actually
        // present is left to the caller.
        if (auto schemes = signatureFiles[i].main.attribute("x-android-apk-signed")) {
            for (int scheme : ParseSchemeList(*schemes)) result.alsoSignedWith.push_back(scheme);
        }
        bool coversEverything = false;
        if (Status checked = CheckSignatureFile(signatureFiles[i], manifest, manifestBytes, name,
                                                coversEverything);
            !checked.ok()) {
            return checked;
        }
        everyEntryCovered = everyEntryCovered && coversEverything;
    }

    // Every entry but the signature files must be listed, with a digest that matches its data;
    // an entry added after signing is not listed.
    for (const ZipEntry& entry : layout.entries) {
        if (entry.isDirectory() || IsJarSignatureFile(entry.name)) continue;
        const ManifestSection* section = manifest.entry(entry.name);
        if (!section) return Mismatch(entry.name + " is not covered by the signature");
        if (!everyEntryCovered) {
            for (const Manifest& signatureFile : signatureFiles) {
                if (!signatureFile.entry(entry.name)) {
                    return Mismatch(entry.name + " is missing from a signature file");
                }
            }
        }
        // One hasher for each known algorithm the section lists, so each entry's data is read only
        // once however many digests it has.
        std::vector<std::pair<const DigestName*, std::unique_ptr<Hasher>>> hashers;
        for (const DigestName& name : kDigests) {
            if (section->attribute(std::string(name.prefix) + "-digest")) {
                hashers.emplace_back(&name, std::make_unique<Hasher>(name.md()));
            }
        }
        if (hashers.empty()) return Mismatch(entry.name + " has no digest of a known algorithm");
        if (Status read = ReadEntry(source, entry,
                                    [&hashers](std::span<const std::uint8_t> piece) {
                                        for (auto& hasher : hashers) hasher.second->update(piece);
                                    });
            !read.ok()) {
            return read;
        }
        for (auto& [name, hasher] : hashers) {
            // The attribute is known to exist, because the hasher was created only when it was
            // found above.
            auto expected =
                DecodeBase64(*section->attribute(std::string(name->prefix) + "-digest"));
            if (!expected || *expected != hasher->finish()) {
                return Mismatch(entry.name + " differs from its signed digest");
            }
        }
    }
    return {};
}

}  // namespace qf::package
