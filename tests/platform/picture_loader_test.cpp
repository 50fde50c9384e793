// Decoding one-frame GIF streams into pictures, and rendering them into contexts.
#include <gtest/gtest.h>

#include <random>

#include "gif/gif_writer.h"
#include "platform/gdi_test_surfaces.h"
#include "platform/win32/handle_value.h"
#include "platform/win32/picture.h"

namespace win32 {
namespace {

using qf::test::GifImage;
using qf::test::GifWriter;
using testing::MemorySurface;

// One image on a logical screen, as the tests' GIF writer writes it.
struct OneImageGif {
    // Size of the logical screen; the loaded picture takes this size rather than the image's, as
    // the smaller-image test shows.
    int screenWidth = 0;
    int screenHeight = 0;
    // Global-table index that fills the screen wherever the image does not cover it.
    std::uint8_t background = 0;
    std::vector<std::uint32_t> globalColors;  // 0xRRGGBB; empty: none
    GifImage image;
    int transparent = -1;  // graphic control extension with this index

    // Writes the header, an optional graphic control extension, the one image and the trailer, in
    // that order. The extension comes before the image, so its transparent index applies to that
    // image.
    std::vector<std::uint8_t> Bytes() const {
        GifWriter gif(screenWidth, screenHeight, globalColors, background);
        if (transparent >= 0) {
            gif.Control({.transparent = true, .transIndex = static_cast<std::uint8_t>(transparent)});
        }
        return gif.Image(image).Trailer().Bytes();
    }
};

// A w x h image whose pixel (x, y) has index (x * 7 + y * 13) % modulo.
OneImageGif PatternStream(int w, int h, int modulo, std::vector<std::uint32_t> colors) {
    // The screen matches the image, so the image fills it exactly. For example, with modulo 64,
    // pixel (2, 1) gets index 2*7 + 1*13 = 27.
    OneImageGif s;
    s.screenWidth = w;
    s.screenHeight = h;
    s.globalColors = std::move(colors);
    s.image.width = w;
    s.image.height = h;
    // Pixels are pushed row by row, top row first, so pixel (x, y) sits at y * w + x; later tests
    // rely on this order when they overwrite the pixels vector.
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            s.image.pixels.push_back(static_cast<std::uint8_t>((x * 7 + y * 13) % modulo));
        }
    }
    return s;
}

// Each colour's green byte is 255 - i, so any count up to 256 gives colours that all differ; i = 1
// gives 0x25FE0B.
std::vector<std::uint32_t> DistinctColors(int count) {
    std::vector<std::uint32_t> colors;
    for (int i = 0; i < count; ++i) {
        colors.push_back(static_cast<std::uint32_t>((i * 37 % 256) << 16 | (255 - i) << 8 |
                                                    (i * 11 % 256)));
    }
    return colors;
}

// Colour j = (0, 0, j): the index table of the frame strip.
std::vector<std::uint32_t> IndexColors(int count = 256) {
    std::vector<std::uint32_t> colors;
    for (int j = 0; j < count; ++j) colors.push_back(static_cast<std::uint32_t>(j));
    return colors;
}

COLORREF Rgb(std::uint32_t c) {
    // COLORREF keeps red in its low byte, so the 0xRRGGBB value is split into bytes and rebuilt
    // with RGB; 0x25FE0B becomes RGB(0x25, 0xFE, 0x0B).
    return RGB(static_cast<BYTE>(c >> 16), static_cast<BYTE>(c >> 8), static_cast<BYTE>(c));
}

std::unique_ptr<Picture> Load(const std::vector<std::uint8_t>& bytes) {
    // A stream that does not decode gives null, which the tests check before using the picture.
    return Picture::LoadFromBytes(std::span<const BYTE>(bytes.data(), bytes.size()));
}

// Renders the whole picture upright, the way the frame strip is filled.
// The colour index the picture holds at (x, y), read from its DIB section's bottom-up rows.
BYTE IndexInPicture(const Picture& picture, int x, int y) {
    BITMAP b;
    // bmBits is filled here because the picture is a DIB section; one byte per pixel is read,
    // which suits the 8-bit pictures these tests load.
    GetObject(picture.Handle(), sizeof b, &b);
    // Image row 0 is the last row in memory: with a height of 3, y = 0 reads memory row 2.
    return static_cast<const BYTE*>(b.bmBits)[(b.bmHeight - 1 - y) * b.bmWidthBytes + x];
}

void RenderUpright(const Picture& picture, HDC dc, int x, int y) {
    // The source starts at the picture's height with a negative height, so rows are read top
    // first; a positive source height draws the picture upside down, as
    // SourceRectangleCountsUpFromTheBottom shows.
    ASSERT_TRUE(picture.Render(dc, x, y, picture.Width(), picture.Height(), 0, picture.Height(),
                               picture.Width(), -picture.Height(), nullptr));
}

