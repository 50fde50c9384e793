#pragma once
// The rectangle that the image, or one frame of it, covers in a destination rectangle under a
// scaling mode. The arithmetic is that of the drawing code it feeds, to the pixel: ratios are
// 32-bit floats, products are taken in double precision, Int floors, Near rounds halves to
// even, and halving an integer truncates toward zero.
#include <cstdint>

#include "gif/frame_table.h"

namespace qf {

// Scaling modes; kCentre is a flag combined with one of the others.
inline constexpr std::int32_t kModeActualSize = 0;
inline constexpr std::int32_t kModeStretch = 2;
inline constexpr std::int32_t kModeShrinkToFit = 3;
inline constexpr std::int32_t kModeCentre = 8;

// |index| 0 is the whole image, 1 to the frame count one frame (any other value: the whole
// image). Rewrites X, Y, CX, CY and the ratios; changes nothing when no image is loaded. A
// step that cannot be computed (an image width of 0, a result beyond 32 bits) ends the
// calculation there, leaving what was already rewritten.
void ScaleToDestination(const GifTables& image, std::int32_t index, std::int32_t& X,
                        std::int32_t& Y, std::int32_t& CX, std::int32_t& CY, std::int32_t Mode,
                        float& xRatio, float& yRatio);

// Int: the largest integer not above |v|; Near: the nearest integer, halves to even. Both
// return false when the result does not fit 32 bits.
[[nodiscard]] bool IntOf(double v, std::int32_t& out);
[[nodiscard]] bool NearOf(double v, std::int32_t& out);

}  // namespace qf
