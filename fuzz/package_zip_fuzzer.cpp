// Fuzz target: any bytes as a package file through the whole check (ZIP structure, entry
// inflation, signing block, v3/v2/v1 signatures, binary manifest), and every entry of an
// archive that reads streamed through the inflater. Crashes, sanitizer reports, hangs and
// runaway memory are the findings; so is a verdict that names signers although it failed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "package/byte_source.h"
#include "package/package_check.h"
#include "package/zip_archive.h"
#include "package/zip_entry_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    qf::package::MemorySource source(bytes);
    const qf::package::PackageReport report = qf::package::CheckPackage(source);
    if (!report.verdict.ok() && !report.signers.empty()) std::abort();

    qf::package::ZipLayout layout;
    if (!qf::package::ReadZip(source, layout).ok()) return 0;
    for (const qf::package::ZipEntry& entry : layout.entries) {
        std::uint64_t delivered = 0;
        const auto status = qf::package::ReadEntry(
            source, entry, [&delivered](std::span<const std::uint8_t> piece) { delivered += piece.size(); });
        // The reader never hands out more than the central directory promised.
        if (delivered > entry.uncompressedSize) std::abort();
        if (status.ok() && delivered != entry.uncompressedSize) std::abort();
    }
    return 0;
}
