#pragma once
// The colour a catalog page's news line takes on each ticker tick: a random dark red on page 1
// (with a touch of green), a random red up to 250 on the other pages.
#include "platform/ui/colour.h"

namespace qf {

class RandomSource;

// Draws one number from |random| (two on page 1: red first, then green).
Colour NewsLineColour(int page, RandomSource& random);

// A uniform draw in [0, 1) times |scale|, to the nearest integer with ties to the even one.
int ScaledLevel(float draw, int scale);

}  // namespace qf