// One decoding case: the image size, whether its rows are interlaced, and whether its colours come
// from a local table instead of the global one.
struct ExactCase {
    const char* name;
    int width;
    int height;
    bool interlace;
    bool local;
};

class PictureExact : public ::testing::TestWithParam<ExactCase> {};

TEST_P(PictureExact, EveryPixelGetsExactlyItsTableColour) {
    const ExactCase c = GetParam();
    const auto colors = DistinctColors(64);
    // In the local case the global table holds only two colours, so any pixel of index 2 or more
    // comes out right only if the local table is used; modulo 64 uses all 64 entries.
    OneImageGif s = PatternStream(c.width, c.height, 64, c.local ? DistinctColors(2) : colors);
    s.image.interlaced = c.interlace;
    if (c.local) s.image.localTable = colors;
    const auto picture = Load(s.Bytes());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Width(), c.width);
    EXPECT_EQ(picture->Height(), c.height);
    EXPECT_EQ(picture->Type(), PICTYPE_BITMAP);

    // The surface is two columns and one row larger than the picture, which is drawn at (2, 1);
    // this leaves a margin that must stay unpainted.
    MemorySurface dest(c.width + 2, c.height + 1);
    RenderUpright(*picture, dest.Dc(), 2, 1);
    for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) {
            // The expected colour comes from the same pattern formula the stream was built with,
            // so every pixel is checked against exactly its table entry.
            const std::uint32_t want = colors[static_cast<std::size_t>((x * 7 + y * 13) % 64)];
            ASSERT_EQ(GetPixel(dest.Dc(), x + 2, y + 1), Rgb(want))
                << x << "," << y;
        }
    }
    EXPECT_EQ(GetPixel(dest.Dc(), 1, 1), RGB(0, 0, 0));  // nothing drawn left of the picture
}

// Interlaced heights of 19 and 40 reach rows of all four interlace passes; one_pixel covers the
// smallest possible image.
INSTANTIATE_TEST_SUITE_P(Streams, PictureExact,
                         ::testing::Values(ExactCase{"plain", 13, 9, false, false},
                                           ExactCase{"interlaced", 11, 19, true, false},
                                           ExactCase{"local_table", 8, 5, false, true},
                                           ExactCase{"one_pixel", 1, 1, false, false},
                                           ExactCase{"tall_interlaced", 3, 40, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PictureIndices, IndexTableStreamLandsOnItsIndicesInAnEightBitSection) {
    // The frame strip's way: the stream carries colour j = (0, 0, j), the section the same
    // table, so each pixel ends up holding its index.
    OneImageGif s = PatternStream(30, 7, 256, IndexColors());
    // Indices i * 5 % 256 spread over the 256-entry table. Pixel (x, y) is entry y * 30 + x, so
    // (3, 1) holds 33 * 5 = 165.
    for (std::size_t i = 0; i < s.image.pixels.size(); ++i) {
        s.image.pixels[i] = static_cast<std::uint8_t>(i * 5 % 256);
    }
    const auto picture = Load(s.Bytes());
    ASSERT_NE(picture, nullptr);
    std::initializer_list<COLORREF> none{};
    // A surface with no colours of its own. Its table is set next so that entry j is blue j, the
    // very colour the stream gives index j, so each drawn pixel can only match its own index.
    MemorySurface strip(40, 9, none);
    std::vector<RGBQUAD> index(256);
    for (int j = 0; j < 256; ++j) index[j] = RGBQUAD{static_cast<BYTE>(j), 0, 0, 0};
    SetDIBColorTable(strip.Dc(), 0, 256, index.data());

    // Drawn ten columns in, so column 9 can show that nothing spills left of the picture.
    RenderUpright(*picture, strip.Dc(), 10, 0);
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 30; ++x) {
            ASSERT_EQ(strip.Index(10 + x, y), (y * 30 + x) * 5 % 256) << x << "," << y;
        }
    }
    // Column 9 lies just left of the picture and keeps index 0.
    EXPECT_EQ(strip.Index(9, 0), 0);
    EXPECT_EQ(strip.Index(10, 8), 0);  // rows under the picture stay 0
}

