// Every page as designed: window, captions, places and fonts of its controls, its timers, and
// where NEXT and BACK lead.
#include "catalog/page_table.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

#include "catalog/catalog_fixture.h"
#include "platform/fonts.h"
#include "platform/units.h"

namespace qf {
namespace {

using test::CatalogTest;
using test::Click;

QRect TwipRect(int left, int top, int width, int height) {
    return {left, top, width, height};
}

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

struct PageCase {
    int page;
    const char* window;
    const char* caption;
    bool inTaskbar;
    int newsLeft, newsWidth, newsHeight;
    const char* news;
    const char* dxCaption;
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
    int tickerTimer, slideshowTimer;
};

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
    ASSERT_EQ(page.Name(), QString::fromLatin1(c.window));
    EXPECT_EQ(page.WindowKind(), Form::Kind::FullScreen);
    ASSERT_TRUE(windows.Open(QString::fromLatin1(c.window)));
    QWidget* top = page.Widget();
    ASSERT_TRUE(top);
    EXPECT_TRUE(page.IsVisible());
    EXPECT_EQ(top->windowTitle(), QString::fromLatin1(c.caption));
    EXPECT_TRUE(top->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ((top->windowFlags() & Qt::WindowType_Mask) == Qt::Tool, !c.inTaskbar);
    EXPECT_EQ(top->geometry(), QGuiApplication::primaryScreen()->geometry());

    QLabel* news = page.NewsLine();
    EXPECT_EQ(news->objectName(), QStringLiteral("Label1"));
    EXPECT_EQ(news->text(), QString::fromLatin1(c.news));
    EXPECT_EQ(LeftTwips(news), c.newsLeft);
    EXPECT_EQ(WidthTwips(news), c.newsWidth);
    EXPECT_EQ(test::DesignRect(news), TwipRect(c.newsLeft, 0, c.newsWidth, c.newsHeight));
    test::ExpectShownFont(news, "P052", 27, true);
    EXPECT_FALSE(news->autoFillBackground());
    EXPECT_EQ(news->palette().color(QPalette::WindowText),
              QApplication::palette().color(QPalette::Highlight));

    EXPECT_EQ(page.DirectXCaption()->objectName(), QString::fromLatin1(c.dxCaption));
    EXPECT_EQ(page.DirectXCaption()->text(), QStringLiteral("Your DirectX :"));
    EXPECT_EQ(test::DesignRect(page.DirectXCaption()),
              TwipRect(c.dxCaptionLeft, c.dxCaptionTop, 1695, 255));
    test::ExpectShownFont(page.DirectXCaption(), "Liberation Sans", 11, false);
    EXPECT_EQ(page.DirectXValue()->objectName(), QString::fromLatin1(c.dxValue));
    const QSize valueSize = c.page == 1 ? QSize(1575, 495) : QSize(1695, 255);
    EXPECT_EQ(test::DesignRect(page.DirectXValue()),
              TwipRect(c.dxValueLeft, c.dxCaptionTop, valueSize.width(), valueSize.height()));
    test::ExpectShownFont(page.DirectXValue(), "Liberation Sans", 11, false);

    QPushButton* next = page.NextButton();
    EXPECT_EQ(next->objectName(), QStringLiteral("Command1"));
    EXPECT_EQ(next->text(), QString::fromLatin1(c.next));
    EXPECT_EQ(test::DesignRect(next), TwipRect(c.nextLeft, 1560, 2055, 375));
    test::ExpectShownFont(next, "Liberation Sans", 13, false);
    if (c.back) {
        EXPECT_EQ(page.BackButton()->objectName(), QStringLiteral("Command2"));
        EXPECT_EQ(page.BackButton()->text(), QString::fromLatin1(c.back));
        EXPECT_EQ(test::DesignRect(page.BackButton()), TwipRect(6600, 1560, 2055, 375));
        EXPECT_EQ(page.HomeLabel()->text(), QStringLiteral("Home"));
        EXPECT_EQ(test::DesignRect(page.HomeLabel()), TwipRect(9840, 11160, 2175, 495));
        EXPECT_EQ(page.HomeButton(), nullptr);
        EXPECT_EQ(page.DonateButton(), nullptr);
    } else {
        EXPECT_EQ(page.BackButton(), nullptr);
        EXPECT_EQ(page.HomeLabel(), nullptr);
        EXPECT_EQ(page.HomeButton()->objectName(), QStringLiteral("Command2"));
        EXPECT_EQ(page.HomeButton()->text(), QStringLiteral("HOME"));
        EXPECT_EQ(test::DesignRect(page.HomeButton()), TwipRect(6720, 1560, 2055, 375));
        EXPECT_EQ(page.DonateButton()->objectName(), QStringLiteral("Command3"));
        EXPECT_EQ(page.DonateButton()->text(), QStringLiteral("DONATE"));
        EXPECT_EQ(test::DesignRect(page.DonateButton()), TwipRect(9360, 1560, 2055, 375));
    }

    EXPECT_EQ(page.FanIcon()->objectName(), QString::fromLatin1(c.fanIcon));
    EXPECT_EQ(test::DesignRect(page.FanIcon()), TwipRect(18840, c.fanIconTop, 1215, 1095));

    EXPECT_EQ(page.ExitLabel()->text(), QStringLiteral("Exit"));
    EXPECT_EQ(test::DesignRect(page.ExitLabel()), TwipRect(0, 11160, 2175, 495));
    test::ExpectShownFont(page.ExitLabel(), "URW Gothic", 21, true);
    EXPECT_EQ(page.ClockLabel()->text(), QStringLiteral("CLock"));
    EXPECT_EQ(test::DesignRect(page.ClockLabel()), TwipRect(18720, 11160, 2175, 495));
    test::ExpectShownFont(page.ClockLabel(), "URW Gothic", 21, true);

    // Timers by name: the ticker and the slideshow swap names on page 4.
    struct {
        int number, interval;
    } const timers[] = {{c.tickerTimer, 100}, {c.slideshowTimer, 2000}, {3, 100}};
    for (const auto& timer : timers) {
        SCOPED_TRACE(timer.number);
        WindowTimer* t = page.Timer(timer.number);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->objectName(), QStringLiteral("Timer%1").arg(timer.number));
        EXPECT_EQ(t->Interval(), timer.interval);
        EXPECT_TRUE(t->Enabled());
    }
    EXPECT_EQ(page.TickerTimer(), page.Timer(c.tickerTimer));
    EXPECT_EQ(page.SlideshowTimer(), page.Timer(c.slideshowTimer));
}

TEST_P(PageTableTest, NextAndBackCloseEverythingAndOpenTheirPage) {
    const PageCase& c = GetParam();
    struct Move {
        const char* label;
        const char* opens;
        QPushButton* (CatalogPage::*button)() const;
    } const moves[] = {{"NEXT", c.nextOpens, &CatalogPage::NextButton},
                       {"BACK", c.back ? c.backOpens : nullptr, &CatalogPage::BackButton}};
    for (const Move& move : moves) {
        SCOPED_TRACE(move.label);
        CatalogPage& page = OpenPage(c.page);
        windows.Open(QStringLiteral("Updategta"));
        QPushButton* button = (page.*move.button)();
        if (!move.opens) {
            // Page 7 has no page after it, page 1 none before it.
            if (button) {
                EXPECT_FALSE(button->isEnabled());
                Click(button);
            }
            EXPECT_EQ(OpenNames(), (QStringList{page.Name(), "Updategta"}));
            continue;
        }
        EXPECT_TRUE(button->isEnabled());
        Click(button);
        EXPECT_EQ(OpenNames(), QStringList{QString::fromLatin1(move.opens)});
        EXPECT_FALSE(page.IsOpen());
        test::DeleteClosedControls();
    }
}

INSTANTIATE_TEST_SUITE_P(AllPages, PageTableTest, ::testing::ValuesIn(kPages),
                         [](const auto& info) { return std::string(info.param.window); });

}  // namespace
}  // namespace qf
