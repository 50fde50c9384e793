#include "catalog/catalog_page.h"

#include <QApplication>
#include <QPalette>

#include "catalog/clock_text.h"
#include "catalog/directx_version.h"
#include "catalog/news_line_colour.h"
#include "catalog/page_button.h"
#include "catalog/slideshow.h"
#include "catalog/tile_frame.h"
#include "platform/artwork.h"
#include "platform/cached_text_label.h"
#include "platform/fonts.h"
#include "platform/marquee.h"
#include "platform/services.h"
#include "platform/units.h"
#include "platform/window_set.h"
#include "shell/artwork_picture.h"
#include "platform/click_controls.h"
#include "shell/label_links.h"
#include "platform/window_names.h"

namespace qf {
namespace {

using catalog::TwipPoint;
using catalog::TwipRect;

void Place(QWidget* widget, const TwipRect& rect) {
    PlaceTwips(widget, rect.left, rect.top, rect.width, rect.height);
}

void SetTextColour(QWidget* widget, const QColor& colour) {
    QPalette colours = widget->palette();
    colours.setColor(QPalette::WindowText, colour);
    widget->setPalette(colours);
}

// A caption on the window picture: no background of its own, text from the top left.
void MakeCaption(QLabel* label, const QFont& font) {
    label->setFont(font);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setAutoFillBackground(false);
}

QFont FooterFont() {
    return DesignFont(QStringLiteral("BankGothic Md BT"), 15.75, true);
}

}  // namespace

CatalogPage::CatalogPage(WindowSet& windows, Services& services, const catalog::PageSpec& page)
    : Form(windows, services, QString::fromLatin1(page.window), Kind::FullScreen), page_(page) {}

QLabel* CatalogPage::Tile(catalog::TilePlace place) const {
    return tiles_[static_cast<std::size_t>(place)];
}

WindowTimer* CatalogPage::Timer(int number) const {
    if (number < 1 || number > static_cast<int>(timers_.size())) return nullptr;
    return timers_[static_cast<std::size_t>(number - 1)];
}

QSize CatalogPage::DesignSizeTwips() const {
    // The window picture's 1920 x 1080 design pixels: the page's parts are painted all over it.
    return {28800, 16200};
}

Qt::WindowFlags CatalogPage::Frame() const {
    // A tool window has no taskbar button; the last page was designed without one.
    if (!page_.inTaskbar) return Qt::Tool | Qt::FramelessWindowHint;
    return Form::Frame();
}

void CatalogPage::CreateControls(QWidget& top) {
    top.setWindowTitle(QString::fromLatin1(page_.caption));
    if (page_.hasIcon) {
        const QPixmap icon = LoadArtwork(Svc(), artwork::kProgramIcon);
        if (!icon.isNull()) top.setWindowIcon(QIcon(icon));
    }

    AddWindowPicture(top, LoadArtwork(Svc(), page_.windowPicture));

    if (page_.number == 1) {
        newsLine_ = new ClickLabel(QString::fromLatin1(page_.newsText), &top, [this] {
            newsLine_->setText(QString::fromLatin1(catalog::kPage1NewsClicked));
        });
    } else {
        newsLine_ = new CachedTextLabel(QString::fromLatin1(page_.newsText), &top);
    }
    newsLine_->setObjectName(QStringLiteral("Label1"));
    Place(newsLine_, page_.newsLine);
    MakeCaption(newsLine_, DesignFont(QStringLiteral("Palatino Linotype"), 20.25, true));
    // Captions wrap at blanks when they do not fit the label's width, as the design's did.
    newsLine_->setWordWrap(true);
    SetTextColour(newsLine_, QApplication::palette().color(QPalette::Highlight));

    directXCaption_ = new QLabel(QStringLiteral("Your DirectX :"), &top);
    directXCaption_->setObjectName(QString::fromLatin1(page_.directXCaptionControl));
    PlaceTwips(directXCaption_, page_.directXCaptionAt.left, page_.directXCaptionAt.top,
               catalog::kDirectXLabelWidth, catalog::kDirectXLabelHeight);
    MakeCaption(directXCaption_, SystemFont());

    directXValue_ = new QLabel(&top);
    directXValue_->setObjectName(QString::fromLatin1(page_.directXValueControl));
    Place(directXValue_, page_.directXValue);
    MakeCaption(directXValue_, SystemFont());

    CreateTiles(top);

    fanIcon_ = new HotSpot(&top, [this] { OpenFanPage(); });
    fanIcon_->setObjectName(QString::fromLatin1(page_.fanIconControl));
    PlaceTwips(fanIcon_, page_.fanIconAt.left, page_.fanIconAt.top, catalog::kFanIconWidth,
               catalog::kFanIconHeight);

    CreateButtons(top, LoadArtwork(Svc(), artwork::kPageButton));
    CreateFooter(top);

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
        timer.setObjectName(QStringLiteral("Timer%1").arg(number));
        timers_[static_cast<std::size_t>(number - 1)] = &timer;
    }
}

