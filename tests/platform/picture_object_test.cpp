// Picture objects as callers hold them: who owns the bitmap, what kind of picture it is, and
// what saving it writes.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "gif/gif_writer.h"
#include "gif/rgba_image.h"
#include "platform/gdi_test_surfaces.h"
#include "platform/win32/handle_table.h"
#include "platform/win32/picture.h"
#include "support/temp_folder.h"

namespace win32 {
namespace {


// A 3 × 2 bitmap: an 8-bit DIB section with colours red, green, blue, white in a row pattern,
// or a 32-bit bitmap with the same colours.
HBITMAP MakeBitmap(bool indexed) {
    // Colours in index order 0 to 3: the 8-bit section's table is built from them, and the 32-bit
    // bitmap is painted with them.
    static constexpr COLORREF kColors[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255),
                                           RGB(255, 255, 255)};
    BITMAPINFO info;
    info.bmiHeader.biWidth = 3;
    info.bmiHeader.biHeight = 2;
    info.bmiHeader.biBitCount = indexed ? 8 : 32;
    for (int i = 0; i < 4; ++i) {
        // RGBQUAD stores blue, green, red, so each COLORREF is taken apart with the Get*Value
        // macros.
        info.bmiColors[i] = {GetBValue(kColors[i]), GetGValue(kColors[i]), GetRValue(kColors[i]), 0};
    }
    void* bits = nullptr;
    const HBITMAP bitmap = CreateDIBSection(0, &info, DIB_RGB_COLORS, &bits, 0, 0);
    const HDC dc = CreateCompatibleDC(0);
    const HGDIOBJ old = SelectObject(dc, bitmap);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            // Colour index (x + 2y) % 4: row 0 gets 0, 1, 2 and row 1 gets 2, 3, 0, so (1, 1) is
            // white and (2, 0) blue, as the save test checks.
            const int i = (x + 2 * y) % 4;
            if (indexed) {
                // Rows bottom-up: device row y is memory row 1 - y.
                static_cast<BYTE*>(bits)[(1 - y) * RowStride(3, 8) + x] = static_cast<BYTE>(i);
            } else {
                // A 32-bit bitmap has no table, so each colour is set through the DC that has the
                // bitmap selected.
                SetPixel(dc, x, y, kColors[i]);
            }
        }
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    return bitmap;
}

TEST(PictureObject, OwningPictureDeletesItsBitmapOtherwiseLeavesIt) {
    // The first memory DC of a process makes the stock objects it starts with; they live on.
    DeleteDC(CreateCompatibleDC(0));
    // Counted once the stock objects exist, so the later comparison covers only what this test
    // creates.
    const std::size_t before = LiveHandleCount();
    const HBITMAP owned = MakeBitmap(true);
    // An owning picture destroyed at once: its bitmap must be gone and the handle count back where
    // it was.
    Picture::FromBitmap(owned, true).reset();
    EXPECT_EQ(GetObjectType(owned), 0u);
    EXPECT_EQ(LiveHandleCount(), before);

    const HBITMAP kept = MakeBitmap(true);
    // A non-owning picture leaves the bitmap alive; the test deletes it itself.
    Picture::FromBitmap(kept, false).reset();
    EXPECT_EQ(GetObjectType(kept), OBJ_BITMAP);
    DeleteObject(kept);
    EXPECT_EQ(Picture::FromBitmap(kept, true), nullptr);  // no bitmap any more
}

class BitmapPictureTest : public ::testing::TestWithParam<bool> {};

TEST_P(BitmapPictureTest, SavesAsABmpFileThatShowsItsPixels) {
    const auto picture = Picture::FromBitmap(MakeBitmap(GetParam()), true);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Kind(), PictureKind::Bitmap);
    EXPECT_EQ(picture->Type(), PICTYPE_BITMAP);
    EXPECT_EQ(picture->Width(), 3);
    EXPECT_EQ(picture->Height(), 2);

    qf::test::TempFolder dir;
    ASSERT_TRUE(dir.ok());
    // The saved BMP is compared pixel by pixel with what Draw paints, for both the 8-bit and the
    // 32-bit source.
    ASSERT_TRUE(picture->SaveAsFile(dir / "picture.bmp"));
    const std::optional<qf::test::RgbaImage> saved = qf::test::ReadImageFile(dir / "picture.bmp");
    ASSERT_TRUE(saved.has_value());
    ASSERT_EQ(saved->width, 3);
    ASSERT_EQ(saved->height, 2);
    testing::MemorySurface drawn(3, 2);
    ASSERT_TRUE(picture->Draw(drawn.Dc(), 0, 0));
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            const COLORREF c = GetPixel(drawn.Dc(), x, y);
            // GetPixel gives red in the low byte; the value is repacked as 0xRRGGBB to compare
            // with the file's pixel, whose top byte is masked off.
            const std::uint32_t rgb = static_cast<std::uint32_t>(GetRValue(c)) << 16 |
                                      static_cast<std::uint32_t>(GetGValue(c)) << 8 | GetBValue(c);
            EXPECT_EQ(saved->At(x, y) & 0xFFFFFF, rgb) << x << "," << y;
        }
    }
    EXPECT_EQ(saved->At(1, 1) & 0xFFFFFF, 0xFFFFFFu);  // index 3: white
    EXPECT_EQ(saved->At(2, 0) & 0xFFFFFF, 0x0000FFu);  // index 2: blue
}

// true gives the 8-bit DIB section, false the 32-bit bitmap.
INSTANTIATE_TEST_SUITE_P(Depths, BitmapPictureTest, ::testing::Values(true, false),
                         [](const auto& info) { return std::string(info.param ? "8bit" : "32bit"); });

TEST(PictureObject, LoadedGifSavesTheVeryBytesItWasLoadedFrom) {
    qf::test::GifImage image = qf::test::SolidImage(0, 0, 2, 2, 0);
    image.pixels = {0, 1, 1, 0};
    const std::vector<std::uint8_t> bytes =
        qf::test::GifWriter(2, 2, {0x000000, 0xC86432}).Image(image).Trailer().Bytes();
    const auto picture = Picture::LoadFromBytes(bytes);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Kind(), PictureKind::LoadedGif);
    // A picture loaded from GIF bytes keeps them, and saving writes them back unchanged rather
    // than encoding again.
    EXPECT_EQ(picture->FileBytes(), bytes);
    qf::test::TempFolder dir;
    ASSERT_TRUE(dir.ok());
    ASSERT_TRUE(picture->SaveAsFile(dir / "picture.gif"));
    std::ifstream file(dir / "picture.gif", std::ios::binary);
    ASSERT_TRUE(file.is_open());
    EXPECT_EQ(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file),
                                        std::istreambuf_iterator<char>()),
              bytes);
    // Saving into a folder that does not exist fails instead of creating the folder.
    EXPECT_FALSE(picture->SaveAsFile(dir / "missing" / "folder" / "picture.gif"));
}

}  // namespace
}  // namespace win32
