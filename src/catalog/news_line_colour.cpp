#include "catalog/news_line_colour.h"

#include <cmath>
#include <cstdint>

#include "platform/services.h"

namespace qf {

int ScaledLevel(float draw, int scale) {
    // The product is taken in single precision, as the draw itself is, and rounded in the
    // default rounding mode: to nearest, ties to even.
    return static_cast<int>(std::lrint(draw * static_cast<float>(scale)));
}

Colour NewsLineColour(int page, RandomSource& random) {
    if (page == 1) {
        const int red = ScaledLevel(random.Next(), 100);
        const int green = ScaledLevel(random.Next(), 10);
        return Rgb(static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green), 0);
    }
    return Rgb(static_cast<std::uint8_t>(ScaledLevel(random.Next(), 250)), 0, 0);
}

}  // namespace qf
