// The Win32 backend's windows, checked through the system: their styles, where they lie and
// how their design is fitted, their owners, and how they close (from the close box, from a
// handler of their own, from a timer, during a move between full screens).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/form.h"
#include "platform/services.h"
#include "platform/ui/design_fit.h"
#include "platform/ui_win32/test_form.h"
#include "platform/ui_win32/win32_access.h"
#include "platform/win32/timers.h"
#include "platform/window_set.h"
#include "platform/yield.h"

#include <windows.h>

namespace qf::test {
namespace {

using win32ui::ControlPixels;
using win32ui::ControlWindow;

// The work area of the monitor holding the point (0, 0), which is the primary one. It excludes the
// taskbar.
RECT WorkArea() {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ::GetMonitorInfoW(::MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor);
    return monitor.rcWork;
}

// A child window's rectangle in its parent's client pixels.
RECT ChildRect(HWND child) {
    // MapWindowPoints with a count of 2 converts both corners of the RECT from screen coordinates
    // to the parent's client coordinates.
    RECT rect{};
    ::GetWindowRect(child, &rect);
    ::MapWindowPoints(HWND_DESKTOP, ::GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// Text longer than 255 characters comes back truncated.
std::wstring TextOf(HWND hwnd) {
    wchar_t text[256] = {};
    ::GetWindowTextW(hwnd, text, 256);
    return text;
}

std::wstring ClassOf(HWND hwnd) {
    wchar_t name[64] = {};
    ::GetClassNameW(hwnd, name, 64);
    return name;
}

// Uses a default-constructed Services, unlike the real-services fixture. TearDown waits the same
// way for closed windows to be destroyed.
class Win32Window : public ::testing::Test {
protected:
    void TearDown() override {
        windows.CloseAllWindows();
        PumpUntil([] { return win32ui::ClosedWindowsLeft() == 0; });
    }

    WindowSet windows;
    Services services;
};

TEST_F(Win32Window, AFullScreenCoversTheWorkAreaWithoutFrameAndFitsItsDesignCentred) {
    // 800 x 480 pixels of design: on a wider screen it is scaled to the height or width that
    // limits it and centred along the other.
    TestForm screen(windows, services, "Screen", Form::Kind::FullScreen);
    // 12000 x 7200 twips is 800 x 480 pixels at 15 twips per pixel.
    screen.designWidth = 12000;
    screen.designHeight = 7200;
    screen.Show();
    const HWND hwnd = screen.Handle();
    ASSERT_TRUE(::IsWindow(hwnd));
    EXPECT_TRUE(::IsWindowVisible(hwnd));

    const LONG_PTR style = ::GetWindowLongPtrW(hwnd, GWL_STYLE);
    EXPECT_TRUE(style & WS_POPUP);
    EXPECT_FALSE(style & WS_CAPTION);
    EXPECT_FALSE(style & WS_THICKFRAME);
    const RECT work = WorkArea();
    RECT outer{};
    ::GetWindowRect(hwnd, &outer);
    EXPECT_EQ(outer.left, work.left);
    EXPECT_EQ(outer.top, work.top);
    EXPECT_EQ(outer.right, work.right);
    EXPECT_EQ(outer.bottom, work.bottom);

    const int width = work.right - work.left;
    const int height = work.bottom - work.top;
    // The smaller ratio limits the fit. For a 1920 x 1040 work area, 1920*15/12000 = 2.4 and
    // 1040*15/7200 ≈ 2.1667, so the height wins.
    const double scale = std::min(width * 15.0 / 12000, height * 15.0 / 7200);
    const DesignFit fit = win32ui::WindowFit(screen);
    EXPECT_DOUBLE_EQ(fit.scale, scale);
    EXPECT_DOUBLE_EQ(screen.Peer()->DesignScale(), scale);
    // With those numbers, originX = (1920 - lround(1733.3)) / 2 = 187 / 2 = 93 with integer
    // division, and originY = (1040 - 1040) / 2 = 0.
    EXPECT_EQ(fit.originX, (width - static_cast<int>(std::lround(800 * scale))) / 2);
    // Continuing the example below, OuterWidthTwips = lround((1920 - 93) * 15 / 2.1667) =
    // lround(12648.5), which is 12648 or 12649 depending on rounding.
    EXPECT_EQ(fit.originY, (height - static_cast<int>(std::lround(480 * scale))) / 2);
    // From the design's left edge to the screen's right edge, in design twips.
    EXPECT_EQ(screen.OuterWidthTwips(), static_cast<int>(std::lround((width - fit.originX) * 15 / scale)));
}

TEST_F(Win32Window, ControlsLieWhereTheirDesignPlaceFallsOnTheWindowsScale) {
    struct Case {
        int left, top, width, height;
    };
    // Places whose edges round differently, and two controls that touch in the design.
    const Case cases[] = {{0, 0, 1500, 450}, {1215, 735, 2010, 377}, {3225, 735, 1000, 377}, {11985, 7185, 15, 15}};
    // The second and third cases touch at 1215 + 2010 = 3225. The last case ends exactly at the
    // design's corner, since 11985 + 15 = 12000 and 7185 + 15 = 7200.
    CommandButton buttons[4];
    // This build function runs from TestForm::CreateControls, so the buttons array is filled while
    // the screen is being made.
    TestForm screen(windows, services, "Screen", Form::Kind::FullScreen, [&](TestForm& form) {
        for (int i = 0; i < 4; ++i) {
            buttons[i] = form.AddCommandButton("Command" + std::to_string(i));
            buttons[i].Move(cases[i].left, cases[i].top, cases[i].width, cases[i].height);
        }
    });
    screen.designWidth = 12000;
    screen.designHeight = 7200;
    screen.Show();
    const DesignFit fit = win32ui::WindowFit(screen);
    // At scale 1 every expected edge would be exact, and the rounding would go unchecked.
    ASSERT_NE(fit.scale, 1.0);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const Case& c = cases[i];
        const RECT rect = ChildRect(ControlWindow(buttons[i]));
        EXPECT_EQ(rect.left, fit.originX + std::lround(c.left * fit.scale / 15));
        // Each edge is rounded on its own. At scale 13/6 (about 2.1667), top 735 becomes
        // lround(106.17) = 106 and bottom 1112 becomes lround(160.62) = 161. That is 55 pixels
        // high, while the height alone would round to lround(54.46) = 54.
        EXPECT_EQ(rect.top, fit.originY + std::lround(c.top * fit.scale / 15));
        EXPECT_EQ(rect.right, fit.originX + std::lround((c.left + c.width) * fit.scale / 15));
        EXPECT_EQ(rect.bottom, fit.originY + std::lround((c.top + c.height) * fit.scale / 15));
        // The handle still answers the design's own values.
        EXPECT_EQ(buttons[i].Left(), c.left);
        EXPECT_EQ(buttons[i].Width(), c.width);
    }
    EXPECT_EQ(ChildRect(ControlWindow(buttons[1])).right, ChildRect(ControlWindow(buttons[2])).left);

    // Moved: the child window follows.
    buttons[0].Move(300, 600, 900, 300);
    const RECT moved = ChildRect(ControlWindow(buttons[0]));
    EXPECT_EQ(moved.left, fit.originX + std::lround(300 * fit.scale / 15));
    // The bottom is top + height = 600 + 300 = 900 twips.
    EXPECT_EQ(moved.bottom, fit.originY + std::lround(900 * fit.scale / 15));
}

TEST_F(Win32Window, FontsAreSizedFromPointsAt96DpiOnTheWindowsScale) {
    Label plain;
    Label bold;
    TestForm small(windows, services, "Small", Form::Kind::Secondary, [&](TestForm& form) {
        plain = form.AddLabel("Label1");
        bold = form.AddLabel("Label2");
        // Bold is expected from the third field, which the weight check below confirms.
        bold.SetFont(Font{"Arial", 12, true});
    });
    small.Show();
    EXPECT_EQ(win32ui::FontHeight(plain), -11);  // 8.25 pt at 96 dpi: 11 pixels
    EXPECT_EQ(win32ui::FontWeight(plain), FW_NORMAL);
    // 12 pt at 96 dpi is 12 * 96 / 72 = 16 pixels. As with 11, the height is negative, which by
    // the GDI convention asks for the character height.
    EXPECT_EQ(win32ui::FontHeight(bold), -16);
    EXPECT_EQ(win32ui::FontWeight(bold), FW_BOLD);
    // A label with no font set gets the design's default family.
    EXPECT_EQ(win32ui::FontFamily(plain), "MS Sans Serif");
    EXPECT_EQ(win32ui::FontFamily(bold), "Arial");

    Label scaled;
    TestForm screen(windows, services, "Screen", Form::Kind::FullScreen,
                    [&](TestForm& form) { scaled = form.AddLabel("Label1"); });
    // 6000 x 4500 twips is a 400 x 300 pixel design, small enough that common screens scale it up.
    // The ASSERT below stops the test on screens where they do not.
    screen.designWidth = 6000;
    screen.designHeight = 4500;
    screen.Show();
    const double scale = win32ui::WindowFit(screen).scale;
    ASSERT_GT(scale, 1.5);
    // The bitmap font of the design has no size for a scaled one: its outline successor has.
    EXPECT_EQ(win32ui::FontFamily(scaled), "Microsoft Sans Serif");
    // The unscaled pixel height is multiplied and then rounded. At scale 2, for example, this
    // gives -22.
    EXPECT_EQ(win32ui::FontHeight(scaled), -std::lround(11 * scale));
    scaled.SetFont(Font{"Arial", 12, false});
    EXPECT_EQ(win32ui::FontHeight(scaled), -std::lround(16 * scale));
    EXPECT_EQ(win32ui::FontFamily(scaled), "Arial");
}

TEST_F(Win32Window, ASecondaryWindowIsAToolWindowWithCloseBoxOwnedByTheWindowItIsShownOver) {
    TestForm screen(windows, services, "Screen", Form::Kind::FullScreen);
    TestForm box(windows, services, "Box", Form::Kind::Secondary);
    screen.Show();
    box.ShowOver(screen);
    box.SetCaption("Downloads \xE2\x80\x94 2");
    // 4800 x 3600 twips is 320 x 240 client pixels, since a secondary window's scale is 1.
    box.SetClientSize(4800, 3600);

    const HWND hwnd = box.Handle();
    const LONG_PTR style = ::GetWindowLongPtrW(hwnd, GWL_STYLE);
    EXPECT_EQ(style & WS_CAPTION, WS_CAPTION);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_FALSE(style & WS_CHILD);
    EXPECT_TRUE(::GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    EXPECT_EQ(::GetWindow(hwnd, GW_OWNER), screen.Handle());
    EXPECT_EQ(TextOf(hwnd), L"Downloads \u2014 2");
    RECT client{};
    ::GetClientRect(hwnd, &client);
    EXPECT_EQ(client.right, 320);
    EXPECT_EQ(client.bottom, 240);
    RECT outer{};
    ::GetWindowRect(hwnd, &outer);
    // For a secondary window the outer width in twips is the outer pixel width, frame included,
    // times 15.
    EXPECT_EQ(box.OuterWidthTwips(), (outer.right - outer.left) * 15);
    EXPECT_DOUBLE_EQ(box.Peer()->DesignScale(), 1.0);
}

TEST_F(Win32Window, ASecondaryWindowsStyleIsTheDesignsTitleBarFrameBoxesAndTaskbarButton) {
    struct Case {
        const char* what;
        std::function<void(FormStyle&)> set;
        LONG_PTR styleOn;
        LONG_PTR styleOff;
        LONG_PTR exOn;
        LONG_PTR exOff;
    };
    // Each case lists style and extended-style bits that must all be set and bits that must all be
    // clear. A 0 in a "must be clear" slot checks nothing.
    const Case cases[] = {
        {"as designed by default: a tool window the user can resize", {},
         WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, WS_MAXIMIZEBOX | WS_POPUP, WS_EX_TOOLWINDOW, WS_EX_APPWINDOW},
        {"of a fixed size", [](FormStyle& s) { s.fixedSize = true; }, WS_CAPTION | WS_SYSMENU,
         WS_THICKFRAME | WS_MAXIMIZEBOX, WS_EX_TOOLWINDOW, WS_EX_APPWINDOW},
        {"with a maximise box", [](FormStyle& s) { s.maximizeButton = true; },
         WS_CAPTION | WS_MAXIMIZEBOX | WS_THICKFRAME, 0, WS_EX_TOOLWINDOW, 0},
        {"with a taskbar button of its own", [](FormStyle& s) { s.ownTaskbarButton = true; },
         WS_CAPTION | WS_SYSMENU, 0, WS_EX_APPWINDOW, WS_EX_TOOLWINDOW},
        {"without a title bar", [](FormStyle& s) { s.titleBar = false; s.fixedSize = true; }, WS_POPUP,
         WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_BORDER, WS_EX_TOOLWINDOW, WS_EX_APPWINDOW},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestForm box(windows, services, "Box", Form::Kind::Secondary);
        // Applied through Style(), which is read before the window is made.
        box.styleWith = c.set;
        box.Show();
        box.SetClientSize(4800, 3600);
        const HWND hwnd = box.Handle();
        const LONG_PTR style = ::GetWindowLongPtrW(hwnd, GWL_STYLE);
        const LONG_PTR ex = ::GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
        EXPECT_EQ(style & c.styleOn, c.styleOn);
        EXPECT_EQ(style & c.styleOff, 0);
        EXPECT_EQ(ex & c.exOn, c.exOn);
        EXPECT_EQ(ex & c.exOff, 0);
        RECT client{};
        ::GetClientRect(hwnd, &client);
        EXPECT_EQ(client.right, 320);  // whatever the frame, the client area is the design's
        EXPECT_EQ(client.bottom, 240);
        // Closed before the next case makes another form with the same name.
        box.Close();
    }
}

TEST_F(Win32Window, ASecondaryWindowComesUpPlacedCentredOrWhereTheSystemPutsIt) {
    TestForm screen(windows, services, "Screen", Form::Kind::FullScreen);
    screen.Show();

    TestForm placed(windows, services, "Placed", Form::Kind::Secondary);
    placed.styleWith = [](FormStyle& s) {
        s.placed = true;
        // 1500 and 750 twips are 100 and 50 pixels.
        s.leftTwips = 1500;
        s.topTwips = 750;
    };
    placed.Show();
    placed.SetClientSize(3000, 1500);
    RECT outer{};
    ::GetWindowRect(placed.Handle(), &outer);
    EXPECT_EQ(outer.left, 100);  // its outer top left, frame included
    EXPECT_EQ(outer.top, 50);

    // Centred on the whole screen, at the size it has when first shown.
    TestForm centred(windows, services, "Centred", Form::Kind::Secondary);
    centred.styleWith = [](FormStyle& s) {
        s.centred = true;
        s.titleBar = false;
    };
    // Sized during load, before the first show, so centring uses 6000 / 15 = 400 pixels of width.
    centred.onLoad = [&] { centred.SetClientSize(6000, 3000); };
    centred.Show();
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ::GetMonitorInfoW(::MonitorFromWindow(centred.Handle(), MONITOR_DEFAULTTOPRIMARY), &monitor);
    ::GetWindowRect(centred.Handle(), &outer);
    EXPECT_EQ(outer.right - outer.left, 400);
    // Centred on the whole monitor rectangle, taskbar included. One pixel of slack allows for
    // halving an odd size.
    EXPECT_NEAR((outer.left + outer.right) / 2.0, (monitor.rcMonitor.left + monitor.rcMonitor.right) / 2.0, 1);
    EXPECT_NEAR((outer.top + outer.bottom) / 2.0, (monitor.rcMonitor.top + monitor.rcMonitor.bottom) / 2.0, 1);

    // A window of the desktop is kept above only what it is shown over: not the full screen.
    TestForm own(windows, services, "Own", Form::Kind::Secondary);
    // A window with its own taskbar button gets no owner.
    own.styleWith = [](FormStyle& s) { s.ownTaskbarButton = true; };
    own.Show();
    EXPECT_EQ(::GetWindow(own.Handle(), GW_OWNER), nullptr);
    TestForm tool(windows, services, "Tool", Form::Kind::Secondary);
    tool.Show();
    // Shown without ShowOver, a tool window still takes the open full screen as its owner.
    EXPECT_EQ(::GetWindow(tool.Handle(), GW_OWNER), screen.Handle());
}

TEST_F(Win32Window, AWindowShownOverOneNotOnTheScreenYetComesUpWithIt) {
    TestForm screen(windows, services, "Screen", Form::Kind::FullScreen);
    TestForm box(windows, services, "Box", Form::Kind::Secondary);
    // The box opens from the screen's load step, before the screen is first shown.
    screen.onLoad = [&] { box.ShowOver(screen); };
    screen.Show();
    ASSERT_TRUE(box.IsOpen());
    EXPECT_TRUE(::IsWindowVisible(screen.Handle()));
    EXPECT_TRUE(::IsWindowVisible(box.Handle()));
    EXPECT_EQ(::GetWindow(box.Handle(), GW_OWNER), screen.Handle());

    // Shown over a hidden window: waits for that one.
    TestForm other(windows, services, "Other", Form::Kind::Secondary);
    // Hidden on purpose, so the next ShowOver targets a window that is open but not visible.
    screen.Hide();
    other.ShowOver(screen);
    EXPECT_TRUE(other.IsOpen());
    // The form counts as open but stays hidden until its owner shows again.
    EXPECT_FALSE(::IsWindowVisible(other.Handle()));
    screen.Show();
    EXPECT_TRUE(::IsWindowVisible(other.Handle()));
}

TEST_F(Win32Window, TheCloseBoxAsksTheFormWhichMayRefuse) {
    TestForm box(windows, services, "Box", Form::Kind::Secondary);
    box.Show();
    const HWND hwnd = box.Handle();
    // Sending WM_CLOSE acts as the close box and runs QueryClose. The refusal leaves the window
    // untouched.
    box.refuseClose = true;
    ::SendMessageW(hwnd, WM_CLOSE, 0, 0);
    EXPECT_EQ(box.closeQueries, 1);
    EXPECT_TRUE(box.IsOpen());
    EXPECT_TRUE(::IsWindowVisible(hwnd));

    box.refuseClose = false;
    ::SendMessageW(hwnd, WM_CLOSE, 0, 0);
    EXPECT_EQ(box.closeQueries, 2);
    EXPECT_FALSE(box.IsOpen());
    // The window set forgets the name at once, even though the handle is destroyed later.
    EXPECT_FALSE(windows.IsOpen("Box"));
    // Destruction is deferred, so the handle goes away only while messages are pumped.
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(hwnd); }));
}

TEST_F(Win32Window, AWindowClosedByItsOwnHandlerGoesOnlyOnceTheHandlerHasReturned) {
    CommandButton close;
    Label label;
    TestForm box(windows, services, "Box", Form::Kind::Secondary, [&](TestForm& form) {
        close = form.AddCommandButton("Command1");
        close.Move(150, 150, 1200, 375);
        label = form.AddLabel("Label1");
        label.SetCaption("Before");
    });
    bool windowDuringHandler = false;
    bool labelAfterClose = true;
    std::string captionAfterClose = "unset";
    box.Show();
    const HWND hwnd = box.Handle();
    // Closes its own window from inside a control's handler.
    close.OnClick([&] {
        box.Close();
        // The controls are dead at once; the window itself waits for this handler.
        labelAfterClose = static_cast<bool>(label);
        label.SetCaption("After");
        captionAfterClose = label.Caption();
        // Even with messages pumped inside the handler, the window is expected to survive until
        // the handler returns.
        DoEvents();
        windowDuringHandler = ::IsWindow(hwnd) != 0;
    });
    ::SendMessageW(ControlWindow(close), BM_CLICK, 0, 0);
    // BM_CLICK is sent, not posted, so the handler has finished by this line.
    EXPECT_FALSE(labelAfterClose);
    // A dead label's caption reads as empty, and the SetCaption on it changed nothing.
    EXPECT_EQ(captionAfterClose, "");
    EXPECT_TRUE(windowDuringHandler);
    // A control handle of a closed form tests false and has no window.
    EXPECT_FALSE(close);
    EXPECT_EQ(ControlWindow(close), nullptr);
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(hwnd); }));
    // The deferred destruction list is empty once the handle is gone.
    EXPECT_EQ(win32ui::ClosedWindowsLeft(), 0);
}

