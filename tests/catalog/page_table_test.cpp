// Every page as designed: window, captions, places and fonts of its controls, its timers, and
// where NEXT and BACK lead.
#include "catalog/page_table.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <vector>

#include "catalog/catalog_fixture.h"

namespace qf {
namespace {

using catalog_test::CatalogTest;
using catalog_test::Click;
using catalog_test::DesignRect;
using catalog_test::ExpectShownFont;
using catalog_test::Names;
using catalog_test::WidgetText;

// Builds a QRect from left, top, width and height in design twips, so each check reads in the same
// order as the designer's coordinates.
QRect DesignBox(int left, int top, int width, int height) {
    return {left, top, width, height};
}

// News-line texts shared across pages: kNewsA appears on pages 1, 4, 6 and 7, and each of the
// others on one page only. Each must match both the label's caption and its widget text exactly.
const char* const kNewsA =
    "New Update : -WWE 2K,-Winter Racing,-MineCraft StoryMode,-Marvel,-Super Heroes";
const char* const kNewsB =
    "Notice : Aplikasi Ini Akan DiPerbaharui DiSetiap Hari Sabtu Dan Minggu.Dimana Saya Harus "
    "Melihat Update Hariannya?, Kamu Bisa Melihatnya Di Fanspage Facebook : Quillfern Games";
const char* const kNewsC =
    "Notice : Semua Games Sudah TerUpdate Dengan Versi Terbaru! | Notice: All Games Already "
    "Update With Latest Version!";
const char* const kNewsD =
    "Notice : Maaf Kalau Saat Ini Kami Tidak Menyediakan GameCache/Game Data. Karna Size "
    "Terlalu Besar";

// One row per page. It holds what OpensAsDesigned checks about the window and its controls, and
// where the NEXT and BACK test expects each button to lead.
struct PageCase {
    int page;
    const char* window;
    const char* caption;
    bool inTaskbar;
    // The news line always sits at design top 0, and only its left, width and height vary: page 2
    // starts at 0 and spans 40410 twips, page 1 starts at 120.
    int newsLeft, newsWidth, newsHeight;
    const char* news;
    const char* dxCaption;
    // The DirectX value label shares the caption's top, so the row gives only its left.
    int dxCaptionLeft, dxCaptionTop;
    const char* dxValue;
    int dxValueLeft;
    const char* next;
    int nextLeft;
    const char* nextOpens;  // null: NEXT leads nowhere
    const char* back;       // null: page 1, with HOME and DONATE
    const char* backOpens;
    const char* fanIcon;
    int fanIconTop;
    // Numbers passed to CatalogPage::Timer. Page 4 lists them as 2 and 1, so the test checks that
    // TickerTimer and SlideshowTimer are found by role, not by a fixed number.
    int tickerTimer, slideshowTimer;
};

// Lets googletest print a failing case as its window name instead of a byte dump of the struct.
void PrintTo(const PageCase& c, std::ostream* os) {
    *os << c.window;
}

// clang-format off
const PageCase kPages[] = {
    // page window          caption          taskbar news line: left width height, text
    //   DirectX caption at, value at | NEXT caption, left, opens | BACK caption, opens
    //   fan icon, top | ticker, slideshow timer
    {1, "GameAndroid",  "Game Android ", true,  120, 20730, 1335, kNewsA,
     "Label3", 240, 840, "Label2", 1320, "NEXT 2>3>4", 11760, "GameAndroid2",
     nullptr, nullptr, "Image5", 600, 1, 2},
    {2, "GameAndroid2", "Game Android ", true,  0, 40410, 1500, kNewsB,
     "Label2", 480, 840, "Label3", 1560, "NEXT 2>3>4", 11760, "GameAndroid3",
     "BACK <1<2", "GameAndroid", "Image5", 600, 1, 2},
    {3, "GameAndroid3", "GameAndroid",   true,  0, 30730, 1335, kNewsC,
     "Label2", 360, 720, "Label3", 1560, "NEXT 3>4>5", 11880, "GameAndroid4",
     "BACK 1<2<3", "GameAndroid2", "Image3", 720, 1, 2},
    {4, "GameAndroid4", "AndroidGame",   true,  0, 20730, 1335, kNewsA,
     "Label2", 360, 720, "Label3", 1440, "NEXT 4>5>6", 11760, "GameAndroid5",
     "BACK 2<3<4", "GameAndroid3", "Image5", 720, 2, 1},
    {5, "GameAndroid5", "Game Android",  true,  0, 20730, 1335, kNewsD,
     "Label2", 360, 720, "Label3", 1440, "NEXT 5>6>7", 11760, "GameAndroid6",
     "BACK 3<4<5", "GameAndroid4", "Image5", 720, 1, 2},
    {6, "GameAndroid6", "Game Android",  true,  0, 20730, 1335, kNewsA,
     "Label2", 360, 720, "Label3", 1440, "NEXT 6>7>8", 11760, "GameAndroid7",
     "BACK 4<5<6", "GameAndroid5", "Image5", 720, 1, 2},
    {7, "GameAndroid7", "Form2",         false, 0, 20730, 1335, kNewsA,
     "Label2", 360, 720, "Label3", 1440, "NEXT 7>8>9", 11760, nullptr,
     "BACK <5<6<7", "GameAndroid6", "Image5", 720, 1, 2},
};
// clang-format on

class PageTableTest : public CatalogTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(PageTableTest, OpensAsDesigned) {
    const PageCase& c = GetParam();
    CatalogPage& page = Page(c.page);
    ASSERT_EQ(page.Name(), c.window);
    EXPECT_EQ(page.WindowKind(), Form::Kind::FullScreen);
    // Page only looks the page up; opening it by the name from the table gives it the native
    // window that NativeWindow needs below.
    ASSERT_TRUE(windows.Open(c.window));
    QWidget* top = NativeWindow(page);
    ASSERT_TRUE(top);
    EXPECT_TRUE(page.IsVisible());
    EXPECT_EQ(top->windowTitle(), QString::fromLatin1(c.caption));
    EXPECT_TRUE(top->windowFlags().testFlag(Qt::FramelessWindowHint));
    // Being a Qt::Tool window is how the test tells a window kept out of the taskbar, so only page
    // 7, with inTaskbar false, must be one.
    EXPECT_EQ((top->windowFlags() & Qt::WindowType_Mask) == Qt::Tool, !c.inTaskbar);
    EXPECT_EQ(top->geometry(), QGuiApplication::primaryScreen()->geometry());
    // The whole 1920 x 1080 design fits the screen.
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    // The scale is the smaller of screen width / 1920 and screen height / 1080, written in twips.
    // A 1280 x 1024 screen gives min(0.667, 0.948) = 0.667, so the width sets the scale.
    EXPECT_DOUBLE_EQ(catalog_test::ScaleOf(page),
                     std::min(screen.width() * 15.0 / 28800, screen.height() * 15.0 / 16200));