TEST(PictureIndices, SignatureInAnyLetterCaseDecodes) {
    OneImageGif s = PatternStream(4, 2, 256, IndexColors());
    for (std::size_t i = 0; i < s.image.pixels.size(); ++i) s.image.pixels[i] = static_cast<std::uint8_t>(i + 1);
    // The six bytes overwritten below are the signature and version, so only their letter case
    // differs from what the writer produced.
    for (const char* signature : {"gif89a", "Gif87A"}) {
        SCOPED_TRACE(signature);
        auto bytes = s.Bytes();
        std::copy_n(signature, 6, bytes.begin());
        const auto picture = Load(bytes);
        ASSERT_NE(picture, nullptr);
        std::initializer_list<COLORREF> none{};
        MemorySurface strip(4, 2, none);
        std::vector<RGBQUAD> index(256);
        for (int j = 0; j < 256; ++j) index[j] = RGBQUAD{static_cast<BYTE>(j), 0, 0, 0};
        SetDIBColorTable(strip.Dc(), 0, 256, index.data());
        RenderUpright(*picture, strip.Dc(), 0, 0);
        // In a 4-wide image, pixel (3, 1) is entry 7, and it was given index 8.
        EXPECT_EQ(strip.Index(3, 1), 8);
    }
}

TEST(PictureIndices, SmallLocalTableGivesSmallIndices) {
    // The global table has 256 entries, but the image brings a 4-entry local table; the picture's
    // section must store the stream's indices 0 to 3 unchanged.
    OneImageGif s = PatternStream(6, 4, 4, IndexColors());
    s.image.localTable = IndexColors(4);
    const auto picture = Load(s.Bytes());
    ASSERT_NE(picture, nullptr);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) ASSERT_EQ(IndexInPicture(*picture, x, y), (x * 7 + y * 13) % 4);
    }
}

TEST(PictureRender, SourceRectangleCountsUpFromTheBottom) {
    OneImageGif s = PatternStream(2, 3, 6, DistinctColors(6));
    // Rows top first: (0, 1), (2, 3), (4, 5).
    s.image.pixels = {0, 1, 2, 3, 4, 5};
    const auto colors = DistinctColors(6);
    const auto picture = Load(s.Bytes());
    ASSERT_NE(picture, nullptr);
    MemorySurface dest(2, 3);
    // Source y 0 with a positive height is the picture upside down.
    ASSERT_TRUE(picture->Render(dest.Dc(), 0, 0, 2, 3, 0, 0, 2, 3, nullptr));
    const auto rgb = [&](int i) { return Rgb(colors[i]); };
    // Drawn upside down, the top-left shows index 4 from the bottom row, and (1, 2) shows index 1
    // from the top row.
    EXPECT_EQ(GetPixel(dest.Dc(), 0, 0), rgb(4));
    EXPECT_EQ(GetPixel(dest.Dc(), 1, 2), rgb(1));
    // The bottom row alone, upright, stretched to two rows.
    ASSERT_TRUE(picture->Render(dest.Dc(), 0, 0, 2, 2, 0, 1, 2, -1, nullptr));
    // Source y 1 with height -1 selects the bottom row alone, which both destination rows then
    // show.
    EXPECT_EQ(GetPixel(dest.Dc(), 0, 0), rgb(4));
    EXPECT_EQ(GetPixel(dest.Dc(), 1, 1), rgb(5));
    // Rendering onto an arbitrary handle value rather than a created device context returns false.
    EXPECT_FALSE(picture->Render(HandleFromValue<HDC>(0xBAD), 0, 0, 2, 3, 0, 3, 2, -3, nullptr));
}

TEST(PictureRender, TransparentIndexLeavesTheDestinationAlone) {
    OneImageGif s = PatternStream(3, 1, 3, DistinctColors(4));
    // The middle pixel uses index 2, the transparent one, so it must keep the fill while its
    // neighbours take colours 0 and 1.
    s.image.pixels = {0, 2, 1};
    s.transparent = 2;
    const auto picture = Load(s.Bytes());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->TransparentIndex(), 2);
    MemorySurface dest(3, 1);
    dest.Fill(RGB(1, 2, 3));
    RenderUpright(*picture, dest.Dc(), 0, 0);
    const auto colors = DistinctColors(4);
    EXPECT_EQ(GetPixel(dest.Dc(), 0, 0), Rgb(colors[0]));
    EXPECT_EQ(GetPixel(dest.Dc(), 1, 0), RGB(1, 2, 3));
    EXPECT_EQ(GetPixel(dest.Dc(), 2, 0), Rgb(colors[1]));
}

TEST(PictureLoad, ImageSmallerThanTheScreenSitsOnTheBackground) {
    // A 2 x 2 image at (1, 1) on a 4 x 3 screen whose background is index 3. The picture covers
    // the whole screen, so (0, 0) and (3, 2) fall outside the image and read 3, while (1, 1) and
    // (2, 2) read 1.
    OneImageGif s = PatternStream(2, 2, 1, DistinctColors(4));
    s.screenWidth = 4;
    s.screenHeight = 3;
    s.background = 3;
    s.image.left = 1;
    s.image.top = 1;
    s.image.pixels = {1, 1, 1, 1};
    const auto picture = Load(s.Bytes());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Width(), 4);
    EXPECT_EQ(picture->Height(), 3);
    EXPECT_EQ(IndexInPicture(*picture, 0, 0), 3);
    EXPECT_EQ(IndexInPicture(*picture, 1, 1), 1);
    EXPECT_EQ(IndexInPicture(*picture, 2, 2), 1);
    EXPECT_EQ(IndexInPicture(*picture, 3, 2), 3);
}

