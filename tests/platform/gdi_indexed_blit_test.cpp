// Raster operations from an 8-bit section into a 32-bit picture, the way every animation frame
// is drawn: each source index's colour combines with the destination pixel it lands on, in
// the rectangle only, from any source column.
#include <gtest/gtest.h>

#include "platform/gdi_test_surfaces.h"

namespace win32 {
namespace {

using testing::MemorySurface;

struct IndexedRopCase {
    const char* name;
    DWORD rop;
    // For destination 0xF0F00F and the source colours 0x33CC55 (index 1) and 0x0F00F0 (2).
    COLORREF withFirst;
    COLORREF withSecond;
};

void PrintTo(const IndexedRopCase& c, std::ostream* os) {
    *os << c.name;
}

class IndexedRasterOps : public ::testing::TestWithParam<IndexedRopCase> {};

TEST_P(IndexedRasterOps, CombineEachIndexColourInsideTheRectangleOnly) {
    constexpr COLORREF kBackground = RGB(0xF0, 0xF0, 0x0F);
    MemorySurface source(6, 2, {RGB(0, 0, 0), RGB(0x33, 0xCC, 0x55), RGB(0x0F, 0x00, 0xF0)});
    // Source row 1 reads 0 0 1 2 1 0: the copy below takes columns 2 to 4 of it.
    source.SetIndex(2, 1, 1);
    source.SetIndex(3, 1, 2);
    source.SetIndex(4, 1, 1);
    MemorySurface dest(5, 3);
    const HBRUSH brush = CreateSolidBrush(kBackground);
    const RECT all{0, 0, 5, 3};
    FillRect(dest.Dc(), &all, brush);
    DeleteObject(brush);

    ASSERT_NE(BitBlt(dest.Dc(), 1, 1, 3, 1, source.Dc(), 2, 1, GetParam().rop), 0);
    EXPECT_EQ(GetPixel(dest.Dc(), 1, 1), GetParam().withFirst);
    EXPECT_EQ(GetPixel(dest.Dc(), 2, 1), GetParam().withSecond);
    EXPECT_EQ(GetPixel(dest.Dc(), 3, 1), GetParam().withFirst);
    for (auto [x, y] : {std::pair{0, 1}, {4, 1}, {1, 0}, {3, 2}}) {
        EXPECT_EQ(GetPixel(dest.Dc(), x, y), kBackground) << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(
    All, IndexedRasterOps,
    ::testing::Values(
        IndexedRopCase{"copy", SRCCOPY, RGB(0x33, 0xCC, 0x55), RGB(0x0F, 0x00, 0xF0)},
        IndexedRopCase{"and", SRCAND, RGB(0x30, 0xC0, 0x05), RGB(0x00, 0x00, 0x00)},
        IndexedRopCase{"paint", SRCPAINT, RGB(0xF3, 0xFC, 0x5F), RGB(0xFF, 0xF0, 0xFF)},
        IndexedRopCase{"invert", SRCINVERT, RGB(0xC3, 0x3C, 0x5A), RGB(0xFF, 0xF0, 0xFF)},
        IndexedRopCase{"black", BLACKNESS, RGB(0, 0, 0), RGB(0, 0, 0)},
        IndexedRopCase{"white", WHITENESS, RGB(255, 255, 255), RGB(255, 255, 255)}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace win32