void CatalogPage::CreateTiles(QWidget& top) {
    // Page 4's picture has warmer light; its frames match it.
    const QColor frameColour = page_.number == 4 ? QColor(255, 190, 70) : QColor(255, 128, 0);
    for (std::size_t place = 0; place < tiles_.size(); ++place) {
        const catalog::TileSpec& tile = page_.tiles[place];
        frames_[place] = new TileFrame(frameColour, &top);
        std::function<void()> click;
        if (tile.dialog) click = [this, dialog = tile.dialog] { OpenDialog(dialog); };
        auto* label = new ClickLabel(QString(), &top, std::move(click));
        label->setObjectName(QString::fromLatin1(tile.control));
        label->setFrameShape(QFrame::Box);
        label->setLineWidth(1);
        label->setMargin(0);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setScaledContents(true);
        PlaceTwips(label, tile.at.left, tile.at.top, catalog::kTileDesignWidth,
                   catalog::kTileDesignHeight);
        tiles_[place] = label;
        frames_[place]->Surround(label);
    }
}

void CatalogPage::CreateButtons(QWidget& top, const QPixmap& buttonPicture) {
    auto addButton = [&](const char* name, const char* caption, TwipPoint at,
                         void (CatalogPage::*action)()) {
        auto* button = new PageButton(QString::fromLatin1(caption), buttonPicture, &top);
        button->setObjectName(QString::fromLatin1(name));
        PlaceTwips(button, at.left, at.top, catalog::kPageButtonWidth, catalog::kPageButtonHeight);
        if (action)
            QObject::connect(button, &QPushButton::clicked, button,
                             [this, action] { (this->*action)(); });
        return button;
    };

    // With no page after the last one, its NEXT button stays in its place but cannot be
    // pressed: a button that does nothing when pressed would look broken.
    next_ = addButton("Command1", page_.nextCaption, page_.nextAt,
                      page_.nextPage ? &CatalogPage::OpenNextPage : nullptr);
    next_->setEnabled(page_.nextPage != 0);
    if (page_.backCaption) {
        back_ = addButton("Command2", page_.backCaption, catalog::kBackButtonAt,
                          &CatalogPage::OpenBackPage);
    } else {
        home_ = addButton("Command2", "HOME", catalog::kHomeButtonAt, &CatalogPage::OpenMenu);
        donate_ = addButton("Command3", "DONATE", catalog::kDonateButtonAt,
                            &CatalogPage::OpenDonationPage);
    }
}