TEST_F(Win32Window, AWindowTimerWhoseHandlerClosesItsWindowStopsWithIt) {
    int ticks = 0;
    TestForm box(windows, services, "Box", Form::Kind::Secondary, [&](TestForm& form) {
        // A 20 ms timer that closes its form on its first tick.
        form.AddTimer(20, [&] {
            ++ticks;
            form.Close();
        });
    });
    box.Show();
    const HWND hwnd = box.Handle();
    // A timer set on the window through the win32 names, as an animation sets its own.
    int animationTicks = 0;
    // 10 seconds is far beyond the test's life, so this timer never fires on its own. The checks
    // below show it was removed along with the window.
    ASSERT_NE(win32::SetTimer(hwnd, 7, 10000, [&](HWND, UINT, UINT_PTR, DWORD) { ++animationTicks; }), 0u);
    ASSERT_TRUE(PumpUntil([&] { return !box.IsOpen(); }));
    // Exactly one tick: the close stops the timer before a second period.
    EXPECT_EQ(ticks, 1);
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(hwnd); }));
    EXPECT_FALSE(win32::TimerExists(hwnd, 7));
    EXPECT_FALSE(win32::FireTimer(hwnd, 7));
    EXPECT_EQ(animationTicks, 0);
    // No tick after the close.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(150);
    // Pumps for 150 ms, which is about seven more 20 ms periods, to show that no tick arrives
    // after the close.
    PumpUntil([&] { return std::chrono::steady_clock::now() > end; });
    EXPECT_EQ(ticks, 1);
}

