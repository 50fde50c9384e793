#include "gif/gif_parser.h"

#include <algorithm>
#include <limits>
#include <span>
#include <string>
#include <vector>

namespace qf {
namespace {

constexpr std::size_t kMinimumFileLength = 20;
constexpr std::uint8_t kExtensionIntroducer = 0x21;
constexpr std::uint8_t kImageSeparator = 0x2C;
constexpr std::uint8_t kApplicationLabel = 0xFF;
constexpr std::uint8_t kGraphicControlLabel = 0xF9;

// The readers over the whole file. Positions are 1-based, as the frame table stores them:
// the first byte is position 1, and |pos_| is the position of the next byte to read.
//
// A read past the end of the file ends the parse, keeping the frames completed so far. The
// reader notes it instead of unwinding: from then on every read gives 0 and moves nothing,
// and the block loop looks at Ended() before it begins a block or keeps a frame.
class GifReader {
public:
    explicit GifReader(std::span<const std::uint8_t> bytes)
        : bytes_(bytes), length_(static_cast<std::int64_t>(bytes.size())) {}

    bool Ended() const { return ended_; }
    std::int64_t Position() const { return pos_; }
    void Seek(std::int64_t position) { pos_ = position; }
    void Skip(std::int64_t count) { pos_ += count; }

    std::uint8_t ReadByte() {
        if (ended_ || pos_ > length_ || pos_ < 1) return End();
        return bytes_[static_cast<std::size_t>(pos_++ - 1)];
    }

    std::uint16_t ReadWord() {
        if (ended_ || pos_ >= length_ || pos_ < 1) return End();
        const auto at = static_cast<std::size_t>(pos_ - 1);
        pos_ += 2;
        return static_cast<std::uint16_t>(bytes_[at] | (bytes_[at + 1] << 8));
    }

    // Reads |count| bytes into the scratch buffer; when fewer remain, the buffer stays zero
    // and the position does not move (not the end of the parse: the caller's comparison
    // simply fails).
    std::span<const std::uint8_t> ReadBytes(std::size_t count) {
        scratch_.assign(count, 0);
        if (!ended_ && pos_ >= 1 && pos_ + static_cast<std::int64_t>(count) - 1 <= length_) {
            std::copy_n(bytes_.begin() + (pos_ - 1), count, scratch_.begin());
            pos_ += static_cast<std::int64_t>(count);
        }
        return scratch_;
    }

    // A colour table must be followed by at least one more byte, so a file that ends right
    // after its table is cut short.
    void ReadColorTable(GifTables& tables, int row, int sizeCode) {
        if (tables.PaletteRows() < row + 1) {
            tables.Palettes.resize(static_cast<std::size_t>(row + 1) * kPaletteEntries, 0);
        }
        const std::int64_t count = Pow2[static_cast<std::size_t>(sizeCode)];
        if (ended_ || pos_ < 1 || pos_ + 3 * count > length_) {
            End();
            return;
        }
        std::uint32_t* entries = tables.PaletteRowData(row);
        const std::uint8_t* rgb = bytes_.data() + (pos_ - 1);
        for (std::int64_t i = 0; i < count; ++i, rgb += 3) {
            entries[i] = (std::uint32_t{rgb[0]} << 16) | (std::uint32_t{rgb[1]} << 8) | rgb[2];
        }
        pos_ += 3 * count;
    }

    // Skips data sub-blocks through the zero-length terminator.
    void SkipSubBlocks() {
        for (std::uint8_t size = ReadByte(); size > 0; size = ReadByte()) pos_ += size;
    }

private:
    std::uint8_t End() {
        ended_ = true;
        return 0;
    }

