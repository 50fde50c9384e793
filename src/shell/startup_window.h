#pragma once
// The start-up window: a background picture with the start-up animation in its lower right
// corner. It asks once whether the Internet can be reached, shows the answer, and 20 seconds
// after it opened hides itself and hands over to the main menu. It stays open, hidden, and
// brings the menu back to the front every 20 seconds until the first close of all windows.
#include <QLabel>
#include <QPointer>
#include <array>
#include <memory>

#include "platform/form.h"
#include "platform/picture_box.h"
#include "shell/startup_animation.h"
#include "platform/window_names.h"

namespace qf {

class FrmSampleViewer final : public Form {
public:
    static constexpr const char* kName = window_names::kStartup;
    static constexpr int kHandOverMs = 20000;
    static constexpr int kMarkerCount = 3;

    FrmSampleViewer(WindowSet& windows, Services& services);

    // Controls of the current opening (null when closed), for the animation host and tests.
    PictureBox* PicBkg() const { return picBkg_; }
    QLabel* Text1() const { return text1_; }
    QWidget* ShpMarker(int index) const;
    WindowTimer* Timer1() const { return timer1_; }
    // The animation host of the current opening (null when closed).
    StartupAnimation* Animation() const { return animation_.get(); }

protected:
    void CreateControls(QWidget& top) override;
    void Load() override;
    void Closed() override;
    Qt::WindowFlags Frame() const override;

private:
    void StartAnimation();
    void ProbeConnection();
    void HandOver();

    QPointer<PictureBox> picBkg_;
    QPointer<QLabel> text1_;
    std::array<QPointer<QWidget>, kMarkerCount> shpMarker_;
    QPointer<WindowTimer> timer1_;
    std::unique_ptr<StartupAnimation> animation_;
};

}  // namespace qf
