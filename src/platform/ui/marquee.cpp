/*
 * Scrolls a label leftward one step per tick and brings it back in at the window's outer width
 * once it has fully left.
 */
#include "platform/ui/marquee.h"

namespace qf {

void MarqueeStep(Label& label, int outerWidthTwips) {
    int left = label.Left();
    if (left + label.Width() <= 0) left = outerWidthTwips;
    label.SetLeft(left - kMarqueeStepTwips);
}

}  // namespace qf
