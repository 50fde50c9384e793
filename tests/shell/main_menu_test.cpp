#include "shell/main_menu.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include "platform/fonts.h"
#include "platform/units.h"
#include "shell/label_links.h"
#include "shell/program_end.h"
#include "app/program_windows.h"
#include "shell/shell_fixture.h"

namespace qf {
namespace {

using test::Click;
using test::ShellTest;

using MainMenuLayoutTest = ShellTest;

TEST_F(MainMenuLayoutTest, FullScreenWithoutFrameAndHotSpotsAtTheirDesignPlaces) {
    menu.Show();
    QWidget* top = menu.Widget();
    ASSERT_TRUE(top);
    EXPECT_EQ(top->windowTitle(), QStringLiteral("Quillfern Games"));
    EXPECT_TRUE(top->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(top->geometry(), QGuiApplication::primaryScreen()->geometry());

    struct Spot {
        int index, left, top, width, height;
    };
    constexpr Spot kSpots[] = {
        {2, 360, 2640, 6735, 5295},   {3, 360, 0, 3255, 495},      {5, 4080, 0, 3255, 495},
        {6, 14520, 3000, 4455, 4935}, {4, 9600, 2880, 1455, 1455}, {7, 19440, 120, 835, 855},
    };
    for (const Spot& spot : kSpots) {
        SCOPED_TRACE(spot.index);
        QWidget* image = menu.Image(spot.index);
        ASSERT_TRUE(image);
        EXPECT_EQ(test::DesignRect(image), QRect(spot.left, spot.top, spot.width, spot.height));
    }
    EXPECT_EQ(menu.Image(1), nullptr);
    EXPECT_EQ(menu.Image(8), nullptr);

    EXPECT_EQ(LeftTwips(menu.Image1()), -1560);
    EXPECT_EQ(TopTwips(menu.Image1()), 0);
    EXPECT_EQ(menu.Image1()->frameShape(), QFrame::Box);
    EXPECT_EQ(menu.Label6()->text(), QStringLiteral("Eror Download? Click Here."));
    EXPECT_EQ(test::DesignRect(menu.Label6()), QRect(14280, 11010, 7455, 495));
    test::ExpectShownFont(menu.Label6(), "URW Gothic", 21, true);
    EXPECT_FALSE(menu.Label6()->autoFillBackground());
}

// What each hot spot does, clicked with the main menu in front of the hidden start-up window.
struct HotSpotCase {
    const char* name;
    int image;              // 0: Label6
    const char* openAfter;  // the open windows afterwards, comma-separated
    const char* link;       // the link handed to the shell, or null
};

class MainMenuHotSpotTest : public ShellTest, public ::testing::WithParamInterface<HotSpotCase> {};

TEST_P(MainMenuHotSpotTest, ClickDoesWhatTheTableSays) {
    StartAndHandOver();
    const HotSpotCase& c = GetParam();
    Click(c.image == 0 ? static_cast<QWidget*>(menu.Label6()) : menu.Image(c.image));
    EXPECT_EQ(OpenNames().join(u','), QString::fromLatin1(c.openAfter));
    if (c.link) {
        EXPECT_EQ(services.fakeShell.opened, QStringList{QString::fromLatin1(c.link)});
    } else {
        EXPECT_TRUE(services.fakeShell.opened.isEmpty());
    }
}

const HotSpotCase kHotSpots[] = {
    {"AndroidGames", 2, "GameAndroid", nullptr},
    {"Credits", 3, "frmSampleViewer,Quillfern,Form1", nullptr},
    {"Update", 5, "frmSampleViewer,Quillfern,UpdateProgram", nullptr},
    {"PcGames", 6, "frmSampleViewer,Quillfern,ComingSoon", nullptr},
    {"FanPage", 4, "frmSampleViewer,Quillfern", links::kFanPage},
    {"CloseCross", 7, "", nullptr},
    {"HelpText", 0, "frmSampleViewer,Quillfern", links::kHelpTextSharePage},
};
INSTANTIATE_TEST_SUITE_P(Table, MainMenuHotSpotTest, ::testing::ValuesIn(kHotSpots),
                         [](const auto& info) { return std::string(info.param.name); });

using MainMenuTest = ShellTest;

TEST_F(MainMenuTest, LinksGoThroughTheOverridesAndNameTheMenuAsOwner) {
    services.linkOverrides.insert(QString::fromLatin1(links::kFanPage),
                                  QStringLiteral("http://127.0.0.1:1/fans"));
    menu.Show();
    QWidget* owner = nullptr;
    struct RecordingShell final : Shell {
        QWidget** owner;
        QStringList* opened;
        void OpenLink(const QString& target, QWidget* o) override {
            *owner = o;
            *opened << target;
        }
    };
    QStringList opened;
    RecordingShell shell;
    shell.owner = &owner;
    shell.opened = &opened;
    services.shell = &shell;
    Click(menu.Image(4));
    EXPECT_EQ(opened, QStringList{"http://127.0.0.1:1/fans"});
    EXPECT_EQ(owner, menu.Widget());
}

TEST_F(MainMenuTest, CloseCrossWithMenuAndHiddenStartupWindowEndsTheProgram) {
    int ended = 0;
    EndProgramWhenNoWindowIsLeft(windows, [&] { ++ended; });
    StartAndHandOver();
    QStringList closed;
    RecordDestruction(closed);
    Click(menu.Image(7));
    EXPECT_TRUE(windows.OpenWindows().empty());
    test::DeleteClosedControls();
    EXPECT_EQ(closed, (QStringList{"Quillfern", "frmSampleViewer"}));
    QCoreApplication::processEvents();
    EXPECT_EQ(ended, 1);
}

TEST_F(MainMenuTest, AndroidGamesClosesEverythingMostRecentFirstThenShowsPageOneAlone) {
    int ended = 0;
    EndProgramWhenNoWindowIsLeft(windows, [&] { ++ended; });
    StartAndHandOver();
    Click(menu.Image(3));
    Click(menu.Image(5));
    Click(menu.Image(6));
    ASSERT_EQ(OpenNames(), (QStringList{"frmSampleViewer", "Quillfern", "Form1", "UpdateProgram",
                                        "ComingSoon"}));
    QStringList closed;
    RecordDestruction(closed);

    Click(menu.Image(2));

    EXPECT_EQ(OpenNames(), QStringList{"GameAndroid"});
    EXPECT_TRUE(page1.IsVisible());
    // The menu, a full screen, stays on the screen under page 1 until page 1 has painted, so
    // its controls go last.
    test::LetTheNewScreenPaint(windows);
    EXPECT_EQ(closed, (QStringList{"ComingSoon", "UpdateProgram", "Form1", "frmSampleViewer",
                                   "Quillfern"}));
    QCoreApplication::processEvents();
    EXPECT_EQ(ended, 0) << "a navigation empties the window set only for a moment";
}

TEST_F(MainMenuTest, CreditsTwiceLeavesOneCreditsWindow) {
    StartAndHandOver();
    Click(menu.Image(3));
    const Form::Opening first = credits.CurrentOpening();
    credits.Timer1()->Fire();
    Click(menu.Image(3));
    EXPECT_TRUE(first.StillOpen());
    EXPECT_EQ(credits.Offset(), 20);  // state kept, not set up again
    EXPECT_EQ(OpenNames(), (QStringList{"frmSampleViewer", "Quillfern", "Form1"}));
}

TEST(MainMenuAlone, TargetsOfOtherPartsOpenNothingWhenAbsent) {
    test::FakeServices services;
    test::FakeProbe probe;
    services.probe = &probe;
    WindowSet windows;
    FrmSampleViewer startup(windows, services);
    MainMenu menu(windows, services);
    startup.Show();
    startup.Timer1()->Fire();
    Click(menu.Image(5));
    EXPECT_EQ(windows.OpenWindows().size(), 2u);
    Click(menu.Image(2));  // no catalog page to go to: the menu stays
    EXPECT_EQ(windows.OpenWindows().size(), 2u);
    test::DeleteClosedControls();
}

TEST(ProgramWindows, CreatesEveryWindowOnce) {
    test::FakeServices services;
    WindowSet windows;
    const auto forms = CreateProgramWindows(windows, services);
    for (const char* name :
         {"frmSampleViewer", "Quillfern", "ComingSoon", "CheckInternet", "Form1", "UpdateProgram",
          "Updategta", "Casino", "UpdateMarvel"}) {
        SCOPED_TRACE(name);
        const Form* form = windows.Find(QString::fromLatin1(name));
        ASSERT_TRUE(form);
        EXPECT_EQ(std::count_if(forms.begin(), forms.end(),
                                [&](const auto& f) { return f.get() == form; }),
                  1);
    }
    EXPECT_EQ(windows.Find(QString::fromLatin1(window_names::kStartup))->Name(), "frmSampleViewer");
    QStringList names;
    for (const auto& form : forms) names << form->Name().toLower();
    names.removeDuplicates();
    EXPECT_EQ(names.size(), static_cast<qsizetype>(forms.size())) << "two windows share a name";
}

}  // namespace
}  // namespace qf
