/*
 * Hashes three sections chunk by chunk for each distinct requested kind: the bytes before the
 * signing block and the central directory come from the source, and a patched copy of the end
 * record comes from memory. Each chunk digest is appended to its kind's list, and each list is
 * finally hashed into that kind's top digest.
 */
#include "content_digest.h"

#include <algorithm>
#include <memory>

namespace qf::package {
namespace {

// A 2,500,000-byte section gives (2,500,000 + 1,048,575) / 1,048,576 = 3 chunks, the last one
// shorter.
constexpr std::size_t kChunk = 1 << 20;

struct Section {
    std::uint64_t offset;  // in the file; unused for the end record held in memory
    std::uint64_t size;
    const std::uint8_t* memory;
};

void PutU32(std::uint8_t* out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Held through unique_ptr below because Hasher can be neither copied nor moved.
struct Running {
    ContentDigest kind;
    Hasher chunk;
    Bytes chunkDigests;
    explicit Running(ContentDigest k) : kind(k), chunk(DigestOf(k)) {}
};

}  // namespace

Status ComputeContentDigests(ByteSource& source, const ZipLayout& layout,
                             std::uint64_t signingBlockOffset,
                             const std::vector<ContentDigest>& wanted,
                             std::map<ContentDigest, Bytes>& digests) {
    // The map is filled only after every chunk is read, so any failure returns with it empty.
    digests.clear();
    if (wanted.empty()) return {};
    Bytes eocd = layout.eocd;
    if (eocd.size() < 20) return Status::Fail(Reason::DamagedArchive, "end record");
    // Bytes 16 to 19 of the end record hold the central directory offset; only the copy is
    // patched, and the layout is left as it was.
    PutU32(eocd.data() + 16, static_cast<std::uint32_t>(signingBlockOffset));
    const Section sections[] = {
        {0, signingBlockOffset, nullptr},
        {layout.centralDirectoryOffset, layout.centralDirectorySize, nullptr},
        {0, eocd.size(), eocd.data()},
    };
    std::uint64_t chunkCount = 0;
    for (const Section& section : sections) chunkCount += (section.size + kChunk - 1) / kChunk;
    // The count must fit the u32 in the top digest's prefix.
    if (chunkCount > 0xffffffffu) return Status::Fail(Reason::DamagedArchive, "too many chunks");

    std::vector<std::unique_ptr<Running>> running;
    for (ContentDigest kind : wanted) {
        // Duplicate kinds in wanted share one entry.
        if (std::none_of(running.begin(), running.end(),
                         [kind](const auto& r) { return r->kind == kind; })) {
            running.push_back(std::make_unique<Running>(kind));
        }
    }
    // Reused for every read; each chunk is hashed by every kind before the next read overwrites
    // it.
    std::vector<std::uint8_t> buffer(kChunk);
    for (const Section& section : sections) {
        for (std::uint64_t done = 0; done < section.size;) {
            const std::size_t length =
                static_cast<std::size_t>(std::min<std::uint64_t>(kChunk, section.size - done));
            std::span<const std::uint8_t> chunk;
            if (section.memory) {
                chunk = std::span(section.memory + done, length);
            } else {
                std::span<std::uint8_t> into(buffer.data(), length);
                if (!source.read(section.offset + done, into)) {
                    return Status::Fail(Reason::CannotRead, "content at " + std::to_string(done));
                }
                chunk = into;
            }
            std::uint8_t prefix[5] = {0xa5};
            PutU32(prefix + 1, static_cast<std::uint32_t>(length));
            for (auto& r : running) {
                // Needed because finish leaves the context finalised.
                r->chunk.reset();
                r->chunk.update(prefix);
                r->chunk.update(chunk);
                const Bytes digest = r->chunk.finish();
                r->chunkDigests.insert(r->chunkDigests.end(), digest.begin(), digest.end());
            }
            done += length;
        }
    }
    for (auto& r : running) {
        std::uint8_t prefix[5] = {0x5a};
        PutU32(prefix + 1, static_cast<std::uint32_t>(chunkCount));
        Hasher top(DigestOf(r->kind));
        top.update(prefix);
        top.update(r->chunkDigests);
        digests[r->kind] = top.finish();
    }
    return {};
}

}  // namespace qf::package
