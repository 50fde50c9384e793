// The frame encoder, byte for byte: the stream of a one-pixel frame, sub-blocks of 254 data
// bytes, and the clear code once the code table is full.
#include "gif/gif_encoder.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "gif/gif_viewer.h"
#include "gif/gif_writer.h"

namespace qf {
namespace {

using test::GifImage;
using test::GifWriter;

// The stream FrameImage(1, 0) encodes for a file holding |image|.
std::vector<std::uint8_t> ExportedStream(const GifImage& image) {
    GifWriter gif(image.width, image.height, test::DistinctColors(256));
    gif.Image(image).Trailer();
    cGIFViewer viewer;
    EXPECT_EQ(viewer.LoadGIF(gif.Bytes(), 1, nullptr, 0), -1);
    const auto picture = viewer.FrameImage(1, 0);
    EXPECT_NE(picture, nullptr);
    return picture ? picture->FileBytes() : std::vector<std::uint8_t>{};
}

TEST(GifEncoder, OnePixelFrame) {
    const std::vector<std::uint8_t> stream = ExportedStream(test::SolidImage(0, 0, 1, 1, 7));
    ASSERT_EQ(stream.size(), 781u + 11 + 5 + 2);
    EXPECT_EQ(std::vector<std::uint8_t>(stream.begin(), stream.begin() + 13),
              (std::vector<std::uint8_t>{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x87, 0, 0}));
    // The global table is the frame's palette, red first.
    const auto colours = test::DistinctColors(256);
    for (int i = 0; i < 256; ++i) {
        const std::size_t at = 13 + 3 * static_cast<std::size_t>(i);
        ASSERT_EQ((stream[at] << 16) | (stream[at + 1] << 8) | stream[at + 2],
                  static_cast<int>(colours[static_cast<std::size_t>(i)]))
            << i;
    }
    // Descriptor at (0, 0), 1 x 1, no local table; LZW size 8; codes 256, 7, 257 at 9 bits
    // in one sub-block of 4 bytes; terminator; trailer.
    EXPECT_EQ(std::vector<std::uint8_t>(stream.begin() + 781, stream.end()),
              (std::vector<std::uint8_t>{0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0x00, 0x08, 0x04, 0x00,
                                         0x0F, 0x04, 0x04, 0x00, 0x3B}));
}

TEST(GifEncoder, FullSubBlocksCarry254Bytes) {
    // 600 bytes of data: sub-blocks of 254, 254 and 92 bytes.
    std::vector<std::uint8_t> out(1000, 0);
    CodeWriter writer(out, 10);
    writer.SetCodeSize(8);
    for (int i = 0; i < 600; ++i) writer.WriteCode(static_cast<std::uint32_t>(i % 251));
    writer.Flush();
    ASSERT_EQ(writer.Position(), 10u + 255 + 255 + 93);
    std::size_t at = 10;
    int value = 0;
    for (const int size : {254, 254, 92}) {
        ASSERT_EQ(out[at], size) << "at " << at;
        for (int i = 1; i <= size; ++i, ++value) ASSERT_EQ(out[at + i], value % 251);
        at += static_cast<std::size_t>(size) + 1;
    }
    EXPECT_EQ(out[at], 0);  // left for the terminator
}

// A prefix of a de Bruijn sequence of order 2 over 256 symbols: no pair of neighbouring
// pixels repeats, so the encoder never finds a string longer than one pixel and adds one
// code table entry per pixel.
std::vector<std::uint8_t> DistinctPairs(std::size_t count) {
    std::vector<std::uint8_t> out;
    std::array<int, 3> a{};
    std::function<void(int, int)> build = [&](int t, int p) {
        if (out.size() >= count) return;
        if (t > 2) {
            if (2 % p == 0) {
                for (int j = 1; j <= p; ++j) out.push_back(static_cast<std::uint8_t>(a[j]));
            }
            return;
        }
        a[t] = a[t - p];
        build(t + 1, p);
        for (int j = a[t - p] + 1; j < 256; ++j) {
            a[t] = j;
            build(t + 1, t);
        }
    };
    build(1, 1);
    out.resize(count);
    return out;
}

// Packs codes of the given widths least significant bit first, in sub-blocks of 254 bytes.
std::vector<std::uint8_t> PackedSubBlocks(const std::vector<std::pair<int, int>>& codes) {
    std::vector<std::uint8_t> bytes;
    std::uint64_t bits = 0;
    int count = 0;
    for (const auto& [code, width] : codes) {
        bits |= static_cast<std::uint64_t>(code) << count;
        for (count += width; count >= 8; count -= 8, bits >>= 8) {
            bytes.push_back(static_cast<std::uint8_t>(bits));
        }
    }
    if (count > 0) bytes.push_back(static_cast<std::uint8_t>(bits));
    std::vector<std::uint8_t> blocks;
    for (std::size_t i = 0; i < bytes.size(); i += 254) {
        const std::size_t n = std::min<std::size_t>(254, bytes.size() - i);
        blocks.push_back(static_cast<std::uint8_t>(n));
        blocks.insert(blocks.end(), bytes.begin() + static_cast<std::ptrdiff_t>(i),
                      bytes.begin() + static_cast<std::ptrdiff_t>(i + n));
    }
    return blocks;
}

// The pair "pixel 0 after code 0" has key 0, which a probe takes for a free slot. Here it is
// pushed off its first slot 0 (taken by pixel 1 after 16) to slot 5002; the pair 156 after 5
// then finds its first slot 2501 taken (by 157 after 21), probes to 5002, stops at the key 0
// and takes that slot over. So the second "0, 0" is not found and goes out as two codes, not
// as the code 260 that the pair had been given.
TEST(GifEncoder, ProbeStopsAtTheSlotOfKeyZero) {
    const std::vector<std::uint8_t> pixels = {16, 1, 0, 0, 21, 157, 5, 156, 0, 0};
    GifImage image = test::SolidImage(0, 0, static_cast<int>(pixels.size()), 1, 0);
    image.pixels = pixels;
    std::vector<std::pair<int, int>> codes = {{256, 9}};
    for (const int code : {16, 1, 0, 0, 21, 157, 5, 156, 0, 0, 257}) codes.push_back({code, 9});
    std::vector<std::uint8_t> expected = PackedSubBlocks(codes);
    expected.push_back(0x00);
    expected.push_back(0x3B);

    const std::vector<std::uint8_t> stream = ExportedStream(image);
    ASSERT_GT(stream.size(), 792u);
    EXPECT_EQ(std::vector<std::uint8_t>(stream.begin() + 792, stream.end()), expected);
}

struct LiteralCase {
    const char* name;
    int pixels;
    int clears;  // clear codes after the first
};

class LiteralCodesTest : public ::testing::TestWithParam<LiteralCase> {};

TEST_P(LiteralCodesTest, CodesWidenAndClearAsTheTableFills) {
    const int count = GetParam().pixels;
    const std::vector<std::uint8_t> pixels = DistinctPairs(static_cast<std::size_t>(count));
    GifImage image = test::SolidImage(0, 0, count, 1, 0);
    image.pixels = pixels;

    // Pixel j (from 1) writes pixel j - 1 as its own code and adds entry 257 + j. Codes widen
    // after entries 512, 1024 and 2048; entry 4096 (pixel 3839, after 3838 new entries) makes
    // the clear code, written at 12 bits, and the width starts again at 9.
    std::vector<std::pair<int, int>> codes = {{256, 9}};
    int width = 9;
    int next = 258;
    for (int j = 1; j < count; ++j) {
        codes.push_back({pixels[static_cast<std::size_t>(j - 1)], width});
        if (next == 4096) {
            codes.push_back({256, 12});
            width = 9;
            next = 258;
            continue;
        }
        if (next == 512 || next == 1024 || next == 2048) ++width;
        ++next;
    }
    codes.push_back({pixels.back(), width});
    codes.push_back({257, width});
    ASSERT_EQ(std::count(codes.begin(), codes.end(), std::pair<int, int>{256, 12}),
              GetParam().clears);

    const std::vector<std::uint8_t> stream = ExportedStream(image);
    ASSERT_GT(stream.size(), 792u);
    std::vector<std::uint8_t> expected = PackedSubBlocks(codes);
    expected.push_back(0x00);
    expected.push_back(0x3B);
    EXPECT_EQ(std::vector<std::uint8_t>(stream.begin() + 792, stream.end()), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, LiteralCodesTest,
    ::testing::Values(LiteralCase{"clear_after_3838_new_entries", 3900, 1},
                      // 430 pixels make exactly 2 sub-blocks of 254 bytes, the last code
                      // ending on a byte boundary: one terminator follows, no empty block.
                      LiteralCase{"data_ends_with_a_full_sub_block", 430, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qf
