// The parser: which files it rejects, what it keeps of damaged ones, and the frame table and
// image facts it reads.
#include "gif/gif_parser.h"

#include <gtest/gtest.h>

#include <string>

#include "gif/case_printer.h"
#include "gif/gif_viewer.h"
#include "gif/gif_writer.h"
#include "support/temp_folder.h"

namespace qf {
namespace {

using test::GifWriter;
using test::GraphicControl;
using test::SolidImage;

// Keeps ReadGifBytes' return value beside the tables it filled, so a test can check that both
// agree.
struct Parsed {
    int count = 0;
    GifTables tables;
};

Parsed Parse(const std::vector<std::uint8_t>& bytes) {
    Parsed parsed;
    // The GifFile that ReadGifBytes fills is dropped; only the count and tables are examined.
    GifFile open;
    parsed.count = ReadGifBytes(bytes, open, parsed.tables);
    return parsed;
}

// Three 2 × 2 frames; the trailer is left to the test.
GifWriter ThreeFrames() {
    // Each frame is a control with delay 1 followed by a 2 × 2 image of colour index 1, over the
    // writer's default two-colour global table.
    GifWriter gif(2, 2);
    for (int i = 0; i < 3; ++i) gif.Control({.delay = 1}).Image(SolidImage(0, 0, 2, 2, 1));
    return gif;
}

struct SignatureCase {
    const char* signature;
    int frames;
};
// Case names read as their values, not as the bytes of the struct.
void PrintTo(const SignatureCase& c, std::ostream* out) {
    // Printable ASCII is written as is and any other byte as a hex escape, so "GIF89\xE1" shows
    // its last byte as \xe1.
    for (const char* p = c.signature; *p != '\0'; ++p) {
        const auto byte = static_cast<unsigned char>(*p);
        if (byte >= 0x20 && byte < 0x7F) {
            *out << *p;
        } else {
            *out << "\\x" << std::hex << static_cast<int>(byte) << std::dec;
        }
    }
}

class SignatureTest : public ::testing::TestWithParam<SignatureCase> {};

TEST_P(SignatureTest, AcceptsOnlyTheTwoVersionsInAnyLetterCase) {
    // The fifth argument replaces the six header bytes; the colour table and background index are
    // the other explicit values.
    GifWriter gif(1, 1, {0, 0xFFFFFF}, 0, GetParam().signature);
    gif.Image(SolidImage(0, 0, 1, 1, 0)).Trailer();
    EXPECT_EQ(Parse(gif.Bytes()).count, GetParam().frames);
}

// Case is ignored only in the letters: 88a, a wrong first letter and a non-ASCII final byte all
// give 0 frames.
INSTANTIATE_TEST_SUITE_P(Signatures, SignatureTest,
                         ::testing::Values(SignatureCase{"GIF89a", 1}, SignatureCase{"GIF87a", 1},
                                           SignatureCase{"gif89a", 1}, SignatureCase{"GIF89A", 1},
                                           SignatureCase{"gIf87A", 1}, SignatureCase{"GIF88a", 0},
                                           SignatureCase{"JIF89a", 0},
                                           SignatureCase{"GIF89\xE1", 0}));

// Files cut or damaged in different places: how many frames survive.
struct DamageCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    int frames;
};

// Takes the bytes by value; keep must not exceed their size, since resize would otherwise pad with
// zeros instead of cutting.
std::vector<std::uint8_t> Cut(std::vector<std::uint8_t> bytes, std::size_t keep) {
    bytes.resize(keep);
    return bytes;
}

std::vector<DamageCase> DamageCases() {
    std::vector<DamageCase> cases;
    const auto whole = ThreeFrames().Trailer().Bytes();
    cases.push_back({"intact", whole, 3});
    // Without a trailer, the end of the data after a complete image still counts as a clean end.
    cases.push_back({"no_trailer_ends_after_last_image", ThreeFrames().Bytes(), 3});

    GifWriter twoAndAHalf(2, 2);
    twoAndAHalf.Control({.delay = 1}).Image(SolidImage(0, 0, 2, 2, 1));
    twoAndAHalf.Image(SolidImage(0, 0, 2, 2, 1));
    // The third frame has no control, so this is the offset of its image descriptor: keeping 12
    // bytes leaves its 10 descriptor bytes, the code size and the first sub-block's length byte.
    // Dropping 2 bytes from the end removes the terminator and trailer.
    const auto third = twoAndAHalf.NextPosition();
    twoAndAHalf.Image(SolidImage(0, 0, 2, 2, 1)).Trailer();
    // Cut inside the third frame's image data (after its descriptor and code size byte).
    cases.push_back({"cut_in_frame_3_data", Cut(twoAndAHalf.Bytes(), third + 12), 2});
    // Cut right after frame 3's last data byte, before its terminator.
    cases.push_back({"cut_before_frame_3_terminator",
                     Cut(twoAndAHalf.Bytes(), twoAndAHalf.Bytes().size() - 2), 2});

    // Two zero bytes sit between the third frame and a fourth 1 × 1 image, which is still counted.
    auto zeroBetween = ThreeFrames().Raw({0, 0}).Image(SolidImage(0, 0, 1, 1, 0)).Trailer().Bytes();
    cases.push_back({"zero_bytes_between_blocks_are_skipped", zeroBetween, 4});

    // Byte 0x55 introduces no known block, so the image after it is never reached.
    auto unknown = ThreeFrames().Raw({0x55}).Image(SolidImage(0, 0, 1, 1, 0)).Trailer().Bytes();
    cases.push_back({"unknown_introducer_ends_like_a_trailer", unknown, 3});

    // An empty list writes no global table; the second image has no local one, so the first frame,
    // though valid, is lost as well.
    GifWriter noGlobal(2, 2, {});
    noGlobal.Image([] {
        auto image = SolidImage(0, 0, 2, 2, 1);
        image.localTable = {0x112233, 0x445566};
        return image;
    }());
    noGlobal.Image(SolidImage(0, 0, 2, 2, 1)).Trailer();
    cases.push_back({"image_without_any_table_fails_the_whole_file", noGlobal.Bytes(), 0});

    GifWriter onlyLocal(2, 2, {});
    auto local = SolidImage(0, 0, 2, 2, 1);
    local.localTable = {0x112233, 0x445566};
    onlyLocal.Image(local).Image(local).Trailer();
    cases.push_back({"local_tables_only", onlyLocal.Bytes(), 2});

    // A file with only a comment extension counts no frames.
    GifWriter noImages(2, 2);
    noImages.Comment("nothing to see here, just a comment").Trailer();
    cases.push_back({"no_image_at_all", noImages.Bytes(), 0});

    // A global table that the file ends inside: nothing can be read.
    GifWriter bigTable(2, 2, test::DistinctColors(256));
    // 13 header bytes plus 300 of the 768 that a 256-entry table needs.
    cases.push_back({"global_table_cut_short", Cut(bigTable.Bytes(), 13 + 300), 0});
    // A table must be followed by at least one more byte.
    cases.push_back({"global_table_ends_the_file", bigTable.Bytes(), 0});

    GifWriter localCut(2, 2);
    localCut.Image(SolidImage(0, 0, 2, 2, 1));
    auto cutLocal = SolidImage(0, 0, 2, 2, 1);
    cutLocal.localTable = test::DistinctColors(128);
    // The offset of the second image, whose 10-byte descriptor plus 100 of its 384 local-table
    // bytes survive the cut; the first frame stays.
    const auto localAt = localCut.NextPosition();
    localCut.Image(cutLocal).Trailer();
    cases.push_back({"local_table_cut_short", Cut(localCut.Bytes(), localAt + 10 + 100), 1});

    // 19 bytes are the 13-byte header and the two-colour global table: one byte short of 20.
    cases.push_back({"shorter_than_20_bytes", Cut(whole, 19), 0});
    // The graphic control starts at 19; the cut keeps 4 of its 8 bytes, so no frame is complete.
    cases.push_back({"cut_inside_graphic_control", Cut(whole, 13 + 6 + 4), 0});

    // An application extension whose block size runs past the end of the file.
    auto runaway = ThreeFrames().Raw({0x21, 0xFF, 0xF0, 'N', 'E'}).Bytes();
    // Size 0xF0 claims 240 bytes where only 2 follow, and no trailer is written; the three earlier
    // frames are kept.
    cases.push_back({"application_block_past_the_end", runaway, 3});
    // A sub-block length that points past the end.
    auto skipPast = ThreeFrames().Raw({0x21, 0xFE, 0xFF, 'x'}).Bytes();
    // The comment extension's sub-block claims 255 bytes but 1 follows.
    cases.push_back({"sub_block_past_the_end", skipPast, 3});
    return cases;
}

class DamageTest : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamageTest, KeepsTheFramesCompletedBeforeTheDamage) {
    const Parsed parsed = Parse(GetParam().bytes);
    EXPECT_EQ(parsed.count, GetParam().frames);
    // The return value and the table's own count must match in every case.
    EXPECT_EQ(parsed.tables.FrameCount(), GetParam().frames);
}

