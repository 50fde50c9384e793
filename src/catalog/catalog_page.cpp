#include "catalog/catalog_page.h"

#include <functional>
#include <string>
#include <utility>

#include "catalog/clock_text.h"
#include "catalog/directx_version.h"
#include "catalog/news_line_colour.h"
#include "catalog/slideshow.h"
#include "platform/artwork.h"
#include "platform/services.h"
#include "platform/ui/artwork_picture.h"
#include "platform/ui/design_fit.h"
#include "platform/ui/label_links.h"
#include "platform/ui/marquee.h"
#include "platform/window_names.h"
#include "platform/window_set.h"

namespace qf {
namespace {

void Place(Control& control, const catalog::TwipRect& rect) {
    control.Move(rect.left, rect.top, rect.width, rect.height);
}

// A caption on the window picture: no background of its own, text from the top left.
void MakeCaption(Label& label, const Font& font) {
    label.SetFont(font);
    label.SetAlignment(Alignment::Left);
    label.SetOpaque(false);
}

const Font kNewsLineFont{"Palatino Linotype", 20.25, true};
const Font kFooterFont{"BankGothic Md BT", 15.75, true};
const Font kPageButtonFont{"MS Sans Serif", 9.75};
// The controls whose design leaves the font at the system's.
const Font kSystemFont{};

// The tile's box line is one pixel of the screen on every side, at any scale.
constexpr int kTileBorderPixels = 1;

// The lit frame's look on the design's scale: a rounded box with a border of the frame's
// colour, filled from the colour darkened to 1 / 1.8 of its brightness at the top to 1 / 2.6
// at the bottom (the values Qt's darker(180) and darker(260) give). The line was designed 2.5
// pixels wide; a shape's border is a whole number of pixels, and 3 keeps it as bold.
constexpr int kTileFrameBorderPixels = 3;
struct FrameLook {
    Colour border;
    Colour fillTop;
    Colour fillBottom;
};
constexpr FrameLook kFrameLook{kTileFrameColour, Rgb(142, 71, 0), Rgb(98, 49, 0)};
constexpr FrameLook kPage4FrameLook{kPage4TileFrameColour, Rgb(142, 106, 39), Rgb(98, 73, 27)};

// Places |frame| around |tile| with the same margin on every side. The frame was made before
// the tile, so it lies under it.
void Surround(Shape& frame, const Control& tile) {
    const TwipRect at = tile.Place();
    frame.Move(at.left - kTileFrameMarginTwips, at.top - kTileFrameMarginTwips,
               at.width + 2 * kTileFrameMarginTwips, at.height + 2 * kTileFrameMarginTwips);
}

}  // namespace

CatalogPage::CatalogPage(WindowSet& windows, Services& services, const catalog::PageSpec& page)
    : Form(windows, services, page.window, Kind::FullScreen), page_(page) {}

Image CatalogPage::Tile(catalog::TilePlace place) const {
    return tiles_[static_cast<std::size_t>(place)];
}

Shape CatalogPage::TileFrame(catalog::TilePlace place) const {
    return frames_[static_cast<std::size_t>(place)];
}

Picture CatalogPage::TilePicture(catalog::TilePlace place) const {
    return IsOpen() ? shown_[static_cast<std::size_t>(place)] : Picture();
}

WindowTimer* CatalogPage::Timer(int number) const {
    if (!IsOpen() || number < 1 || number > static_cast<int>(timers_.size())) return nullptr;
    return timers_[static_cast<std::size_t>(number - 1)].lock().get();
}

FormStyle CatalogPage::Style() const {
    // The last page was designed without a taskbar button.
    FormStyle style;
    style.kind = FormStyle::Kind::FullScreen;
    style.designWidthTwips = kDesignWidthTwips;
    style.designHeightTwips = kDesignHeightTwips;
    style.inTaskbar = page_.inTaskbar;
    return style;
}

void CatalogPage::CreateControls() {
    SetCaption(page_.caption);
    if (page_.hasIcon) {
        const Picture icon = LoadArtwork(Svc(), artwork::kProgramIcon);
        if (!icon.IsNull()) SetIcon(icon);
    }
    SetPicture(LoadArtwork(Svc(), page_.windowPicture));

    newsLine_ = AddLabel("Label1");
    newsLine_.SetCaption(page_.newsText);
    Place(newsLine_, page_.newsLine);
    MakeCaption(newsLine_, kNewsLineFont);
    // Captions wrap at blanks when they do not fit the label's width, as the design's did.
    newsLine_.SetWordWrap(true);
    newsLine_.SetForeColour(kHighlight);
    if (page_.number == 1) {
        newsLine_.OnClick([this] { newsLine_.SetCaption(catalog::kPage1NewsClicked); });
    }

    directXCaption_ = AddLabel(page_.directXCaptionControl);
    directXCaption_.SetCaption("Your DirectX :");
    directXCaption_.Move(page_.directXCaptionAt.left, page_.directXCaptionAt.top,
                         catalog::kDirectXLabelWidth, catalog::kDirectXLabelHeight);
    MakeCaption(directXCaption_, kSystemFont);

    directXValue_ = AddLabel(page_.directXValueControl);
    Place(directXValue_, page_.directXValue);
    MakeCaption(directXValue_, kSystemFont);

    CreateTiles();

    // A hot spot over the fan-page icon of the window picture.
    fanIcon_ = AddImage(page_.fanIconControl);
    fanIcon_.Move(page_.fanIconAt.left, page_.fanIconAt.top, catalog::kFanIconWidth,
                  catalog::kFanIconHeight);
    fanIcon_.OnClick([this] { OpenFanPage(); });

    CreateButtons(LoadArtwork(Svc(), artwork::kPageButton));
    CreateFooter();

    // Started by the load step, once the first screenshots are in place.
    for (int number = 1; number <= static_cast<int>(timers_.size()); ++number) {
        std::function<void()> tick;
        if (number == page_.tickerTimer) tick = [this] { TickerTick(); };
        if (number == page_.slideshowTimer) tick = [this] { SlideshowTick(); };
        if (number == catalog::kClockTimer) tick = [this] { ClockTick(); };
        const int interval = number == page_.slideshowTimer ? catalog::kSlideshowIntervalMs
                             : number == page_.tickerTimer  ? catalog::kTickerIntervalMs
                                                            : catalog::kClockIntervalMs;
        WindowTimer& timer = AddTimer(interval, std::move(tick), false);
        timers_[static_cast<std::size_t>(number - 1)] = timer.weak_from_this();
    }
}

void CatalogPage::CreateTiles() {
    // Page 4's picture has warmer light; its frames match it.
    const FrameLook& look = page_.number == 4 ? kPage4FrameLook : kFrameLook;
    for (std::size_t place = 0; place < tiles_.size(); ++place) {
        const catalog::TileSpec& tile = page_.tiles[place];
        // The pages share one window picture while their tiles sit a few twips apart from
        // page to page, so each page draws its frames around its tiles where they are.
        // The frame has no name of its own in the design, and is made before the tile so that
        // it lies under it.
        Shape& frame = frames_[place];
        frame = AddShape("");
        frame.SetShape(ShapeKind::RoundedRectangle);
        frame.SetBorderColour(look.border);
        frame.SetBorderWidth(kTileFrameBorderPixels);
        frame.SetFill(look.fillTop, look.fillBottom);

        shown_[place] = Picture();
        Image& image = tiles_[place];
        image = AddImage(tile.control);
        image.SetBorder(true);
        image.SetStretch(true);
        image.Move(tile.at.left, tile.at.top, catalog::kTileDesignWidth,
                   catalog::kTileDesignHeight);
        // Only a tile that opens something shows the hand.
        if (tile.dialog) image.OnClick([this, dialog = tile.dialog] { OpenDialog(dialog); });
        Surround(frame, image);
    }
}

void CatalogPage::CreateButtons(const Picture& buttonPicture) {
    auto addButton = [&](const char* name, const char* caption, catalog::TwipPoint at,
                         void (CatalogPage::*action)()) {
        CommandButton button = AddCommandButton(name);
        button.SetCaption(caption);
        button.SetFont(kPageButtonFont);
        button.SetBackColour(kPageButtonBackColour);
        button.SetPicture(buttonPicture);
        button.Move(at.left, at.top, catalog::kPageButtonWidth, catalog::kPageButtonHeight);
        if (action) button.OnClick([this, action] { (this->*action)(); });
        return button;
    };

    // With no page after the last one, its NEXT button stays in its place but cannot be
    // pressed: a button that does nothing when pressed would look broken.
    next_ = addButton("Command1", page_.nextCaption, page_.nextAt,
                      page_.nextPage ? &CatalogPage::OpenNextPage : nullptr);
    next_.SetEnabled(page_.nextPage != 0);
    if (page_.backCaption) {
        back_ = addButton("Command2", page_.backCaption, catalog::kBackButtonAt,
                          &CatalogPage::OpenBackPage);
    } else {
        home_ = addButton("Command2", "HOME", catalog::kHomeButtonAt, &CatalogPage::OpenMenu);
        donate_ = addButton("Command3", "DONATE", catalog::kDonateButtonAt,
                            &CatalogPage::OpenDonationPage);
    }
}

void CatalogPage::CreateFooter() {
    exit_ = AddLabel("Label4");
    exit_.SetCaption("Exit");
    Place(exit_, catalog::kExitLabel);
    MakeCaption(exit_, kFooterFont);
    exit_.OnClick([this] { Windows().CloseAllWindows(); });

    clock_ = AddLabel("Label5");
    clock_.SetCaption("CLock");
    Place(clock_, catalog::kClockLabel);
    MakeCaption(clock_, kFooterFont);

    if (page_.backCaption) {
        homeLabel_ = AddLabel("Label6");
        homeLabel_.SetCaption("Home");
        Place(homeLabel_, catalog::kHomeLabel);
        MakeCaption(homeLabel_, kFooterFont);
        homeLabel_.OnClick([this] { OpenMenu(); });
    }
}

void CatalogPage::Load() {
    directXValue_.SetCaption(Svc().registry ? GetDirectXVersion(*Svc().registry) : std::string());

    slideIndex_ = kFirstSlide;
    ShowSlide(slideIndex_);

    for (const std::weak_ptr<WindowTimer>& timer : timers_) {
        if (const auto running = timer.lock()) running->SetEnabled(true);
    }
}

void CatalogPage::TickerTick() {
    newsLine_.SetForeColour(NewsLineColour(page_.number, *Svc().random));
    MarqueeStep(newsLine_, OuterWidthTwips());
}

void CatalogPage::SlideshowTick() {
    slideIndex_ = static_cast<std::int16_t>(NextSlideIndex(slideIndex_));
    ShowSlide(slideIndex_);
}

void CatalogPage::ShowSlide(int number) {
    const DesignFit fit{Peer() ? Peer()->DesignScale() : 1.0, 0, 0};
    for (std::size_t place = 0; place < tiles_.size(); ++place) {
        Image& tile = tiles_[place];
        const TwipRect at = tile.Place();
        auto design = [](PictureSize picture) {
            return PictureSize{(picture.width + 2 * kTileBorderPixels) * kTwipsPerPixel,
                               (picture.height + 2 * kTileBorderPixels) * kTwipsPerPixel};
        };
        // The tile takes the picture's own size in its design; on the screen its inside is
        // that size scaled with the page, and the picture is decoded at that size.
        const Thumbnail picture = LoadThumbnail(
            Svc().programFolder, page_.tiles[place].folder, number, [&](PictureSize own) {
                const PictureSize twips = design(own);
                const PixelRect shown =
                    ToPixelRect(fit, at.left, at.top, twips.width, twips.height);
                return PictureSize{shown.width - 2 * kTileBorderPixels,
                                   shown.height - 2 * kTileBorderPixels};
            });
        // A missing or unreadable screenshot leaves the tile as it was (the previous picture,
        // or the empty frame at its design size), and the page goes on.
        if (picture.pixels.IsNull()) continue;
        tile.SetPicture(picture.pixels);
        shown_[place] = picture.pixels;
        const PictureSize twips = design(picture.ownSize);
        tile.Resize(twips.width, twips.height);
        Surround(frames_[place], tile);
    }
}

void CatalogPage::ClockTick() {
    clock_.SetCaption(ClockText(Svc().clock->SecondsSinceMidnight()));
}

void CatalogPage::OpenNextPage() {
    Windows().Navigate(catalog::PageWindowName(page_.nextPage));
}

void CatalogPage::OpenBackPage() {
    Windows().Navigate(catalog::PageWindowName(page_.backPage));
}

void CatalogPage::OpenMenu() {
    Windows().Navigate(window_names::kMainMenu);
}

void CatalogPage::OpenDialog(const char* dialog) {
    // Download dialogs are windows of their own; one that does not exist opens nothing.
    Windows().Open(dialog);
}

void CatalogPage::OpenFanPage() {
    Svc().shell->OpenLink(Svc().Link(links::kFanPage), this);
}

void CatalogPage::OpenDonationPage() {
    Svc().shell->OpenLink(Svc().Link(links::kDonationPage), this);
}

}  // namespace qf
