#pragma once
// The "Coming Soon!" notice that the main menu's PC Games hot spot opens: a fixed tool window
// with a marquee line that points the user to the fan page and the updater.
#include "platform/form.h"
#include "platform/window_names.h"

namespace qf {

class ComingSoon final : public Form {
public:
    static constexpr const char* kName = window_names::kComingSoon;
    static constexpr int kMarqueeIntervalMs = 120;

    ComingSoon(WindowSet& windows, Services& services);

    // Controls of the current opening (dead when closed; the timer null), for tests.
    Label Label1() const { return label1_; }
    Label Label2() const { return label2_; }
    WindowTimer* Timer1() const { return IsOpen() ? timer1_ : nullptr; }

protected:
    void CreateControls() override;
    FormStyle Style() const override;

private:
    Label label1_;
    Label label2_;
    WindowTimer* timer1_ = nullptr;
};

}  // namespace qf
