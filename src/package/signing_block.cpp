/*
 * Finds the APK signing block that sits just before the central directory and splits it into
 * id/value pairs. The block starts with a u64 size and ends with a 24-byte footer made of the same
 * u64 size and a 16-byte magic. ReadSigningBlock reads the footer, checks the bounds, reads the
 * whole block and hands it to ParseSigningBlock. The pair values are spans into block.bytes, which
 * must not be resized afterwards.
 */
#include "package/signing_block.h"

#include <cstring>

#include "package/le_reader.h"

namespace qf::package {
namespace {

constexpr char kMagic[] = "APK Sig Block 42";
// The string literal also carries a terminating NUL, so comparisons use this length instead of
// sizeof.
constexpr std::size_t kMagicSize = 16;
constexpr std::size_t kFooterSize = 8 + kMagicSize;

Status Bad(std::string detail) {
    return Status::Fail(Reason::BadSignature, "signing block: " + std::move(detail));
}

}  // namespace

// Returns the first pair with this id. When there is none, it returns an empty span whose data
// pointer is null.
std::span<const std::uint8_t> SigningBlock::find(std::uint32_t id) const {
    for (const SigningBlockPair& pair : pairs) {
        if (pair.id == id) return pair.value;
    }
    return {};
}

Status ParseSigningBlock(std::span<const std::uint8_t> whole, std::vector<SigningBlockPair>& pairs) {
    pairs.clear();
    if (whole.size() < 8 + kFooterSize) return Bad("too short");
    LeReader head(whole);
    const std::uint64_t size = head.u64();
    LeReader foot(whole.subspan(whole.size() - kFooterSize));
    const std::uint64_t footSize = foot.u64();
    if (std::memcmp(whole.data() + whole.size() - kMagicSize, kMagic, kMagicSize) != 0) {
        return Bad("magic");
    }
    // Both size fields count everything after the leading size field. For example, a block of 48
    // bytes in total must hold 40 in both.
    if (size != footSize || size != whole.size() - 8) return Bad("the two sizes differ");
    // The pair region excludes the leading 8 bytes and the 24-byte footer.
    LeReader reader(whole.subspan(8, whole.size() - 8 - kFooterSize));
    while (reader.remaining() > 0) {
        const std::uint64_t length = reader.u64();
        // Each pair's length includes its 4-byte id, so a length below 4 cannot hold one.
        if (!reader.ok() || length < 4 || length > reader.remaining()) return Bad("pair length");
        const std::uint32_t id = reader.u32();
        pairs.push_back({id, reader.bytes(length - 4)});
    }
    if (!reader.ok()) return Bad("pairs");
    return {};
}

Status ReadSigningBlock(ByteSource& source, const ZipLayout& layout, SigningBlock& block,
                        const SigningBlockLimits& limits) {
    block = SigningBlock{};
    const std::uint64_t cd = layout.centralDirectoryOffset;
    // A central directory too close to the file start to have a block before it, or a footer
    // without the magic, means no block. That is not an error, and |present| stays false.
    if (cd < kFooterSize + 8) return {};
    std::uint8_t footer[kFooterSize];
    if (!source.read(cd - kFooterSize, footer)) return Status::Fail(Reason::CannotRead, "footer");
    if (std::memcmp(footer + 8, kMagic, kMagicSize) != 0) return {};
    block.present = true;
    const std::uint64_t size = LeReader(footer).u64();
    // The size must cover at least the footer and, with the 8-byte leading field, fit before the
    // central directory.
    if (size < kFooterSize || size > cd - 8) return Bad("size reaches outside the file");
    if (size + 8 > limits.maxBytes) return Bad("larger than any real signing block");
    // For example, with the central directory at 10000 and size 4088, the block starts at 10000 -
    // 4088 - 8 = 5904.
    block.offset = cd - size - 8;
    if (layout.entriesEnd > block.offset) {
        return Status::Fail(Reason::DamagedArchive, "an entry reaches into the signing block");
    }
    block.bytes.resize(static_cast<std::size_t>(size + 8));
    if (!source.read(block.offset, block.bytes)) return Status::Fail(Reason::CannotRead, "block");
    return ParseSigningBlock(block.bytes, block.pairs);
}

}  // namespace qf::package
