#include "gif/gif_encoder.h"

#include <algorithm>
#include <cstring>

namespace qf {
namespace {

constexpr std::size_t kHeadSize = 13 + 3 * 256;  // header, screen descriptor, global table
constexpr std::size_t kSpareBytes = 801;         // head, extension, descriptor and trailer
constexpr std::uint8_t kTrailer = 0x3B;

// LZW with 8-bit pixels.
constexpr int kMinimumCodeSize = 8;
constexpr int kInitialCodeSize = kMinimumCodeSize + 1;
constexpr std::uint32_t kClearCode = 1u << kMinimumCodeSize;  // 256
constexpr std::uint32_t kEndCode = kClearCode + 1;             // 257
constexpr std::int32_t kFirstFreeCode = kClearCode + 2;        // 258
constexpr std::int32_t kCodeLimit = 4096;                      // codes are at most 12 bits

// The code table: the classic open-addressing hash of 5003 slots (a prime a little above
// 4096), 16 = 2^(8 - 4) as the multiplier of the first slot's pixel.
constexpr int kHashSize = 5003;
constexpr int kHashShift = 4;
constexpr std::int32_t kEmptySlot = -1;

// A key and its code side by side: a lookup that hits touches one cache line.
struct Slot {
    std::int32_t key;
    std::int32_t code;
};

constexpr std::int32_t MaxCode(int bits) {
    return (std::int32_t{1} << bits) - 1;
}

void PutWord(std::uint8_t* at, std::int32_t value) {
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

// GIF89a, logical screen = the frame, global table of 256 entries, background 0, aspect 0,
// the table; returns the write position (781).
std::size_t WriteHead(std::uint8_t* out, std::int32_t width, std::int32_t height,
                      std::span<const std::uint32_t, 256> palette) {
    std::memcpy(out, "GIF89a", 6);
    PutWord(out + 6, width);
    PutWord(out + 8, height);
    out[10] = 0x87;
    out[11] = 0;
    out[12] = 0;
    std::uint8_t* rgb = out + 13;
    for (const std::uint32_t entry : palette) {
        *rgb++ = static_cast<std::uint8_t>(entry >> 16);
        *rgb++ = static_cast<std::uint8_t>(entry >> 8);
        *rgb++ = static_cast<std::uint8_t>(entry);
    }
    return kHeadSize;
}

// 21 F9 04 01 00 00 <index> 00: transparency flag only, disposal 0, delay 0.
std::size_t WriteGraphicControl(std::uint8_t* out, std::size_t p, int transparentIndex) {
    const std::uint8_t bytes[8] = {0x21, 0xF9, 0x04, 0x01, 0x00, 0x00,
                                   static_cast<std::uint8_t>(transparentIndex), 0x00};
    std::memcpy(out + p, bytes, sizeof bytes);
    return p + sizeof bytes;
}

// 2C, left and top 0, the head's width and height, no local table, not interlaced, then the
// LZW minimum code size.
std::size_t WriteImageDescriptor(std::uint8_t* out, std::size_t p) {
    out[p] = 0x2C;
    std::memset(out + p + 1, 0, 4);
    std::memcpy(out + p + 5, out + 6, 4);
    out[p + 9] = 0x00;
    out[p + 10] = kMinimumCodeSize;
    return p + 11;
}

// Codes the frame's pixels, top row first, left to right.
void WriteImageData(const FramePixels& pixels, CodeWriter& writer) {
    std::vector<Slot> table(kHashSize, Slot{kEmptySlot, 0});
    writer.SetCodeSize(kInitialCodeSize);
    std::int32_t maxCode = MaxCode(kInitialCodeSize);
    std::int32_t nextCode = kFirstFreeCode;
    writer.WriteCode(kClearCode);

    std::int32_t ent = pixels.topRow[0];
    const std::uint8_t* row = pixels.topRow;
    for (std::int32_t y = 0; y < pixels.height; ++y, row += pixels.rowStep) {
        for (std::int32_t x = y == 0 ? 1 : 0; x < pixels.width; ++x) {
            const std::int32_t c = row[x];
            const std::int32_t key = (c << 12) + ent;
            std::int32_t i = (c << kHashShift) ^ ent;
            if (table[i].key == key) {
                ent = table[i].code;
                continue;
            }
            if (table[i].key >= 0) {
                // Probe by a fixed displacement until the key or a free slot turns up.
                const std::int32_t displacement = i == 0 ? 1 : kHashSize - i;
                bool found = false;
                do {
                    i -= displacement;
                    if (i < 0) i += kHashSize;
                    if (table[i].key == key) {
                        found = true;
                        break;
                    }
                } while (table[i].key > 0);
                if (found) {
                    ent = table[i].code;
                    continue;
                }
            }
            writer.WriteCode(static_cast<std::uint32_t>(ent));
            ent = c;
            table[i] = {key, nextCode};
            if (nextCode > maxCode) {
                if (nextCode == kCodeLimit) {
                    // The table is full: start again, the clear code still at 12 bits.
                    writer.WriteCode(kClearCode);
                    for (Slot& slot : table) slot.key = kEmptySlot;
                    nextCode = kFirstFreeCode - 1;
                    writer.SetCodeSize(kInitialCodeSize);
                } else {
                    writer.SetCodeSize(writer.CodeSize() + 1);
                }
                maxCode = MaxCode(writer.CodeSize());
            }
            ++nextCode;
        }
    }
    writer.WriteCode(static_cast<std::uint32_t>(ent));
    writer.WriteCode(kEndCode);
    writer.Flush();
}

}  // namespace

CodeWriter::CodeWriter(std::vector<std::uint8_t>& out, std::size_t position)
    : out_(out), p_(position) {}

void CodeWriter::AppendFullBlock() {
    if (out_.size() < p_ + 261) out_.resize(p_ + 513);
    block_[0] = kFullBlock;
    std::memcpy(out_.data() + p_, block_.data(), kFullBlock + 1);
    p_ += kFullBlock + 1;
}

void CodeWriter::Flush() {
    if (bitCount_ > 0) {
        block_[blockPos_] = static_cast<std::uint8_t>(bitBuffer_);
        ++blockPos_;
        bitBuffer_ = 0;
        bitCount_ = 0;
    }
    if (blockPos_ > 1) {
        if (out_.size() < p_ + blockPos_ + 7) out_.resize(p_ + blockPos_ + 7);
        block_[0] = static_cast<std::uint8_t>(blockPos_ - 1);
        std::memcpy(out_.data() + p_, block_.data(), static_cast<std::size_t>(blockPos_));
        p_ += static_cast<std::size_t>(blockPos_);
    }
    blockPos_ = 1;
}

std::vector<std::uint8_t> EncodeFrameStream(const FramePixels& pixels,
                                            std::span<const std::uint32_t, 256> palette,
                                            int transparentIndex) {
    if (pixels.width < 1 || pixels.height < 1 || pixels.topRow == nullptr) return {};
    std::vector<std::uint8_t> out(
        static_cast<std::size_t>(pixels.width) * static_cast<std::size_t>(pixels.height) +
            kSpareBytes,
        0);
    std::size_t p = WriteHead(out.data(), pixels.width, pixels.height, palette);
    if (transparentIndex >= 0) p = WriteGraphicControl(out.data(), p, transparentIndex);
    p = WriteImageDescriptor(out.data(), p);

    CodeWriter writer(out, p);
    WriteImageData(pixels, writer);
    p = writer.Position();
    // The block terminator (still 0) and the trailer.
    if (out.size() < p + 2) out.resize(p + 2, 0);
    out[p] = 0;
    out[p + 1] = kTrailer;
    out.resize(p + 2);
    return out;
}

}  // namespace qf
