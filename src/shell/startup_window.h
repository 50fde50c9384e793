#pragma once
// The start-up window: a background picture with the start-up animation in its lower right
// corner. It asks once whether the Internet can be reached, shows the answer, and 20 seconds
// after it opened hides itself and hands over to the main menu. It stays open, hidden, and
// brings the menu back to the front every 20 seconds until the first close of all windows.
#include <array>
#include <memory>

#include "platform/form.h"
#include "platform/window_names.h"
#include "shell/startup_animation.h"

namespace qf {

class FrmSampleViewer final : public Form {
public:
    static constexpr const char* kName = window_names::kStartup;
    static constexpr int kHandOverMs = 20000;
    static constexpr int kMarkerCount = 3;

    FrmSampleViewer(WindowSet& windows, Services& services);

    // Controls of the current opening (dead when closed; the timer null), for tests.
    PictureBox PicBkg() const { return picBkg_; }
    Label Text1() const { return text1_; }
    // Any index outside 0 ... 2 gives a dead handle.
    Shape ShpMarker(int index) const;
    WindowTimer* Timer1() const { return IsOpen() ? timer1_ : nullptr; }
    // The animation host of the current opening (null when closed).
    StartupAnimation* Animation() const { return animation_.get(); }

protected:
    void CreateControls() override;
    void Load() override;
    void Closed() override;
    FormStyle Style() const override;

private:
    void StartAnimation();
    void ProbeConnection();
    void HandOver();

    PictureBox picBkg_;
    Label text1_;
    std::array<Shape, kMarkerCount> shpMarker_;
    WindowTimer* timer1_ = nullptr;
    std::unique_ptr<StartupAnimation> animation_;
};

}  // namespace qf
