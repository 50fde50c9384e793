/*
 * Steps a label left each tick, re-entering at the window's outer width once gone.
 */
#include "platform/marquee.h"

#include "platform/units.h"

namespace qf {

void MarqueeStep(QWidget* label, const QWidget* window) {
    int left = LeftTwips(label);
    if (left + WidthTwips(label) <= 0) left = OuterWidthTwips(window);
    SetLeftTwips(label, left - kMarqueeStepTwips);
}

}  // namespace qf
