/*
 * Builds a GIF byte stream in memory, one block per call, so the file holds exactly the blocks a
 * caller asked for and in that order. The constructor writes the signature and logical screen
 * descriptor. Each chained member then appends to the shared bytes_ vector: extensions, image
 * descriptors with their LZW data, raw bytes, or the trailer. Word writes 16-bit little-endian
 * fields, and Table writes colour tables padded to the power of two that SizeCode picks.
 * EncodeImageData packs literal-only LZW codes through BitPacker and splits them into sub-blocks.
 * Nothing enforces block order, so the caller must call Trailer last.
 */
#include "gif/gif_writer.h"

#include <algorithm>
#include <fstream>

namespace qf::test {
namespace {

// Packs LZW codes least-significant bit first.
class BitPacker {
public:
    // Places the code just above the bits already pending, then emits whole bytes from the low
    // end. For example, with 3 bits pending and a width of 9, 12 bits are pending: one byte goes
    // out and 4 bits stay. After each call fewer than 8 bits remain, so the 64-bit buffer cannot
    // fill.
    void Put(unsigned code, int width) {
        buffer_ |= static_cast<std::uint64_t>(code) << bits_;
        bits_ += width;
        while (bits_ >= 8) {
            out.push_back(static_cast<std::uint8_t>(buffer_ & 0xFF));
            buffer_ >>= 8;
            bits_ -= 8;
        }
    }
    // Emits any leftover bits as one last byte with zero high bits, then empties the packer so
    // that nothing is counted twice.
    void Flush() {
        if (bits_ > 0) out.push_back(static_cast<std::uint8_t>(buffer_ & 0xFF));
        buffer_ = 0;
        bits_ = 0;
    }
    // Public so that EncodeImageData can read the packed bytes after Flush.
    std::vector<std::uint8_t> out;

private:
    std::uint64_t buffer_ = 0;
    int bits_ = 0;
};

// Gives the smallest code for which 2 << code covers entries, meaning the table is written with
// 2^(code+1) slots. For example, 2 entries give 0, 5 or 8 give 2, and 256 give 7; 0 or 1 entries
// also give 0.
int SizeCode(std::size_t entries) {
    int code = 0;
    while ((std::size_t{2} << code) < entries) ++code;
    return code;
}

}  // namespace

GifWriter::GifWriter(int screenWidth, int screenHeight, std::vector<std::uint32_t> globalTable,
                     std::uint8_t backgroundIndex, const std::string& signature) {
    // The signature is written verbatim, so a test can supply any header text.
    bytes_.assign(signature.begin(), signature.end());
    Word(screenWidth);
    Word(screenHeight);
    // 0x80 marks a global table, and the low three bits carry its size code.
    std::uint8_t packed = 0x70;  // colour resolution 8 bits
    if (!globalTable.empty())
        packed |= static_cast<std::uint8_t>(0x80 | SizeCode(globalTable.size()));
    bytes_.push_back(packed);
    bytes_.push_back(backgroundIndex);
    // Pixel aspect ratio byte, left at 0.
    bytes_.push_back(0);
    if (!globalTable.empty()) Table(globalTable);
}

GifWriter& GifWriter::Loop(int count, const std::string& identifier) {
    // Sub-block of the loop extension: byte 1, then the count little-endian. For example, 300
    // gives 1, 0x2C, 0x01.
    return Application(identifier, {1, static_cast<std::uint8_t>(count & 0xFF),
                                    static_cast<std::uint8_t>((count >> 8) & 0xFF)});
}

GifWriter& GifWriter::Application(const std::string& identifier,
                                  const std::vector<std::uint8_t>& data) {
    // Introducer 0x21 and label 0xFF, then the identifier length as the first block size. Empty
    // data writes no sub-block, only the 0 terminator.
    bytes_.insert(bytes_.end(), {0x21, 0xFF, static_cast<std::uint8_t>(identifier.size())});
    bytes_.insert(bytes_.end(), identifier.begin(), identifier.end());
    if (!data.empty()) {
        bytes_.push_back(static_cast<std::uint8_t>(data.size()));
        bytes_.insert(bytes_.end(), data.begin(), data.end());
    }
    bytes_.push_back(0);
    return *this;
}

GifWriter& GifWriter::Comment(const std::string& text) {
    bytes_.insert(bytes_.end(), {0x21, 0xFE});
    // Splits the text into sub-blocks of at most 255 bytes, so 600 characters give 255, 255 and
    // 90. Empty text writes only the introducer, label and terminator.
    for (std::size_t at = 0; at < text.size(); at += 255) {
        const std::size_t n = std::min<std::size_t>(255, text.size() - at);
        bytes_.push_back(static_cast<std::uint8_t>(n));
        bytes_.insert(bytes_.end(), text.begin() + static_cast<std::ptrdiff_t>(at),
                      text.begin() + static_cast<std::ptrdiff_t>(at + n));
    }
    bytes_.push_back(0);
    return *this;
}

GifWriter& GifWriter::Control(const GraphicControl& control) {
    // Disposal is kept to 3 bits in bits 2–4, and transparency sits in bit 0. For example,
    // disposal 2 with transparency gives 0x09.
    const auto packed =
        static_cast<std::uint8_t>(((control.disposal & 7) << 2) | (control.transparent ? 1 : 0));
    // Block size 4 covers the packed byte, the two delay bytes and the transparent index.
    bytes_.insert(bytes_.end(), {0x21, 0xF9, 4, packed});
    Word(control.delay);
    bytes_.push_back(control.transIndex);
    bytes_.push_back(0);
    return *this;
}

GifWriter& GifWriter::Image(const GifImage& image) {
    bytes_.push_back(0x2C);
    Word(image.left);
    Word(image.top);
    Word(image.width);
    Word(image.height);
    // 0x40 marks interlacing, and 0x80 together with the size code marks a local table.
    std::uint8_t packed = image.interlaced ? 0x40 : 0;
    if (!image.localTable.empty()) {
        packed |= static_cast<std::uint8_t>(0x80 | SizeCode(image.localTable.size()));
    }
    bytes_.push_back(packed);
    if (!image.localTable.empty()) Table(image.localTable);

    // Assumes pixels holds width × height indices, row by row. With interlacing and height 5, rows
    // go out in the order 0, 4, 2, 1, 3.
    std::vector<std::uint8_t> pixels = image.pixels;
    if (image.interlaced) {
        // Rows in the order of the four interlace passes.
        pixels.clear();
        for (const auto& [start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}}) {
            for (int y = start; y < image.height; y += step) {
                const auto row =
                    image.pixels.begin() + static_cast<std::ptrdiff_t>(y) * image.width;
                pixels.insert(pixels.end(), row, row + image.width);
            }
        }
    }
    const auto data = EncodeImageData(pixels, image.minCodeSize);
    bytes_.insert(bytes_.end(), data.begin(), data.end());
    return *this;
}

