// The frame strip: the one-frame streams frames are decoded through, and the layout of the
// decoded indices.
#include "gif/frame_strip.h"

#include <gtest/gtest.h>

#include "gif/case_printer.h"
#include "gif/frame_stream.h"
#include "gif/gif_parser.h"
#include "gif/gif_viewer.h"
#include "gif/gif_writer.h"
#include "gif/temp_gif.h"

namespace qf {
namespace {

using test::GifImage;
using test::GifWriter;
using test::SolidImage;
using test::TempGif;

// A frame whose pixel (x, y) has index (x + 3y + seed) mod colours.
GifImage Pattern(int left, int top, int width, int height, int seed, int colours = 256) {
    // SolidImage supplies a buffer of width × height indices, and the loop overwrites every one of
    // them. For example, seed 1 at (2, 1) gives 2 + 3 + 1 = 6, and with colours 2 only 0 and 1
    // occur.
    GifImage image = SolidImage(left, top, width, height, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.pixels[static_cast<std::size_t>(y * width + x)] =
                static_cast<std::uint8_t>((x + 3 * y + seed) % colours);
        }
    }
    return image;
}

// Pixels are stored row by row with no padding, so (x, y) sits at y·width + x.
std::uint8_t PixelOf(const GifImage& image, int x, int y) {
    return image.pixels[static_cast<std::size_t>(y * image.width + x)];
}

// Loads |bytes| into a viewer without a host.
class StripTest : public ::testing::Test {
protected:
    std::int32_t Load(const std::vector<std::uint8_t>& bytes) {
        file_ = std::make_unique<TempGif>(bytes);
        // Loading without a host or a window makes a successful load return the frame count
        // negated, as the -1, -2 and -3 below show.
        return viewer.LoadGIF(file_->path(), 7, nullptr, 0);
    }
    // Every strip pixel of frame |k| equals |image|, and rows below it hold 0.
    void ExpectFrameInStrip(int k, const GifImage& image) {
        const FrameStrip& strip = viewer.Strip();
        // Frame numbers start at 1 here. After a load, a frame's Position is its first column in
        // the strip.
        const int x0 = viewer.Tables().Frames[static_cast<std::size_t>(k - 1)].Position;
        for (int y = 0; y < strip.Height(); ++y) {
            for (int x = 0; x < image.width; ++x) {
                // Only the frame's own columns are checked. Strip rows at or below the frame's
                // height must hold index 0, because frames shorter than the strip are padded with
                // zeros.
                const int expected = y < image.height ? PixelOf(image, x, y) : 0;
                ASSERT_EQ(strip.IndexAt(x0 + x, y), expected)
                    << "frame " << k << " at (" << x << ", " << y << ")";
            }
        }
    }

