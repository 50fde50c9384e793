#pragma once
// The main menu: the hub of the program. Hot spots over the menu artwork lead to the catalog,
// the credits, the updater, the PC games notice, the fan page and the end of the program.
#include <array>

#include "platform/form.h"
#include "platform/window_names.h"

namespace qf {

class MainMenu final : public Form {
public:
    static constexpr const char* kName = window_names::kMainMenu;
    // Everything the menu shows lies on its artwork: from the window's left edge to Image1's
    // right edge (1572 pixels and its border, from -1560 twips on), and down to its bottom.
    static constexpr int kDesignWidthTwips = 22050;
    static constexpr int kDesignHeightTwips = 11730;

    MainMenu(WindowSet& windows, Services& services);

    // Controls of the current opening (dead when closed), for tests. The hot spots by their
    // control names, Image2 ... Image7; any other index gives a dead handle.
    qf::Image Image(int index) const;
    qf::Image Image1() const { return image1_; }
    Label Label6() const { return label6_; }

protected:
    void CreateControls() override;
    FormStyle Style() const override;

private:
    void AddHotSpot(int index, int left, int top, int width, int height,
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
    qf::Image image1_;
    Label label6_;
    std::array<qf::Image, kLastHotSpot - kFirstHotSpot + 1> hotSpots_;
};

}  // namespace qf
