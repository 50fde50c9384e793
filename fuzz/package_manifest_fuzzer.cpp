// Fuzz target: any bytes as a compiled AndroidManifest.xml (chunks, string pool in UTF-8 and
// UTF-16, resource map, elements and attributes).
#include <cstddef>
#include <cstdint>
#include <span>

#include "package/binary_manifest.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qf::package::PackageIdentity identity;
    qf::package::ReadBinaryManifest(std::span<const std::uint8_t>(data, size), identity);
    return 0;
}
