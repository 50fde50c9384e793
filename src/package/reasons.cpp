/*
 * Gives three views of each failure Reason: the broad category it belongs to, a plain sentence for
 * people, and a short hyphenated token used as the "reason" value in the JSON report. Each
 * function is one switch over the same enumerators. A return after the switch covers a value that
 * matches no case.
 */
#include "package/status.h"

namespace qf::package {

// Groups reasons by where the check failed: the file could not be read, the archive or its Android
// manifest is faulty, or the signature failed.
Category CategoryOf(Reason reason) {
    switch (reason) {
    case Reason::Ok:
        return Category::Ok;
    case Reason::CannotRead:
        return Category::Unreadable;
    case Reason::NotAnArchive:
    case Reason::DamagedArchive:
    case Reason::UnsafeEntryName:
    case Reason::SuspiciousCompression:
    case Reason::BadManifest:
        return Category::Archive;
    case Reason::NoSignature:
    case Reason::DigestMismatch:
    case Reason::BadSignature:
    case Reason::BadCertificate:
    case Reason::SchemeRollback:
    case Reason::SignerMismatch:
    case Reason::UnsupportedSignature:
        return Category::Signature;
    }
    // Reached only for a value outside the listed enumerators, which is then treated as a
    // signature problem.
    return Category::Signature;
}

// Sentences meant for people, so they may change wording without breaking anything that parses the
// report.
std::string_view PlainWords(Reason reason) {
    switch (reason) {
    case Reason::Ok:
        return "The package is intact and its signature is valid";
    case Reason::CannotRead:
        return "The file could not be read";
    case Reason::NotAnArchive:
        return "The file is not an Android package";
    case Reason::DamagedArchive:
        return "The package is damaged";
    case Reason::UnsafeEntryName:
        return "The package contains a file name that points outside the package";
    case Reason::SuspiciousCompression:
        return "The package is built to expand to a huge size";
    case Reason::BadManifest:
        return "The package does not say which app it is";
    case Reason::NoSignature:
        return "The package is not signed";
    case Reason::DigestMismatch:
        return "The package was changed after it was signed";
    case Reason::BadSignature:
        return "The package's signature is not valid";
    case Reason::BadCertificate:
        return "The package's signing certificate is damaged";
    case Reason::SchemeRollback:
        return "A stronger signature was removed from the package";
    case Reason::SignerMismatch:
        return "The package's signatures name different signers";
    case Reason::UnsupportedSignature:
        return "The package is signed in a way that cannot be checked";
    }
    return "The package could not be checked";
}

// The tokens written into the JSON report. Code that reads the report may match on these, so each
// must stay stable and unique.
std::string_view Token(Reason reason) {
    switch (reason) {
    case Reason::Ok: return "ok";
    case Reason::CannotRead: return "cannot-read";
    case Reason::NotAnArchive: return "not-an-archive";
    case Reason::DamagedArchive: return "damaged-archive";
    case Reason::UnsafeEntryName: return "unsafe-entry-name";
    case Reason::SuspiciousCompression: return "suspicious-compression";
    case Reason::BadManifest: return "bad-manifest";
    case Reason::NoSignature: return "no-signature";
    case Reason::DigestMismatch: return "digest-mismatch";
    case Reason::BadSignature: return "bad-signature";
    case Reason::BadCertificate: return "bad-certificate";
    case Reason::SchemeRollback: return "scheme-rollback";
    case Reason::SignerMismatch: return "signer-mismatch";
    case Reason::UnsupportedSignature: return "unsupported-signature";
    }
    // A value outside the enumerators still produces a token instead of an empty string.
    return "unknown";
}

}  // namespace qf::package
