#pragma once
// One catalog page (GameAndroid, GameAndroid2 ... GameAndroid7): a full screen with four game
// tiles whose screenshots rotate, a scrolling news line, a clock, the DirectX version, and the
// buttons that move between pages. A tile opens its game's download dialog on top of the page.
#include <array>
#include <cstdint>
#include <memory>

#include "catalog/page_table.h"
#include "platform/form.h"

namespace qf {

// The page buttons' back colour, which shows where their picture does not reach.
inline constexpr Colour kPageButtonBackColour = Rgb(255, 128, 0);
// The lit frames around the tiles, in the colour of the window picture's light (page 4's is
// warmer), filled from darker to darker still downwards.
inline constexpr Colour kTileFrameColour = Rgb(255, 128, 0);
inline constexpr Colour kPage4TileFrameColour = Rgb(255, 190, 70);
// The frame's margin around its tile, in twips: 6 design pixels.
inline constexpr int kTileFrameMarginTwips = 90;

class CatalogPage final : public Form {
public:
    // The window picture's 1920 x 1080 design pixels: the page's parts are painted all over it.
    static constexpr int kDesignWidthTwips = 28800;
    static constexpr int kDesignHeightTwips = 16200;

    CatalogPage(WindowSet& windows, Services& services, const catalog::PageSpec& page);

    const catalog::PageSpec& Layout() const { return page_; }

    // Controls of the current opening, for tests; dead handles while the page is closed (and
    // for the controls a page does not have).
    Label NewsLine() const { return newsLine_; }
    Label DirectXCaption() const { return directXCaption_; }
    Label DirectXValue() const { return directXValue_; }
    Image Tile(catalog::TilePlace place) const;
    Shape TileFrame(catalog::TilePlace place) const;
    CommandButton NextButton() const { return next_; }
    CommandButton BackButton() const { return back_; }      // pages 2-7
    CommandButton HomeButton() const { return home_; }      // page 1
    CommandButton DonateButton() const { return donate_; }  // page 1
    Label HomeLabel() const { return homeLabel_; }          // pages 2-7
    Label ExitLabel() const { return exit_; }
    Label ClockLabel() const { return clock_; }
    Image FanIcon() const { return fanIcon_; }
    // Timer1 ... Timer3 of the current opening; null while the page is closed.
    WindowTimer* Timer(int number) const;
    WindowTimer* TickerTimer() const { return Timer(page_.tickerTimer); }
    WindowTimer* SlideshowTimer() const { return Timer(page_.slideshowTimer); }
    WindowTimer* ClockTimer() const { return Timer(catalog::kClockTimer); }

    // The screenshot a tile shows, at the size it was decoded; null before the first one.
    Picture TilePicture(catalog::TilePlace place) const;

    // The number of the screenshot the tiles show, 1 to 4.
    int SlideIndex() const { return slideIndex_; }

protected:
    void CreateControls() override;
    void Load() override;
    FormStyle Style() const override;

private:
    void CreateButtons(const Picture& buttonPicture);
    void CreateFooter();
    void CreateTiles();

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

    Label newsLine_;
    Label directXCaption_;
    Label directXValue_;
    std::array<Image, catalog::kTilesPerPage> tiles_;
    std::array<Shape, catalog::kTilesPerPage> frames_;
    std::array<Picture, catalog::kTilesPerPage> shown_;
    CommandButton next_;
    CommandButton back_;
    CommandButton home_;
    CommandButton donate_;
    Label homeLabel_;
    Label exit_;
    Label clock_;
    Image fanIcon_;
    std::array<std::weak_ptr<WindowTimer>, 3> timers_;
};

}  // namespace qf
