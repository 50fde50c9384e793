#pragma once
// The main menu: the hub of the program. Hot spots over the menu artwork lead to the catalog,
// the credits, the updater, the PC games notice, the fan page and the end of the program.
#include <QLabel>
#include <QPointer>

#include "platform/form.h"
#include "platform/click_controls.h"
#include "platform/window_names.h"

namespace qf {

class MainMenu final : public Form {
public:
    static constexpr const char* kName = window_names::kMainMenu;

    MainMenu(WindowSet& windows, Services& services);

    // The hot spots by their control names (Image2 ... Image7), for tests; null when closed.
    HotSpot* Image(int index) const;
    QLabel* Image1() const { return image1_; }
    QLabel* Label6() const { return label6_; }

protected:
    void CreateControls(QWidget& top) override;

private:
    HotSpot* AddHotSpot(QWidget& top, int index, int left, int topTwips, int width, int height,
                        void (MainMenu::*action)());

    void OpenCatalog();
    void OpenCredits();
    void OpenUpdater();
    void OpenComingSoon();
    void OpenFanPage();
    void CloseProgram();
    void OpenHelpText();

    static constexpr int kFirstHotSpot = 2;
    static constexpr int kLastHotSpot = 7;
    QPointer<QLabel> image1_;
    QPointer<QLabel> label6_;
    QPointer<HotSpot> hotSpots_[kLastHotSpot - kFirstHotSpot + 1];
};

}  // namespace qf
