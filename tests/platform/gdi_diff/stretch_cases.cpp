// StretchBlt: enlarging and shrinking in the modes the engine draws with (HALFTONE into its
// pictures, COLORONCOLOR as the plain pick), the other two modes, mirrored extents on either
// side, clipping, and the engine's two-pass drawing of a transparent frame.
#include "platform/gdi_diff/gdi_case.h"
#include "platform/gdi_diff/known_differences.h"
#include "platform/gdi_diff/patterns.h"

namespace gdi_diff {
namespace {

// cx and cy are extents and may be negative to mirror.
struct Rect {
    int x, y, cx, cy;
};

// The engine sets the brush origin after choosing HALFTONE, as the system asks.
void UseMode(Outcome& o, win32::HDC dc, int mode) {
    // Recording the previous mode shows the mode a new context starts in.
    o.Value("previous_mode", win32::SetStretchBltMode(dc, mode));
    win32::POINT origin{};
    // The origin is reset for every mode, not only HALFTONE, and its previous value is not
    // recorded.
    win32::SetBrushOrgEx(dc, 0, 0, &origin);
}

// Draws the 7 x 5 bottom-up Source8 onto a fresh 12 x 8 top-down Dest32 with SRCCOPY, so every
// case also crosses row orders.
void Stretch8To32(Outcome& o, int mode, Rect to, Rect from) {
    Source8 source;
    Dest32 dest(12, 8);
    UseMode(o, dest.Dc(), mode);
    o.Value("ret", win32::StretchBlt(dest.Dc(), to.x, to.y, to.cx, to.cy, source.Dc(), from.x,
                                     from.y, from.cx, from.cy, win32::SRCCOPY));
    o.Pixels(dest);
}

constexpr Rect kWholeSource{0, 0, kSourceWidth, kSourceHeight};
constexpr int kColor = win32::COLORONCOLOR;
constexpr int kHalftone = win32::HALFTONE;

// Opaque pixels of the mask table are black, the transparent index white; the colour table
// has black at the transparent index. AND then OR leaves the destination where the index is.
void TransparentFrame(Outcome& o, Rect to, bool stretch = true) {
    // Index 9 is the source pixel at (1, 1), since 1 + 7 * 1 + 1 = 9.
    constexpr int kTransparent = 9;
    Source8 source;
    Dest32 dest(12, 8);
    UseMode(o, dest.Dc(), kHalftone);
    // At its own size the engine draws a frame with BitBlt, scaled with StretchBlt.
    const auto draw = [&](win32::DWORD rop) {
        return stretch ? win32::StretchBlt(dest.Dc(), to.x, to.y, to.cx, to.cy, source.Dc(), 0, 0,
                                           kSourceWidth, kSourceHeight, rop)
                       : win32::BitBlt(dest.Dc(), to.x, to.y, to.cx, to.cy, source.Dc(), 0, 0, rop);
    };
    // SRCAND with this table clears the destination to black under every opaque pixel and leaves
    // it as it was under index 9.
    std::vector<win32::RGBQUAD> mask(36, win32::RGBQUAD{0, 0, 0, 0});
    mask[kTransparent] = {0xFF, 0xFF, 0xFF, 0};
    // SetDIBColorTable changes the table of the section selected into source's context, so the
    // same index pixels draw a mask first and colours second.
    win32::SetDIBColorTable(source.Dc(), 0, 36, mask.data());
    o.Value("and", draw(win32::SRCAND));
    std::vector<win32::RGBQUAD> colors;
    // Rebuilds the original table as RGBQUADs in blue, green, red order.
    for (std::uint32_t c : SourcePalette()) {
        colors.push_back({static_cast<win32::BYTE>(c), static_cast<win32::BYTE>(c >> 8),
                          static_cast<win32::BYTE>(c >> 16), 0});
    }
    // With black at index 9, SRCPAINT leaves the destination there and ORs each colour into the
    // black left by the mask. Running SRCPAINT before SRCAND would instead mix colours into the
    // background.
    colors[kTransparent] = {0, 0, 0, 0};
    win32::SetDIBColorTable(source.Dc(), 0, 36, colors.data());
    o.Value("paint", draw(win32::SRCPAINT));
    o.Pixels(dest);
}

}  // namespace

std::vector<GdiCase> StretchCases() {
    return {
        {"stretch_mode_of_a_new_context_and_its_changes",
         [](Outcome& o) {
             // The 1 x 1 surface is only there for its context.
             Dest32 dest(1, 1);
             o.Value("initial", win32::GetStretchBltMode(dest.Dc()));
             o.Value("to_halftone", win32::SetStretchBltMode(dest.Dc(), kHalftone));
             o.Value("to_coloroncolor", win32::SetStretchBltMode(dest.Dc(), kColor));
             // 0 and 5 lie outside the four defined modes. Each Set records what it returned, and
             // the "now" value shows which change took effect.
             o.Value("to_0", win32::SetStretchBltMode(dest.Dc(), 0));
             o.Value("to_5", win32::SetStretchBltMode(dest.Dc(), 5));
             o.Value("now", win32::GetStretchBltMode(dest.Dc()));
         }},
        {"nothing_to_draw",
         [](Outcome& o) {
             // Empty extents, or rectangles off either surface: nothing changes, and the
             // calls still succeed.
             Source8 source;
             Dest32 dest(4, 3);
             const win32::HDC s = source.Dc();
             const win32::HDC d = dest.Dc();
             o.Value("stretch_zero_source",
                     win32::StretchBlt(d, 0, 0, 2, 2, s, 0, 0, 0, 1, win32::SRCCOPY));
             o.Value("stretch_zero_dest",
                     win32::StretchBlt(d, 0, 0, 0, 2, s, 0, 0, 2, 2, win32::SRCCOPY));
             o.Value("stretch_source_off",
                     win32::StretchBlt(d, 0, 0, 2, 2, s, 10, 10, 1, 1, win32::SRCCOPY));
             o.Value("stretch_dest_off",
                     win32::StretchBlt(d, 20, 20, 2, 2, s, 0, 0, 1, 1, win32::SRCCOPY));
             o.Value("blit_zero", win32::BitBlt(d, 0, 0, 0, 2, s, 0, 0, win32::SRCCOPY));
             // x = 10 lies past the source's 7 columns, and x = 4 below lies past the
             // destination's 4 columns.
             o.Value("blit_source_off", win32::BitBlt(d, 0, 0, 2, 2, s, 10, 0, win32::SRCCOPY));
             o.Value("blit_dest_off", win32::BitBlt(d, 4, 0, 2, 2, s, 0, 0, win32::SRCCOPY));
             o.Pixels(dest);
         }},
        {"stretch_coloroncolor_enlarge",
         [](Outcome& o) {
             // 7 x 5 onto 12 x 8 is not a whole-number ratio on either axis.
             Stretch8To32(o, kColor, {0, 0, 12, 8}, kWholeSource);
         }},
        {"stretch_coloroncolor_enlarge_twice",
         [](Outcome& o) {
             // 6 x 4 onto 12 x 8 is exactly twice on each axis.
             Stretch8To32(o, kColor, {0, 0, 12, 8}, {1, 1, 6, 4});
         }},
        {"stretch_coloroncolor_shrink",
         [](Outcome& o) {
             Stretch8To32(o, kColor, {1, 1, 4, 3}, kWholeSource);
         }},
        {"stretch_coloroncolor_shrink_to_3_by_2",
         [](Outcome& o) {
             Stretch8To32(o, kColor, {1, 1, 3, 2}, kWholeSource);
         }},
        {"stretch_halftone_same_size",
         [](Outcome& o) {
             // At the same size there is no scaling, so this case checks HALFTONE on a plain copy.
             Stretch8To32(o, kHalftone, {2, 1, 7, 5}, kWholeSource);
         }},
        {"stretch_halftone_enlarge",
         [](Outcome& o) {
             Stretch8To32(o, kHalftone, {0, 0, 12, 8}, kWholeSource);
         },
         known::kHalftone},
        {"stretch_halftone_enlarge_twice",
         [](Outcome& o) {
             Stretch8To32(o, kHalftone, {0, 0, 12, 8}, {1, 1, 6, 4});
         },
         known::kHalftone},
        {"stretch_halftone_shrink",
         [](Outcome& o) {
             Stretch8To32(o, kHalftone, {1, 1, 4, 3}, kWholeSource);
         },
         known::kHalftone},
        {"stretch_halftone_shrink_by_half",
         [](Outcome& o) {
             // Each destination pixel covers exactly a 2 x 2 block of the source.
             Stretch8To32(o, kHalftone, {1, 1, 3, 2}, {0, 0, 6, 4});
         },
         known::kHalftone},
        {"stretch_halftone_widen_and_flatten",
         [](Outcome& o) {
             // Widens 7 to 11 while flattening 5 to 3 in one call.
             Stretch8To32(o, kHalftone, {0, 1, 11, 3}, kWholeSource);
         },
         known::kHalftone},
        {"stretch_coloroncolor_mirror_x",
         [](Outcome& o) {
             // A negative width mirrors the picture horizontally, with the destination running
             // left from x = 8.
             Stretch8To32(o, kColor, {8, 1, -7, 5}, kWholeSource);
         }},
        {"stretch_coloroncolor_mirror_y",
         [](Outcome& o) {
             Stretch8To32(o, kColor, {1, 6, 7, -5}, kWholeSource);
         }},
        {"stretch_coloroncolor_mirror_source_x",
         [](Outcome& o) {
             // Here the mirroring is on the source side, which is read leftwards from column 6.
             Stretch8To32(o, kColor, {1, 1, 7, 5}, {6, 0, -7, 5});
         }},
        // Wine's own GDI tests mark a smaller double mirror (2 x 2 onto 2 x 2, both extents
        // negative on both sides) as giving something else on Windows, which draws a single
        // pixel there (dlls/gdi32/tests/bitmap.c, test_StretchBlt, todo_wine). The engine never
        // mirrors both sides; the stand-ins follow Wine.
        {"stretch_coloroncolor_mirror_both_sides_cancels",
         [](Outcome& o) {
             Stretch8To32(o, kColor, {8, 6, -7, -5}, {6, 4, -7, -5});
         }},
        {"stretch_coloroncolor_mirror_x_enlarge",
         [](Outcome& o) {
             Stretch8To32(o, kColor, {11, 0, -12, 8}, kWholeSource);
         }},
        {"stretch_coloroncolor_mirror_xy_shrink",
         [](Outcome& o) {
             // Mirrors both destination axes while shrinking.
             Stretch8To32(o, kColor, {5, 4, -4, -3}, kWholeSource);
         }},
        {"stretch_halftone_mirror_x",
         [](Outcome& o) {
             Stretch8To32(o, kHalftone, {8, 1, -7, 5}, kWholeSource);
         }},
        {"stretch_halftone_mirror_y_enlarge",
         [](Outcome& o) {
             Stretch8To32(o, kHalftone, {0, 7, 12, -8}, kWholeSource);
         },
         known::kHalftone},
        {"stretch_halftone_mirror_source_x_shrink",
         [](Outcome& o) {
             Stretch8To32(o, kHalftone, {1, 1, 4, 3}, {6, 0, -7, 5});
         },
         known::kHalftone},
        {"stretch_coloroncolor_clipped_at_the_top_left",
         [](Outcome& o) {
             // 3 columns and 2 rows fall off the top-left and are clipped.
             Stretch8To32(o, kColor, {-3, -2, 12, 8}, kWholeSource);
         }},
        {"stretch_halftone_clipped_at_the_bottom_right",
         [](Outcome& o) {
             // 12 x 8 at (4, 3) runs off the right and bottom of the 12 x 8 surface.
             Stretch8To32(o, kHalftone, {4, 3, 12, 8}, kWholeSource);
         },
         known::kHalftone},
        {"stretch_coloroncolor_source_partly_outside",
         [](Outcome& o) {
             // The source rectangle reaches x = 10 and y = 7, past the 7 x 5 source.
             Stretch8To32(o, kColor, {0, 0, 8, 6}, {3, 2, 7, 5});
         }},
        {"stretch_blackonwhite_shrink",
         [](Outcome& o) {
             // These two modes combine the pixels a shrink drops, so shrinks exercise them. The
             // enlarge below drops none.
             Stretch8To32(o, win32::BLACKONWHITE, {1, 1, 3, 2}, kWholeSource);
         }},
        {"stretch_whiteonblack_shrink",
         [](Outcome& o) {
             Stretch8To32(o, win32::WHITEONBLACK, {1, 1, 3, 2}, kWholeSource);
         }},
        {"stretch_blackonwhite_enlarge",
         [](Outcome& o) {
             Stretch8To32(o, win32::BLACKONWHITE, {0, 0, 12, 8}, kWholeSource);
         }},
        {"stretch_32_to_32_halftone_shrink",
         [](Outcome& o) {
             // A 32-bit source, so no colour table takes part.
             Source32 source;
             Dest32 dest(12, 8);
             UseMode(o, dest.Dc(), kHalftone);
             o.Value("ret", win32::StretchBlt(dest.Dc(), 1, 1, 4, 3, source.Dc(), 0, 0,
                                              kSourceWidth, kSourceHeight, win32::SRCCOPY));
             o.Pixels(dest);
         },
         known::kHalftone},
        {"stretch_32_to_32_coloroncolor_enlarge",
         [](Outcome& o) {
             Source32 source;
             Dest32 dest(12, 8);
             UseMode(o, dest.Dc(), kColor);
             o.Value("ret", win32::StretchBlt(dest.Dc(), 0, 0, 12, 8, source.Dc(), 0, 0,
                                              kSourceWidth, kSourceHeight, win32::SRCCOPY));
             o.Pixels(dest);
         }},
        {"stretch_8_to_8_coloroncolor_same_table",
         [](Outcome& o) {
             Source8 source;
             // The destination uses the source's own table with all 256 entries, so indices can be
             // copied as they are. The mirrored width also covers mirroring into an 8-bit surface.
             Dest8 dest(12, 8, SourcePalette(), 0);
             UseMode(o, dest.Dc(), kColor);
             o.Value("ret", win32::StretchBlt(dest.Dc(), 11, 0, -12, 8, source.Dc(), 0, 0,
                                              kSourceWidth, kSourceHeight, win32::SRCCOPY));
             o.Pixels(dest);
         }},
        {"stretch_halftone_srcand_enlarge",
         [](Outcome& o) {
             Source8 source;
             Dest32 dest(12, 8);
             UseMode(o, dest.Dc(), kHalftone);
             // SRCAND ANDs the halftoned source with the existing background.
             o.Value("ret", win32::StretchBlt(dest.Dc(), 0, 0, 12, 8, source.Dc(), 0, 0,
                                              kSourceWidth, kSourceHeight, win32::SRCAND));
             o.Pixels(dest);
         },
         known::kHalftone},
        {"transparent_frame_by_bitblt",
         [](Outcome& o) {
             // The mask and paint passes are drawn by BitBlt at the source's size.
             TransparentFrame(o, {2, 1, 7, 5}, false);
         }},
        {"transparent_frame_at_its_size",
         [](Outcome& o) {
             // The same size as the BitBlt case, but drawn through StretchBlt in HALFTONE.
             TransparentFrame(o, {2, 1, 7, 5});
         }},
        {"transparent_frame_enlarged",
         [](Outcome& o) {
             // Both passes are halftoned here, so the mask and the colours are each scaled on
             // their own.
             TransparentFrame(o, {0, 0, 12, 8});
         },
         known::kHalftone},
        {"transparent_frame_shrunk",
         [](Outcome& o) {
             TransparentFrame(o, {1, 1, 4, 3});
         },
         known::kHalftone},
    };
}

}  // namespace gdi_diff