    cGIFViewer viewer;

private:
    // The fixture owns the temporary file, and each Load replaces it with the new bytes.
    std::unique_ptr<TempGif> file_;
};

TEST_F(StripTest, TwoFrameExampleLayoutAndStreams) {
    GifWriter gif(40, 20, test::DistinctColors(256), 3);
    const auto first = Pattern(0, 0, 10, 20, 1);
    const auto second = Pattern(5, 2, 30, 15, 2);
    gif.Control({.delay = 4, .transparent = true, .transIndex = 9}).Image(first).Image(second);
    gif.Trailer();
    const auto& bytes = gif.Bytes();

    // The streams, built from the parsed positions.
    GifFile open;
    GifTables tables;
    ASSERT_EQ(ReadGifBytes(bytes, open, tables), 2);
    const auto& b1 = tables.ImageBlocks[0];
    const auto& b2 = tables.ImageBlocks[1];
    // The builder is sized by the longer of the two image blocks.
    FrameStreamBuilder builder(open.Bytes(), std::max(b1.Length, b2.Length));

    const std::vector<std::uint8_t> s1 = [&] {
        const auto s = builder.Build(tables.Frames[0], b1);
        return std::vector<std::uint8_t>(s.begin(), s.end());
    }();
    // The stream holds 13 bytes of header and screen descriptor and a 768-byte table of 256
    // entries, so the control extension starts at 781. After it come its 8 bytes, the image block
    // and the one-byte trailer.
    ASSERT_EQ(s1.size(), 781u + 8 + static_cast<std::size_t>(b1.Length) + 1);
    EXPECT_EQ(std::string(s1.begin(), s1.begin() + 6), "GIF89a");
    // The stream's screen is the frame's own size, width 10 and height 20 in little-endian order,
    // and not the file's 40 × 20.
    EXPECT_EQ(std::vector<std::uint8_t>(s1.begin() + 6, s1.begin() + 10),
              (std::vector<std::uint8_t>{10, 0, 20, 0}));
    // These bits set the packed field's global-table flag and its size bits for 256 entries, the
    // count the loop below reads.
    EXPECT_EQ(s1[10], bytes[10] | 0x87);
    EXPECT_EQ(s1[11], 3);  // background index kept
    for (int j = 0; j < 256; ++j) {
        ASSERT_EQ(s1[13 + 3 * j], 0);
        ASSERT_EQ(s1[14 + 3 * j], 0);
        // Entry j is the colour (0, 0, j), so a colour decoded from the stream gives back its
        // index j in the blue byte.
        ASSERT_EQ(s1[15 + 3 * j], j);
    }
    // The graphic control extension, with its transparency flag cleared.
    const std::size_t gce = static_cast<std::size_t>(tables.Frames[0].Position - 1);
    EXPECT_EQ(s1[781], 0x21);
    EXPECT_EQ(s1[782], 0xF9);
    EXPECT_EQ(s1[784], bytes[gce + 3] & 0xFE);
    // The transparent index is copied even though its flag is cleared, so transparent pixels
    // decode to index 9 rather than being skipped.
    EXPECT_EQ(s1[787], 9);
    // The image block, placed at (0, 0).
    EXPECT_EQ(s1[789], 0x2C);
    EXPECT_EQ(std::vector<std::uint8_t>(s1.begin() + 790, s1.begin() + 794),
              (std::vector<std::uint8_t>{0, 0, 0, 0}));
    EXPECT_EQ(s1.back(), 0x3B);

    const auto s2 = builder.Build(tables.Frames[1], b2);
    // The second frame has no control extension, so its image descriptor follows the table
    // directly at offset 781.
    ASSERT_EQ(s2.size(), 781u + static_cast<std::size_t>(b2.Length) + 1);
    EXPECT_EQ(std::vector<std::uint8_t>(s2.begin() + 6, s2.begin() + 10),
              (std::vector<std::uint8_t>{30, 0, 15, 0}));
    EXPECT_EQ(s2[781], 0x2C);
    EXPECT_EQ(std::vector<std::uint8_t>(s2.begin() + 782, s2.begin() + 786),
              (std::vector<std::uint8_t>{0, 0, 0, 0}));
    // The rest of the image block is the file's, byte for byte.
    const std::size_t start2 = static_cast<std::size_t>(b2.Start - 1);
    // Start is the 1-based offset of the descriptor's 0x2C. Skipping that byte and the four
    // position bytes, the rest of the block matches the file's bytes exactly.
    EXPECT_TRUE(std::equal(s2.begin() + 786, s2.end() - 1, bytes.begin() + start2 + 5));

    // The strip.
    ASSERT_EQ(Load(bytes), -2);
    EXPECT_EQ(viewer.Strip().Width(), 40);
    EXPECT_EQ(viewer.Strip().Height(), 20);
    EXPECT_EQ(viewer.Tables().Frames[0].Position, 0);
    EXPECT_EQ(viewer.Tables().Frames[1].Position, 10);
    ExpectFrameInStrip(1, first);
    ExpectFrameInStrip(2, second);
    // Rows are padded to 4 bytes and stored bottom-up.
    EXPECT_EQ(viewer.Strip().Bits().size(), 40u * 20);
    // Rows are stored bottom-up, so the frame's top row y = 0 is strip row 19. Its byte 3 is
    // therefore at 19·40 + 3. A width of 40 is already a multiple of 4, so rows get no padding.
    EXPECT_EQ(viewer.Strip().Bits()[19 * 40 + 3], PixelOf(first, 3, 0));
}

TEST_F(StripTest, SingleFrameStripIsTheFrame) {
    GifWriter gif(8, 8);
    const auto only = Pattern(3, 1, 5, 3, 0, 2);
    gif.Image(only).Trailer();
    ASSERT_EQ(Load(gif.Bytes()), -1);
    // Even with one frame, the strip takes the frame's 5 × 3 size and not the 8 × 8 screen.
    EXPECT_EQ(viewer.Strip().Width(), 5);
    EXPECT_EQ(viewer.Strip().Height(), 3);
    EXPECT_EQ(viewer.Tables().Frames[0].Position, 0);
    // A 5-pixel row is padded to 8 bytes.
    EXPECT_EQ(viewer.Strip().Bits().size(), 8u * 3);
    ExpectFrameInStrip(1, only);
}

TEST_F(StripTest, InterlacedLocalTableAndTransparentFramesHoldTheirIndices) {
    GifWriter gif(20, 20, test::DistinctColors(256));
    auto interlaced = Pattern(0, 0, 7, 19, 5);
    interlaced.interlaced = true;
    auto local = Pattern(0, 0, 6, 4, 1, 4);
    local.localTable = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    local.minCodeSize = 2;
    const auto transparent = Pattern(0, 0, 9, 9, 3, 16);
    gif.Image(interlaced).Image(local);
    gif.Control({.transparent = true, .transIndex = 5}).Image(transparent).Trailer();
    ASSERT_EQ(Load(gif.Bytes()), -3);
    // The strip is as wide as the three frame widths added together and as tall as the tallest
    // frame. Each frame's indices come back in display order as written, whether the frame is
    // interlaced, carries its own table or is transparent.
    EXPECT_EQ(viewer.Strip().Width(), 7 + 6 + 9);
    EXPECT_EQ(viewer.Strip().Height(), 19);
    ExpectFrameInStrip(1, interlaced);
    ExpectFrameInStrip(2, local);
    ExpectFrameInStrip(3, transparent);
}

TEST_F(StripTest, LocalTableOfTheStreamIsTheIndexTable) {
    GifWriter gif(4, 4);
    auto local = Pattern(0, 0, 4, 4, 0, 4);
    local.localTable = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    local.minCodeSize = 2;
    gif.Image(local).Trailer();
    GifFile open;
    GifTables tables;
    ASSERT_EQ(ReadGifBytes(gif.Bytes(), open, tables), 1);
    FrameStreamBuilder builder(open.Bytes(), tables.ImageBlocks[0].Length);
    const auto s = builder.Build(tables.Frames[0], tables.ImageBlocks[0]);
    ASSERT_GT(s.size(), 781u + 10 + 12);
    const std::vector<std::uint8_t> table(s.begin() + 781 + 10, s.begin() + 781 + 10 + 12);
    // The local table in the stream follows the 10-byte image descriptor. Like the global table,
    // it is replaced by entries whose blue byte is the index, here 0 to 3.
    EXPECT_EQ(table, (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 1, 0, 0, 2, 0, 0, 3}));
}

