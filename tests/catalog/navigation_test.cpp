// Leaving a page: Home, Exit and the links, and what a page forgets when it closes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>

#include "catalog/catalog_fixture.h"
#include "platform/ui/label_links.h"

namespace qf {
namespace {

using catalog_test::CatalogTest;
using catalog_test::Click;
using catalog_test::Names;
using catalog_test::WidgetText;

// The parameter is the page number, from 1 to 7.
class HomeTest : public CatalogTest, public ::testing::WithParamInterface<int> {};

// Opening the page closes everything else. The two tile clicks then open two dialogs, so exactly
// three windows are open. The destruction order is expected to be the exact reverse of OpenNames'
// order.
TEST_P(HomeTest, ClosesPageAndDialogsMostRecentFirstThenShowsTheMenuAlone) {
    CatalogPage& page = OpenPage(GetParam());
    Click(page.Tile(catalog::TilePlace::TopLeft));
    Click(page.Tile(catalog::TilePlace::BottomRight));
    ASSERT_EQ(OpenNames().size(), 3u);
    const Names before = OpenNames();
    Names closed;
    // Every open window's top-level widget appends its name when Qt destroys it. So |closed| shows
    // the real order of teardown, not the order of close requests.
    RecordDestruction(closed);

    // Page 1 has a HOME button, the other pages a Home label.
    if (page.HomeButton()) {
        Click(page.HomeButton());
    } else {
        Click(page.HomeLabel());
    }

    EXPECT_EQ(OpenNames(), Names{"Quillfern"});
    EXPECT_TRUE(menu.IsVisible());
    // The order is compared only after the event loop has run. This way, widgets that are
    // destroyed after the click has returned are counted too.
    catalog_test::LetTheNewScreenPaint();
    EXPECT_EQ(closed, (Names{before[2], before[1], before[0]}));
}

// The emptied callback has to fire once, not once for each window, even though a dialog is open
// next to the page when Exit is clicked.
TEST_P(HomeTest, ExitClosesEverythingAndTheProgramEnds) {
    int emptied = 0;
    windows.OnEmptied([&] { ++emptied; });
    CatalogPage& page = OpenPage(GetParam());
    Click(page.Tile(catalog::TilePlace::TopRight));
    Click(page.ExitLabel());
    EXPECT_TRUE(windows.OpenWindows().empty());
    EXPECT_EQ(emptied, 1);
}

TEST_P(HomeTest, FanPageIconHandsTheFanPageToTheShellWithThePageAsOwner) {
    // The override replaces the fan page's target. The recording shell then shows that the
    // override is the address actually passed on.
    services.linkOverrides.insert({links::kFanPage, "http://127.0.0.1:1/fans"});
    struct RecordingShell final : Shell {
        Names opened;
        std::vector<const Form*> owners;
        void OpenLink(std::string_view target, const Form* owner) override {
            opened.emplace_back(target);
            owners.push_back(owner);
        }
    } shell;
    services.shell = &shell;
    CatalogPage& page = OpenPage(GetParam());
    // The hand shows over the icon of the window picture.
    EXPECT_EQ(NativeWidget(page.FanIcon())->cursor().shape(), Qt::PointingHandCursor);
    Click(page.FanIcon());
    EXPECT_EQ(shell.opened, Names{"http://127.0.0.1:1/fans"});
    // The owner passed is the page itself, and no window opens or closes as a result of the click.
    EXPECT_EQ(shell.owners, std::vector<const Form*>{&page});
    EXPECT_EQ(OpenNames(), Names{page.Name()});
}

// Range is half-open, so this covers pages 1 to 7.
INSTANTIATE_TEST_SUITE_P(AllPages, HomeTest, ::testing::Range(1, 8));

using PageOneTest = CatalogTest;

// The donation link goes to the fake services' default shell. Page 1, named "GameAndroid", stays
// the only open window.
TEST_F(PageOneTest, DonateOpensTheDonationPage) {
    CatalogPage& page = OpenPage(1);
    Click(page.DonateButton());
    EXPECT_EQ(services.fakeShell.opened, Names{links::kDonationPage});
    EXPECT_EQ(OpenNames(), Names{"GameAndroid"});
}

// Clicking the news line changes its caption, and the ticker then moves the new caption 100 twips
// per tick. Going to page 2 and back closes page 1 and opens it again. That restores the design
// caption and the design left edge of 120 twips.
TEST_F(PageOneTest, NewsLineClickChangesTheCaptionUntilThePageCloses) {
    CatalogPage& page = OpenPage(1);
    const std::string newsA = page.NewsLine().Caption();
    Click(page.NewsLine());
    EXPECT_EQ(page.NewsLine().Caption(), "Download Game Android");
    EXPECT_EQ(WidgetText(page.NewsLine()), QStringLiteral("Download Game Android"));
    // The ticker goes on moving the new caption; its width stays the design width.
    const int left = page.NewsLine().Left();
    page.TickerTimer()->Fire();
    EXPECT_EQ(page.NewsLine().Left(), left - 100);
    EXPECT_EQ(page.NewsLine().Width(), 20730);
    EXPECT_EQ(page.NewsLine().Caption(), "Download Game Android");

    Click(page.NextButton());
    Click(Page(2).BackButton());
    ASSERT_TRUE(page.IsOpen());
    EXPECT_EQ(page.NewsLine().Caption(), newsA);
    EXPECT_EQ(page.NewsLine().Left(), 120);
}

// Only page 1 reacts to a click on the news line. On every other page the caption stays the same
// and no window opens.
TEST_F(PageOneTest, NewsLinesOfOtherPagesIgnoreClicks) {
    for (int number = 2; number <= 7; ++number) {
        SCOPED_TRACE(number);
        CatalogPage& page = OpenPage(number);
        const std::string before = page.NewsLine().Caption();
        Click(page.NewsLine());
        EXPECT_EQ(page.NewsLine().Caption(), before);
        EXPECT_EQ(OpenNames(), Names{page.Name()});
    }
}

using ReopenTest = CatalogTest;

// Three slideshow ticks take the slide index from 1 to 4. The ticker and the clock each tick once
// at 3600 seconds. After the page closes, its closed windows are deleted, and it opens again,
// every one of these values must be back at its design state.
TEST_F(ReopenTest, PageComingBackStartsAfreshWithPictureOneAndTheDesignNewsLine) {
    CatalogPage& page = OpenPage(3);
    services.fakeClock.seconds = 3600;
    for (int i = 0; i < 3; ++i) page.SlideshowTimer()->Fire();
    page.TickerTimer()->Fire();
    page.ClockTimer()->Fire();
    ASSERT_EQ(page.SlideIndex(), 4);
    ASSERT_EQ(page.ClockLabel().Caption(), "01:00:00");

    Click(page.BackButton());
    DeleteClosedWindows();
    Click(Page(2).NextButton());

    ASSERT_TRUE(page.IsOpen());
    EXPECT_EQ(page.SlideIndex(), 1);
    // ShotSize's height is 10 plus the picture number, so a height of 11 means picture 1.
    EXPECT_EQ(catalog_test::ShownShotSize(page.Tile(catalog::TilePlace::TopLeft)).height(),
              11);  // picture 1
    EXPECT_EQ(page.NewsLine().Left(), 0);
    // The Highlight colour is the design colour, which stays until the first ticker tick draws a
    // new one.
    EXPECT_EQ(catalog_test::TextColour(page.NewsLine()),
              QApplication::palette().color(QPalette::Highlight));
    EXPECT_EQ(page.ClockLabel().Caption(), "CLock");
}

// The shared_ptrs keep the three timers alive after the page has closed, so each one can still be
// checked for being disabled. A handle to a control of the closed opening tests false.
TEST_F(ReopenTest, TimersStopWhenThePageCloses) {
    CatalogPage& page = OpenPage(5);
    std::vector<std::shared_ptr<WindowTimer>> timers;
    for (int number = 1; number <= 3; ++number) {
        ASSERT_TRUE(page.Timer(number));
        timers.push_back(page.Timer(number)->shared_from_this());
    }
    const Label news = page.NewsLine();
    Click(page.ExitLabel());
    for (const auto& timer : timers) EXPECT_FALSE(timer->Enabled());
    EXPECT_EQ(page.Timer(1), nullptr);
    // The closed opening's controls are gone for the page's handlers too.
    EXPECT_FALSE(news);
    // The windows are deleted while the test still holds the timers, so the timers outlive their
    // page.
    DeleteClosedWindows();
}

}  // namespace
}  // namespace qf
