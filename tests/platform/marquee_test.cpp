#include <gtest/gtest.h>

#include <QLabel>
#include <QWidget>

#include "platform/marquee.h"
#include "platform/units.h"

namespace qf {
namespace {

TEST(MarqueeStep, WrapsOnceTheLabelHasLeftAndMovesEveryTick) {
    QWidget window;
    ResizeTwips(&window, 4380, 1335);
    QLabel label(&window);
    PlaceTwips(&label, 0, 1080, 10455, 255);

    MarqueeStep(&label, &window);
    EXPECT_EQ(LeftTwips(&label), -100);
    for (int step = 2; step <= 105; ++step) MarqueeStep(&label, &window);
    EXPECT_EQ(LeftTwips(&label), -10500);  // -10500 + 10455 = -45 <= 0: wraps next tick
    MarqueeStep(&label, &window);
    EXPECT_EQ(LeftTwips(&label), OuterWidthTwips(&window) - 100);
    EXPECT_EQ(TopTwips(&label), 1080);
}

TEST(MarqueeStep, LabelEndingExactlyAtTheLeftEdgeWraps) {
    QWidget window;
    ResizeTwips(&window, 4380, 1335);
    QLabel label(&window);
    PlaceTwips(&label, -300, 0, 300, 255);
    MarqueeStep(&label, &window);
    EXPECT_EQ(LeftTwips(&label), OuterWidthTwips(&window) - 100);
}

}  // namespace
}  // namespace qf