TEST_F(StripTest, UndecodableFrameLeavesItsSlotAtZeroOnly) {
    GifWriter gif(6, 6, test::DistinctColors(256));
    const auto before = Pattern(0, 0, 6, 6, 1);
    const auto after = Pattern(0, 0, 6, 6, 2);
    gif.Image(before);
    // A descriptor followed by an LZW code size of 12 bits' worth of garbage.
    gif.Raw({0x2C, 0, 0, 0, 0, 6, 0, 6, 0, 0, 0x0B, 3, 0xFF, 0xFF, 0xFF, 0});
    gif.Image(after).Trailer();
    // The undecodable frame is still counted, so three frames load.
    ASSERT_EQ(Load(gif.Bytes()), -3);
    ExpectFrameInStrip(1, before);
    // The undecodable frame keeps its 6-column slot, filled only with zeros, and its neighbours
    // are drawn as usual.
    ExpectFrameInStrip(2, SolidImage(0, 0, 6, 6, 0));
    ExpectFrameInStrip(3, after);
}

struct DeclaredSize {
    int width;
    int height;
};

struct OversizeCase {
    const char* name;
    std::vector<DeclaredSize> frames;
};

class OversizeTest : public StripTest, public ::testing::WithParamInterface<OversizeCase> {};

TEST_P(OversizeTest, StripThatCannotBeMadeFailsTheLoad) {
    GifWriter gif(2, 2);
    for (const auto& frame : GetParam().frames) {
        // Declared sizes only: the data is a single pixel.
        auto bytes = GifWriter(1, 1).Image(SolidImage(0, 0, 1, 1, 1)).Bytes();
        // Removing the first 13 + 6 bytes leaves the frame starting with its image descriptor.
        // Bytes 5 to 8 are then the descriptor's little-endian width and height.
        bytes.erase(bytes.begin(), bytes.begin() + 13 + 6);
        bytes[5] = static_cast<std::uint8_t>(frame.width & 0xFF);
        bytes[6] = static_cast<std::uint8_t>(frame.width >> 8);
        bytes[7] = static_cast<std::uint8_t>(frame.height & 0xFF);
        bytes[8] = static_cast<std::uint8_t>(frame.height >> 8);
        gif.Raw(bytes);
    }
    gif.Trailer();
    // A strip that cannot be made fails the whole load, which returns 0, and afterwards no frames
    // are counted. The cases are a 65535 × 65535 frame, a 40000 × 30000 frame, frames of zero
    // total width, and forty frames 65535 columns wide each.
    EXPECT_EQ(Load(gif.Bytes()), 0);
    EXPECT_FALSE(viewer.Strip().Exists());
    EXPECT_EQ(viewer.FrameProperty(1, cGIFViewer::kPropFrameCount), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, OversizeTest,
    ::testing::Values(OversizeCase{"one_huge_frame", {{65535, 65535}}},
                      OversizeCase{"tall_and_wide", {{40000, 30000}}},
                      OversizeCase{"all_zero_sized", {{0, 0}, {0, 5}}},
                      OversizeCase{"wide_strip", std::vector<DeclaredSize>(40, {65535, 2000})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StripTest, ZeroSizedFrameAmongOthersTakesNoColumns) {
    GifWriter gif(4, 4, test::DistinctColors(256));
    const auto a = Pattern(0, 0, 4, 4, 1);
    const auto c = Pattern(0, 0, 3, 2, 7);
    gif.Image(a).Image(SolidImage(0, 0, 0, 0, 0)).Image(c).Trailer();
    ASSERT_EQ(Load(gif.Bytes()), -3);
    EXPECT_EQ(viewer.Strip().Width(), 7);
    // The zero-sized frame keeps its own entry, but it takes no columns. It shares column 4 with
    // the frame after it, so the strip is 4 + 0 + 3 = 7 wide.
    EXPECT_EQ(viewer.Tables().Frames[1].Position, 4);
    EXPECT_EQ(viewer.Tables().Frames[2].Position, 4);
    ExpectFrameInStrip(1, a);
    ExpectFrameInStrip(3, c);
}

}  // namespace
}  // namespace qf
