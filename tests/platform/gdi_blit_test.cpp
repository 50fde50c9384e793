// Block transfers, raster operations, colour conversion, stretching and fills.
#include <gtest/gtest.h>

#include <vector>

#include "platform/gdi_test_surfaces.h"
#include "platform/win32/handle_value.h"
#include "support/wine.h"

namespace win32 {
namespace {

using testing::MemorySurface;

// The expected colour is the operation applied channel by channel; for SRCAND, red 0xF0 & 0x33 =
// 0x30, green 0xF0 & 0xCC = 0xC0, blue 0x0F & 0x55 = 0x05, giving RGB(0x30, 0xC0, 0x05).
struct RopCase {
    const char* name;
    DWORD rop;
    COLORREF expected;  // for destination 0xF0F00F (as r, g, b) and source 0x33CC55
};

class RasterOps : public ::testing::TestWithParam<RopCase> {};

// Only the 2 x 1 block at (1, 1) is blitted. Both of its pixels must take the result, and the four
// pixels bordering it on the left, right, top and bottom must keep the destination colour, which
// shows the operation stops at the rectangle.
TEST_P(RasterOps, CombineSourceAndDestinationInsideTheRectangleOnly) {
    MemorySurface dest(4, 3);
    MemorySurface source(4, 3);
    dest.Fill(RGB(0xF0, 0xF0, 0x0F));
    source.Fill(RGB(0x33, 0xCC, 0x55));
    ASSERT_NE(BitBlt(dest.Dc(), 1, 1, 2, 1, source.Dc(), 0, 0, GetParam().rop), 0);
    EXPECT_EQ(GetPixel(dest.Dc(), 1, 1), GetParam().expected);
    EXPECT_EQ(GetPixel(dest.Dc(), 2, 1), GetParam().expected);
    for (auto [x, y] : {std::pair{0, 1}, {3, 1}, {1, 0}, {2, 2}}) {
        EXPECT_EQ(GetPixel(dest.Dc(), x, y), RGB(0xF0, 0xF0, 0x0F)) << x << "," << y;
    }
}

// The name generator turns each case's name into the instance name, so a failure reads as
// All/RasterOps...invert rather than as a bare index.
INSTANTIATE_TEST_SUITE_P(All, RasterOps,
                         ::testing::Values(RopCase{"copy", SRCCOPY, RGB(0x33, 0xCC, 0x55)},
                                           RopCase{"and", SRCAND, RGB(0x30, 0xC0, 0x05)},
                                           RopCase{"paint", SRCPAINT, RGB(0xF3, 0xFC, 0x5F)},
                                           RopCase{"invert", SRCINVERT, RGB(0xC3, 0x3C, 0x5A)},
                                           RopCase{"black", BLACKNESS, RGB(0, 0, 0)},
                                           RopCase{"white", WHITENESS, RGB(255, 255, 255)}),
                         [](const auto& info) { return std::string(info.param.name); });

// A handle value that was never created must make BitBlt return 0 whether it stands for the source
// or the destination.
TEST(BitBlt, UnknownRasterOperationOrContextFails) {
    MemorySurface dest(2, 2);
#ifndef _WIN32
    // Windows knows all 256 raster operations (this one leaves the destination); the stand-in
    // only those the program uses.
    EXPECT_EQ(BitBlt(dest.Dc(), 0, 0, 2, 2, dest.Dc(), 0, 0, 0x00AA0029), 0);
#endif
    EXPECT_EQ(BitBlt(dest.Dc(), 0, 0, 2, 2, HandleFromValue<HDC>(0xDEADBEEF), 0, 0, SRCCOPY), 0);
    EXPECT_EQ(BitBlt(HandleFromValue<HDC>(0xDEADBEEF), 0, 0, 2, 2, dest.Dc(), 0, 0, SRCCOPY), 0);
#ifndef _WIN32
    // The stand-ins' screen context has no pixels to draw into; Windows' screen has.
    const HDC screen = GetDC(0);
    EXPECT_EQ(BitBlt(screen, 0, 0, 2, 2, dest.Dc(), 0, 0, SRCCOPY), 0);
    ReleaseDC(0, screen);
#endif
}

// Pixel (2, 0) is never set, so it keeps index 0 and draws entry 0, black. The set indices 1 and 2
// draw their table colours, not their index values.
TEST(BitBlt, EightBitSourceIntoColourGoesThroughTheSourceColourTable) {
    MemorySurface strip(3, 2, {RGB(0, 0, 0), RGB(10, 20, 30), RGB(200, 100, 50)});
    strip.SetIndex(0, 0, 1);
    strip.SetIndex(1, 0, 2);
    strip.SetIndex(2, 1, 2);
    MemorySurface dest(3, 2);
    ASSERT_NE(BitBlt(dest.Dc(), 0, 0, 3, 2, strip.Dc(), 0, 0, SRCCOPY), 0);
    EXPECT_EQ(GetPixel(dest.Dc(), 0, 0), RGB(10, 20, 30));
    EXPECT_EQ(GetPixel(dest.Dc(), 1, 0), RGB(200, 100, 50));
    EXPECT_EQ(GetPixel(dest.Dc(), 2, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dest.Dc(), 2, 1), RGB(200, 100, 50));

    // A new colour table changes what the same indices draw.
    const RGBQUAD swapped[3] = {{0, 0, 0, 0}, {1, 2, 3, 0}, {4, 5, 6, 0}};
    // RGBQUAD lists blue, green, red, so {1, 2, 3} reads back as RGB(3, 2, 1). Only the colour
    // table changes here; the indices are the ones from the first blit.
    SetDIBColorTable(strip.Dc(), 0, 3, swapped);
    BitBlt(dest.Dc(), 0, 0, 3, 2, strip.Dc(), 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(dest.Dc(), 0, 0), RGB(3, 2, 1));
    EXPECT_EQ(GetPixel(dest.Dc(), 1, 0), RGB(6, 5, 4));
}

// The way transparent frames are drawn: a mask copy with SRCAND (transparent index white,
// all else black), then the frame with SRCPAINT (transparent index black).
TEST(BitBlt, MaskAndPaintLeaveTransparentPixelsShowingTheBackground) {
    // The pixels hold indices 1, 2 and 3. Only the colour table changes between the two passes.
    constexpr BYTE kTransparent = 2;
    MemorySurface frame(3, 1, {});
    frame.SetIndex(0, 0, 1);
    frame.SetIndex(1, 0, kTransparent);
    frame.SetIndex(2, 0, 3);
    MemorySurface back(3, 1);
    back.Fill(RGB(90, 80, 70));

    // Every entry but the transparent one is black. ANDing with white leaves the background under
    // the transparent pixel, and ANDing with black clears the other two pixels to 0.
    std::vector<RGBQUAD> mask(256);
    mask[kTransparent] = RGBQUAD{255, 255, 255, 0};
    SetDIBColorTable(frame.Dc(), 0, 256, mask.data());
    BitBlt(back.Dc(), 0, 0, 3, 1, frame.Dc(), 0, 0, SRCAND);
    std::vector<RGBQUAD> palette(256);
    palette[1] = RGBQUAD{1, 1, 250, 0};
    palette[3] = RGBQUAD{250, 1, 1, 0};
    // The transparent entry stays black, so ORing leaves the kept background as it is. The cleared
    // pixels take their palette colour; entry 1 is blue 1, green 1, red 250, which is RGB(250, 1,
    // 1).
    SetDIBColorTable(frame.Dc(), 0, 256, palette.data());
    BitBlt(back.Dc(), 0, 0, 3, 1, frame.Dc(), 0, 0, SRCPAINT);

    EXPECT_EQ(GetPixel(back.Dc(), 0, 0), RGB(250, 1, 1));
    EXPECT_EQ(GetPixel(back.Dc(), 1, 0), RGB(90, 80, 70));
    EXPECT_EQ(GetPixel(back.Dc(), 2, 0), RGB(1, 1, 250));
}

TEST(BitBlt, BetweenEightBitSectionsCopiesIndicesOnlyUnderTheSameTable) {
    // Entries 1 and 2 share a colour: only a copy of the indices keeps them apart.
    MemorySurface source(3, 1, {RGB(0, 0, 0), RGB(5, 5, 5), RGB(5, 5, 5)});
    MemorySurface same(3, 1, {RGB(0, 0, 0), RGB(5, 5, 5), RGB(5, 5, 5)});
    MemorySurface other(3, 1, {RGB(5, 5, 5), RGB(0, 0, 0)});
    // Source indices are 2, 1, 0 from left to right. Entries 1 and 2 both draw (5, 5, 5), so only
    // an index copy keeps them apart.
    for (int x = 0; x < 3; ++x) source.SetIndex(x, 0, static_cast<BYTE>(2 - x));
    ASSERT_NE(BitBlt(same.Dc(), 0, 0, 3, 1, source.Dc(), 0, 0, SRCCOPY), 0);
    ASSERT_NE(BitBlt(other.Dc(), 0, 0, 3, 1, source.Dc(), 0, 0, SRCCOPY), 0);
    EXPECT_EQ(same.Index(0, 0), 2);
    EXPECT_EQ(same.Index(1, 0), 1);
    EXPECT_EQ(same.Index(2, 0), 0);
    // A different table takes each colour's first match in it.
    EXPECT_EQ(other.Index(0, 0), 0);
    EXPECT_EQ(other.Index(1, 0), 0);
    EXPECT_EQ(other.Index(2, 0), 1);
}

// (250, 5, 5) is nearest entry 1, (255, 0, 0). (0, 0, 200) matches entry 3 exactly, even though
// entry 2, (0, 0, 255), also lies close.
TEST(BitBlt, ColourIntoEightBitTakesTheNearestTableEntry) {
    MemorySurface source(2, 1);
    SetPixel(source.Dc(), 0, 0, RGB(250, 5, 5));
    SetPixel(source.Dc(), 1, 0, RGB(0, 0, 200));
    MemorySurface dest(2, 1, {RGB(0, 0, 0), RGB(255, 0, 0), RGB(0, 0, 255), RGB(0, 0, 200)});
    BitBlt(dest.Dc(), 0, 0, 2, 1, source.Dc(), 0, 0, SRCCOPY);
    EXPECT_EQ(dest.Index(0, 0), 1);
    EXPECT_EQ(dest.Index(1, 0), 3);  // exact match beats a near one
}

// Each source pixel has red x * 10 + y, so a red value tells which source pixel landed where.
TEST(BitBlt, ClipsToBothSurfaces) {
    MemorySurface source(3, 3);
    MemorySurface dest(3, 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) SetPixel(source.Dc(), x, y, RGB(x * 10 + y, 1, 1));
    }
    dest.Fill(RGB(7, 7, 7));
    // Starts left of and above the destination, and runs past the source's end.
    ASSERT_NE(BitBlt(dest.Dc(), -1, -1, 5, 5, source.Dc(), 0, 0, SRCCOPY), 0);
    // The blit starts at (-1, -1), so destination (0, 0) takes source (1, 1), red 11. Destination
    // (1, 1) takes source (2, 2), red 22. Destination (2, 2) and (2, 0) would need source column
    // 3, which does not exist, so they keep 7.
    EXPECT_EQ(GetPixel(dest.Dc(), 0, 0), RGB(11, 1, 1));
    EXPECT_EQ(GetPixel(dest.Dc(), 1, 1), RGB(22, 1, 1));
    EXPECT_EQ(GetPixel(dest.Dc(), 2, 2), RGB(7, 7, 7));  // source had nothing for it
    EXPECT_EQ(GetPixel(dest.Dc(), 2, 0), RGB(7, 7, 7));
    // Entirely outside: nothing happens, and that is no failure.
    EXPECT_NE(BitBlt(dest.Dc(), 10, 10, 2, 2, source.Dc(), 0, 0, SRCCOPY), 0);
    EXPECT_NE(BitBlt(dest.Dc(), 0, 0, 2, 2, source.Dc(), -5, 0, SRCCOPY), 0);
    EXPECT_EQ(GetPixel(dest.Dc(), 0, 0), RGB(11, 1, 1));
}

// Row 0 holds indices 1 to 5 and is copied one pixel to the right. A copy that wrote before it
// read would smear to {1, 1, 1, 1, 1}; reading the original pixels gives {1, 1, 2, 3, 4}.
TEST(BitBlt, OverlappingCopyWithinOneSurfaceReadsTheOriginalPixels) {
    MemorySurface surface(5, 2, {});
    for (int x = 0; x < 5; ++x) surface.SetIndex(x, 0, static_cast<BYTE>(x + 1));
    ASSERT_NE(BitBlt(surface.Dc(), 1, 0, 4, 2, surface.Dc(), 0, 0, SRCCOPY), 0);
    const BYTE expected[5] = {1, 1, 2, 3, 4};
    for (int x = 0; x < 5; ++x) EXPECT_EQ(surface.Index(x, 0), expected[x]) << x;
    // The surface is 2 rows high and this copy starts at row 0, so the 5 x 1 block is row 0 copied
    // into row 1 of the same surface.
    ASSERT_NE(BitBlt(surface.Dc(), 0, 1, 5, 1, surface.Dc(), 0, 0, SRCCOPY), 0);
    for (int x = 0; x < 5; ++x) EXPECT_EQ(surface.Index(x, 1), expected[x]) << x;
}

// One row of grey levels stretched to another width.
std::vector<int> StretchRow(std::vector<int> levels, int destWidth, int mode, bool mirror = false) {
    const int n = static_cast<int>(levels.size());
    MemorySurface source(n, 1);
    for (int x = 0; x < n; ++x) {
        const BYTE v = static_cast<BYTE>(levels[x]);
        SetPixel(source.Dc(), x, 0, RGB(v, v, v));
    }
    MemorySurface dest(destWidth, 1);
    SetStretchBltMode(dest.Dc(), mode);
    const BOOL ok =
        mirror ? StretchBlt(dest.Dc(), destWidth - 1, 0, -destWidth, 1, source.Dc(), 0, 0, n, 1,
                            SRCCOPY)
               : StretchBlt(dest.Dc(), 0, 0, destWidth, 1, source.Dc(), 0, 0, n, 1, SRCCOPY);
    EXPECT_NE(ok, 0);
    std::vector<int> out;
    for (int x = 0; x < destWidth; ++x) out.push_back(GetRValue(GetPixel(dest.Dc(), x, 0)));
    return out;
}

TEST(StretchBlt, HalftoneAveragesTheSourceAreaUnderEachPixel) {
    if (qf::test::RunningUnderWine()) {
        GTEST_SKIP() << "Wine's HALFTONE picks source pixels instead of averaging them";
    }
    // Each destination pixel covers 1.5 source pixels. Pixel 0 is (30 + 0.5 * 60) / 1.5 = 40, and
    // pixel 1 is (0.5 * 60 + 90) / 1.5 = 80. For {0, 255} into one pixel, the mean 127.5 rounds to
    // 128.
    EXPECT_EQ(StretchRow({30, 60, 90}, 2, HALFTONE), (std::vector<int>{40, 80}));
    EXPECT_EQ(StretchRow({0, 100, 200, 40}, 2, HALFTONE), (std::vector<int>{50, 120}));
    EXPECT_EQ(StretchRow({0, 255}, 1, HALFTONE), (std::vector<int>{128}));
    EXPECT_EQ(StretchRow({0, 90}, 3, HALFTONE), (std::vector<int>{0, 45, 90}));
}

// Source and destination walked together as GDI walks them: on a shrink, destination pixel
// 0 takes source pixels 0 and 1, pixel 1 takes pixel 2.
TEST(StretchBlt, OtherModesPickOrMergeTheSourcePixelsOfEachDestinationPixel) {
    // BLACKONWHITE ANDs the merged pixels, 30 & 60 = 28; WHITEONBLACK ORs them, 30 | 60 = 62;
    // COLORONCOLOR keeps source pixel 1, which is 60. An enlargement repeats each pixel, and the
    // mirrored case reverses the row.
    EXPECT_EQ(StretchRow({30, 60, 90}, 2, COLORONCOLOR), (std::vector<int>{60, 90}));
    EXPECT_EQ(StretchRow({30, 60, 90}, 2, BLACKONWHITE), (std::vector<int>{30 & 60, 90}));
    EXPECT_EQ(StretchRow({30, 60, 90}, 2, WHITEONBLACK), (std::vector<int>{30 | 60, 90}));
    EXPECT_EQ(StretchRow({10, 20}, 4, COLORONCOLOR), (std::vector<int>{10, 10, 20, 20}));
    EXPECT_EQ(StretchRow({10, 20, 30}, 3, COLORONCOLOR, true), (std::vector<int>{30, 20, 10}));
}

// The left destination pixel averages the 2 x 2 checker of two white and two black pixels: 127.5,
// which rounds to 128.
TEST(StretchBlt, HalftoneAveragesInTwoDimensionsFromAnEightBitSource) {
    if (qf::test::RunningUnderWine()) {
        GTEST_SKIP() << "Wine's HALFTONE picks source pixels instead of averaging them";
    }
    // 4 x 2 indices: a black/white checker in the left half, all white on the right.
    MemorySurface source(4, 2, {RGB(0, 0, 0), RGB(255, 255, 255), RGB(200, 40, 0)});
    source.SetIndex(0, 0, 1);
    source.SetIndex(1, 1, 1);
    source.SetIndex(2, 0, 2);
    source.SetIndex(3, 0, 2);
    source.SetIndex(2, 1, 2);
    source.SetIndex(3, 1, 1);
    MemorySurface dest(2, 1);
    // SetStretchBltMode returns the mode it replaces, so this checks that a fresh context starts
    // in BLACKONWHITE.
    EXPECT_EQ(SetStretchBltMode(dest.Dc(), HALFTONE), BLACKONWHITE);
    EXPECT_EQ(GetStretchBltMode(dest.Dc()), HALFTONE);
    ASSERT_NE(StretchBlt(dest.Dc(), 0, 0, 2, 1, source.Dc(), 0, 0, 4, 2, SRCCOPY), 0);
    EXPECT_EQ(GetPixel(dest.Dc(), 0, 0), RGB(128, 128, 128));
    // Three of (200, 40, 0) and one white: (855 / 4, 375 / 4, 255 / 4) rounded.
    EXPECT_EQ(GetPixel(dest.Dc(), 1, 0), RGB(214, 94, 64));
}

// At equal sizes no averaging happens, even under HALFTONE. SRCAND with black (index 0) clears
// pixel (0, 0), and SRCAND with white (index 1 at (1, 1)) leaves the destination colour.
TEST(StretchBlt, EqualSizesCopyExactlyAndRasterOpsApply) {
    MemorySurface source(2, 2, {RGB(0, 0, 0), RGB(255, 255, 255)});
    source.SetIndex(1, 1, 1);
    MemorySurface dest(2, 2);
    dest.Fill(RGB(10, 200, 30));
    SetStretchBltMode(dest.Dc(), HALFTONE);
    ASSERT_NE(StretchBlt(dest.Dc(), 0, 0, 2, 2, source.Dc(), 0, 0, 2, 2, SRCAND), 0);
    EXPECT_EQ(GetPixel(dest.Dc(), 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dest.Dc(), 1, 1), RGB(10, 200, 30));
    // Stretched SRCAND uses the same operation.
    dest.Fill(RGB(10, 200, 30));
    // The 1 x 1 source is the white pixel at (1, 1), spread over all 2 x 2, so every destination
    // pixel keeps its colour.
    ASSERT_NE(StretchBlt(dest.Dc(), 0, 0, 2, 2, source.Dc(), 1, 1, 1, 1, SRCAND), 0);
    EXPECT_EQ(GetPixel(dest.Dc(), 0, 1), RGB(10, 200, 30));
}

TEST(StretchBlt, FailsForMissingContextsAndDrawsNothingForEmptyExtents) {
    MemorySurface surface(2, 2);
    // A bad source handle fails the call outright.
    EXPECT_EQ(StretchBlt(surface.Dc(), 0, 0, 2, 2, HandleFromValue<HDC>(0xBAD), 0, 0, 1, 1, SRCCOPY), 0);
    // Nothing to draw, and still a success.
    SetPixel(surface.Dc(), 0, 0, RGB(7, 8, 9));
    // A zero source width, and a source block at (5, 5) outside the 2 x 2 surface, both leave
    // nothing to draw. Each call returns non-zero, and (1, 1) stays black.
    EXPECT_NE(StretchBlt(surface.Dc(), 1, 1, 2, 2, surface.Dc(), 0, 0, 0, 1, SRCCOPY), 0);
    EXPECT_NE(StretchBlt(surface.Dc(), 1, 1, 2, 2, surface.Dc(), 5, 5, 1, 1, SRCCOPY), 0);
    EXPECT_EQ(GetPixel(surface.Dc(), 1, 1), RGB(0, 0, 0));
}

TEST(FillRect, FillsTheClippedRectangleWithTheBrushColour) {
    MemorySurface dest(4, 4);
    const HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    // Clipped to the 4 x 4 surface, the rectangle {-2, 1, 2, 10} fills columns 0 to 1 and rows 1
    // to 3.
    const RECT rect{-2, 1, 2, 10};
    ASSERT_NE(FillRect(dest.Dc(), &rect, brush), 0);
    EXPECT_EQ(GetPixel(dest.Dc(), 0, 1), RGB(1, 2, 3));
    EXPECT_EQ(GetPixel(dest.Dc(), 1, 3), RGB(1, 2, 3));
    EXPECT_EQ(GetPixel(dest.Dc(), 2, 1), RGB(0, 0, 0));  // right edge is exclusive
    EXPECT_EQ(GetPixel(dest.Dc(), 0, 0), RGB(0, 0, 0));
    DeleteObject(brush);
#ifndef _WIN32
    // Wine reports success for a deleted brush (and fills nothing).
    EXPECT_EQ(FillRect(dest.Dc(), &rect, brush), 0);  // a deleted brush fills nothing
#else
    FillRect(dest.Dc(), &rect, brush);
#endif
    EXPECT_EQ(GetPixel(dest.Dc(), 3, 3), RGB(0, 0, 0));
}

// Win32 accepts a system colour index plus one in place of a brush handle, and the fill must then
// use GetSysColor of that index.
TEST(FillRect, TakesASystemColourIndexPlusOneAsBrush) {
    MemorySurface dest(2, 1);
    const RECT rect{0, 0, 2, 1};
    ASSERT_NE(FillRect(dest.Dc(), &rect, HandleFromValue<HBRUSH>(COLOR_HIGHLIGHT + 1)), 0);
    EXPECT_EQ(GetPixel(dest.Dc(), 1, 0), GetSysColor(COLOR_HIGHLIGHT));
}

TEST(FillRect, IntoAnEightBitSectionUsesTheNearestIndex) {
    MemorySurface dest(2, 1, {RGB(0, 0, 0), RGB(0, 250, 0), RGB(250, 0, 0)});
    // (240, 10, 10) lies nearest entry 2, (250, 0, 0). Pixel 0 is outside the rectangle and keeps
    // index 0.
    const HBRUSH brush = CreateSolidBrush(RGB(240, 10, 10));
    const RECT rect{1, 0, 2, 1};
    FillRect(dest.Dc(), &rect, brush);
    EXPECT_EQ(dest.Index(0, 0), 0);
    EXPECT_EQ(dest.Index(1, 0), 2);
    DeleteObject(brush);
}

}  // namespace
}  // namespace win32
