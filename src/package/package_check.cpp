#include "package/package_check.h"

#include <algorithm>
#include <map>

#include "content_digest.h"
#include "crypto.h"
#include "package/apk_signature_scheme.h"
#include "package/jar_signature.h"
#include "package/signing_block.h"
#include "package/zip_archive.h"
#include "package/zip_entry_reader.h"

namespace qf::package {
namespace {

constexpr std::uint64_t kMaxManifestBytes = std::uint64_t{4} << 20;

struct SchemeBlock {
    const char* label;
    int scheme;  // the layout: 2 or 3
    std::uint32_t id;
    std::vector<SchemeSigner> signers;
    bool present = false;
};

bool Contains(const std::vector<std::string>& list, const std::string& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Every content digest that any signer of any scheme claims must be the file's.
Status CompareContentDigests(ByteSource& source, const ZipLayout& layout,
                             const SigningBlock& block, const std::vector<SchemeBlock>& schemes) {
    std::vector<ContentDigest> wanted;
    for (const SchemeBlock& scheme : schemes) {
        for (const SchemeSigner& signer : scheme.signers) {
            for (const ClaimedDigest& claim : signer.digests) {
                wanted.push_back(FindSignatureAlgorithm(claim.algorithm)->content);
            }
        }
    }
    std::map<ContentDigest, Bytes> actual;
    if (Status computed = ComputeContentDigests(source, layout, block.offset, wanted, actual);
        !computed.ok()) {
        return computed;
    }
    for (const SchemeBlock& scheme : schemes) {
        for (const SchemeSigner& signer : scheme.signers) {
            for (const ClaimedDigest& claim : signer.digests) {
                if (actual[FindSignatureAlgorithm(claim.algorithm)->content] != claim.digest) {
                    return Status::Fail(Reason::DigestMismatch,
                                        std::string(scheme.label) + ": content digest differs");
                }
            }
        }
    }
    return {};
}

Status CheckSignature(ByteSource& source, const ZipLayout& layout, PackageReport& report) {
    SigningBlock block;
    if (Status read = ReadSigningBlock(source, layout, block); !read.ok()) return read;
    // The v2 and v3 digests cover the central directory and the classic end record only: ZIP64
    // end records between them would be read but signed by nobody.
    if (block.present && layout.endRecordsOffset != layout.eocdOffset) {
        return Status::Fail(Reason::UnsupportedSignature,
                            "ZIP64 end records are not covered by the APK signature");
    }

    std::vector<SchemeBlock> schemes{
        {"v3.1", 3, kSchemeV31BlockId, {}},
        {"v3", 3, kSchemeV3BlockId, {}},
        {"v2", 2, kSchemeV2BlockId, {}},
    };
    for (SchemeBlock& scheme : schemes) {
        if (!block.present) break;
        const auto value = block.find(scheme.id);
        if (value.data() == nullptr) continue;
        scheme.present = true;
        report.schemesFound.push_back(scheme.label);
    }
    JarSignatureResult jar;
    for (const ZipEntry& entry : layout.entries) {
        const std::string& name = entry.name;
        if (IsJarSignatureFile(name) && name.size() > 3 && name.compare(name.size() - 3, 3, ".SF") == 0) {
            report.schemesFound.push_back("v1");
            break;
        }
    }
    // Parsed and verified as Android does: every present block must hold, not only the one
    // that decides, since a phone of another version would pick another.
    for (SchemeBlock& scheme : schemes) {
        if (!scheme.present) continue;
        if (Status parsed = ParseSchemeBlock(scheme.scheme, block.find(scheme.id), scheme.signers);
            !parsed.ok()) {
            return parsed;
        }
    }
    const SchemeBlock* decides = nullptr;
    for (const SchemeBlock& scheme : schemes) {
        if (scheme.present && !decides) decides = &scheme;
    }
    if (!decides) {
        Status jarStatus = VerifyJarSignature(source, layout, jar);
        if (!jarStatus.ok()) return jarStatus;
        report.schemeUsed = "v1";
        report.signers = jar.fingerprints;
        // A v1 signer that says it also signed with v2 or v3, in a package without those
        // blocks: someone stripped them to fall back to the weaker scheme.
        for (int other : jar.alsoSignedWith) {
            if (other == 2 || other == 3) {
                return Status::Fail(Reason::SchemeRollback,
                                    "v1 signer says v" + std::to_string(other) +
                                        " was applied, but the package has no such signature");
            }
        }
        return {};
    }
    if (Status compared = CompareContentDigests(source, layout, block, schemes); !compared.ok()) {
        return compared;
    }
    report.schemeUsed = decides->label;
    for (const SchemeSigner& signer : decides->signers) {
        if (!Contains(report.signers, signer.fingerprint)) report.signers.push_back(signer.fingerprint);
        if (report.lineage.empty()) report.lineage = signer.lineage;
    }

    const SchemeBlock& v3 = schemes[1];
    const SchemeBlock& v2 = schemes[2];
    if (v2.present && !v3.present) {
        for (const SchemeSigner& signer : v2.signers) {
            if (std::find(signer.alsoSignedWith.begin(), signer.alsoSignedWith.end(), 3u) !=
                signer.alsoSignedWith.end()) {
                return Status::Fail(Reason::SchemeRollback,
                                    "v2 signer says v3 was applied, but the package has none");
            }
        }
    }
    // An older phone reads v2 where a newer one reads v3: both must name the same signer, or
    // one that the rotation proof leads from.
    if (v2.present && v3.present) {
        for (const SchemeSigner& old : v2.signers) {
            const bool known = std::any_of(v3.signers.begin(), v3.signers.end(),
                                           [&old](const SchemeSigner& current) {
                                               return current.fingerprint == old.fingerprint ||
                                                      Contains(current.lineage, old.fingerprint);
                                           });
            if (!known) return Status::Fail(Reason::SignerMismatch, "v2 and v3 signers differ");
        }
    }
    return {};
}

Status ReadIdentity(ByteSource& source, const ZipLayout& layout, PackageIdentity& identity) {
    const ZipEntry* entry = layout.find("AndroidManifest.xml");
    if (!entry) return Status::Fail(Reason::BadManifest, "no AndroidManifest.xml");
    Bytes xml;
    if (Status read = ReadEntryToMemory(source, *entry, kMaxManifestBytes, xml); !read.ok()) {
        return read;
    }
    return ReadBinaryManifest(xml, identity);
}

}  // namespace

PackageReport CheckPackage(ByteSource& source) {
    PackageReport report;
    ZipLayout layout;
    if (Status zip = ReadZip(source, layout); !zip.ok()) {
        report.verdict = zip;
        return report;
    }
    Status identity = ReadIdentity(source, layout, report.identity);
    report.identityRead = identity.ok();
    report.verdict = CheckSignature(source, layout, report);
    if (!report.verdict.ok()) {
        report.schemeUsed.clear();
        report.signers.clear();
        report.lineage.clear();
    } else if (!identity.ok()) {
        report.verdict = identity;
    }
    return report;
}

PackageReport CheckPackageFile(const std::filesystem::path& path) {
    std::unique_ptr<FileSource> source = FileSource::Open(path);
    if (!source) {
        PackageReport report;
        // The name as UTF-8 on every platform (a narrow string on Windows would be ANSI).
        const std::u8string name = path.u8string();
        report.verdict = Status::Fail(Reason::CannotRead, std::string(name.begin(), name.end()));
        return report;
    }
    return CheckPackage(*source);
}

}  // namespace qf::package
