// Fuzz target: any bytes as an APK Signing Block (size fields, ID-value pairs), and every
// pair's value, and the input itself, as a v2 and a v3 scheme block (signers, signed data,
// digests, certificates, attributes, proof of rotation).
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "package/apk_signature_scheme.h"
#include "package/signing_block.h"

namespace {

void Schemes(std::span<const std::uint8_t> value) {
    std::vector<qf::package::SchemeSigner> signers;
    qf::package::ParseSchemeBlock(2, value, signers);
    qf::package::ParseSchemeBlock(3, value, signers);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    std::vector<qf::package::SigningBlockPair> pairs;
    if (qf::package::ParseSigningBlock(bytes, pairs).ok()) {
        for (const auto& pair : pairs) Schemes(pair.value);
    }
    Schemes(bytes);
    return 0;
}