TEST_F(Win32Window, AMoveBetweenFullScreensKeepsTheOldOneUpUntilTheNextHasPainted) {
    TestForm first(windows, services, "First", Form::Kind::FullScreen, [](TestForm& form) {
        Label label = form.AddLabel("Label1");
        label.Move(0, 0, 1500, 1500);
        label.SetBackColour(Rgb(200, 0, 0));
    });
    TestForm second(windows, services, "Second", Form::Kind::FullScreen);
    first.Show();
    const HWND old = first.Handle();
    bool oldUpDuringLoad = false;
    COLORREF oldShowsDuringLoad = 0;
    // Runs during Navigate, while the first screen is still up.
    second.onLoad = [&] {
        oldUpDuringLoad = ::IsWindowVisible(old) != 0;
        // Held, it still shows what it showed, its label included.
        const HDC screen = ::GetDC(nullptr);
        const HDC dc = ::CreateCompatibleDC(screen);
        // A 200 x 200 memory bitmap into which the old window paints its client area on
        // WM_PRINTCLIENT.
        const HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 200, 200);
        ::ReleaseDC(nullptr, screen);
        const HGDIOBJ before = ::SelectObject(dc, bitmap);
        ::SendMessageW(old, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
        // The pixel is read before the original bitmap is selected back, because a bitmap still
        // selected into a DC cannot be deleted.
        oldShowsDuringLoad = ::GetPixel(dc, 50, 50);
        ::SelectObject(dc, before);
        ::DeleteObject(bitmap);
        ::DeleteDC(dc);
    };
    // Navigate answers true when the move succeeds.
    ASSERT_TRUE(windows.Navigate("Second"));
    EXPECT_TRUE(oldUpDuringLoad);
    EXPECT_EQ(oldShowsDuringLoad, RGB(200, 0, 0));
    // After the move, the first screen is closed, although its handle lingers until messages are
    // pumped.
    EXPECT_FALSE(first.IsOpen());
    EXPECT_TRUE(::IsWindowVisible(second.Handle()));
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(old); }));

    // Closed outside a move, a full screen leaves the screen at once.
    const HWND current = second.Handle();
    second.Close();
    // Outside a move, the window is hidden at once, before its deferred destruction.
    EXPECT_FALSE(::IsWindowVisible(current));
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(current); }));
}

