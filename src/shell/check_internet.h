#pragma once
// The notice that the start-up window opens when the Internet cannot be reached. Without a
// connection the program has nothing to offer, so the notice ends it 15 seconds later.
#include "platform/form.h"
#include "platform/window_names.h"

namespace qf {

class CheckInternet final : public Form {
public:
    static constexpr const char* kName = window_names::kCheckInternet;
    static constexpr int kCloseAfterMs = 15000;

    CheckInternet(WindowSet& windows, Services& services);

    // Controls of the current opening (dead when closed), for tests.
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
