/*
 * Builds the full-screen main menu. The window artwork is the background and the menu artwork sits
 * in a bordered Image1. Six image hot spots each run a member action on click; a label opens the
 * help page. The catalog replaces every open window, while the credits, updater and notice open
 * over the menu. The fan page and help page go out through the shell's OpenLink.
 */
#include "shell/main_menu.h"

#include <string>

#include "platform/artwork.h"
#include "platform/services.h"
#include "platform/ui/artwork_picture.h"
#include "platform/ui/design_fit.h"
#include "platform/ui/label_links.h"
#include "platform/window_set.h"

namespace qf {

MainMenu::MainMenu(WindowSet& windows, Services& services)
    : Form(windows, services, kName, Kind::FullScreen) {}

qf::Image MainMenu::Image(int index) const {
    // Indexes 2 to 7 map to slots 0 to 5: Image(4) gives hotSpots_[2].
    if (index < kFirstHotSpot || index > kLastHotSpot) return {};
    return hotSpots_[static_cast<std::size_t>(index - kFirstHotSpot)];
}

FormStyle MainMenu::Style() const {
    FormStyle style = Form::Style();
    // The design size covers everything on the artwork, Image1's part left of the window edge
    // included.
    style.designWidthTwips = kDesignWidthTwips;
    style.designHeightTwips = kDesignHeightTwips;
    return style;
}

void MainMenu::CreateControls() {
    SetCaption("Quillfern Games");
    SetPicture(LoadArtwork(Svc(), artwork::kMenuWindow));

    image1_ = AddImage("Image1");
    image1_.SetBorder(true);
    const Picture artwork = LoadArtwork(Svc(), artwork::kMenuArtwork);
    image1_.SetStretch(true);
    image1_.SetPicture(artwork);
    // The picture at its own size inside a border of one pixel on every side.
    constexpr int kBorderPixels = 2;
    // The image starts 1560 twips left of the window's edge. A 1572-pixel-wide artwork gives a
    // width of 1574 pixels in twips, one border pixel on each side.
    image1_.Move(-1560, 0, (artwork.Width() + kBorderPixels) * kTwipsPerPixel,
                 (artwork.Height() + kBorderPixels) * kTwipsPerPixel);

    // Each index is used once; it picks both the control name and the slot, index minus
    // kFirstHotSpot.
    AddHotSpot(2, 360, 2640, 6735, 5295, &MainMenu::OpenCatalog);
    AddHotSpot(3, 360, 0, 3255, 495, &MainMenu::OpenCredits);
    AddHotSpot(5, 4080, 0, 3255, 495, &MainMenu::OpenUpdater);
    AddHotSpot(6, 14520, 3000, 4455, 4935, &MainMenu::OpenComingSoon);
    AddHotSpot(4, 9600, 2880, 1455, 1455, &MainMenu::OpenFanPage);
    AddHotSpot(7, 19440, 120, 835, 855, &MainMenu::CloseProgram);

    label6_ = AddLabel("Label6");
    label6_.Move(14280, 11010, 7455, 495);
    label6_.SetFont(Font{.family = "BankGothic Md BT", .points = 15.75, .bold = true});
    label6_.SetOpaque(false);
    label6_.SetCaption("Eror Download? Click Here.");
    label6_.OnClick([this] { OpenHelpText(); });
}

void MainMenu::AddHotSpot(int index, int left, int top, int width, int height,
                          void (MainMenu::*action)()) {
    qf::Image spot = AddImage("Image" + std::to_string(index));
    spot.Move(left, top, width, height);
    // The member pointer is called on this menu, so each spot runs its own action.
    spot.OnClick([this, action] { (this->*action)(); });
    hotSpots_[static_cast<std::size_t>(index - kFirstHotSpot)] = spot;
}

// Navigate closes every window, the menu too, then opens catalog page 1. It does nothing when no
// page of that name is registered.
void MainMenu::OpenCatalog() { Windows().Navigate(window_names::kCatalogPages[0]); }
void MainMenu::OpenCredits() { Windows().Open(window_names::kCredits); }
void MainMenu::OpenUpdater() { Windows().Open(window_names::kUpdater); }
void MainMenu::OpenComingSoon() { Windows().Open(window_names::kComingSoon); }
// Closing every window empties the window set, which ends the program.
void MainMenu::CloseProgram() { Windows().CloseAllWindows(); }

void MainMenu::OpenFanPage() { Svc().shell->OpenLink(Svc().Link(links::kFanPage), this); }

void MainMenu::OpenHelpText() {
    Svc().shell->OpenLink(Svc().Link(links::kHelpTextSharePage), this);
}

}  // namespace qf