INSTANTIATE_TEST_SUITE_P(Files, DamageTest, ::testing::ValuesIn(DamageCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GifParser, MissingFileAndFolderLoadNothing) {
    cGIFViewer viewer;
    // LoadGIF with a path returns 0 both for a missing file and for a folder.
    EXPECT_EQ(viewer.LoadGIF("/nonexistent/none.gif", 1, nullptr, 0), 0);
    test::TempFolder dir;
    ASSERT_TRUE(dir.ok());
    EXPECT_EQ(viewer.LoadGIF(dir.path(), 1, nullptr, 0), 0);
}

TEST(GifParser, ImageSizeIsHowFarTheFramesReachNotTheScreenSize) {
    GifWriter gif(500, 400);
    gif.Image(SolidImage(100, 50, 10, 10, 1)).Image(SolidImage(5, 20, 30, 3, 1)).Trailer();
    const Parsed parsed = Parse(gif.Bytes());
    // Width and height are the largest Left + Width and Top + Height: max(110, 35) = 110 and
    // max(60, 23) = 60; the 500 × 400 screen plays no part.
    EXPECT_EQ(parsed.tables.Width, 110);
    EXPECT_EQ(parsed.tables.Height, 60);
}

TEST(GifParser, FramesFarOutsideTheScreenKeepTheirUnsignedPositions) {
    GifWriter gif(2, 2);
    gif.Image(SolidImage(65535, 65000, 1, 2, 1)).Trailer();
    const Parsed parsed = Parse(gif.Bytes());
    ASSERT_EQ(parsed.count, 1);
    EXPECT_EQ(parsed.tables.Frames[0].Left, 65535);
    EXPECT_EQ(parsed.tables.Frames[0].Top, 65000);
    // 65535 + 1 and 65000 + 2: the extents go past 16 bits, and the frame is kept even though the
    // screen is 2 × 2.
    EXPECT_EQ(parsed.tables.Width, 65536);
    EXPECT_EQ(parsed.tables.Height, 65002);
}

// What a graphic control extension turns into.
struct ControlCase {
    const char* name;
    GraphicControl control;
    int delay;
    int disposal;
    int transparent;
    int transIndex;
    int hasRestorePrevious;
};

class ControlTest : public ::testing::TestWithParam<ControlCase> {};

TEST_P(ControlTest, FillsTheFrameRecord) {
    const ControlCase& c = GetParam();
    GifWriter gif(2, 2);
    gif.Control(c.control).Image(SolidImage(0, 0, 2, 2, 1)).Trailer();
    const Parsed parsed = Parse(gif.Bytes());
    ASSERT_EQ(parsed.count, 1);
    const FrameInfo& f = parsed.tables.Frames[0];
    // The delay is stored at ten times the file's value: 7 gives 70, and 65535 gives 655350.
    EXPECT_EQ(f.Delay, c.delay);
    // Only the two low bits of the disposal field are kept: 7 becomes 3 and 4 becomes 0.
    EXPECT_EQ(static_cast<int>(f.Disposal), c.disposal);
    EXPECT_EQ(f.Transparent, c.transparent);
    EXPECT_EQ(f.TransIndex, c.transIndex);
    // Only disposal 3 after masking sets HasRestorePrevious, so the case of 7 sets it too.
    EXPECT_EQ(parsed.tables.HasRestorePrevious, c.hasRestorePrevious);
}

INSTANTIATE_TEST_SUITE_P(
    Controls, ControlTest,
    ::testing::Values(
        ControlCase{"delay_7", {.delay = 7}, 70, 0, 0, 0, 0},
        ControlCase{"delay_max", {.delay = 65535}, 655350, 0, 0, 0, 0},
        ControlCase{"disposal_2", {.disposal = 2}, 0, 2, 0, 0, 0},
        ControlCase{"disposal_3", {.disposal = 3}, 0, 3, 0, 0, 1},
        ControlCase{"disposal_7_keeps_bits_2_and_3", {.disposal = 7}, 0, 3, 0, 0, 1},
        ControlCase{"disposal_4_keeps_bits_2_and_3", {.disposal = 4}, 0, 0, 0, 0, 0},
        ControlCase{"transparent", {.transparent = true, .transIndex = 5}, 0, 0, 1, 5, 0},
        // Without the flag the index byte is not read.
        ControlCase{"index_without_flag", {.transparent = false, .transIndex = 5}, 0, 0, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GifParser, AControlAppliesToTheNextImageOnlyAndALaterOneReplacesIt) {
    GifWriter gif(2, 2);
    gif.Control({.delay = 3}).Control({.delay = 4, .transparent = true, .transIndex = 1});
    // The second control is 8 bytes, so this is its offset; the frame's Position points at the
    // control that applies to it.
    const auto controlAt = gif.NextPosition() - 8;
    gif.Comment("between").Loop(2);
    // The comment and looping extensions in between neither drop the pending control nor become
    // part of the image block.
    const auto imageAt = gif.NextPosition();
    gif.Image(SolidImage(0, 0, 2, 2, 1));
    const auto secondAt = gif.NextPosition();
    gif.Image(SolidImage(0, 0, 2, 2, 1));
    gif.Control({.delay = 9}).Trailer();  // no image follows: no effect
    const Parsed parsed = Parse(gif.Bytes());
    ASSERT_EQ(parsed.count, 2);
    // The second control replaced the first: delay 4 gives 40, and its transparency applies.
    EXPECT_EQ(parsed.tables.Frames[0].Delay, 40);
    EXPECT_EQ(parsed.tables.Frames[0].Transparent, 1);
    EXPECT_EQ(parsed.tables.Frames[0].Position, controlAt);
    EXPECT_EQ(parsed.tables.ImageBlocks[0].Start, imageAt);
    EXPECT_EQ(parsed.tables.ImageBlocks[0].Length, secondAt - imageAt);
    EXPECT_EQ(parsed.tables.Frames[1].Delay, 0);
    EXPECT_EQ(parsed.tables.Frames[1].Transparent, 0);
    // Without a control, a frame's Position is the offset of its own image.
    EXPECT_EQ(parsed.tables.Frames[1].Position, secondAt);
    EXPECT_EQ(parsed.tables.LoopCount, 2u);
}

struct LoopCase {
    const char* name;
    std::vector<std::uint8_t> extension;
    std::uint32_t loopCount;
    int frames;
};

// Writes the extension into a throwaway writer and returns only the bytes added after that
// writer's header and table.
std::vector<std::uint8_t> AppBlock(const std::string& id, std::vector<std::uint8_t> data) {
    GifWriter none(1, 1);
    const auto before = none.Bytes().size();
    none.Application(id, data);
    return {none.Bytes().begin() + static_cast<std::ptrdiff_t>(before), none.Bytes().end()};
}

class LoopTest : public ::testing::TestWithParam<LoopCase> {};

TEST_P(LoopTest, ReadsTheLoopingExtension) {
    GifWriter gif(2, 2);
    gif.Raw(GetParam().extension).Image(SolidImage(0, 0, 2, 2, 1)).Trailer();
    const Parsed parsed = Parse(gif.Bytes());
    EXPECT_EQ(parsed.count, GetParam().frames);
    EXPECT_EQ(parsed.tables.LoopCount, GetParam().loopCount);
}

// The loop count is the little-endian 16-bit value after the first data byte, read only when the
// identifier matches in any case and the sub-block is 3 bytes: {7, 5, 1} gives 5 + 256 = 261.
// Other cases leave 0, and the image is still counted.
INSTANTIATE_TEST_SUITE_P(
    Loops, LoopTest,
    ::testing::Values(LoopCase{"zero", AppBlock("NETSCAPE2.0", {1, 0, 0}), 0, 1},
                      LoopCase{"max", AppBlock("NETSCAPE2.0", {1, 0xFF, 0xFF}), 65535, 1},
                      LoopCase{"lower_case", AppBlock("netscape2.0", {1, 5, 0}), 5, 1},
                      LoopCase{"identifier_not_checked", AppBlock("NETSCAPE2.0", {7, 5, 1}), 261,
                               1},
                      LoopCase{"other_application", AppBlock("ANIMEXTS1.0", {1, 5, 0}), 0, 1},
                      LoopCase{"sub_block_not_3", AppBlock("NETSCAPE2.0", {1, 5, 0, 9}), 0, 1},
                      LoopCase{"buffer_sub_block", AppBlock("NETSCAPE2.0", {2, 5, 0, 0, 0}), 0, 1},
                      LoopCase{"no_sub_block", AppBlock("NETSCAPE2.0", {}), 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GifParser, ColourTablesFillRowsInFileOrder) {
    // The fourth argument is the background index that BackgroundIndex reports.
    GifWriter gif(2, 2, {0x102030, 0x405060, 0x708090}, 2);
    auto local1 = SolidImage(0, 0, 2, 2, 1);
    local1.localTable = {0xAABBCC, 0xDDEEFF};
    auto local2 = SolidImage(0, 0, 2, 2, 1);
    local2.localTable = {0x010101, 0x020202, 0x030303, 0x040404, 0x050505};
    gif.Image(local1).Image(SolidImage(0, 0, 1, 1, 0)).Image(local2).Trailer();
    const Parsed parsed = Parse(gif.Bytes());
    ASSERT_EQ(parsed.count, 3);
    const GifTables& t = parsed.tables;
    // Row 0 holds the global table and each local table takes the next row in file order, so the
    // second frame without a local table uses row 0.
    EXPECT_EQ(t.PaletteRows(), 3);
    EXPECT_EQ(t.PaletteRow, 2);
    EXPECT_EQ(t.BackgroundIndex, 2);
    EXPECT_EQ(t.Frames[0].PaletteIndex, 1);
    EXPECT_EQ(t.Frames[1].PaletteIndex, 0);
    EXPECT_EQ(t.Frames[2].PaletteIndex, 2);
    EXPECT_EQ(t.PaletteRowData(0)[0], 0x102030u);
    EXPECT_EQ(t.PaletteRowData(0)[2], 0x708090u);
    // Three colours are written as a four-entry table, so entry 3 is a zero from the file; rows
    // are zero beyond the table's size.
    EXPECT_EQ(t.PaletteRowData(0)[3], 0u);  // the written table has 4 entries
    EXPECT_EQ(t.PaletteRowData(0)[4], 0u);  // beyond the table's size
    EXPECT_EQ(t.PaletteRowData(1)[1], 0xDDEEFFu);
    EXPECT_EQ(t.PaletteRowData(1)[2], 0u);
    // Five local colours become an eight-entry table: entry 4 is the fifth colour and entry 8 lies
    // past the table.
    EXPECT_EQ(t.PaletteRowData(2)[4], 0x050505u);
    EXPECT_EQ(t.PaletteRowData(2)[8], 0u);
}

TEST(GifParser, KeepsAtMostTheFrameLimit) {
    GifWriter gif(1, 1);
    const auto image = GifWriter(1, 1).Image(SolidImage(0, 0, 1, 1, 0)).Bytes();
    // Skips the 13-byte header and 6-byte global table, leaving one image block with no trailer to
    // repeat.
    const std::vector<std::uint8_t> block(image.begin() + 13 + 6, image.end());
    for (int i = 0; i < kMaxFrames + 20; ++i) gif.Raw(block);
    gif.Trailer();
    const Parsed parsed = Parse(gif.Bytes());
    // Images beyond kMaxFrames are not counted, and the file is still read.
    EXPECT_EQ(parsed.count, kMaxFrames);
    EXPECT_EQ(parsed.tables.FrameCount(), kMaxFrames);
}

}  // namespace
}  // namespace qf
