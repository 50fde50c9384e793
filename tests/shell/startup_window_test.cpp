#include "shell/startup_window.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include "platform/units.h"
#include "shell/program_end.h"
#include "shell/shell_fixture.h"
#include "shell/threaded_http_server.h"

namespace qf {
namespace {

using test::ShellTest;

const QString kConnected = QStringLiteral("Your Computer Is Connected To Internet!");
const QString kNotConnected = QStringLiteral("Your Computer Is Not Connected To Internet!");
const QString kCaption = QStringLiteral("Sample Multi-GIF Viewer");

using StartupLayoutTest = ShellTest;

TEST_F(StartupLayoutTest, BorderlessCentredWindowWithCutOffBackground) {
    startup.Show();
    QWidget* top = startup.Widget();
    ASSERT_TRUE(top);
    EXPECT_TRUE(top->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(top->windowFlags() & Qt::WindowType_Mask, Qt::Tool);  // no taskbar button
    EXPECT_EQ(top->size(), QSize(724, 343));                        // 10860 x 5145 twips
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(top->geometry().center().x(), screen.center().x());
    EXPECT_LE(std::abs(top->geometry().center().y() - screen.center().y()), 1);

    EXPECT_EQ(startup.PicBkg()->geometry(), QRect(-32, -32, 840, 400));
    EXPECT_EQ(startup.Text1()->parentWidget(), startup.PicBkg());
    EXPECT_EQ(startup.Text1()->geometry(), QRect(48, 56, 241, 49));
    EXPECT_EQ(startup.ShpMarker(0)->parentWidget(), startup.PicBkg());
    EXPECT_EQ(startup.ShpMarker(0)->geometry(), QRect(640, 288, 117, 89));
    for (int i : {1, 2}) {
        EXPECT_EQ(startup.ShpMarker(i)->parentWidget(), top);
        EXPECT_EQ(startup.ShpMarker(i)->geometry(), QRect(0, 0, 117, 89));
    }
    EXPECT_EQ(startup.ShpMarker(3), nullptr);
    EXPECT_EQ(startup.Timer1()->Interval(), 20000);
    EXPECT_TRUE(startup.Timer1()->Enabled());
}

TEST_F(StartupLayoutTest, MissingBackgroundPictureLeavesPicBkgEmpty) {
    services.programFolder = QStringLiteral("/nonexistent-program-folder");
    startup.Show();
    EXPECT_TRUE(startup.PicBkg()->pixmap().isNull());
    EXPECT_TRUE(startup.IsVisible());
}

using StartupProbeTest = ShellTest;

TEST_F(StartupProbeTest, CaptionReadsCheckingConnectionDuringTheProbeOnly) {
    for (const bool answer : {true, false}) {
        SCOPED_TRACE(answer);
        probe.answer = answer;
        QString during;
        probe.during = [&] { during = startup.Widget()->windowTitle(); };
        startup.Show();
        EXPECT_EQ(during, QStringLiteral("Checking Connection ..."));
        EXPECT_EQ(startup.Widget()->windowTitle(), kCaption);
        windows.CloseAllWindows();
    }
    EXPECT_EQ(probe.calls, 2);
}

TEST_F(StartupProbeTest, TheWindowIsShownOnlyAfterTheProbe) {
    bool shownDuringProbe = true;
    probe.during = [&] { shownDuringProbe = startup.IsVisible(); };
    startup.Show();
    EXPECT_FALSE(shownDuringProbe);
    EXPECT_TRUE(startup.IsVisible());
}

// The real probe against a server of the test's own.
TEST_F(StartupProbeTest, ServerAnswersConnectedAndNoNoticeOpens) {
    test::ThreadedHttpServer server;
    services.probe = &services.httpProbe;
    services.probeAddress = server.Url();
    startup.Show();
    EXPECT_EQ(startup.Text1()->text(), kConnected);
    EXPECT_EQ(startup.Widget()->windowTitle(), kCaption);
    EXPECT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(OpenNames(), QStringList{"frmSampleViewer"});
}

TEST_F(StartupProbeTest, RefusedConnectionOpensTheNoticeWhoseTickEndsTheProgram) {
    int ended = 0;
    EndProgramWhenNoWindowIsLeft(windows, [&] { ++ended; });
    services.probe = &services.httpProbe;
    services.probeAddress = QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(test::RefusingPort()));
    startup.Show();
    EXPECT_EQ(startup.Text1()->text(), kNotConnected);
    EXPECT_EQ(startup.Widget()->windowTitle(), kCaption);
    EXPECT_EQ(OpenNames(), (QStringList{"frmSampleViewer", "CheckInternet"}));
    ASSERT_TRUE(checkInternet.Timer1());
    EXPECT_EQ(checkInternet.Timer1()->Interval(), 15000);
    EXPECT_TRUE(checkInternet.Timer1()->Enabled());

    QCoreApplication::processEvents();  // the notice is raised over the start-up window
    EXPECT_EQ(ended, 0);
    checkInternet.Timer1()->Fire();
    EXPECT_TRUE(windows.OpenWindows().empty());
    EXPECT_FALSE(menu.IsOpen());
    QCoreApplication::processEvents();
    EXPECT_EQ(ended, 1);
}

using StartupHandOverTest = ShellTest;

TEST_F(StartupHandOverTest, TickHidesTheWindowWhichStaysOpenAndShowsTheMenu) {
    startup.Show();
    startup.Timer1()->Fire();
    EXPECT_TRUE(startup.IsOpen());
    EXPECT_FALSE(startup.IsVisible());
    EXPECT_TRUE(menu.IsVisible());
    EXPECT_EQ(OpenNames(), (QStringList{"frmSampleViewer", "Quillfern"}));
}

TEST_F(StartupHandOverTest, LaterTicksBringTheSameMenuBackOrReopenAClosedOne) {
    StartAndHandOver();
    const Form::Opening firstMenu = menu.CurrentOpening();
    credits.Show();
    startup.Timer1()->Fire();
    EXPECT_TRUE(firstMenu.StillOpen());  // brought to the front, not opened anew
    EXPECT_EQ(OpenNames(), (QStringList{"frmSampleViewer", "Quillfern", "Form1"}));

    menu.Close();
    startup.Timer1()->Fire();
    EXPECT_FALSE(firstMenu.StillOpen());
    EXPECT_TRUE(menu.IsVisible());
    EXPECT_EQ(OpenNames(), (QStringList{"frmSampleViewer", "Form1", "Quillfern"}));
}

TEST_F(StartupHandOverTest, FirstCloseOfAllWindowsEndsTheStartupWindowAndItsTimer) {
    StartAndHandOver();
    const QPointer<WindowTimer> timer = startup.Timer1();
    windows.Navigate(QStringLiteral("GameAndroid"));
    EXPECT_FALSE(startup.IsOpen());
    EXPECT_TRUE(!timer || !timer->Enabled());
    test::DeleteClosedControls();
    EXPECT_TRUE(timer.isNull());
    EXPECT_EQ(OpenNames(), QStringList{"GameAndroid"});
}

}  // namespace
}  // namespace qf
