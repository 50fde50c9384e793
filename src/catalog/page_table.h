#pragma once
// The seven catalog pages as designed: what differs from page to page (captions, places,
// news texts, the four tiles and the dialogs they open) is data here; the page window itself
// is one class that reads it.
#include <array>
#include <span>
#include <string>

namespace qf::catalog {

inline constexpr int kPageCount = 7;

// Timer intervals of every page, in milliseconds.
inline constexpr int kTickerIntervalMs = 100;
inline constexpr int kSlideshowIntervalMs = 2000;
inline constexpr int kClockIntervalMs = 100;

struct TwipPoint {
    int left;
    int top;
};

struct TwipRect {
    int left;
    int top;
    int width;
    int height;
};

enum class TilePlace { TopLeft, TopRight, BottomLeft, BottomRight };
inline constexpr int kTilesPerPage = 4;

struct TileSpec {
    const char* control;  // Image1 ... Image5
    TwipPoint at;
    const char* folder;  // thumbnail folder under Image\ of the program folder
    const char* dialog;  // download dialog the tile opens; null: the tile has none
};

struct PageSpec {
    int number;
    const char* window;
    const char* caption;
    bool inTaskbar;
    bool hasIcon;
    const char* windowPicture;  // artwork file, relative to the program folder

    TwipRect newsLine;
    const char* newsText;

    const char* directXCaptionControl;
    TwipPoint directXCaptionAt;
    const char* directXValueControl;
    TwipRect directXValue;

    const char* nextCaption;
    TwipPoint nextAt;
    int nextPage;             // 0: NEXT leads nowhere
    const char* backCaption;  // null on page 1, which has HOME and DONATE instead
    int backPage;

    const char* fanIconControl;
    TwipPoint fanIconAt;

    // Page 4 names its ticker Timer2 and its slideshow Timer1; the others the other way round.
    int tickerTimer;
    int slideshowTimer;

    std::array<TileSpec, kTilesPerPage> tiles;  // in TilePlace order
};

// Shared design values of every page.
inline constexpr int kDirectXLabelWidth = 1695;
inline constexpr int kDirectXLabelHeight = 255;
inline constexpr int kPageButtonWidth = 2055;
inline constexpr int kPageButtonHeight = 375;
inline constexpr TwipPoint kBackButtonAt{6600, 1560};
inline constexpr TwipPoint kHomeButtonAt{6720, 1560};    // page 1 only
inline constexpr TwipPoint kDonateButtonAt{9360, 1560};  // page 1 only
inline constexpr int kFanIconWidth = 1215;
inline constexpr int kFanIconHeight = 1095;
inline constexpr TwipRect kExitLabel{0, 11160, 2175, 495};
inline constexpr TwipRect kClockLabel{18720, 11160, 2175, 495};
inline constexpr TwipRect kHomeLabel{9840, 11160, 2175, 495};  // pages 2-7
inline constexpr int kTileDesignWidth = 8295;
inline constexpr int kTileDesignHeight = 3495;
inline constexpr int kClockTimer = 3;

// What the news line of page 1 says after it has been clicked.
inline constexpr const char* kPage1NewsClicked = "Download Game Android";

std::span<const PageSpec, kPageCount> Pages();
// Page 1 ... 7.
const PageSpec& Page(int number);
// The window name of page 1 ... 7.
std::string PageWindowName(int number);

}  // namespace qf::catalog