GifWriter& GifWriter::Raw(const std::vector<std::uint8_t>& bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
}

GifWriter& GifWriter::Trailer() {
    bytes_.push_back(0x3B);
    return *this;
}

// Keeps only the low 16 bits, low byte first. For example, 400 gives 0x90, 0x01.
void GifWriter::Word(int value) {
    bytes_.push_back(static_cast<std::uint8_t>(value & 0xFF));
    bytes_.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

void GifWriter::Table(const std::vector<std::uint32_t>& table) {
    // Pads the table to a power of two with black entries, so 3 colours write 4 entries. Each
    // 0xRRGGBB value is written as R, G, B.
    const std::size_t entries = std::size_t{2} << SizeCode(table.size());
    for (std::size_t i = 0; i < entries; ++i) {
        const std::uint32_t c = i < table.size() ? table[i] : 0;
        bytes_.insert(bytes_.end(),
                      {static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
                       static_cast<std::uint8_t>(c)});
    }
}

GifImage SolidImage(int left, int top, int width, int height, std::uint8_t index) {
    GifImage image;
    image.left = left;
    image.top = top;
    image.width = width;
    image.height = height;
    image.pixels.assign(static_cast<std::size_t>(width) * height, index);
    return image;
}

std::vector<std::uint8_t> EncodeImageData(const std::vector<std::uint8_t>& pixels,
                                          int minCodeSize) {
    // With minCodeSize 8 this gives clear 256, end 257, width 9 and run 254.
    const unsigned clear = 1u << minCodeSize;
    const unsigned end = clear + 1;
    const int width = minCodeSize + 1;
    // After a clear the decoder adds one table entry per code after the first; clearing
    // again before the table reaches 2^width keeps every code at |width| bits.
    const std::size_t run = clear - 2;
    BitPacker packer;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        // A clear code opens every run of pixels, including the first. With minCodeSize 2 (clear
        // 4, run 2), five pixels go out as clear p p clear p p clear p end. Empty pixels give only
        // the end code.
        if (i % run == 0) packer.Put(clear, width);
        packer.Put(pixels[i], width);
    }
    packer.Put(end, width);
    packer.Flush();

    // The code-size byte comes first, then the packed bytes in sub-blocks of at most 255 bytes,
    // then the 0 terminator.
    std::vector<std::uint8_t> data{static_cast<std::uint8_t>(minCodeSize)};
    for (std::size_t at = 0; at < packer.out.size(); at += 255) {
        const std::size_t n = std::min<std::size_t>(255, packer.out.size() - at);
        data.push_back(static_cast<std::uint8_t>(n));
        data.insert(data.end(), packer.out.begin() + static_cast<std::ptrdiff_t>(at),
                    packer.out.begin() + static_cast<std::ptrdiff_t>(at + n));
    }
    data.push_back(0);
    return data;
}

bool WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    // Opening with trunc replaces any earlier file. A failed open, write or close leaves the
    // stream failed, so the result reports all three.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    file.close();
    return !file.fail();
}

// Entry i is (i + 1) × 0x010203 kept to 24 bits; for example, entries 0 and 1 are 0x010203 and
// 0x020406. For counts up to 256 the blue byte, 3(i + 1) mod 256, differs for each entry.
std::vector<std::uint32_t> DistinctColors(int count) {
    std::vector<std::uint32_t> colors;
    for (int i = 0; i < count; ++i)
        colors.push_back((0x010203u * static_cast<unsigned>(i + 1)) & 0xFFFFFF);
    return colors;
}

}  // namespace qf::test