    const Label news = page.NewsLine();
    EXPECT_EQ(news.Name(), "Label1");
    EXPECT_EQ(news.Caption(), c.news);
    EXPECT_EQ(WidgetText(news), QString::fromLatin1(c.news));
    EXPECT_EQ(DesignRect(news), DesignBox(c.newsLeft, 0, c.newsWidth, c.newsHeight));
    ExpectShownFont(news, "P052", 27, true);
    // The news line paints no background of its own, and its text uses the application palette's
    // highlight colour.
    EXPECT_FALSE(NativeWidget(news)->autoFillBackground());
    EXPECT_EQ(catalog_test::TextColour(news), QApplication::palette().color(QPalette::Highlight));

    EXPECT_EQ(page.DirectXCaption().Name(), c.dxCaption);
    EXPECT_EQ(page.DirectXCaption().Caption(), "Your DirectX :");
    EXPECT_EQ(DesignRect(page.DirectXCaption()),
              DesignBox(c.dxCaptionLeft, c.dxCaptionTop, 1695, 255));
    ExpectShownFont(page.DirectXCaption(), "Liberation Sans", 11, false);
    EXPECT_EQ(page.DirectXValue().Name(), c.dxValue);
    // Only page 1's DirectX value label differs: 1575 x 495 there, against 1695 x 255 on every
    // other page.
    const QSize valueSize = c.page == 1 ? QSize(1575, 495) : QSize(1695, 255);
    EXPECT_EQ(DesignRect(page.DirectXValue()),
              DesignBox(c.dxValueLeft, c.dxCaptionTop, valueSize.width(), valueSize.height()));
    ExpectShownFont(page.DirectXValue(), "Liberation Sans", 11, false);

    const CommandButton next = page.NextButton();
    EXPECT_EQ(next.Name(), "Command1");
    EXPECT_EQ(next.Caption(), c.next);
    EXPECT_EQ(WidgetText(next), QString::fromLatin1(c.next));
    EXPECT_EQ(DesignRect(next), DesignBox(c.nextLeft, 1560, 2055, 375));
    ExpectShownFont(next, "Liberation Sans", 13, false);
    // A null BACK caption marks page 1, which has HOME and DONATE buttons in place of BACK and the
    // Home label. Every other page has the reverse, and the name Command2 belongs to BACK there
    // but to HOME on page 1.
    if (c.back) {
        EXPECT_EQ(page.BackButton().Name(), "Command2");
        EXPECT_EQ(page.BackButton().Caption(), c.back);
        EXPECT_EQ(DesignRect(page.BackButton()), DesignBox(6600, 1560, 2055, 375));
        EXPECT_EQ(page.HomeLabel().Caption(), "Home");
        EXPECT_EQ(DesignRect(page.HomeLabel()), DesignBox(9840, 11160, 2175, 495));
        ExpectShownFont(page.HomeLabel(), "URW Gothic", 21, true);
        EXPECT_FALSE(page.HomeButton());
        EXPECT_FALSE(page.DonateButton());
    } else {
        EXPECT_FALSE(page.BackButton());
        EXPECT_FALSE(page.HomeLabel());
        EXPECT_EQ(page.HomeButton().Name(), "Command2");
        EXPECT_EQ(page.HomeButton().Caption(), "HOME");
        EXPECT_EQ(DesignRect(page.HomeButton()), DesignBox(6720, 1560, 2055, 375));
        EXPECT_EQ(page.DonateButton().Name(), "Command3");
        EXPECT_EQ(page.DonateButton().Caption(), "DONATE");
        EXPECT_EQ(DesignRect(page.DonateButton()), DesignBox(9360, 1560, 2055, 375));
    }

