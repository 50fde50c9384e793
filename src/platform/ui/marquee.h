#pragma once
#include "platform/ui/controls.h"

namespace qf {

inline constexpr int kMarqueeStepTwips = 100;

// One tick of a marquee label: a label that has left the window completely (left + width
// <= 0) re-enters at the window's outer width (|outerWidthTwips|); then, on every tick, it
// moves 100 twips left.
void MarqueeStep(Label& label, int outerWidthTwips);

}  // namespace qf
