// Why a package check failed. Every function of the library reports through these values;
// nothing throws across its boundary.
#pragma once

#include <string>
#include <string_view>

namespace qf::package {

enum class Reason {
    Ok,
    // The file itself.
    CannotRead,
    // The archive: ZIP structure and names.
    NotAnArchive,
    DamagedArchive,
    UnsafeEntryName,
    SuspiciousCompression,
    BadManifest,
    // The signature.
    NoSignature,
    DigestMismatch,
    BadSignature,
    BadCertificate,
    SchemeRollback,
    SignerMismatch,
    UnsupportedSignature,
};

// Which of the three outcomes a reason belongs to (the inspector's exit codes follow them).
enum class Category { Ok, Unreadable, Archive, Signature };

Category CategoryOf(Reason reason);
// The reason in plain words for a player, one sentence without a final stop.
std::string_view PlainWords(Reason reason);
// A short stable token, for JSON and logs.
std::string_view Token(Reason reason);

struct Status {
    Reason reason = Reason::Ok;
    // What exactly was found, for a developer (entry name, offsets, scheme).
    std::string detail;

    bool ok() const { return reason == Reason::Ok; }
    static Status Fail(Reason reason, std::string detail) { return {reason, std::move(detail)}; }
};

}  // namespace qf::package
