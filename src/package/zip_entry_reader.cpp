/*
 * Streams one archive entry's bytes to a caller's sink, checking what comes out against the
 * entry's declared uncompressed size and CRC-32. A method of 0 is copied straight from the source;
 * any other method goes through zlib as raw deflate. The source is read in pieces of at most 64
 * KiB, starting at the entry's dataOffset and covering its compressedSize, both taken as given.
 * ReadEntryToMemory wraps ReadEntry with a size limit and a sink that appends to a vector.
 */
#include "package/zip_entry_reader.h"

#include <zlib.h>

#include <algorithm>
#include <memory>

namespace qf::package {
namespace {

constexpr std::size_t kPiece = 64 * 1024;

Status Damaged(const ZipEntry& entry, const char* what) {
    return Status::Fail(Reason::DamagedArchive, std::string(what) + " in " + entry.name);
}

struct InflateStream {
    z_stream stream{};
    bool open = false;
    // A negative window size selects raw deflate, with no zlib header or trailer around the data;
    // open records whether setup worked so the destructor calls inflateEnd only on a stream that
    // was set up.
    InflateStream() { open = inflateInit2(&stream, -MAX_WBITS) == Z_OK; }
    ~InflateStream() {
        if (open) inflateEnd(&stream);
    }
};

}  // namespace

// The sink sees each piece as soon as it is made, before the size and CRC-32 checks at the end, so
// a caller that gets a failing Status must discard everything it was given.
Status ReadEntry(ByteSource& source, const ZipEntry& entry, const EntrySink& sink) {
    std::vector<std::uint8_t> input(kPiece);
    // Called with no data, crc32 returns the starting CRC value, which each piece then updates.
    uLong crc = crc32(0, nullptr, 0);
    std::uint64_t produced = 0;
    std::uint64_t offset = entry.dataOffset;
    std::uint64_t left = entry.compressedSize;

    if (entry.method == 0) {
        while (left > 0) {
            const std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(left, kPiece));
            std::span<std::uint8_t> chunk(input.data(), piece);
            if (!source.read(offset, chunk)) return Status::Fail(Reason::CannotRead, entry.name);
            crc = crc32(crc, chunk.data(), static_cast<uInt>(piece));
            sink(chunk);
            offset += piece;
            left -= piece;
        }
        // Stored data is counted by its compressed size, so the size check below compares the two
        // declared sizes.
        produced = entry.compressedSize;
    } else {
        InflateStream inflater;
        if (!inflater.open) return Status::Fail(Reason::DamagedArchive, "inflater");
        std::vector<std::uint8_t> output(kPiece);
        bool finished = false;
        while (!finished) {
            // New input is read only once zlib has taken all of the previous piece; running out of
            // compressed bytes before Z_STREAM_END means the stream was cut short.
            if (inflater.stream.avail_in == 0) {
                if (left == 0) return Damaged(entry, "truncated compressed data");
                const std::size_t piece =
                    static_cast<std::size_t>(std::min<std::uint64_t>(left, kPiece));
                if (!source.read(offset, std::span(input.data(), piece))) {
                    return Status::Fail(Reason::CannotRead, entry.name);
                }
                inflater.stream.next_in = input.data();
                inflater.stream.avail_in = static_cast<uInt>(piece);
                offset += piece;
                left -= piece;
            }
            inflater.stream.next_out = output.data();
            inflater.stream.avail_out = static_cast<uInt>(output.size());
            const int result = inflate(&inflater.stream, Z_NO_FLUSH);
            if (result != Z_OK && result != Z_STREAM_END) return Damaged(entry, "bad compressed data");
            const std::size_t made = output.size() - inflater.stream.avail_out;
            produced += made;
            // More than the directory promised: stop before a bomb fills anything.
            if (produced > entry.uncompressedSize) return Damaged(entry, "more data than declared");
            crc = crc32(crc, output.data(), static_cast<uInt>(made));
            if (made > 0) sink(std::span<const std::uint8_t>(output.data(), made));
            finished = result == Z_STREAM_END;
        }
        // The stream ended while compressed bytes were still unread (left) or still unused in the
        // buffer (avail_in), so the entry holds trailing data.
        if (left != 0 || inflater.stream.avail_in != 0) return Damaged(entry, "data after the end");
    }
    if (produced != entry.uncompressedSize) return Damaged(entry, "size differs from the declared");
    if (crc != entry.crc32) return Damaged(entry, "CRC-32 mismatch");
    return {};
}

Status ReadEntryToMemory(ByteSource& source, const ZipEntry& entry, std::uint64_t limit,
                         std::vector<std::uint8_t>& out) {
    out.clear();
    // Checking the declared size first bounds the reservation by limit; since ReadEntry stops
    // before passing that size to the sink, out never grows past limit either.
    if (entry.uncompressedSize > limit) {
        return Status::Fail(Reason::SuspiciousCompression, entry.name + " is too large to read");
    }
    out.reserve(static_cast<std::size_t>(entry.uncompressedSize));
    return ReadEntry(source, entry, [&out](std::span<const std::uint8_t> piece) {
        out.insert(out.end(), piece.begin(), piece.end());
    });
}

}  // namespace qf::package
