// BitBlt: each raster operation between the formats the engine pairs (an 8-bit frame strip
// into a 32-bit picture, a 32-bit picture into itself), 8-bit destinations, clipping at every
// edge, overlapping blocks, row orders and colour tables.
#include "platform/gdi_diff/gdi_case.h"
#include "platform/gdi_diff/patterns.h"

namespace gdi_diff {
namespace {

using win32::BitBlt;

// Each helper records BitBlt's return under "ret" and then every pixel of the destination, so the
// outcome covers the pixels outside the block as well as those inside it.
void Blit8To32(Outcome& o, win32::DWORD rop) {
    Source8 source;
    Dest32 dest(9, 7);
    o.Value("ret", BitBlt(dest.Dc(), 1, 1, 7, 5, source.Dc(), 0, 0, rop));
    o.Pixels(dest);
}

// The source origin (1, 1) skips the source's first row and column, and the 6 x 4 block lands at
// (2, 1).
void Blit32To32(Outcome& o, win32::DWORD rop) {
    Source32 source;
    Dest32 dest(9, 7);
    o.Value("ret", BitBlt(dest.Dc(), 2, 1, 6, 4, source.Dc(), 1, 1, rop));
    o.Pixels(dest);
}

// The destination is built from SourcePalette(), so indices can pass across without a colour
// lookup changing them.
void Blit8To8SameTable(Outcome& o, win32::DWORD rop) {
    Source8 source;
    Dest8 dest(9, 7, SourcePalette(), 0);
    o.Value("ret", BitBlt(dest.Dc(), 1, 1, 7, 5, source.Dc(), 0, 0, rop));
    o.Pixels(dest);
}

// BLACKNESS and WHITENESS read no source, so the source context is passed as 0. The 5 x 3 block at
// (1, 2) shows which destination pixels were filled.
void SolidRop(Outcome& o, Dib& dest, win32::DWORD rop) {
    o.Value("ret", BitBlt(dest.Dc(), 1, 2, 5, 3, 0, 0, 0, rop));
    o.Pixels(dest);
}

// The block is always a 7 x 5 SRCCOPY and only the positions vary. For example, (5, 4) on the 9 x
// 7 destination runs to columns 5 to 8 and rows 4 to 6, and (9, 0) starts just past the right
// edge.
void ClippedBlit(Outcome& o, int x, int y, int sourceX, int sourceY) {
    Source8 source;
    Dest32 dest(9, 7);
    o.Value("ret", BitBlt(dest.Dc(), x, y, 7, 5, source.Dc(), sourceX, sourceY, win32::SRCCOPY));
    o.Pixels(dest);
}

// Source and destination are the same context. The cases move the 6 x 5 block down-right and
// up-left, so a copy that walks the rows in one fixed order would get one of the two wrong.
void OverlappingBlit(Outcome& o, int x, int y, int sourceX, int sourceY) {
    Dest32 dest(9, 7);
    o.Value("ret", BitBlt(dest.Dc(), x, y, 6, 5, dest.Dc(), sourceX, sourceY, win32::SRCCOPY));
    o.Pixels(dest);
}

}  // namespace

// Each case pairs a name with a lambda that builds its own surfaces, so no case depends on another
// having run first.
std::vector<GdiCase> BlitCases() {
    return {
        {"blit_8_to_32_srccopy", [](Outcome& o) { Blit8To32(o, win32::SRCCOPY); }},
        {"blit_8_to_32_srcand", [](Outcome& o) { Blit8To32(o, win32::SRCAND); }},
        {"blit_8_to_32_srcpaint", [](Outcome& o) { Blit8To32(o, win32::SRCPAINT); }},
        {"blit_8_to_32_srcinvert", [](Outcome& o) { Blit8To32(o, win32::SRCINVERT); }},
        {"blit_ignores_the_stretch_mode",
         [](Outcome& o) {
             // The engine's back buffer is set to HALFTONE once and blitted from at its size.
             Source8 source;
             Dest32 dest(9, 7);
             // Records the previous mode as well, then blits at equal size after switching to
             // HALFTONE.
             o.Value("previous_mode", win32::SetStretchBltMode(dest.Dc(), win32::HALFTONE));
             o.Value("ret", BitBlt(dest.Dc(), 1, 1, 7, 5, source.Dc(), 0, 0, win32::SRCCOPY));
             o.Pixels(dest);
         }},
        {"blit_32_to_32_srccopy", [](Outcome& o) { Blit32To32(o, win32::SRCCOPY); }},
        {"blit_32_to_32_srcand", [](Outcome& o) { Blit32To32(o, win32::SRCAND); }},
        {"blit_32_to_32_srcpaint", [](Outcome& o) { Blit32To32(o, win32::SRCPAINT); }},
        {"blit_32_to_32_srcinvert", [](Outcome& o) { Blit32To32(o, win32::SRCINVERT); }},
        {"blit_32_to_32_keeps_the_high_byte",
         [](Outcome& o) {
             Source32 source;
             // This one source pixel has a non-zero top byte, and the recording shows whether
             // SRCCOPY carries that byte into the destination.
             source.Put(2, 1, 0x7F123456);
             Dest32 dest(9, 7);
             o.Value("ret", BitBlt(dest.Dc(), 0, 0, 7, 5, source.Dc(), 0, 0, win32::SRCCOPY));
             o.Pixels(dest);
         }},
        {"blit_blackness_32",
         [](Outcome& o) {
             Dest32 dest(9, 7);
             SolidRop(o, dest, win32::BLACKNESS);
         }},
        {"blit_whiteness_32",
         [](Outcome& o) {
             Dest32 dest(9, 7);
             SolidRop(o, dest, win32::WHITENESS);
         }},
        {"blit_blackness_8",
         [](Outcome& o) {
             // BLACKNESS and WHITENESS into an 8-bit destination have to choose table indices
             // rather than write colour values.
             Dest8 dest(9, 7, DestPalette(), 16);
             SolidRop(o, dest, win32::BLACKNESS);
         }},
        {"blit_whiteness_8",
         [](Outcome& o) {
             Dest8 dest(9, 7, DestPalette(), 16);
             SolidRop(o, dest, win32::WHITENESS);
         }},
        {"blit_8_to_8_same_table_srccopy",
         [](Outcome& o) { Blit8To8SameTable(o, win32::SRCCOPY); }},
        {"blit_8_to_8_same_table_srcand", [](Outcome& o) { Blit8To8SameTable(o, win32::SRCAND); }},
        {"blit_8_to_8_same_table_srcpaint",
         [](Outcome& o) { Blit8To8SameTable(o, win32::SRCPAINT); }},
        {"blit_8_to_8_other_table_srccopy",
         [](Outcome& o) {
             Source8 source;
             Dest8 dest(9, 7, DestPalette(), 16);
             o.Value("ret", BitBlt(dest.Dc(), 1, 1, 7, 5, source.Dc(), 0, 0, win32::SRCCOPY));
             o.Pixels(dest);
         }},
        {"blit_32_to_8_srccopy",
         [](Outcome& o) {
             Source32 source;
             Dest8 dest(9, 7, DestPalette(), 16);
             o.Value("ret", BitBlt(dest.Dc(), 1, 1, 7, 5, source.Dc(), 0, 0, win32::SRCCOPY));
             o.Pixels(dest);
         }},
        {"blit_clipped_at_the_top_left", [](Outcome& o) { ClippedBlit(o, -2, -1, 0, 0); }},
        {"blit_clipped_at_the_bottom_right", [](Outcome& o) { ClippedBlit(o, 5, 4, 0, 0); }},
        {"blit_source_before_its_top_left", [](Outcome& o) { ClippedBlit(o, 1, 1, -2, -1); }},
        {"blit_source_past_its_bottom_right", [](Outcome& o) { ClippedBlit(o, 0, 0, 3, 2); }},
        {"blit_entirely_outside", [](Outcome& o) { ClippedBlit(o, 9, 0, 0, 0); }},
        {"blit_within_one_surface_down_right", [](Outcome& o) { OverlappingBlit(o, 2, 1, 0, 0); }},
        {"blit_within_one_surface_up_left", [](Outcome& o) { OverlappingBlit(o, 0, 0, 2, 1); }},
        {"blit_top_down_8_bit_source",
         [](Outcome& o) {
             // Only the row order of the source differs from blit_8_to_32_srccopy, so the two
             // recordings should show the same picture.
             Source8 source(Rows::TopDown);
             Dest32 dest(9, 7);
             o.Value("ret", BitBlt(dest.Dc(), 1, 1, 7, 5, source.Dc(), 0, 0, win32::SRCCOPY));
             o.Pixels(dest);
         }},
        {"blit_into_a_bottom_up_32_bit_destination",
         [](Outcome& o) {
             Source8 source;
             Dest32 dest(9, 7, Rows::BottomUp);
             o.Value("ret", BitBlt(dest.Dc(), 2, 1, 5, 4, source.Dc(), 1, 0, win32::SRCCOPY));
             o.Pixels(dest);
         }},
        {"blit_colour_table_set_after_selection",
         [](Outcome& o) {
             // The frame strip's way: made with one table, given each frame's colours later.
             Source8 source;
             // Each packed colour is split into the RGBQUAD fields: the low byte becomes blue, the
             // next byte green, the next red.
             std::vector<win32::RGBQUAD> quads;
             for (std::uint32_t c : DestPalette()) {
                 quads.push_back({static_cast<win32::BYTE>(c), static_cast<win32::BYTE>(c >> 8),
                                  static_cast<win32::BYTE>(c >> 16), 0});
             }
             // Entries from 20 on are replaced after the source already exists. "set" records how
             // many entries SetDIBColorTable reports it changed.
             o.Value("set", win32::SetDIBColorTable(source.Dc(), 20, 16, quads.data()));
             Dest32 dest(9, 7);
             o.Value("ret", BitBlt(dest.Dc(), 1, 1, 7, 5, source.Dc(), 0, 0, win32::SRCCOPY));
             o.Pixels(dest);
         }},
        {"blit_colour_table_of_four_entries",
         [](Outcome& o) {
             // Indices past a short table.
             Source8 source(Rows::BottomUp, 4);
             source.Put(0, 0, 0);
             source.Put(1, 0, 3);
             Dest32 dest(9, 7);
             o.Value("ret", BitBlt(dest.Dc(), 1, 1, 7, 5, source.Dc(), 0, 0, win32::SRCCOPY));
             o.Pixels(dest);
         }},
        {"colour_table_set_and_read_at_its_end",
         [](Outcome& o) {
             Source8 full;
             Source8 shortTable(Rows::BottomUp, 16);
             win32::RGBQUAD quads[10] = {};
             for (int i = 0; i < 10; ++i) quads[i] = {static_cast<win32::BYTE>(i), 1, 2, 0};
             // The sets run past the end of the table: 250 + 10 goes beyond 256, 256 starts at the
             // end, and 10 + 10 and 16 overrun the 16-entry table. The returns show how many
             // entries each call keeps.
             o.Value("full_250", win32::SetDIBColorTable(full.Dc(), 250, 10, quads));
             o.Value("full_256", win32::SetDIBColorTable(full.Dc(), 256, 1, quads));
             o.Value("short_10", win32::SetDIBColorTable(shortTable.Dc(), 10, 10, quads));
             o.Value("short_16", win32::SetDIBColorTable(shortTable.Dc(), 16, 1, quads));
             win32::RGBQUAD back[10] = {};
             // quads[i] is blue i, green 1, red 2. If the set at 10 reached entry 12, that entry
             // holds quads[2] and packs as 0x020102.
             o.Value("get_short_12", win32::GetDIBColorTable(shortTable.Dc(), 12, 10, back));
             o.Color("entry_12", static_cast<std::uint32_t>(back[0].rgbRed) << 16 |
                                     static_cast<std::uint32_t>(back[0].rgbGreen) << 8 |
                                     back[0].rgbBlue);
             Dest32 dest(9, 1);
             // Copies 7 pixels from row 2 of the short-table source, so the recording shows what
             // the changed entries draw.
             o.Value("ret", BitBlt(dest.Dc(), 0, 0, 7, 1, shortTable.Dc(), 0, 2, win32::SRCCOPY));
             o.Pixels(dest);
         }},
        {"blit_colour_table_changed_between_two_blits",
         [](Outcome& o) {
             Source8 source;
             Dest32 dest(9, 7);
             // The first 4 x 3 block at (0, 0) is drawn with the original table and the second at
             // (4, 3) with the new one. A single recording therefore shows whether a table change
             // alters pixels that were already blitted.
             o.Value("first", BitBlt(dest.Dc(), 0, 0, 4, 3, source.Dc(), 0, 0, win32::SRCCOPY));
             std::vector<win32::RGBQUAD> quads(36);
             for (int i = 0; i < 36; ++i) {
                 quads[static_cast<std::size_t>(i)] = {static_cast<win32::BYTE>(255 - i), 0x11,
                                                       static_cast<win32::BYTE>(i * 7), 0};
             }
             o.Value("set", win32::SetDIBColorTable(source.Dc(), 0, 36, quads.data()));
             o.Value("second", BitBlt(dest.Dc(), 4, 3, 4, 3, source.Dc(), 0, 0, win32::SRCCOPY));
             o.Pixels(dest);
         }},
    };
}

}  // namespace gdi_diff
