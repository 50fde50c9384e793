#pragma once
// The start-up window: a background picture with the start-up animation in its lower right
// corner. It asks once whether the Internet can be reached, shows the answer, and 20 seconds
// after it opened hides itself and hands over to the main menu. It stays open, hidden, and
// brings the menu back to the front every 20 seconds until the first close of all windows.
#include <QLabel>
#include <QPointer>
#include <array>

#include "platform/form.h"

namespace qf {

class FrmSampleViewer final : public Form {
public:
    static constexpr const char* kName = "frmSampleViewer";
    static constexpr int kHandOverMs = 20000;
    static constexpr int kMarkerCount = 3;

    FrmSampleViewer(WindowSet& windows, Services& services);

    // Controls of the current opening (null when closed), for the animation host and tests.
    QLabel* PicBkg() const { return picBkg_; }
    QLabel* Text1() const { return text1_; }
    QWidget* ShpMarker(int index) const;
    WindowTimer* Timer1() const { return timer1_; }

protected:
    void CreateControls(QWidget& top) override;
    void Load() override;
    Qt::WindowFlags Frame() const override;

private:
    void ProbeConnection();
    void HandOver();

    QPointer<QLabel> picBkg_;
    QPointer<QLabel> text1_;
    std::array<QPointer<QWidget>, kMarkerCount> shpMarker_;
    QPointer<WindowTimer> timer1_;
};

}  // namespace qf
