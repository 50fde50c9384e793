/*
 * Produces two sidecar texts for a checked file: the file's SHA-256 in the "hash, two spaces,
 * name" line form that sha256sum uses, and the JSON report with the file name, hash and check time
 * as its leading keys.
 */
#include "package/sidecar.h"

#include <algorithm>
#include <vector>

#include "crypto.h"
#include "package/report_json.h"

namespace qf::package {

// Reads the file from the start in pieces of at most 1 MiB, so memory use does not grow with file
// size. For example, a 2.5 MiB file is read as 1, 1 and 0.5 MiB.
Status FileSha256(ByteSource& source, std::string& hex) {
    Hasher hasher(DigestOf(ContentDigest::Sha256));
    std::vector<std::uint8_t> buffer(1 << 20);
    for (std::uint64_t done = 0; done < source.size();) {
        const std::size_t length =
            static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), source.size() - done));
        std::span<std::uint8_t> piece(buffer.data(), length);
        if (!source.read(done, piece)) return Status::Fail(Reason::CannotRead, "file digest");
        hasher.update(piece);
        done += length;
    }
    hex = Hex(hasher.finish());
    return {};
}

std::string Sha256SidecarText(std::string_view hex, std::string_view fileName) {
    return std::string(hex) + "  " + std::string(fileName) + "\n";
}

std::string JsonSidecarText(const PackageReport& report, std::string_view fileName,
                            std::string_view hex, std::string_view checkedAt) {
    return ReportJson(report, {{"file", std::string(fileName)},
                               {"sha256", std::string(hex)},
                               {"checked", std::string(checkedAt)}});
}

}  // namespace qf::package
