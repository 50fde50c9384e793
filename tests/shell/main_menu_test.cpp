/*
 * Checks the main menu's layout and behaviour on the shared ShellTest fixture, and that
 * CreateProgramWindows builds each program window once. The layout test puts a red artwork file in
 * a temporary program folder before Show, then compares each hot spot and Label6 with design
 * rectangles in twips. A table-driven suite clicks each hot spot after the start-up hand-over and
 * checks the open window names and any link given to the fake shell. Other tests cover link
 * overrides, ending the program, closing order on navigation, and reopening Credits.
 */
#include "shell/main_menu.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <algorithm>
#include <filesystem>

#include "app/program_windows.h"
#include "platform/ui/label_links.h"
#include "shell/program_end.h"
#include "shell/shell_fixture.h"
#include "support/temp_folder.h"

namespace qf {
namespace {

using test::Click;
using test::Names;
using test::ShellTest;

using MainMenuLayoutTest = ShellTest;

TEST_F(MainMenuLayoutTest, FullScreenWithoutFrameAndHotSpotsAtTheirDesignPlaces) {
    // The menu artwork as a plain red picture of 400 x 200 pixels.
    test::TempFolder folder;
    ASSERT_TRUE(folder.ok());
    // The artwork file and programFolder must both be in place before Show, since the centre pixel
    // checked below must come out red.
    std::filesystem::create_directory(folder / "Artwork");
    QImage artwork(400, 200, QImage::Format_RGB32);
    artwork.fill(Qt::red);
    ASSERT_TRUE(artwork.save(QString::fromStdString((folder / "Artwork" / "MainMenu.png").string())));
    services.programFolder = folder.path();
    menu.Show();
    QWidget* top = NativeWindow(menu);
    ASSERT_TRUE(top);
    EXPECT_EQ(top->windowTitle(), QStringLiteral("Quillfern Games"));
    EXPECT_TRUE(top->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(top->geometry(), QGuiApplication::primaryScreen()->geometry());

    struct Spot {
        int index, left, top, width, height;
    };
    // Design places in twips for each hot-spot image, not in index order; index 1 is the artwork,
    // checked on its own below, and no image 8 exists.
    constexpr Spot kSpots[] = {
        {2, 360, 2640, 6735, 5295},   {3, 360, 0, 3255, 495},      {5, 4080, 0, 3255, 495},
        {6, 14520, 3000, 4455, 4935}, {4, 9600, 2880, 1455, 1455}, {7, 19440, 120, 835, 855},
    };
    for (const Spot& spot : kSpots) {
        SCOPED_TRACE(spot.index);
        const Image image = menu.Image(spot.index);
        ASSERT_TRUE(image);
        EXPECT_EQ(image.Name(), "Image" + std::to_string(spot.index));
        EXPECT_EQ(image.Place(), (TwipRect{spot.left, spot.top, spot.width, spot.height}));
        EXPECT_TRUE(NativeWidget(image)->isVisible());
    }
    EXPECT_FALSE(menu.Image(1));
    EXPECT_FALSE(menu.Image(8));

    // Width 402 * 15 = 6030 twips is the 400-pixel artwork plus one border pixel each side, at 15
    // twips per pixel; the left edge at -1560 lies off the window's left side.
    EXPECT_EQ(menu.Image1().Name(), "Image1");
    // The artwork at its own size inside a one-pixel border.
    EXPECT_EQ(menu.Image1().Place(), (TwipRect{-1560, 0, 402 * 15, 202 * 15}));
    // A one-pixel border around the artwork, in the text colour.
    QWidget* image1 = NativeWidget(menu.Image1());
    ASSERT_TRUE(image1);
    const QImage drawn = image1->grab().toImage();
    // Three pixels each way keep the two corners and the centre on distinct pixels.
    ASSERT_GE(drawn.width(), 3);
    ASSERT_GE(drawn.height(), 3);
    const QColor border = image1->palette().color(QPalette::WindowText);
    for (const QPoint corner : {QPoint(0, 0), QPoint(drawn.width() - 1, drawn.height() - 1)}) {
        EXPECT_EQ(drawn.pixelColor(corner), border) << corner.x() << "," << corner.y();
    }
    // The red centre shows the border surrounds the picture instead of covering it.
    EXPECT_EQ(drawn.pixelColor(drawn.width() / 2, drawn.height() / 2), QColor(Qt::red));

    const Label label6 = menu.Label6();
    const QLabel* shown = Native<QLabel>(label6);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->text(), QStringLiteral("Eror Download? Click Here."));
    EXPECT_EQ(label6.Place(), (TwipRect{14280, 11010, 7455, 495}));
    test::ExpectShownFont(label6, "URW Gothic", 21, true);
    // The label fills no background of its own, so what lies beneath it shows through.
    EXPECT_FALSE(shown->autoFillBackground());
}

// What each hot spot does, clicked with the main menu in front of the hidden start-up window.
struct HotSpotCase {
    // Used as the test-name suffix by the instantiation below, so each must be a unique
    // identifier.
    const char* name;
    int image;              // 0: Label6
    const char* openAfter;  // the open windows afterwards, comma-separated
    const char* link;       // the link handed to the shell, or null
};

class MainMenuHotSpotTest : public ShellTest, public ::testing::WithParamInterface<HotSpotCase> {};

// Matches the openAfter format: {"a","b"} gives "a,b" and an empty list gives "", as the
// CloseCross case needs.
std::string Joined(const Names& names) {
    std::string joined;
    for (const std::string& name : names) joined += (joined.empty() ? "" : ",") + name;
    return joined;
}

TEST_P(MainMenuHotSpotTest, ClickDoesWhatTheTableSays) {
    StartAndHandOver();
    const HotSpotCase& c = GetParam();
    if (c.image == 0) {
        Click(menu.Label6());
    } else {
        Click(menu.Image(c.image));
    }
    // Compared in the order OpenWindows returns, so the right windows opened in another order
    // still fail.
    EXPECT_EQ(Joined(OpenNames()), c.openAfter);
    if (c.link) {
        EXPECT_EQ(services.fakeShell.opened, Names{c.link});
    } else {
        EXPECT_TRUE(services.fakeShell.opened.empty());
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
    // Only the fan page is overridden, so the help link below must pass through unchanged.
    services.linkOverrides.emplace(links::kFanPage, "http://127.0.0.1:1/fans");
    menu.Show();
    // The links handed to the desktop, with the window named as their owner.
    struct RecordingShell final : Shell {
        Names opened;
        std::vector<const Form*> owners;
        void OpenLink(std::string_view target, const Form* owner) override {
            opened.emplace_back(target);
            owners.push_back(owner);
        }
    };
    RecordingShell shell;
    // Installed after Show, so the menu must look up services.shell when clicked rather than keep
    // the one present at Show.
    services.shell = &shell;
    Click(menu.Image(4));
    Click(menu.Label6());
    EXPECT_EQ(shell.opened, (Names{"http://127.0.0.1:1/fans", links::kHelpTextSharePage}));
    EXPECT_EQ(shell.owners, (std::vector<const Form*>{&menu, &menu}));
}

TEST_F(MainMenuTest, CloseCrossWithMenuAndHiddenStartupWindowEndsTheProgram) {
    int ended = 0;
    EndProgramWhenNoWindowIsLeft(windows, [&] { ++ended; });
    StartAndHandOver();
    Names closed;
    // Hooked after the hand-over, so both the menu and the hidden start-up window are recorded.
    RecordDestruction(closed);
    Click(menu.Image(7));
    EXPECT_TRUE(windows.OpenWindows().empty());
    DeleteClosedWindows();
    EXPECT_EQ(closed, (Names{"Quillfern", "frmSampleViewer"}));
    // The end check waits for the event loop and runs here; a count of 1 means it fired exactly
    // once.
    QCoreApplication::processEvents();
    EXPECT_EQ(ended, 1);
}

TEST_F(MainMenuTest, AndroidGamesClosesEverythingMostRecentFirstThenShowsPageOneAlone) {
    int ended = 0;
    EndProgramWhenNoWindowIsLeft(windows, [&] { ++ended; });
    StartAndHandOver();
    // Credits, Update and PC Games each add a window, giving five to close.
    Click(menu.Image(3));
    Click(menu.Image(5));
    Click(menu.Image(6));
    ASSERT_EQ(OpenNames(),
              (Names{"frmSampleViewer", "Quillfern", "Form1", "UpdateProgram", "ComingSoon"}));
    Names closed;
    RecordDestruction(closed);

    Click(menu.Image(2));

    EXPECT_EQ(OpenNames(), Names{"GameAndroid"});
    EXPECT_TRUE(page1.IsVisible());
    // The menu, a full screen, stays on the screen under page 1 until page 1 has painted, so
    // its window goes last.
    test::LetTheNewScreenPaint();
    // The three added windows go newest first, then the start-up window, before the menu.
    EXPECT_EQ(closed,
              (Names{"ComingSoon", "UpdateProgram", "Form1", "frmSampleViewer", "Quillfern"}));
    // Runs the queued end check; GameAndroid is open by then, so the program must not end.
    QCoreApplication::processEvents();
    EXPECT_EQ(ended, 0) << "a navigation empties the window set only for a moment";
}

TEST_F(MainMenuTest, CreditsTwiceLeavesOneCreditsWindow) {
    StartAndHandOver();
    Click(menu.Image(3));
    const Form::Opening first = credits.CurrentOpening();
    // One tick sets Offset to 20, which a fresh set-up on the second click would not keep.
    credits.Timer1()->Fire();
    Click(menu.Image(3));
    EXPECT_TRUE(first.StillOpen());
    EXPECT_EQ(credits.Offset(), 20);  // state kept, not set up again
    EXPECT_EQ(OpenNames(), (Names{"frmSampleViewer", "Quillfern", "Form1"}));
}

TEST(MainMenuAlone, TargetsOfOtherPartsOpenNothingWhenAbsent) {
    test::FakeServices services;
    test::FakeProbe probe;
    services.probe = &probe;
    WindowSet windows;
    FrmSampleViewer startup(windows, services);
    MainMenu menu(windows, services);
    startup.Show();
    // Runs the hand-over by hand, leaving the start-up window and the menu as the two open
    // windows.
    startup.Timer1()->Fire();
    Click(menu.Image(5));
    EXPECT_EQ(windows.OpenWindows().size(), 2u);
    Click(menu.Image(2));  // no catalog page to go to: the menu stays
    EXPECT_EQ(windows.OpenWindows().size(), 2u);
    DeleteClosedWindows();
}

TEST(ProgramWindows, CreatesEveryWindowOnce) {
    test::FakeServices services;
    WindowSet windows;
    const auto forms = CreateProgramWindows(windows, services);
    for (const char* name :
         {"frmSampleViewer", "Quillfern", "ComingSoon", "CheckInternet", "Form1", "UpdateProgram",
          "Updategta", "Casino", "UpdateMarvel"}) {
        SCOPED_TRACE(name);
        const Form* form = windows.Find(name);
        ASSERT_TRUE(form);
        EXPECT_EQ(std::count_if(forms.begin(), forms.end(),
                                [&](const auto& f) { return f.get() == form; }),
                  1);
    }
    EXPECT_EQ(windows.Find(window_names::kStartup)->Name(), "frmSampleViewer");
    std::vector<std::string> names;
    for (const auto& form : forms) {
        std::string name = form->Name();
        // Names are lowered so two names differing only in case count as equal; sorting then puts
        // duplicates side by side for adjacent_find.
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end())
        << "two windows share a name";
}

}  // namespace
}  // namespace qf