void CatalogPage::CreateFooter(QWidget& top) {
    exit_ = new ClickLabel(QStringLiteral("Exit"), &top, [this] { Windows().CloseAllWindows(); });
    exit_->setObjectName(QStringLiteral("Label4"));
    Place(exit_, catalog::kExitLabel);
    MakeCaption(exit_, FooterFont());

    clock_ = new QLabel(QStringLiteral("CLock"), &top);
    clock_->setObjectName(QStringLiteral("Label5"));
    Place(clock_, catalog::kClockLabel);
    MakeCaption(clock_, FooterFont());

    if (page_.backCaption) {
        homeLabel_ = new ClickLabel(QStringLiteral("Home"), &top, [this] { OpenMenu(); });
        homeLabel_->setObjectName(QStringLiteral("Label6"));
        Place(homeLabel_, catalog::kHomeLabel);
        MakeCaption(homeLabel_, FooterFont());
    }
}

void CatalogPage::Load() {
    const QString directX = Svc().registry ? GetDirectXVersion(*Svc().registry) : QString();
    directXValue_->setText(directX);

    slideIndex_ = kFirstSlide;
    ShowSlide(slideIndex_);

    for (const QPointer<WindowTimer>& timer : timers_) timer->SetEnabled(true);
}

void CatalogPage::TickerTick() {
    SetTextColour(newsLine_, NewsLineColour(page_.number, *Svc().random));
    MarqueeStep(newsLine_, Widget());
}

void CatalogPage::SlideshowTick() {
    slideIndex_ = static_cast<std::int16_t>(NextSlideIndex(slideIndex_));
    ShowSlide(slideIndex_);
}

void CatalogPage::ShowSlide(int number) {
    for (std::size_t place = 0; place < tiles_.size(); ++place) {
        QLabel* tile = tiles_[place];
        const int border = 2 * tile->frameWidth();
        auto twips = [border](QSize picture) {
            return QSize((picture.width() + border) * kTwipsPerPixel,
                         (picture.height() + border) * kTwipsPerPixel);
        };
        // The tile takes the picture's own size in its design; on the screen its inside is
        // that size scaled with the page, and the picture is decoded at that size.
        const Thumbnail picture = LoadThumbnail(
            Svc().programFolder, QString::fromLatin1(page_.tiles[place].folder), number,
            [&](QSize own) {
                const QSize design = twips(own);
                return PixelSizeFor(tile, design.width(), design.height()) -
                       QSize(border, border);
            });
        // A missing or unreadable screenshot leaves the tile as it was (the previous picture,
        // or the empty frame at its design size), and the page goes on.
        if (picture.pixels.isNull()) continue;
        tile->setPixmap(picture.pixels);
        // A picture without transparency fills the inside and the box line the edge: the
        // frame and the window picture beneath need not be painted when the tile repaints.
        tile->setAttribute(Qt::WA_OpaquePaintEvent, !picture.pixels.hasAlphaChannel());
        const QSize design = twips(picture.ownSize);
        ResizeTwips(tile, design.width(), design.height());
        frames_[place]->Surround(tile);
    }
}

void CatalogPage::ClockTick() {
    clock_->setText(ClockText(Svc().clock->SecondsSinceMidnight()));
}

void CatalogPage::OpenNextPage() {
    Windows().Navigate(catalog::PageWindowName(page_.nextPage));
}

void CatalogPage::OpenBackPage() {
    Windows().Navigate(catalog::PageWindowName(page_.backPage));
}

void CatalogPage::OpenMenu() {
    Windows().Navigate(QString::fromLatin1(window_names::kMainMenu));
}

void CatalogPage::OpenDialog(const char* dialog) {
    // Download dialogs are windows of their own; one that does not exist opens nothing.
    Windows().Open(QString::fromLatin1(dialog));
}

void CatalogPage::OpenFanPage() {
    Svc().shell->OpenLink(Svc().Link(QString::fromLatin1(links::kFanPage)), Widget());
}

void CatalogPage::OpenDonationPage() {
    Svc().shell->OpenLink(Svc().Link(QString::fromLatin1(links::kDonationPage)), Widget());
}

}  // namespace qf
