// The APK Signing Block, between the last entry and the central directory:
//   u64 size of the block without this field, pairs, u64 the same size,
//   16 bytes "APK Sig Block 42".
// Each pair: u64 length, u32 ID, value of length - 4 bytes.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "package/byte_source.h"
#include "package/status.h"
#include "package/zip_archive.h"

namespace qf::package {

constexpr std::uint32_t kSchemeV2BlockId = 0x7109871a;
constexpr std::uint32_t kSchemeV3BlockId = 0xf05368c0;
constexpr std::uint32_t kSchemeV31BlockId = 0x1b93ad61;

struct SigningBlockPair {
    std::uint32_t id;
    std::span<const std::uint8_t> value;  // into SigningBlock::bytes
};

struct SigningBlock {
    bool present = false;
    std::uint64_t offset = 0;  // of its first size field
    std::vector<std::uint8_t> bytes;
    std::vector<SigningBlockPair> pairs;

    std::span<const std::uint8_t> find(std::uint32_t id) const;
};

struct SigningBlockLimits {
    std::uint64_t maxBytes = std::uint64_t{16} << 20;
};

// Looks before the central directory; a package without a block is not an error here.
Status ReadSigningBlock(ByteSource& source, const ZipLayout& layout, SigningBlock& block,
                        const SigningBlockLimits& limits = {});

// The ID-value pairs of a whole block, as it lies in memory from its first size field to the
// end of its magic.
Status ParseSigningBlock(std::span<const std::uint8_t> whole, std::vector<SigningBlockPair>& pairs);

}  // namespace qf::package
