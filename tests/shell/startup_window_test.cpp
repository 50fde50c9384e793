/*
 * Tests the start-up window through the shared ShellTest fixture, which supplies the startup,
 * menu, credits and checkInternet forms, the window set, the fake services and a scripted probe.
 * Showing the window runs the connectivity probe first, writes its verdict into Text1 and only
 * then displays the window. Its own timer later hides it and brings up the menu, and navigating to
 * another screen closes it together with that timer. Layout cases compare pixel geometry with the
 * designed twips; probe cases use either the scripted probe or the real HTTP probe against a local
 * server or a port that refuses connections.
 */
#include "shell/startup_window.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <set>

#include "platform/ui_qt/fonts.h"
#include "platform/win32/gdi.h"
#include "shell/program_end.h"
#include "shell/shell_fixture.h"
#include "shell/threaded_http_server.h"

namespace qf {
namespace {

using test::Names;
using test::ShellTest;

// The two verdicts the start-up window can write into Text1, and the caption it keeps once the
// probe is over.
const QString kConnected = QStringLiteral("Your Computer Is Connected To Internet!");
const QString kNotConnected = QStringLiteral("Your Computer Is Not Connected To Internet!");
const QString kCaption = QStringLiteral("Sample Multi-GIF Viewer");

// Reads the caption of the form's top-level widget, or an empty string when the form has no native
// window (for example once it is closed).
QString Caption(const Form& form) {
    QWidget* top = NativeWindow(form);
    return top ? top->windowTitle() : QString();
}

// Reads the text the native QLabel shows, or an empty string when the label has no widget.
QString Shown(const Label& label) {
    const QLabel* widget = Native<QLabel>(label);
    return widget ? widget->text() : QString();
}

using StartupLayoutTest = ShellTest;

TEST_F(StartupLayoutTest, BorderlessCentredWindowWithCutOffBackground) {
    startup.Show();
    QWidget* top = NativeWindow(startup);
    ASSERT_TRUE(top);
    EXPECT_TRUE(top->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(top->windowFlags() & Qt::WindowType_Mask, Qt::Tool);  // no taskbar button
    // At 15 twips per pixel, 10860 / 15 = 724 and 5145 / 15 = 343.
    EXPECT_EQ(top->size(), QSize(724, 343));                        // 10860 x 5145 twips
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(top->geometry().center().x(), screen.center().x());
    EXPECT_LE(std::abs(top->geometry().center().y() - screen.center().y()), 1);

    QWidget* picBkg = NativeWidget(startup.PicBkg());
    ASSERT_TRUE(picBkg);
    EXPECT_EQ(startup.PicBkg().Name(), "picBkg");
    // The background box is larger than the 724 x 343 window and starts 32 pixels outside it, so
    // its edges are cut off on all four sides.
    EXPECT_EQ(picBkg->geometry(), QRect(-32, -32, 840, 400));
    QWidget* text1 = NativeWidget(startup.Text1());
    ASSERT_TRUE(text1);
    EXPECT_EQ(text1->parentWidget(), picBkg);
    // Text1's designed place divided by 15 gives this rectangle inside picBkg: 720 / 15 = 48, 840
    // / 15 = 56, 3615 / 15 = 241, 735 / 15 = 49.
    EXPECT_EQ(text1->geometry(), QRect(48, 56, 241, 49));
    EXPECT_EQ(startup.Text1().Place(), (TwipRect{720, 840, 3615, 735}));
    EXPECT_EQ(text1->font(), SystemFont());
    QWidget* marker0 = NativeWidget(startup.ShpMarker(0));
    ASSERT_TRUE(marker0);
    EXPECT_EQ(marker0->parentWidget(), picBkg);
    EXPECT_EQ(marker0->geometry(), QRect(640, 288, 117, 89));
    // Markers 1 and 2 share the name shpMarker but sit on the top window, not on picBkg, and have
    // not been moved from the origin.
    for (int i : {1, 2}) {
        QWidget* marker = NativeWidget(startup.ShpMarker(i));
        ASSERT_TRUE(marker) << i;
        EXPECT_EQ(marker->parentWidget(), picBkg->parentWidget()) << i;
        EXPECT_EQ(marker->geometry(), QRect(0, 0, 117, 89)) << i;
        EXPECT_EQ(startup.ShpMarker(i).Name(), "shpMarker");
    }
    // Only indices 0 to 2 exist; an index outside that range gives an empty handle.
    EXPECT_FALSE(startup.ShpMarker(3));
    EXPECT_FALSE(startup.ShpMarker(-1));
    ASSERT_TRUE(startup.Timer1());
    EXPECT_EQ(startup.Timer1()->Interval(), 20000);
    EXPECT_TRUE(startup.Timer1()->Enabled());
}

// Without a program folder the background picture cannot be loaded, yet the window must still
// show.
TEST_F(StartupLayoutTest, MissingBackgroundPictureLeavesPicBkgPlain) {
    services.programFolder = "/nonexistent-program-folder";
    startup.Show();
    EXPECT_TRUE(startup.IsVisible());
    // Nothing drawn on the box's background: its pixels, the animation's marker area aside
    // (the viewer has nothing to draw there either), are all of one colour.
    const win32::HDC dc = startup.PicBkg().Hdc();
    std::set<win32::COLORREF> colours;
    // The sampling grid takes 18 rows (0 to 391) and 28 columns (0 to 837), so 504 pixels must all
    // match.
    for (int y = 0; y < 400; y += 23) {
        for (int x = 0; x < 840; x += 31) colours.insert(win32::GetPixel(dc, x, y));
    }
    EXPECT_EQ(colours.size(), 1u);
}

using StartupProbeTest = ShellTest;

// Both verdicts are tried, because the caption must return to kCaption whichever answer the probe
// gives.
TEST_F(StartupProbeTest, CaptionReadsCheckingConnectionDuringTheProbeOnly) {
    for (const bool answer : {true, false}) {
        SCOPED_TRACE(answer);
        probe.answer = answer;
        QString during;
        // The hook runs while the probe is still in progress, so it captures the caption as it is
        // at that moment.
        probe.during = [&] { during = Caption(startup); };
        startup.Show();
        EXPECT_EQ(during, QStringLiteral("Checking Connection ..."));
        EXPECT_EQ(Caption(startup), kCaption);
        // Closing everything between rounds makes the second Show open the window anew and run the
        // probe again.
        windows.CloseAllWindows();
    }
    // One probe call for each of the two Show calls.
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
    // Replaces the fixture's scripted probe with the real HTTP probe and points it at the local
    // server.
    services.probe = &services.httpProbe;
    services.probeAddress = server.Url();
    startup.Show();
    EXPECT_EQ(Shown(startup.Text1()), kConnected);
    EXPECT_EQ(Caption(startup), kCaption);
    // The probe sends exactly one request.
    EXPECT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(OpenNames(), Names{"frmSampleViewer"});
}

TEST_F(StartupProbeTest, RefusedConnectionOpensTheNoticeWhoseTickEndsTheProgram) {
    int ended = 0;
    // The callback counts program ends; it is meant to run once no window is left open.
    EndProgramWhenNoWindowIsLeft(windows, [&] { ++ended; });
    services.probe = &services.httpProbe;
    services.probeAddress = test::RefusingAddress();
    startup.Show();
    EXPECT_EQ(Shown(startup.Text1()), kNotConnected);
    EXPECT_EQ(Caption(startup), kCaption);
    EXPECT_EQ(OpenNames(), (Names{"frmSampleViewer", "CheckInternet"}));
    ASSERT_TRUE(checkInternet.Timer1());
    EXPECT_EQ(checkInternet.Timer1()->Interval(), 15000);
    EXPECT_TRUE(checkInternet.Timer1()->Enabled());

    QCoreApplication::processEvents();  // the notice is raised over the start-up window
    EXPECT_EQ(ended, 0);
    // Fires the notice's 15000 ms tick directly; this closes every window, the menu included.
    checkInternet.Timer1()->Fire();
    EXPECT_TRUE(windows.OpenWindows().empty());
    EXPECT_FALSE(menu.IsOpen());
    QCoreApplication::processEvents();
    // The end of the program is counted only after the event loop runs, not inside the tick
    // itself.
    EXPECT_EQ(ended, 1);
}

using StartupHandOverTest = ShellTest;

TEST_F(StartupHandOverTest, TickHidesTheWindowWhichStaysOpenAndShowsTheMenu) {
    startup.Show();
    // Fires the 20000 ms tick at once instead of waiting for it.
    startup.Timer1()->Fire();
    EXPECT_TRUE(startup.IsOpen());
    EXPECT_FALSE(startup.IsVisible());
    EXPECT_TRUE(menu.IsVisible());
    EXPECT_EQ(OpenNames(), (Names{"frmSampleViewer", "Quillfern"}));
}

TEST_F(StartupHandOverTest, LaterTicksBringTheSameMenuBackOrReopenAClosedOne) {
    StartAndHandOver();
    // The handle to this opening shows whether a later tick brings the same menu back or opens a
    // new one.
    const Form::Opening firstMenu = menu.CurrentOpening();
    credits.Show();
    startup.Timer1()->Fire();
    EXPECT_TRUE(firstMenu.StillOpen());  // brought to the front, not opened anew
    EXPECT_EQ(OpenNames(), (Names{"frmSampleViewer", "Quillfern", "Form1"}));

    menu.Close();
    // With the menu closed, the tick opens a fresh one, which is added after Form1 in the open
    // windows.
    startup.Timer1()->Fire();
    EXPECT_FALSE(firstMenu.StillOpen());
    EXPECT_TRUE(menu.IsVisible());
    EXPECT_EQ(OpenNames(), (Names{"frmSampleViewer", "Form1", "Quillfern"}));
}

TEST_F(StartupHandOverTest, FirstCloseOfAllWindowsEndsTheStartupWindowAndItsTimer) {
    StartAndHandOver();
    WindowTimer* timer = startup.Timer1();
    const Label text1 = startup.Text1();
    // Navigating to another full screen closes every window, the hidden but still open start-up
    // window too.
    windows.Navigate("GameAndroid");
    EXPECT_FALSE(startup.IsOpen());
    EXPECT_FALSE(timer->Enabled());
    // The closed window gives no timer, and the Label handle taken earlier now tests false.
    EXPECT_EQ(startup.Timer1(), nullptr);
    EXPECT_FALSE(text1);
    // The native label widget disappears only once the deferred deletions have run after the new
    // screen paints.
    test::LetTheNewScreenPaint();
    EXPECT_EQ(NativeWidget(text1), nullptr);
    EXPECT_EQ(OpenNames(), Names{"GameAndroid"});
}

}  // namespace
}  // namespace qf
