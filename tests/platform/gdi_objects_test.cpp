// Handles, object types, selection and the layout of DIB sections.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <ostream>

#include "platform/gdi_test_surfaces.h"
#include "platform/win32/gdi.h"
#include "platform/win32/handle_table.h"
#include "platform/win32/handle_value.h"
#include "support/wine.h"

namespace win32 {
namespace {

BITMAPINFO DibInfo(LONG width, LONG height, WORD bits) {
    BITMAPINFO info;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biBitCount = bits;
    info.bmiHeader.biClrUsed = bits == 8 ? 256 : 0;
    for (int i = 0; i < 256; ++i) {
        info.bmiColors[i] = RGBQUAD{static_cast<BYTE>(i), 0, 0, 0};
    }
    return info;
}

TEST(GdiHandles, ObjectTypesTellContextsBitmapsBrushesAndWindowsApart) {
    const HDC screen = GetDC(0);
    const HDC memory = CreateCompatibleDC(screen);
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, 4, 4);
    const HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    const HWND window = CreateWindowHandle();
    const HDC windowDc = GetDC(window);

    EXPECT_EQ(GetObjectType(screen), OBJ_DC);
    EXPECT_EQ(GetObjectType(windowDc), OBJ_DC);
    EXPECT_EQ(GetObjectType(memory), OBJ_MEMDC);
    EXPECT_EQ(GetObjectType(bitmap), OBJ_BITMAP);
    EXPECT_EQ(GetObjectType(brush), OBJ_BRUSH);
    EXPECT_EQ(GetObjectType(window), 0u);  // a window is no GDI object
    EXPECT_TRUE(IsWindow(window));
    EXPECT_FALSE(IsWindow(HandleFromValue<HWND>(ValueOfHandle(memory))));
    for (std::uint32_t stranger : {0u, 1u, 5u, 0xFFFFFFFFu}) {
        EXPECT_EQ(GetObjectType(HandleFromValue<HGDIOBJ>(stranger)), 0u);
    }

