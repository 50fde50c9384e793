#pragma once
// Why the stand-ins part from Wine's GDI in the cases pinned as known differences. Each is a
// place where Wine departs from Windows; the stand-ins keep the Windows behaviour.
namespace gdi_diff::known {

inline constexpr const char* kHalftone =
    "HALFTONE: Windows maps source pixels into blocks of destination pixels whose average "
    "colour approximates theirs (SetStretchBltMode's documentation), on a shrink the average "
    "of the source pixels each destination pixel covers; "
    "Wine 8 samples the source at steps of source/destination from the first pixel and "
    "interpolates bilinearly between the two nearest pixels on each axis "
    "(dlls/win32u/dibdrv/primitives.c, halftone_8/halftone_32), so a shrunk block is never "
    "averaged. The stand-ins average by area, the documented way";

inline constexpr const char* kSystemColours =
    "System colours: a new Wine prefix takes them from Wine's own theme (HKCU\\Control "
    "Panel\\Colors written at set-up: ButtonFace 245 245 245, Hilight 48 150 250 ...), "
    "not from a standard Windows installation, whose defaults the stand-ins keep "
    "(COLOR_BTNFACE 240 240 240, COLOR_HIGHLIGHT 0 120 215)";

inline constexpr const char* kSetPixelOutside =
    "SetPixel outside the surface: Windows returns -1 (SetPixel's documentation: -1 when "
    "the pixel is outside the clipping region); Wine 8's dibdrv_SetPixel returns the colour "
    "it would have set. The stand-ins return -1";

}  // namespace gdi_diff::known
