#pragma once
class QWidget;

namespace qf {

inline constexpr int kMarqueeStepTwips = 100;

// One tick of a marquee label: a label that has left the window completely (left + width
// <= 0) re-enters at the window's outer width; then, on every tick, it moves 100 twips left.
void MarqueeStep(QWidget* label, const QWidget* window);

}  // namespace qf
