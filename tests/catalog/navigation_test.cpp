// Leaving a page: Home, Exit and the links, and what a page forgets when it closes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>

#include "catalog/catalog_fixture.h"
#include "platform/units.h"
#include "shell/label_links.h"

namespace qf {
namespace {

using test::CatalogTest;
using test::Click;

class HomeTest : public CatalogTest, public ::testing::WithParamInterface<int> {};

TEST_P(HomeTest, ClosesPageAndDialogsMostRecentFirstThenShowsTheMenuAlone) {
    CatalogPage& page = OpenPage(GetParam());
    Click(page.Tile(catalog::TilePlace::TopLeft));
    Click(page.Tile(catalog::TilePlace::BottomRight));
    ASSERT_EQ(OpenNames().size(), 3);
    const QStringList before = OpenNames();
    QStringList closed;
    RecordDestruction(closed);

    // Page 1 has a HOME button, the other pages a Home label.
    Click(page.HomeButton() ? static_cast<QWidget*>(page.HomeButton()) : page.HomeLabel());

    EXPECT_EQ(OpenNames(), QStringList{"Quillfern"});
    EXPECT_TRUE(menu.IsVisible());
    test::LetTheNewScreenPaint(windows);
    EXPECT_EQ(closed, (QStringList{before[2], before[1], before[0]}));
}

TEST_P(HomeTest, ExitClosesEverythingAndTheProgramEnds) {
    int emptied = 0;
    QObject::connect(&windows, &WindowSet::Emptied, [&] { ++emptied; });
    CatalogPage& page = OpenPage(GetParam());
    Click(page.Tile(catalog::TilePlace::TopRight));
    Click(page.ExitLabel());
    EXPECT_TRUE(windows.OpenWindows().empty());
    EXPECT_EQ(emptied, 1);
}

TEST_P(HomeTest, FanPageIconHandsTheFanPageToTheShellWithThePageAsOwner) {
    services.linkOverrides.insert(QString::fromLatin1(links::kFanPage),
                                  QStringLiteral("http://127.0.0.1:1/fans"));
    struct RecordingShell final : Shell {
        QStringList opened;
        std::vector<QWidget*> owners;
        void OpenLink(const QString& target, QWidget* owner) override {
            opened << target;
            owners.push_back(owner);
        }
    } shell;
    services.shell = &shell;
    CatalogPage& page = OpenPage(GetParam());
    Click(page.FanIcon());
    EXPECT_EQ(shell.opened, QStringList{"http://127.0.0.1:1/fans"});
    EXPECT_EQ(shell.owners, std::vector<QWidget*>{page.Widget()});
    EXPECT_EQ(OpenNames(), QStringList{page.Name()});
}

INSTANTIATE_TEST_SUITE_P(AllPages, HomeTest, ::testing::Range(1, 8));

using PageOneTest = CatalogTest;

TEST_F(PageOneTest, DonateOpensTheDonationPage) {
    CatalogPage& page = OpenPage(1);
    Click(page.DonateButton());
    EXPECT_EQ(services.fakeShell.opened, QStringList{QString::fromLatin1(links::kDonationPage)});
    EXPECT_EQ(OpenNames(), QStringList{"GameAndroid"});
}

TEST_F(PageOneTest, NewsLineClickChangesTheCaptionUntilThePageCloses) {
    CatalogPage& page = OpenPage(1);
    const QString newsA = page.NewsLine()->text();
    Click(page.NewsLine());
    EXPECT_EQ(page.NewsLine()->text(), QStringLiteral("Download Game Android"));
    // The ticker goes on moving the new caption; its width stays the design width.
    const int left = LeftTwips(page.NewsLine());
    page.TickerTimer()->Fire();
    EXPECT_EQ(LeftTwips(page.NewsLine()), left - 100);
    EXPECT_EQ(WidthTwips(page.NewsLine()), 20730);
    EXPECT_EQ(page.NewsLine()->text(), QStringLiteral("Download Game Android"));

    Click(page.NextButton());
    Click(Page(2).BackButton());
    ASSERT_TRUE(page.IsOpen());
    EXPECT_EQ(page.NewsLine()->text(), newsA);
    EXPECT_EQ(LeftTwips(page.NewsLine()), 120);
}

TEST_F(PageOneTest, NewsLinesOfOtherPagesIgnoreClicks) {
    for (int number = 2; number <= 7; ++number) {
        SCOPED_TRACE(number);
        CatalogPage& page = OpenPage(number);
        const QString before = page.NewsLine()->text();
        Click(page.NewsLine());
        EXPECT_EQ(page.NewsLine()->text(), before);
        EXPECT_EQ(OpenNames(), QStringList{page.Name()});
    }
}

using ReopenTest = CatalogTest;

TEST_F(ReopenTest, PageComingBackStartsAfreshWithPictureOneAndTheDesignNewsLine) {
    CatalogPage& page = OpenPage(3);
    services.fakeClock.seconds = 3600;
    for (int i = 0; i < 3; ++i) page.SlideshowTimer()->Fire();
    page.TickerTimer()->Fire();
    page.ClockTimer()->Fire();
    ASSERT_EQ(page.SlideIndex(), 4);
    ASSERT_EQ(page.ClockLabel()->text(), QStringLiteral("01:00:00"));

    Click(page.BackButton());
    test::DeleteClosedControls();
    Click(Page(2).NextButton());

    ASSERT_TRUE(page.IsOpen());
    EXPECT_EQ(page.SlideIndex(), 1);
    EXPECT_EQ(test::ShownShotSize(page.Tile(catalog::TilePlace::TopLeft)).height(),
              11);  // picture 1
    EXPECT_EQ(LeftTwips(page.NewsLine()), 0);
    EXPECT_EQ(page.NewsLine()->palette().color(QPalette::WindowText),
              QApplication::palette().color(QPalette::Highlight));
    EXPECT_EQ(page.ClockLabel()->text(), QStringLiteral("CLock"));
}

TEST_F(ReopenTest, TimersStopWhenThePageCloses) {
    CatalogPage& page = OpenPage(5);
    QPointer<WindowTimer> timers[] = {page.Timer(1), page.Timer(2), page.Timer(3)};
    Click(page.ExitLabel());
    for (const QPointer<WindowTimer>& timer : timers) {
        ASSERT_TRUE(timer);  // deleted later, with the controls
        EXPECT_FALSE(timer->Enabled());
    }
    test::DeleteClosedControls();
    EXPECT_EQ(page.Timer(1), nullptr);
}

}  // namespace
}  // namespace qf