    EXPECT_NE(ReleaseDC(window, windowDc), 0);
#ifndef _WIN32
    // The stand-in releases a window's context with ReleaseDC; Windows keeps it in its cache.
    EXPECT_EQ(GetObjectType(windowDc), 0u);
#endif
    EXPECT_NE(DeleteObject(brush), 0);
    EXPECT_EQ(GetObjectType(brush), 0u);
    EXPECT_NE(DeleteObject(bitmap), 0);
    EXPECT_NE(DeleteDC(memory), 0);
    EXPECT_EQ(GetObjectType(memory), 0u);
    EXPECT_NE(ReleaseDC(0, screen), 0);
    DestroyWindowHandle(window);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(GetDC(window), HDC{});  // a destroyed window has no context
}

TEST(GdiSelection, SelectObjectReturnsWhatItReplaces) {
    const HDC dc = CreateCompatibleDC(0);
    const HBITMAP first = testing::CreateScreenBitmap(2, 2);
    const HBITMAP second = testing::CreateScreenBitmap(3, 3);

    const HGDIOBJ stock = SelectObject(dc, first);
    ASSERT_NE(stock, HGDIOBJ{});
    EXPECT_EQ(GetObjectType(stock), OBJ_BITMAP);
    EXPECT_EQ(SelectObject(dc, second), first);
    EXPECT_EQ(SelectObject(dc, stock), second);
    EXPECT_EQ(SelectObject(dc, first), stock);

    // A bitmap lives in one context at a time, and cannot go while it is selected.
    const HDC other = CreateCompatibleDC(0);
    EXPECT_EQ(SelectObject(other, first), HGDIOBJ{});
#ifndef _WIN32
    // The stand-in refuses to delete a selected bitmap; Windows leaves that to the program
    // (Wine deletes it).
    EXPECT_EQ(DeleteObject(first), 0);
    EXPECT_EQ(GetObjectType(first), OBJ_BITMAP);
#endif
    EXPECT_EQ(SelectObject(other, second), stock);

    // Deleting the context releases its bitmap for deletion.
    EXPECT_NE(DeleteDC(dc), 0);
    EXPECT_NE(DeleteObject(first), 0);
    EXPECT_EQ(SelectObject(other, stock), second);
    EXPECT_NE(DeleteObject(second), 0);
    EXPECT_NE(DeleteObject(stock), 0);  // stock objects survive a delete
    EXPECT_EQ(GetObjectType(stock), OBJ_BITMAP);
    DeleteDC(other);
}

TEST(GdiSelection, BrushesSwapAndWindowContextsRefuseBitmaps) {
    const HWND window = CreateWindowHandle();
    const HDC dc = GetDC(window);
    const HBRUSH brush = CreateSolidBrush(RGB(9, 9, 9));
    const HGDIOBJ stockBrush = SelectObject(dc, brush);
    EXPECT_EQ(GetObjectType(stockBrush), OBJ_BRUSH);
    EXPECT_EQ(SelectObject(dc, stockBrush), brush);

    const HBITMAP bitmap = testing::CreateScreenBitmap(1, 1);
    EXPECT_EQ(SelectObject(dc, bitmap), HGDIOBJ{});
    EXPECT_EQ(SelectObject(dc, HandleFromValue<HGDIOBJ>(12345u)), HGDIOBJ{});
    DeleteObject(bitmap);
    DeleteObject(brush);
    ReleaseDC(window, dc);
    DestroyWindowHandle(window);
}

struct StrideCase {
    LONG width;
    LONG bits;
    LONG stride;
};

class DibStride : public ::testing::TestWithParam<StrideCase> {};

TEST_P(DibStride, RowsArePaddedToFourBytes) {
    const StrideCase c = GetParam();
    EXPECT_EQ(RowStride(c.width, c.bits), c.stride);
    const BITMAPINFO info = DibInfo(c.width, 3, static_cast<WORD>(c.bits));
    void* bits = nullptr;
    const HBITMAP dib = CreateDIBSection(0, &info, DIB_RGB_COLORS, &bits, 0, 0);
    ASSERT_NE(dib, HBITMAP{});
    BITMAP description;
    ASSERT_EQ(GetObject(dib, sizeof(BITMAP), &description), static_cast<int>(sizeof(BITMAP)));
    EXPECT_EQ(description.bmWidth, c.width);
    EXPECT_EQ(description.bmHeight, 3);
    EXPECT_EQ(description.bmWidthBytes, c.stride);
    EXPECT_EQ(description.bmPlanes, 1);
    EXPECT_EQ(description.bmBitsPixel, c.bits);
    EXPECT_EQ(description.bmBits, bits);
    ASSERT_NE(bits, nullptr);
    // Every pixel starts at 0.
    const auto* bytes = static_cast<const BYTE*>(bits);
    for (LONG i = 0; i < c.stride * 3; ++i) ASSERT_EQ(bytes[i], 0) << i;
    DeleteObject(dib);
}

INSTANTIATE_TEST_SUITE_P(Widths, DibStride,
                         ::testing::Values(StrideCase{1, 8, 4}, StrideCase{3, 8, 4},
                                           StrideCase{4, 8, 4}, StrideCase{5, 8, 8},
                                           StrideCase{40, 8, 40}, StrideCase{41, 8, 44},
                                           StrideCase{3, 32, 12}, StrideCase{7, 32, 28}));

TEST(DibSection, PositiveHeightStoresRowsBottomUp) {
    const BITMAPINFO info = DibInfo(5, 3, 8);
    void* bits = nullptr;
    const HBITMAP dib = CreateDIBSection(0, &info, DIB_RGB_COLORS, &bits, 0, 0);
    const HDC dc = CreateCompatibleDC(0);
    const HGDIOBJ old = SelectObject(dc, dib);
    // Colour table entry i is blue i, so colours tell the index.
    SetPixel(dc, 1, 0, RGB(0, 0, 7));  // top row
    SetPixel(dc, 2, 2, RGB(0, 0, 9));  // bottom row
    auto* bytes = static_cast<BYTE*>(bits);
    const LONG stride = RowStride(5, 8);
    EXPECT_EQ(bytes[2 * stride + 1], 7);  // top row is the last in memory
    EXPECT_EQ(bytes[0 * stride + 2], 9);
    bytes[1 * stride + 4] = 33;  // memory row 1 is the middle row
    EXPECT_EQ(GetPixel(dc, 4, 1), RGB(0, 0, 33));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(dib);
}

TEST(DibSection, NegativeHeightStoresRowsTopDown) {
    const BITMAPINFO info = DibInfo(2, -3, 32);
    void* bits = nullptr;
    const HBITMAP dib = CreateDIBSection(0, &info, DIB_RGB_COLORS, &bits, 0, 0);
    ASSERT_NE(dib, HBITMAP{});
    const HDC dc = CreateCompatibleDC(0);
    const HGDIOBJ old = SelectObject(dc, dib);
    SetPixel(dc, 1, 0, RGB(0x11, 0x22, 0x33));
    std::uint32_t first;
    std::memcpy(&first, static_cast<BYTE*>(bits) + 4, 4);
    EXPECT_EQ(first, 0x00112233u);  // 32-bit pixels are 0x00RRGGBB
    BITMAP description;
    GetObject(dib, sizeof description, &description);
    EXPECT_EQ(description.bmHeight, 3);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(dib);
}

TEST(DibSection, RefusesWhatItCannotHold) {
    BITMAPINFO info = DibInfo(10, 10, 8);
    info.bmiHeader.biCompression = 1;
    EXPECT_EQ(CreateDIBSection(0, &info, DIB_RGB_COLORS, nullptr, 0, 0), HBITMAP{});
#ifndef _WIN32
    // The stand-in holds the two depths the program draws with; Windows has these others too.
    for (WORD bits : {1, 4, 16, 24}) {
        const BITMAPINFO other = DibInfo(10, 10, bits);
        EXPECT_EQ(CreateDIBSection(0, &other, DIB_RGB_COLORS, nullptr, 0, 0), HBITMAP{}) << bits;
    }
#endif
#ifdef _WIN32
    // Windows makes a 65535 x 65535 section (4 GiB of address space) and gives a 1 x 1
    // bitmap for an empty size; the stand-in bounds its surfaces and refuses both.
    for (auto [w, h] : {std::pair{0, 10}, {10, 0}, {-5, 10}, {1 << 30, 1}}) {
#else
    for (auto [w, h] : {std::pair{0, 10}, {10, 0}, {-5, 10}, {65535, 65535}, {1 << 30, 1}}) {
#endif
        const BITMAPINFO huge = DibInfo(w, h, 8);
        void* bits = &info;
        EXPECT_EQ(CreateDIBSection(0, &huge, DIB_RGB_COLORS, &bits, 0, 0), HBITMAP{}) << w << "x" << h;
        EXPECT_EQ(bits, nullptr);
    }
    EXPECT_EQ(CreateDIBSection(0, nullptr, DIB_RGB_COLORS, nullptr, 0, 0), HBITMAP{});
#ifndef _WIN32
    EXPECT_EQ(CreateCompatibleBitmap(0, 0, 5), HBITMAP{});
#endif
}

TEST(DibColorTable, SetAndGetWorkOnTheSelectedEightBitSection) {
    const BITMAPINFO info = DibInfo(4, 4, 8);
    const HBITMAP dib = CreateDIBSection(0, &info, DIB_RGB_COLORS, nullptr, 0, 0);
    const HDC dc = CreateCompatibleDC(0);
    RGBQUAD table[256];
    EXPECT_EQ(GetDIBColorTable(dc, 0, 256, table), 0u);  // only the stock bitmap yet
    const HGDIOBJ old = SelectObject(dc, dib);
    ASSERT_EQ(GetDIBColorTable(dc, 0, 256, table), 256u);
    EXPECT_EQ(table[200].rgbBlue, 200);

    const RGBQUAD replacement[3] = {{1, 2, 3, 0}, {4, 5, 6, 0}, {7, 8, 9, 0}};
    EXPECT_EQ(SetDIBColorTable(dc, 254, 3, replacement), 2u);  // cut at the table's end
    ASSERT_EQ(GetDIBColorTable(dc, 253, 10, table), 3u);
    EXPECT_EQ(table[0].rgbBlue, 253);
    EXPECT_EQ(table[1].rgbRed, 3);
    EXPECT_EQ(table[2].rgbGreen, 5);

    const HBITMAP color32 = testing::CreateScreenBitmap(2, 2);
    SelectObject(dc, color32);
    EXPECT_EQ(SetDIBColorTable(dc, 0, 3, replacement), 0u);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(dib);
    DeleteObject(color32);
}

TEST(GdiObjects, GetObjectDescribesBitmapsOnly) {
    const HBITMAP bitmap = testing::CreateScreenBitmap(6, 2);
    BITMAP description;
    EXPECT_EQ(GetObject(bitmap, sizeof description, nullptr), static_cast<int>(sizeof(BITMAP)));
    EXPECT_EQ(GetObject(bitmap, 4, &description), 0);
    ASSERT_EQ(GetObject(bitmap, sizeof description, &description),
              static_cast<int>(sizeof(BITMAP)));
    EXPECT_EQ(description.bmWidth, 6);
    EXPECT_EQ(description.bmBitsPixel, 32);
    EXPECT_EQ(description.bmBits, nullptr);  // not a DIB section
#ifndef _WIN32
    // The stand-in describes bitmaps only; Windows describes a brush as a LOGBRUSH.
    const HBRUSH brush = CreateSolidBrush(0);
    EXPECT_EQ(GetObject(brush, sizeof description, &description), 0);
    DeleteObject(brush);
#endif
    DeleteObject(bitmap);
}

struct SysColorCase {
    int index;
    DWORD color;
    bool themed = false;  // a colour of the theme, which Wine's default theme has its own of
};

void PrintTo(const SysColorCase& c, std::ostream* os) {
    *os << "colour " << c.index << " = 0x" << std::hex << c.color;
}

class SysColors : public ::testing::TestWithParam<SysColorCase> {};

TEST_P(SysColors, AreTheWindowsDefaults) {
    if (GetParam().themed && qf::test::RunningUnderWine()) {
        GTEST_SKIP() << "Wine's default theme has colours of its own";
    }
    EXPECT_EQ(GetSysColor(GetParam().index), GetParam().color);
}

INSTANTIATE_TEST_SUITE_P(Defaults, SysColors,
                         ::testing::Values(SysColorCase{COLOR_BTNTEXT, RGB(0, 0, 0)},
                                           SysColorCase{COLOR_BTNFACE, RGB(240, 240, 240), true},
                                           SysColorCase{COLOR_WINDOW, RGB(255, 255, 255)},
                                           SysColorCase{COLOR_HIGHLIGHT, RGB(0, 120, 215), true},
                                           SysColorCase{COLOR_INFOBK, RGB(255, 255, 225), true},
                                           SysColorCase{COLOR_GRAYTEXT, RGB(109, 109, 109), true},
                                           SysColorCase{-1, 0}, SysColorCase{31, 0},
                                           SysColorCase{255, 0}));

}  // namespace
}  // namespace win32
