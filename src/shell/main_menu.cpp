#include "shell/main_menu.h"

#include <QLabel>

#include "platform/artwork.h"
#include "platform/fonts.h"
#include "platform/services.h"
#include "platform/units.h"
#include "platform/window_set.h"
#include "shell/artwork_picture.h"
#include "platform/click_controls.h"
#include "shell/label_links.h"
#include "platform/window_names.h"

namespace qf {

MainMenu::MainMenu(WindowSet& windows, Services& services)
    : Form(windows, services, QString::fromLatin1(kName), Kind::FullScreen) {}

HotSpot* MainMenu::Image(int index) const {
    if (index < kFirstHotSpot || index > kLastHotSpot) return nullptr;
    return hotSpots_[index - kFirstHotSpot];
}

void MainMenu::CreateControls(QWidget& top) {
    top.setWindowTitle(QStringLiteral("Quillfern Games"));

    // The window picture sits at the top left at its own size, under every control.
    auto* windowPicture = new QLabel(&top);
    const QPixmap background = LoadArtwork(Svc(), artwork::kMenuWindow);
    ShowPicture(windowPicture, background);
    windowPicture->move(0, 0);
    windowPicture->resize(background.size());
    windowPicture->setAttribute(Qt::WA_TransparentForMouseEvents);

    image1_ = new QLabel(&top);
    image1_->setFrameShape(QFrame::Box);
    image1_->setLineWidth(1);
    image1_->setMargin(0);
    const QPixmap artwork = LoadArtwork(Svc(), artwork::kMenuArtwork);
    ShowPicture(image1_, artwork);
    const int frame = 2 * image1_->frameWidth();
    PlaceTwips(image1_, -1560, 0, (artwork.width() + frame) * kTwipsPerPixel,
               (artwork.height() + frame) * kTwipsPerPixel);

    AddHotSpot(top, 2, 360, 2640, 6735, 5295, &MainMenu::OpenCatalog);
    AddHotSpot(top, 3, 360, 0, 3255, 495, &MainMenu::OpenCredits);
    AddHotSpot(top, 5, 4080, 0, 3255, 495, &MainMenu::OpenUpdater);
    AddHotSpot(top, 6, 14520, 3000, 4455, 4935, &MainMenu::OpenComingSoon);
    AddHotSpot(top, 4, 9600, 2880, 1455, 1455, &MainMenu::OpenFanPage);
    AddHotSpot(top, 7, 19440, 120, 835, 855, &MainMenu::CloseProgram);

    label6_ = new ClickLabel(QStringLiteral("Eror Download? Click Here."), &top,
                             [this] { OpenHelpText(); });
    PlaceTwips(label6_, 14280, 11010, 7455, 495);
    label6_->setFont(DesignFont(QStringLiteral("BankGothic Md BT"), 15.75, true));
    label6_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

HotSpot* MainMenu::AddHotSpot(QWidget& top, int index, int left, int topTwips, int width,
                              int height, void (MainMenu::*action)()) {
    auto* spot = new HotSpot(&top, [this, action] { (this->*action)(); });
    spot->setObjectName(QStringLiteral("Image%1").arg(index));
    PlaceTwips(spot, left, topTwips, width, height);
    hotSpots_[index - kFirstHotSpot] = spot;
    return spot;
}

void MainMenu::OpenCatalog() {
    Windows().Navigate(QString::fromLatin1(window_names::kCatalogPages[0]));
}
void MainMenu::OpenCredits() {
    Windows().Open(QString::fromLatin1(window_names::kCredits));
}
void MainMenu::OpenUpdater() {
    Windows().Open(QString::fromLatin1(window_names::kUpdater));
}
void MainMenu::OpenComingSoon() {
    Windows().Open(QString::fromLatin1(window_names::kComingSoon));
}
void MainMenu::CloseProgram() {
    Windows().CloseAllWindows();
}

void MainMenu::OpenFanPage() {
    Svc().shell->OpenLink(Svc().Link(QString::fromLatin1(links::kFanPage)), Widget());
}

void MainMenu::OpenHelpText() {
    Svc().shell->OpenLink(Svc().Link(QString::fromLatin1(links::kHelpTextSharePage)), Widget());
}

}  // namespace qf
