#pragma once
// The GIF encoder of frame export: one frame of colour indices as a complete one-frame GIF89a
// stream, with a 256-entry global colour table, a graphic control extension only when the
// frame has a transparent index, and LZW-coded image data in sub-blocks of 254 bytes.
//
// The coder is the classic one: a 5003-slot open-addressing table keyed by
// pixel × 4096 + prefix code, first slot (pixel × 16) XOR prefix, collisions probed by a fixed
// displacement of 5003 minus the first slot; codes start 9 bits wide and widen up to 12 bits,
// and the table starts again with a clear code (written 12 bits wide) once code 4095 has been
// given out. The stream is byte for byte the same on every platform.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace qf {

// A frame's indices where they lie: rows from the top, |rowStep| bytes apart (negative for a
// bottom-up bitmap), each |width| bytes long.
struct FramePixels {
    const std::uint8_t* topRow = nullptr;
    std::ptrdiff_t rowStep = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// The complete stream, trailer included. |palette| holds 0x00RRGGBB entries; a
// |transparentIndex| of -1 writes no graphic control extension. Empty for a frame without
// pixels.
[[nodiscard]] std::vector<std::uint8_t> EncodeFrameStream(const FramePixels& pixels,
                                            std::span<const std::uint32_t, 256> palette,
                                            int transparentIndex);

// The bit packer and block writer: LZW codes of the current width packed least significant
// bit first into sub-blocks of at most 254 data bytes, appended to the stream being written.
class CodeWriter {
public:
    // Appends to |out| from index |position| on; |out| grows as needed and keeps its contents.
    CodeWriter(std::vector<std::uint8_t>& out, std::size_t position);

    void SetCodeSize(int bits) { codeSize_ = bits; }
    int CodeSize() const { return codeSize_; }

    void WriteCode(std::uint32_t code) {
        bitBuffer_ |= code << bitCount_;
        bitCount_ += codeSize_;
        while (bitCount_ >= 8) {
            block_[blockPos_] = static_cast<std::uint8_t>(bitBuffer_);
            bitBuffer_ >>= 8;
            bitCount_ -= 8;
            if (blockPos_ == kFullBlock) {
                AppendFullBlock();
                blockPos_ = 0;
            }
            ++blockPos_;
        }
    }
    // Writes the last partial byte and the last sub-block.
    void Flush();
    // The index after the last byte written.
    std::size_t Position() const { return p_; }

private:
    static constexpr int kFullBlock = 254;
    void AppendFullBlock();

    std::vector<std::uint8_t>& out_;
    std::size_t p_;
    std::uint32_t bitBuffer_ = 0;
    int bitCount_ = 0;
    int codeSize_ = 9;
    int blockPos_ = 1;  // index 0 is the size byte
    std::array<std::uint8_t, 255> block_{};
};

}  // namespace qf