    // Every page's fan icon sits at design left 18840; only its top and control name vary.
    EXPECT_EQ(page.FanIcon().Name(), c.fanIcon);
    EXPECT_EQ(DesignRect(page.FanIcon()), DesignBox(18840, c.fanIconTop, 1215, 1095));

    EXPECT_EQ(page.ExitLabel().Caption(), "Exit");
    EXPECT_EQ(DesignRect(page.ExitLabel()), DesignBox(0, 11160, 2175, 495));
    ExpectShownFont(page.ExitLabel(), "URW Gothic", 21, true);
    EXPECT_EQ(page.ClockLabel().Caption(), "CLock");
    EXPECT_EQ(DesignRect(page.ClockLabel()), DesignBox(18720, 11160, 2175, 495));
    ExpectShownFont(page.ClockLabel(), "URW Gothic", 21, true);

    // Timers by number: the ticker and the slideshow swap numbers on page 4.
    struct {
        // Timer 3 runs at 100 ms like the ticker, and the slideshow runs at 2000 ms.
        int number, interval;
    } const timers[] = {{c.tickerTimer, 100}, {c.slideshowTimer, 2000}, {3, 100}};
    // Holds each timer found so far, so the count check fails if two numbers return the same
    // WindowTimer.
    std::vector<const WindowTimer*> distinct;
    for (const auto& timer : timers) {
        SCOPED_TRACE(timer.number);
        WindowTimer* t = page.Timer(timer.number);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->Interval(), timer.interval);
        EXPECT_TRUE(t->Enabled());
        EXPECT_EQ(std::count(distinct.begin(), distinct.end(), t), 0);
        distinct.push_back(t);
    }
    EXPECT_EQ(page.TickerTimer(), page.Timer(c.tickerTimer));
    EXPECT_EQ(page.SlideshowTimer(), page.Timer(c.slideshowTimer));
    // Timers are numbered 1 to 3, so numbers 0 and 4 must find nothing.
    EXPECT_EQ(page.Timer(0), nullptr);
    EXPECT_EQ(page.Timer(4), nullptr);
}

// Each move reopens the page with the Updategta dialog on top, so a working NEXT or BACK must
// close both and leave only its target open.
TEST_P(PageTableTest, NextAndBackCloseEverythingAndOpenTheirPage) {
    const PageCase& c = GetParam();
    struct Move {
        const char* label;
        const char* opens;
        // A pointer to the button getter, so one loop body serves both directions.
        CommandButton (CatalogPage::*button)() const;
    } const moves[] = {{"NEXT", c.nextOpens, &CatalogPage::NextButton},
                       {"BACK", c.back ? c.backOpens : nullptr, &CatalogPage::BackButton}};
    for (const Move& move : moves) {
        SCOPED_TRACE(move.label);
        CatalogPage& page = OpenPage(c.page);
        windows.Open("Updategta");
        const CommandButton button = (page.*move.button)();
        // No target: page 7's NEXT exists but is disabled in both the model and its Qt widget, so
        // clicking it changes nothing. Page 1 has no BACK button at all, so the click is skipped.
        if (!move.opens) {
            // Page 7 has no page after it, page 1 none before it.
            if (button) {
                EXPECT_FALSE(button.Enabled());
                EXPECT_FALSE(NativeWidget(button)->isEnabled());
                Click(button);
            }
            // Nothing closes: the page and the dialog stay open, in the order they were opened.
            EXPECT_EQ(OpenNames(), (Names{page.Name(), "Updategta"}));
            continue;
        }
        EXPECT_TRUE(button.Enabled());
        Click(button);
        EXPECT_EQ(OpenNames(), Names{move.opens});
        EXPECT_FALSE(page.IsOpen());
        // Frees the closed windows before the next move opens the page afresh.
        DeleteClosedWindows();
    }
}

// Names each instance after its window, which is unique and alphanumeric in every row, as
// googletest test names require.
INSTANTIATE_TEST_SUITE_P(AllPages, PageTableTest, ::testing::ValuesIn(kPages),
                         [](const auto& info) { return std::string(info.param.window); });

}  // namespace
}  // namespace qf