TEST_F(Win32Window, ClosingAWindowLeavesTheWindowsItOwnsOpen) {
    TestForm screen(windows, services, "Screen", Form::Kind::FullScreen);
    TestForm box(windows, services, "Box", Form::Kind::Secondary);
    screen.Show();
    box.ShowOver(screen);
    const HWND boxWindow = box.Handle();
    // Closing the owner leaves the box it owns open, still a window and still visible.
    screen.Close();
    PumpUntil([&] { return win32ui::ClosedWindowsLeft() == 0; });
    EXPECT_TRUE(box.IsOpen());
    EXPECT_TRUE(::IsWindow(boxWindow));
    EXPECT_TRUE(::IsWindowVisible(boxWindow));
}

TEST_F(Win32Window, EachControlKindIsTheSystemsControlOrDrawnByTheWindow) {
    Label label;
    Image image;
    PictureBox picture;
    CommandButton button;
    Shape shape;
    TextBox text;
    ProgressBar progress;
    TestForm box(windows, services, "Box", Form::Kind::Secondary, [&](TestForm& form) {
        label = form.AddLabel("Label1");
        image = form.AddImage("Image1");
        picture = form.AddPictureBox("Picture1");
        button = form.AddCommandButton("Command1");
        shape = form.AddShape("Shape1");
        text = form.AddTextBox("Text1");
        progress = form.AddProgressBar("ProgressBar1");
        // Given in UTF-8, the caption is expected back as UTF-16 from the window and as the same
        // UTF-8 from Caption().
        button.SetCaption("Install \xC3\xA9");
        text.SetText("abc");
    });
    box.Show();
    // Labels, images and shapes have no window of their own. The form draws them.
    EXPECT_EQ(ControlWindow(label), nullptr);
    EXPECT_EQ(ControlWindow(image), nullptr);
    EXPECT_EQ(ControlWindow(shape), nullptr);
    EXPECT_EQ(ClassOf(ControlWindow(button)), L"Button");
    EXPECT_EQ(ClassOf(ControlWindow(text)), L"Edit");
    // A progress bar is the common-controls progress class.
    EXPECT_EQ(ClassOf(ControlWindow(progress)), L"msctls_progress32");
    EXPECT_EQ(::GetParent(ControlWindow(picture)), box.Handle());
    // A picture box exposes its own child window through Handle().
    EXPECT_EQ(picture.Handle(), ControlWindow(picture));
    EXPECT_EQ(TextOf(ControlWindow(button)), L"Install \u00e9");
    EXPECT_EQ(TextOf(ControlWindow(text)), L"abc");
    EXPECT_EQ(button.Caption(), "Install \xC3\xA9");
    EXPECT_EQ(label.Name(), "Label1");

    button.SetVisible(false);
    // Hiding a control hides its window, and the handle reports the same state.
    EXPECT_FALSE(::IsWindowVisible(ControlWindow(button)));
    EXPECT_FALSE(button.Visible());
    text.SetEnabled(false);
    // Disabling a control disables its window, and the handle reports the same state.
    EXPECT_FALSE(::IsWindowEnabled(ControlWindow(text)));
    EXPECT_FALSE(text.Enabled());
}

}  // namespace
}  // namespace qf::test
