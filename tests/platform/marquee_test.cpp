/*
 * Drives MarqueeStep on the label of a shown secondary form of the ticker's size. Each step moves
 * the label 100 to the left, and once its right edge is at or left of 0 the next step puts it at
 * the form's outer width less 100, keeping its top. A label of a closed window stays at 0.
 */
#include "platform/ui/marquee.h"

#include <gtest/gtest.h>

#include "platform/form.h"
#include "platform/window_set.h"
#include "support/fake_services.h"
#include "support/window_test_helpers.h"

namespace qf {
namespace {

// A window of the ticker's design size with one label.
class TickerForm final : public Form {
public:
    using Form::Form;
    Label line;
    int Outer() const { return OuterWidthTwips(); }

protected:
    void CreateControls() override {
        SetClientSize(4380, 1335);
        line = AddLabel("Label1");
    }
};

class MarqueeStepTest : public ::testing::Test {
protected:
    void SetUp() override { form.Show(); }
    void TearDown() override {
        windows.CloseAllWindows();
        test::DeleteClosedControls();
    }
    test::FakeServices services;
    WindowSet windows;
    TickerForm form{windows, services, "Ticker", Form::Kind::Secondary};
};

TEST_F(MarqueeStepTest, WrapsOnceTheLabelHasLeftAndMovesEveryTick) {
    form.line.Move(0, 1080, 10455, 255);
    MarqueeStep(form.line, form.Outer());
    EXPECT_EQ(form.line.Left(), -100);
    // Steps 1 to 105 take 105 × 100 = 10500 off the left edge.
    for (int step = 2; step <= 105; ++step) MarqueeStep(form.line, form.Outer());
    EXPECT_EQ(form.line.Left(), -10500);  // -10500 + 10455 = -45 <= 0: wraps next tick
    MarqueeStep(form.line, form.Outer());
    EXPECT_EQ(form.line.Left(), form.Outer() - 100);
    EXPECT_EQ(form.line.Top(), 1080);
    // The outer width takes in the window's frame.
    EXPECT_GE(form.Outer(), 4380);
}

TEST_F(MarqueeStepTest, LabelEndingExactlyAtTheLeftEdgeWraps) {
    // Right edge -300 + 300 = 0, so the wrap holds at exactly 0, not only below it.
    form.line.Move(-300, 0, 300, 255);
    MarqueeStep(form.line, form.Outer());
    EXPECT_EQ(form.line.Left(), form.Outer() - 100);
}

TEST_F(MarqueeStepTest, ALabelOfAClosedWindowStaysPut) {
    // A copy of the label handle outlives the close, then tests false.
    Label line = form.line;
    form.Close();
    MarqueeStep(line, 4380);
    EXPECT_FALSE(line);
    EXPECT_EQ(line.Left(), 0);
}

}  // namespace
}  // namespace qf
