#pragma once
// One catalog page (GameAndroid, GameAndroid2 ... GameAndroid7): a full screen with four game
// tiles whose screenshots rotate, a scrolling news line, a clock, the DirectX version, and the
// buttons that move between pages. A tile opens its game's download dialog on top of the page.
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <array>
#include <cstdint>

#include "catalog/page_table.h"
#include "platform/form.h"
#include "platform/click_controls.h"

namespace qf {

class CatalogPage final : public Form {
public:
    CatalogPage(WindowSet& windows, Services& services, const catalog::PageSpec& page);

    const catalog::PageSpec& Layout() const { return page_; }

    // Controls of the current opening, for tests; null while the page is closed (and for the
    // controls a page does not have).
    QLabel* NewsLine() const { return newsLine_; }
    QLabel* DirectXCaption() const { return directXCaption_; }
    QLabel* DirectXValue() const { return directXValue_; }
    QLabel* Tile(catalog::TilePlace place) const;
    QPushButton* NextButton() const { return next_; }
    QPushButton* BackButton() const { return back_; }      // pages 2-7
    QPushButton* HomeButton() const { return home_; }      // page 1
    QPushButton* DonateButton() const { return donate_; }  // page 1
    QLabel* HomeLabel() const { return homeLabel_; }       // pages 2-7
    QLabel* ExitLabel() const { return exit_; }
    QLabel* ClockLabel() const { return clock_; }
    HotSpot* FanIcon() const { return fanIcon_; }
    // Timer1 ... Timer3.
    WindowTimer* Timer(int number) const;
    WindowTimer* TickerTimer() const { return Timer(page_.tickerTimer); }
    WindowTimer* SlideshowTimer() const { return Timer(page_.slideshowTimer); }
    WindowTimer* ClockTimer() const { return Timer(catalog::kClockTimer); }

    // The number of the screenshot the tiles show, 1 to 4.
    int SlideIndex() const { return slideIndex_; }

protected:
    void CreateControls(QWidget& top) override;
    void Load() override;
    Qt::WindowFlags Frame() const override;

private:
    void CreateButtons(QWidget& top, const QPixmap& buttonPicture);
    void CreateFooter(QWidget& top);
    void CreateTiles(QWidget& top);

    void TickerTick();
    void SlideshowTick();
    void ClockTick();
    void ShowSlide(int number);

    void OpenNextPage();
    void OpenBackPage();
    void OpenMenu();
    void OpenDialog(const char* dialog);
    void OpenFanPage();
    void OpenDonationPage();

    const catalog::PageSpec& page_;
    std::int16_t slideIndex_ = 1;

    QPointer<QLabel> newsLine_;
    QPointer<QLabel> directXCaption_;
    QPointer<QLabel> directXValue_;
    std::array<QPointer<QLabel>, catalog::kTilesPerPage> tiles_;
    QPointer<QPushButton> next_;
    QPointer<QPushButton> back_;
    QPointer<QPushButton> home_;
    QPointer<QPushButton> donate_;
    QPointer<QLabel> homeLabel_;
    QPointer<QLabel> exit_;
    QPointer<QLabel> clock_;
    QPointer<HotSpot> fanIcon_;
    std::array<QPointer<WindowTimer>, 3> timers_;
};

}  // namespace qf
