// Full screens scale their design to fit the screen: the fit, and where controls land.
#include <gtest/gtest.h>

#include <QPoint>
#include <QSize>
#include <QWidget>
#include <cmath>

#include "platform/ui/design_fit.h"
#include "platform/ui_qt/units.h"

namespace qf {
namespace {

struct FitCase {
    QSize designTwips;
    QSize screen;
    double scale;
    QPoint origin;
};

class DesignFitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(DesignFitTest, LargestUniformScaleCentred) {
    const FitCase& c = GetParam();
    const DesignFit fit =
        FitDesign(c.designTwips.width(), c.designTwips.height(), c.screen.width(), c.screen.height());
    EXPECT_NEAR(fit.scale, c.scale, 1e-4);
    EXPECT_EQ(QPoint(fit.originX, fit.originY), c.origin);
}

// Pages: 1920 x 1080 design pixels; the menu: 1470 x 782.
INSTANTIATE_TEST_SUITE_P(
    Screens, DesignFitTest,
    ::testing::Values(FitCase{{28800, 16200}, {1920, 1080}, 1.0, {0, 0}},
                      FitCase{{28800, 16200}, {1366, 768}, 0.71111, {0, 0}},
                      FitCase{{28800, 16200}, {1280, 1024}, 0.66667, {0, 152}},
                      FitCase{{28800, 16200}, {2560, 1080}, 1.0, {320, 0}},
                      FitCase{{28800, 16200}, {2560, 1440}, 1.33333, {0, 0}},
                      FitCase{{22050, 11730}, {1920, 1080}, 1.30612, {0, 29}},
                      FitCase{{22050, 11730}, {1280, 720}, 0.87075, {0, 19}}));

// Places round to the nearest pixel or twip, halves away from zero, on every scale a screen
// gives; exact halves (5 twips on a scale of 1.5 are half a pixel) and negative places (a
// line that has scrolled above its box) included.
TEST(DesignUnits, RoundToTheNearestHalvesAwayFromZero) {
    EXPECT_EQ(ToPixels(5, 1.5), 1);     // 0.5
    EXPECT_EQ(ToPixels(-5, 1.5), -1);   // -0.5
    EXPECT_EQ(ToPixels(15, 1.5), 2);    // 1.5
    EXPECT_EQ(ToPixels(-15, 1.5), -2);  // -1.5
    EXPECT_EQ(ToTwips(1, 2.0), 8);      // 7.5
    EXPECT_EQ(ToTwips(-1, 2.0), -8);
    EXPECT_EQ(ToPixels(7), 0);
    EXPECT_EQ(ToPixels(8), 1);
    EXPECT_EQ(ToPixels(-7), 0);
    EXPECT_EQ(ToPixels(-8), -1);
    // Whole and half scales, and those of the screens the pages and the menu fit.
    const double scales[] = {1.0, 0.5, 1.5, 2.0, 0.1, 1366.0 * 15 / 28800,
                             1280.0 * 15 / 28800, 2560.0 * 15 / 28800, 1920.0 * 15 / 22050,
                             1280.0 * 15 / 22050};
    for (const double scale : scales) {
        for (int value = -40000; value <= 40000; ++value) {
            const auto pixels = std::lround(value * scale / kTwipsPerPixel);
            const auto twips = std::lround(value * kTwipsPerPixel / scale);
            ASSERT_EQ(ToPixels(value, scale), pixels) << value << " twips on " << scale;
            ASSERT_EQ(ToTwips(value, scale), twips) << value << " pixels on " << scale;
        }
    }
}

TEST(PlaceTwips, ControlsOfAScaledWindowLandOnTheScaledDesign) {
    QWidget window;
    window.resize(1280, 1024);
    SetDesignFit(&window, FitDesign(28800, 16200, 1280, 1024));  // 2/3, origin 0, 152
    auto* next = new QWidget(&window);
    auto* back = new QWidget(&window);
    auto* inner = new QWidget(next);
    PlaceTwips(next, 11760, 1560, 2055, 375);
    PlaceTwips(back, 11760 + 2055, 1560, 2055, 375);
    PlaceTwips(inner, 15, 15, 1500, 150);
    EXPECT_EQ(next->geometry(), QRect(523, 221, 91, 17));
    // Controls that touch in the design touch on the screen: no seam, no overlap.
    EXPECT_EQ(back->geometry().left(), next->geometry().right() + 1);
    // A control inside a control is placed from its parent's corner, on the same scale.
    EXPECT_EQ(inner->geometry(), QRect(1, 1, 66, 6));
    // The design values stay as given.
    EXPECT_EQ(LeftTwips(next), 11760);
    EXPECT_EQ(WidthTwips(back), 2055);
    // The outer width in design twips runs from the design's left edge to the screen's right.
    EXPECT_EQ(OuterWidthTwips(&window), 28800);
}

TEST(PlaceTwips, WindowsWithoutAFitKeepFifteenTwipsAPixel) {
    QWidget window;
    auto* label = new QWidget(&window);
    PlaceTwips(label, 240, 60, 3795, 3735);
    EXPECT_EQ(label->geometry(), QRect(16, 4, 253, 249));
    EXPECT_DOUBLE_EQ(DesignScale(label), 1.0);
}

}  // namespace
}  // namespace qf
