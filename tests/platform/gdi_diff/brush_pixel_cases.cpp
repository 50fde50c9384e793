// Solid brushes and FillRect (clipping, empty rectangles, the brush origin, system-colour
// brushes, 8-bit destinations), single pixels, and the system colours.
#include "platform/gdi_diff/gdi_case.h"
#include "platform/gdi_diff/known_differences.h"
#include "platform/gdi_diff/patterns.h"

namespace gdi_diff {
namespace {

// Fills |area| with a new solid brush of |color| (a COLORREF, 0x00BBGGRR), then records FillRect's
// return and every destination pixel. The brush is deleted before the pixels are dumped.
void Fill(Outcome& o, Dib& dest, win32::RECT area, win32::COLORREF color) {
    const win32::HBRUSH brush = win32::CreateSolidBrush(color);
    o.Value("ret", win32::FillRect(dest.Dc(), &area, brush));
    win32::DeleteObject(brush);
    o.Pixels(dest);
}

void FillWithOrigin(Outcome& o, Dib& dest, int x, int y, win32::COLORREF color) {
    // Starting at -1 shows in the result whether SetBrushOrgEx wrote the previous origin.
    win32::POINT previous{-1, -1};
    o.Value("origin_ret", win32::SetBrushOrgEx(dest.Dc(), x, y, &previous));
    o.Value("previous_x", previous.x);
    o.Value("previous_y", previous.y);
    // The whole surface is filled so that the new origin applies to every pixel.
    Fill(o, dest, {0, 0, dest.Width(), dest.Height()}, color);
}

// FillRect takes a system colour index + 1 in place of a brush.
win32::HBRUSH SystemColorBrush(int index) {
    // Going through uintptr_t widens the int to pointer size before it becomes a handle.
    return (win32::HBRUSH)(static_cast<std::uintptr_t>(index) + 1);  // the API's own cast
}

}  // namespace

std::vector<GdiCase> BrushAndPixelCases() {
    return {
        {"fill_32",
         [](Outcome& o) {
             Dest32 dest(9, 7);
             // The right and bottom edges are exclusive, so columns 1 to 5 of rows 1 to 4 change
             // and the background around them stays.
             Fill(o, dest, {1, 1, 6, 5}, 0x00563412);
         }},
        {"fill_32_clipped",
         [](Outcome& o) {
             Dest32 dest(9, 7);
             // The rectangle runs off the left, top and bottom, so only columns 0 to 3 of all 7
             // rows lie inside.
             Fill(o, dest, {-2, -3, 4, 20}, 0x00ABCDEF);
         }},
        {"fill_32_empty_and_inverted_rectangles",
         [](Outcome& o) {
             Dest32 dest(4, 3);
             const win32::HBRUSH brush = win32::CreateSolidBrush(0x00FFFFFF);
             // The width is zero here.
             const win32::RECT empty{2, 1, 2, 3};
             // Left is greater than right and top greater than bottom.
             const win32::RECT inverted{3, 2, 1, 0};
             o.Value("empty", win32::FillRect(dest.Dc(), &empty, brush));
             o.Value("inverted", win32::FillRect(dest.Dc(), &inverted, brush));
             win32::DeleteObject(brush);
             o.Pixels(dest);
         }},
        {"fill_32_after_moving_the_brush_origin",
         [](Outcome& o) {
             Dest32 dest(5, 3);
             // The same fill as at the origin, so only the moved origin can change the pixels.
             FillWithOrigin(o, dest, 3, 2, 0x00102030);
         }},
        {"fill_32_system_colour_brush",
         [](Outcome& o) {
             Dest32 dest(4, 2);
             const win32::RECT top{0, 0, 4, 1};
             const win32::RECT bottom{0, 1, 4, 2};
             // Each row gets its own system-colour brush, so the two colours show separately in
             // the dump.
             o.Value("btnface",
                     win32::FillRect(dest.Dc(), &top, SystemColorBrush(win32::COLOR_BTNFACE)));
             o.Value("highlight",
                     win32::FillRect(dest.Dc(), &bottom, SystemColorBrush(win32::COLOR_HIGHLIGHT)));
             o.Pixels(dest);
         },
         known::kSystemColours},
        {"fill_8_colour_of_the_table",
         [](Outcome& o) {
             // A colorsUsed of 16 limits the table to exactly the 16 DestPalette entries.
             Dest8 dest(9, 7, DestPalette(), 16);
             Fill(o, dest, {1, 1, 6, 5}, 0x0000FFFF);  // yellow, entry 11
         }},
        {"fill_8_colour_between_table_entries",
         [](Outcome& o) {
             // 0x00306090 is RGB 0x906030, which is none of the 16 entries, so the pixels show how
             // the fill maps it onto the table.
             Dest8 dest(8, 8, DestPalette(), 16);
             FillWithOrigin(o, dest, 0, 0, 0x00306090);
         }},
        {"fill_8_colour_between_table_entries_moved_origin",
         [](Outcome& o) {
             Dest8 dest(8, 8, DestPalette(), 16);
             // The same colour as the previous case, with the origin moved to (3, 1).
             FillWithOrigin(o, dest, 3, 1, 0x00306090);
         }},
        {"fill_8_near_black_with_a_short_table",
         [](Outcome& o) {
             Dest8 dest(4, 2, DestPalette(), 16);
             // DestPalette holds no black, so black has no exact entry in the 16.
             Fill(o, dest, {0, 0, 4, 2}, 0x00000000);
         }},
        {"set_and_get_pixel_32",
         [](Outcome& o) {
             Dest32 dest(4, 3);
             // Written raw with the top byte set, so reading it shows whether GetPixel carries
             // that byte into the COLORREF.
             dest.Put(3, 2, 0xFF123456);
             o.Color("set", win32::SetPixel(dest.Dc(), 1, 1, 0x00112233));
             // x = 4 is one past the right edge of the 4-wide surface.
             o.Color("set_outside", win32::SetPixel(dest.Dc(), 4, 0, 0x00112233));
             o.Color("get", win32::GetPixel(dest.Dc(), 1, 1));
             o.Color("get_high_byte", win32::GetPixel(dest.Dc(), 3, 2));
             // Both reads lie outside: one left of column 0 and one below the last row.
             o.Color("get_left_of", win32::GetPixel(dest.Dc(), -1, 0));
             o.Color("get_below", win32::GetPixel(dest.Dc(), 0, 3));
             o.Pixels(dest);
         },
         known::kSetPixelOutside},
        {"set_pixel_8_nearest_entry",
         [](Outcome& o) {
             Dest8 dest(4, 2, DestPalette(), 16);
             // 0x00FF00FF is RGB 0xFF00FF, which is entry 12 exactly.
             o.Color("exact", win32::SetPixel(dest.Dc(), 0, 0, 0x00FF00FF));
             // RGB 0x907020 is not in the table.
             o.Color("between", win32::SetPixel(dest.Dc(), 1, 0, 0x00207090));
             o.Color("black", win32::SetPixel(dest.Dc(), 2, 0, 0x00000000));
             // Reads back through the table the index that "between" was given.
             o.Color("get", win32::GetPixel(dest.Dc(), 1, 0));
             o.Pixels(dest);
         }},
        {"get_pixel_8_through_the_table",
         [](Outcome& o) {
             Source8 source;
             Dest32 dest(kSourceWidth, kSourceHeight);
             for (int y = 0; y < kSourceHeight; ++y) {
                 for (int x = 0; x < kSourceWidth; ++x) {
                     // COLORREF is 0x00BBGGRR; the destination's words are 0x00RRGGBB.
                     const std::uint32_t c = win32::GetPixel(source.Dc(), x, y);
                     dest.Put(
                         x, y,
                         (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF) | (c & 0xFF000000));
                 }
             }
             o.Pixels(dest);
         }},
        {"system_colours",
         [](Outcome& o) {
             static const char* const kNames[31] = {
                 "c0",  "c1",  "c2",  "c3",  "c4",  "c5",  "c6",  "c7",  "c8",  "c9",  "c10",
                 "c11", "c12", "c13", "c14", "c15", "c16", "c17", "c18", "c19", "c20", "c21",
                 "c22", "c23", "c24", "c25", "c26", "c27", "c28", "c29", "c30"};
             // GetSysColor indices 0 to 30 are each recorded as c<i>.
             for (int i = 0; i < 31; ++i) o.Color(kNames[i], win32::GetSysColor(i));
         },
         known::kSystemColours},
    };
}

}  // namespace gdi_diff