TEST(PictureLoad, WrappedBitmapRendersAndIsDeletedWithThePicture) {
    // A screen-compatible bitmap, filled by copying from a painted surface through a temporary DC;
    // the DC's old selection is restored before the DC is deleted.
    const HBITMAP bitmap = testing::CreateScreenBitmap(2, 2);
    {
        MemorySurface source(2, 2);
        source.Fill(RGB(5, 6, 7));
        const HDC dc = CreateCompatibleDC(0);
        const HGDIOBJ old = SelectObject(dc, bitmap);
        BitBlt(dc, 0, 0, 2, 2, source.Dc(), 0, 0, SRCCOPY);
        SelectObject(dc, old);
        DeleteDC(dc);
    }
    {
        // Passing true hands the bitmap to the picture, which keeps that very handle and deletes
        // it when the picture is destroyed at the end of this block.
        const auto picture = Picture::FromBitmap(bitmap, true);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->Handle(), bitmap);
        MemorySurface dest(2, 2);
        RenderUpright(*picture, dest.Dc(), 0, 0);
        EXPECT_EQ(GetPixel(dest.Dc(), 1, 1), RGB(5, 6, 7));
    }
    // GetObjectType returns 0 for a handle that no longer names an object.
    EXPECT_EQ(GetObjectType(bitmap), 0u);
    EXPECT_EQ(Picture::FromBitmap(HandleFromValue<HBITMAP>(0xBAD), true), nullptr);
}

TEST(PictureLoad, HostileStreamsFailCleanly) {
    // A 16 x 16 stream with a 16-entry global table: 6 bytes of signature, a 7-byte screen
    // descriptor, then 48 bytes of table.
    const auto valid = PatternStream(16, 16, 16, DistinctColors(16)).Bytes();
    std::vector<std::vector<std::uint8_t>> streams;
    streams.push_back({});
    streams.push_back({'G', 'I', 'F'});
    // Signature plus a 1 x 1 screen descriptor with no table, followed straight by the trailer
    // byte 0x3B, so there is no image.
    streams.push_back({'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, 0x3B});  // no image
    for (std::size_t cut :
         {std::size_t{6}, std::size_t{13}, std::size_t{20}, valid.size() / 2, valid.size() - 3}) {
        streams.emplace_back(valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(cut));
    }
    // A screen of 65535 x 65535 must be refused before any allocation of that size.
    auto huge = valid;
    // Bytes 6 to 9 hold the little-endian screen width and height.
    huge[6] = huge[7] = huge[8] = huge[9] = 0xFF;
    streams.push_back(huge);
    // Neither a global nor a local colour table.
    // (Dropped from a valid stream: its 16-entry global table.)
    auto tableless = valid;
    // Bit 7 of the descriptor's packed byte flags a global table. Clearing it and removing the
    // table's 16 * 3 bytes at offset 13 leaves a stream with no colour table at all.
    tableless[10] &= 0x7F;
    tableless.erase(tableless.begin() + 13, tableless.begin() + 13 + 48);
    streams.push_back(tableless);
    // Noise after a valid header and random bytes.
    std::mt19937 random(1234);
    for (int i = 0; i < 50; ++i) {
        auto noisy = valid;
        // Bytes before 30 keep the signature, the screen descriptor and the start of the table, so
        // a noisy stream that still decodes keeps its 16 x 16 size. After that, about one byte in
        // four is replaced.
        for (std::size_t k = 30; k < noisy.size(); ++k) {
            if (random() % 4 == 0) noisy[k] = static_cast<std::uint8_t>(random());
        }
        noisy.resize(noisy.size() - 1 - random() % 8);  // and always short of its end
        streams.push_back(noisy);
    }
    for (const auto& stream : streams) {
        const auto picture = Load(stream);
        if (picture) {
            // Noise may still decode (the decoder tolerates odd codes); it must be well-formed.
            EXPECT_EQ(picture->Width(), 16);
            EXPECT_EQ(picture->Height(), 16);
        }
    }
    // The first ten streams are the empty one, the bare signature, the imageless one, the five
    // cuts, the huge screen and the tableless one; each must fail, while noisy streams may either
    // fail or decode.
    for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(Load(streams[i]), nullptr) << i;
    EXPECT_NE(Load(valid), nullptr);
}

}  // namespace
}  // namespace win32