    std::span<const std::uint8_t> bytes_;
    std::int64_t length_;
    std::int64_t pos_ = 1;
    bool ended_ = false;
    std::vector<std::uint8_t> scratch_;
};

enum class LetterCase { Lower, Upper };

// Only ASCII bytes can match the signatures compared against, so other bytes become '?'.
std::string AsText(std::span<const std::uint8_t> bytes, LetterCase letterCase) {
    std::string text;
    text.reserve(bytes.size());
    for (const std::uint8_t b : bytes) {
        char c = b < 0x80 ? static_cast<char>(b) : '?';
        if (letterCase == LetterCase::Upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
        if (letterCase == LetterCase::Lower && c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
        text.push_back(c);
    }
    return text;
}

enum class BlocksEnd {
    Trailer,    // the trailer 0x3B, a byte that introduces nothing known, or the frame limit
    EndOfData,  // the file ended inside a block
    Rejected,   // an image without any colour table: the file is rejected as a whole
};

// The blocks after the header and screen descriptor.
BlocksEnd ReadBlocks(GifReader& in, GifTables& tables, bool hasGlobalTable) {
    FrameInfo cur;
    for (;;) {
        const std::uint8_t introducer = in.ReadByte();
        if (in.Ended()) return BlocksEnd::EndOfData;
        if (introducer == 0x00) continue;
        if (introducer == kExtensionIntroducer) {
            const std::uint8_t label = in.ReadByte();
            if (label == kApplicationLabel) {
                // 21 FF 0B "NETSCAPE2.0" 03 01 <loop count, 16-bit LE> 00
                const std::uint8_t blockSize = in.ReadByte();
                if (AsText(in.ReadBytes(blockSize), LetterCase::Upper) == "NETSCAPE2.0") {
                    if (in.ReadByte() == 3) {
                        in.Skip(1);  // the sub-block identifier is not checked
                        const std::uint16_t loops = in.ReadWord();
                        if (in.Ended()) return BlocksEnd::EndOfData;
                        tables.LoopCount = loops;
                    } else {
                        in.Skip(-1);  // read it again as the first sub-block's size
                    }
                }
                in.SkipSubBlocks();
            } else if (label == kGraphicControlLabel) {
                // 21 F9 04 <packed> <delay, 16-bit LE> <transparent index> 00
                // packed: bits 2-3 disposal (bit 4 is not read), bit 0 transparency flag.
                cur = FrameInfo{};
                cur.Position = static_cast<std::int32_t>(in.Position() - 2);
                in.ReadByte();  // block size, not checked
                const std::uint8_t packed = in.ReadByte();
                cur.Disposal = static_cast<DisposalMethod>((packed >> 2) & 3);
                if (cur.Disposal == DisposalMethod::RestorePrevious) tables.HasRestorePrevious = 1;
                cur.Delay = in.ReadWord() * 10;
                cur.Transparent = packed & 1;
                if (cur.Transparent == 1) {
                    cur.TransIndex = in.ReadByte();
                } else {
                    in.Seek(cur.Position + 7);
                }
                in.SkipSubBlocks();
            } else {
                in.SkipSubBlocks();  // comment, plain text, anything unknown
            }
        } else if (introducer == kImageSeparator) {
            // 2C <left> <top> <width> <height> (16-bit LE each) <packed> [local table]
            // <LZW minimum code size> <sub-blocks> 00
            // packed: bit 7 local table present, bits 0-2 its size code.
            const int n = tables.FrameCount();
            if (n >= kMaxFrames) return BlocksEnd::Trailer;
            ImageBlock block;
            block.Start = static_cast<std::int32_t>(in.Position() - 1);
            if (cur.Position == 0) cur.Position = block.Start;
            cur.Left = in.ReadWord();
            cur.Top = in.ReadWord();
            cur.Width = in.ReadWord();
            cur.Height = in.ReadWord();
            const std::uint8_t packed = in.ReadByte();
            if (packed & 0x80) {
                ++tables.PaletteRow;
                cur.PaletteIndex = tables.PaletteRow;
                in.ReadColorTable(tables, tables.PaletteRow, (packed & 7) + 1);
            } else if (!hasGlobalTable && !in.Ended()) {
                return BlocksEnd::Rejected;
            }
            in.ReadByte();  // LZW minimum code size, not checked
            in.SkipSubBlocks();
            // A frame whose image data is cut short is not counted.
            if (in.Ended()) return BlocksEnd::EndOfData;
            block.Length = static_cast<std::int32_t>(in.Position() - block.Start);
            tables.ImageBlocks.push_back(block);
            tables.Frames.push_back(cur);
            tables.Width = std::max(tables.Width, cur.Left + cur.Width);
            tables.Height = std::max(tables.Height, cur.Top + cur.Height);
            cur = FrameInfo{};
        } else {
            return BlocksEnd::Trailer;  // the trailer 0x3B, or anything unknown
        }
    }
}

}  // namespace

std::int16_t ReadGifBytes(std::span<const std::uint8_t> data, GifFile& file,
                          GifTables& tables) {
    tables.Frames.clear();
    tables.ImageBlocks.clear();
    // Positions in the frame table are 32-bit and 1-based.
    if (data.size() < kMinimumFileLength ||
        data.size() >= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        return 0;
    }
    tables.ImageBlocks.reserve(10);
    file.Open(data);

    GifReader in(file.Bytes());
    // Header: "GIF87a" or "GIF89a", letter case ignored.
    const std::string signature = AsText(in.ReadBytes(6), LetterCase::Lower);
    if (signature != "gif89a" && signature != "gif87a") return 0;

    // Logical screen descriptor: <width> <height> <packed> <background> <aspect>; only the
    // packed byte and the background index matter here. The screen size is not used: the
    // image is as large as its frames reach. (At least 20 bytes are there: no read ends.)
    in.Seek(11);
    const std::uint8_t packed = in.ReadByte();
    tables.BackgroundIndex = in.ReadByte();
    in.Seek(14);
    const bool hasGlobalTable = (packed & 0x80) != 0;
    if (hasGlobalTable) {
        tables.PaletteRow = 0;
        in.ReadColorTable(tables, 0, (packed & 7) + 1);
        if (in.Ended()) return 0;
    }
    // A damaged or truncated file keeps the frames completed before the damage.
    if (ReadBlocks(in, tables, hasGlobalTable) == BlocksEnd::Rejected) {
        tables.Frames.clear();
        tables.ImageBlocks.clear();
        return 0;
    }
    return static_cast<std::int16_t>(tables.FrameCount());
}

std::int16_t ReadGifFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes, GifFile& file,
                         GifTables& tables) {
    // A file that cannot be read is parsed as no data: rejected like a file too short.
    if (!ReadWholeFile(path, bytes)) bytes.clear();
    return ReadGifBytes(bytes, file, tables);
}

}  // namespace qf
