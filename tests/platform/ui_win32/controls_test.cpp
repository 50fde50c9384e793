// The Win32 backend's controls, driven and read through the system: clicks and keyboard
// presses reaching their actions, text boxes' changes, the progress bar's position, the
// picture box's surface under GDI calls, and what the window draws for labels and shapes.
#include <gtest/gtest.h>

#include <string>

#include "platform/form.h"
#include "platform/services.h"
#include "platform/ui/design_fit.h"
#include "platform/ui_win32/test_form.h"
#include "platform/ui_win32/win32_access.h"
#include "platform/win32/gdi.h"
#include "platform/window_set.h"
#include "platform/yield.h"

#include <windows.h>
#include <commctrl.h>

namespace qf::test {
namespace {

using win32ui::ControlPixels;
using win32ui::ControlWindow;

class Win32Controls : public ::testing::Test {
protected:
    void TearDown() override {
        windows.CloseAllWindows();
        PumpUntil([] { return win32ui::ClosedWindowsLeft() == 0; });
    }

    // A click at the middle of a control, as the system delivers it to the window.
    static void ClickAt(HWND window, const PixelRect& place, int dx = 0, int dy = 0) {
        const LPARAM point = MAKELPARAM(place.x + place.width / 2 + dx, place.y + place.height / 2 + dy);
        ::PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, point);
        ::PostMessageW(window, WM_LBUTTONUP, 0, point);
        DoEvents();
    }

    WindowSet windows;
    Services services;
};

TEST_F(Win32Controls, AClickOnALabelOrImageRunsItsActionAndTheHandShowsOnlyWhileItHasOne) {
    Label link;
    Label plain;
    Image hotSpot;
    TestForm box(windows, services, "Box", Form::Kind::Secondary, [&](TestForm& form) {
        link = form.AddLabel("Label1");
        link.Move(150, 150, 1500, 300);
        plain = form.AddLabel("Label2");
        plain.Move(150, 600, 1500, 300);
        hotSpot = form.AddImage("Image1");  // no picture: a hot spot
        hotSpot.Move(1800, 150, 600, 600);
    });
    box.Show();
    int linkClicks = 0;
    int hotSpotClicks = 0;
    link.OnClick([&] { ++linkClicks; });
    hotSpot.OnClick([&] { ++hotSpotClicks; });
    const HWND window = box.Handle();

    ClickAt(window, ControlPixels(link));
    ClickAt(window, ControlPixels(plain));
    ClickAt(window, ControlPixels(hotSpot));
    EXPECT_EQ(linkClicks, 1);
    EXPECT_EQ(hotSpotClicks, 1);

    const PixelRect l = ControlPixels(link);
    const PixelRect p = ControlPixels(plain);
    EXPECT_TRUE(win32ui::HandCursorAt(box, l.x + 1, l.y + 1));
    EXPECT_FALSE(win32ui::HandCursorAt(box, p.x + 1, p.y + 1));
    EXPECT_FALSE(win32ui::HandCursorAt(box, l.x + l.width, l.y));  // just outside
    // As the system asks the window for its cursor with the pointer over each.
    const auto cursorOver = [&](int x, int y) {
        POINT point{x, y};
        ::ClientToScreen(window, &point);
        ::SetCursorPos(point.x, point.y);
        ::SendMessageW(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        return ::GetCursor();
    };
    EXPECT_EQ(cursorOver(l.x + 1, l.y + 1), ::LoadCursorW(nullptr, IDC_HAND));
    EXPECT_EQ(cursorOver(p.x + 1, p.y + 1), ::LoadCursorW(nullptr, IDC_ARROW));

    // A press on one control released on another is no click.
    const PixelRect h = ControlPixels(hotSpot);
    ::PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(l.x + 2, l.y + 2));
    ::PostMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(h.x + 2, h.y + 2));
    DoEvents();
    EXPECT_EQ(linkClicks, 1);
    EXPECT_EQ(hotSpotClicks, 1);

    // Without its action, or hidden, or disabled, the label takes no click and shows no hand.
    link.OnClick(nullptr);
    EXPECT_FALSE(win32ui::HandCursorAt(box, l.x + 1, l.y + 1));
    hotSpot.SetVisible(false);
    ClickAt(window, h);
    hotSpot.SetVisible(true);
    hotSpot.SetEnabled(false);
    ClickAt(window, h);
    EXPECT_EQ(hotSpotClicks, 1);
}

TEST_F(Win32Controls, AButtonRunsItsActionOnAClickAndItsKeyboardPress) {
    CommandButton button;
    TestForm box(windows, services, "Box", Form::Kind::Secondary, [&](TestForm& form) {
        button = form.AddCommandButton("Command1");
        button.Move(150, 150, 1200, 375);
        button.SetCaption("OK");
    });
    box.Show();
    int clicks = 0;
    button.OnClick([&] { ++clicks; });
    const HWND hwnd = ControlWindow(button);
    ::SendMessageW(hwnd, BM_CLICK, 0, 0);
    EXPECT_EQ(clicks, 1);
    // The space bar, as the button's own window procedure turns it into a click.
    ::SetFocus(hwnd);
    ::SendMessageW(hwnd, WM_KEYDOWN, VK_SPACE, 0);
    ::SendMessageW(hwnd, WM_KEYUP, VK_SPACE, 0xC0000001);
    EXPECT_EQ(clicks, 2);
}

TEST_F(Win32Controls, TabMovesTheFocusBetweenTheControlsInTheirOrder) {
    CommandButton first;
    TextBox text;
    CommandButton last;
    TestForm box(windows, services, "Box", Form::Kind::Secondary, [&](TestForm& form) {
        form.SetClientSize(4500, 3000);
        first = form.AddCommandButton("Command1");
        first.Move(150, 150, 1200, 375);
        text = form.AddTextBox("Text1");
        text.Move(150, 750, 1500, 300);
        last = form.AddCommandButton("Command2");
        last.Move(150, 1350, 1200, 375);
    });
    box.Show();
    ::SetFocus(ControlWindow(first));
    ASSERT_EQ(::GetFocus(), ControlWindow(first));
    const auto tab = [] {
        const HWND focus = ::GetFocus();
        ::PostMessageW(focus, WM_KEYDOWN, VK_TAB, 0);
        ::PostMessageW(focus, WM_KEYUP, VK_TAB, 0xC0000001);
        DoEvents();
    };
    tab();
    EXPECT_EQ(::GetFocus(), ControlWindow(text));
    tab();
    EXPECT_EQ(::GetFocus(), ControlWindow(last));
    tab();
    EXPECT_EQ(::GetFocus(), ControlWindow(first));
}

TEST_F(Win32Controls, ATextBoxReportsEveryChangeWhetherTypedOrSet) {
    TextBox text;
    TestForm box(windows, services, "Box", Form::Kind::Secondary, [&](TestForm& form) {
        text = form.AddTextBox("Text1");
        text.Move(150, 150, 1500, 300);
    });
    box.Show();
    std::vector<std::string> seen;
    text.OnChange([&] { seen.push_back(text.Text()); });
    ::SetWindowTextW(ControlWindow(text), L"typed \u00fc");  // as the user's typing changes it
    text.SetText("set");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], "typed \xC3\xBC");
    EXPECT_EQ(seen[1], "set");
    EXPECT_EQ(text.Text(), "set");
}

TEST_F(Win32Controls, AProgressBarShowsItsValueWithinItsRange) {
    ProgressBar bar;
    TestForm box(windows, services, "Box", Form::Kind::Secondary, [&](TestForm& form) {
        bar = form.AddProgressBar("ProgressBar1");
        bar.Move(150, 150, 3000, 300);
    });
    box.Show();
    const HWND hwnd = ControlWindow(bar);
    struct Case {
        int minimum, maximum, value, shown;
    };
    const Case cases[] = {{0, 100, 40, 40}, {0, 200, 150, 150}, {0, 200, 250, 200}, {10, 20, 5, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        bar.SetRange(c.minimum, c.maximum);
        bar.SetValue(c.value);
        EXPECT_EQ(::SendMessageW(hwnd, PBM_GETPOS, 0, 0), c.shown);
        EXPECT_EQ(bar.Value(), c.shown);
        EXPECT_EQ(::SendMessageW(hwnd, PBM_GETRANGE, TRUE, 0), c.minimum);
        EXPECT_EQ(::SendMessageW(hwnd, PBM_GETRANGE, FALSE, 0), c.maximum);
    }
}

TEST_F(Win32Controls, APictureBoxKeepsWhatIsDrawnThroughItsContextAndItsHandle) {
    PictureBox picture;
    TestForm box(windows, services, "Box", Form::Kind::Secondary, [&](TestForm& form) {
        picture = form.AddPictureBox("Picture1");
        picture.Move(150, 150, 600, 450);  // 40 x 30 pixels
        picture.SetBackColour(Rgb(10, 20, 30));
    });
    box.Show();
    const HDC own = picture.Hdc();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(::GetPixel(own, 0, 0), RGB(10, 20, 30));
    EXPECT_EQ(::GetPixel(own, 39, 29), RGB(10, 20, 30));

    ::PatBlt(own, 5, 6, 10, 4, WHITENESS);
    // Through the handle, as the animation engine draws: the same surface.
    const HDC viaHandle = win32::GetDC(picture.Handle());
    EXPECT_EQ(viaHandle, own);
    EXPECT_EQ(::GetPixel(viaHandle, 5, 6), RGB(255, 255, 255));
    EXPECT_EQ(::GetPixel(viaHandle, 14, 9), RGB(255, 255, 255));
    EXPECT_EQ(::GetPixel(viaHandle, 15, 9), RGB(10, 20, 30));
    win32::ReleaseDC(picture.Handle(), viaHandle);

    // What the box shows: its painting copies the surface.
    const HDC screen = ::GetDC(nullptr);
    const HDC copy = ::CreateCompatibleDC(screen);
    const HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 40, 30);
    ::ReleaseDC(nullptr, screen);
    const HGDIOBJ old = ::SelectObject(copy, bitmap);
    ::PatBlt(copy, 0, 0, 40, 30, BLACKNESS);
    ::SendMessageW(picture.Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(copy), PRF_CLIENT);
    EXPECT_EQ(::GetPixel(copy, 6, 7), RGB(255, 255, 255));
    EXPECT_EQ(::GetPixel(copy, 30, 20), RGB(10, 20, 30));

    // A BitBlt out of the box reads the same pixels, also after the box grew.
    picture.Resize(900, 600);
    ::PatBlt(copy, 0, 0, 40, 30, BLACKNESS);
    ::BitBlt(copy, 0, 0, 40, 30, picture.Hdc(), 0, 0, SRCCOPY);
    EXPECT_EQ(::GetPixel(copy, 5, 6), RGB(255, 255, 255));
    EXPECT_EQ(::GetPixel(copy, 20, 20), RGB(10, 20, 30));
    EXPECT_EQ(::GetPixel(picture.Hdc(), 59, 39), RGB(10, 20, 30));
    picture.Refresh();
    ::SelectObject(copy, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(copy);

    // Closed: no handle, no context, and the surface is no longer the handle's.
    const HWND hwnd = picture.Handle();
    box.Close();
    EXPECT_EQ(picture.Hdc(), nullptr);
    EXPECT_EQ(picture.Handle(), nullptr);
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(hwnd); }));
}

// What the window draws for its own controls, printed into a bitmap of ours.
class Printed {
public:
    explicit Printed(HWND window) {
        ::GetClientRect(window, &client_);
        const HDC screen = ::GetDC(nullptr);
        dc_ = ::CreateCompatibleDC(screen);
        bitmap_ = ::CreateCompatibleBitmap(screen, client_.right, client_.bottom);
        ::ReleaseDC(nullptr, screen);
        old_ = ::SelectObject(dc_, bitmap_);
        ::SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc_), PRF_CLIENT);
    }
    ~Printed() {
        ::SelectObject(dc_, old_);
        ::DeleteObject(bitmap_);
        ::DeleteDC(dc_);
    }
    COLORREF At(int x, int y) const { return ::GetPixel(dc_, x, y); }

private:
    RECT client_{};
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
};

TEST_F(Win32Controls, LabelsAndShapesAreDrawnByTheWindowInTheirColours) {
    Label opaque;
    Label clear;
    Label onShape;
    Shape solid;
    Shape gradient;
    TestForm box(windows, services, "Box", Form::Kind::Secondary, [&](TestForm& form) {
        form.SetClientSize(6000, 3000);
        form.SetBackColour(Rgb(0, 128, 0));
        opaque = form.AddLabel("Label1");
        opaque.Move(150, 150, 1500, 300);
        opaque.SetBackColour(Rgb(200, 0, 0));
        clear = form.AddLabel("Label2");
        clear.Move(150, 600, 1500, 300);
        clear.SetOpaque(false);
        clear.SetBackColour(Rgb(200, 0, 0));
        // Made before the shape it lies on: a shape is under every label all the same.
        onShape = form.AddLabel("Label3");
        onShape.Move(4050, 600, 300, 300);
        onShape.SetBackColour(Rgb(200, 0, 0));
        solid = form.AddShape("Shape1");
        solid.Move(3000, 150, 1500, 1500);  // 100 x 100 pixels
        solid.SetBorderColour(Rgb(0, 0, 255));
        solid.SetBorderWidth(3);
        solid.SetFill(Rgb(255, 255, 0), Rgb(255, 255, 0));
        gradient = form.AddShape("Shape2");
        gradient.Move(150, 1200, 1500, 1500);
        gradient.SetBorderWidth(0);
        gradient.SetFill(Rgb(0, 0, 0), Rgb(250, 250, 250));
    });
    box.Show();
    {
        const Printed shown(box.Handle());
        EXPECT_EQ(shown.At(5, 5), RGB(0, 128, 0));         // the window's back colour
        EXPECT_EQ(shown.At(11, 11), RGB(200, 0, 0));       // opaque label, no text there
        EXPECT_EQ(shown.At(99, 29), RGB(200, 0, 0));
        EXPECT_EQ(shown.At(99, 59), RGB(0, 128, 0));       // see-through label
        EXPECT_EQ(shown.At(201, 11), RGB(0, 0, 255));      // the shape's 3-pixel border
        EXPECT_EQ(shown.At(202, 50), RGB(0, 0, 255));
        EXPECT_EQ(shown.At(250, 60), RGB(255, 255, 0));    // its fill
        EXPECT_EQ(shown.At(203, 50), RGB(255, 255, 0));
        EXPECT_EQ(shown.At(280, 50), RGB(200, 0, 0));     // the label over it
        // The gradient runs from top to bottom.
        const COLORREF top = shown.At(50, 80);
        const COLORREF middle = shown.At(50, 130);
        const COLORREF bottom = shown.At(50, 179);
        EXPECT_LT(GetRValue(top), 10);
        EXPECT_GT(GetRValue(bottom), 240);
        EXPECT_NEAR(GetRValue(middle), 125, 10);
        EXPECT_EQ(shown.At(50, 130), shown.At(60, 130));  // vertical: one colour per row
    }
    // Hidden, a drawn control leaves the window's back colour.
    opaque.SetVisible(false);
    const Printed hidden(box.Handle());
    EXPECT_EQ(hidden.At(11, 11), RGB(0, 128, 0));
}

TEST_F(Win32Controls, SystemColoursAreTheSystemsWhenDrawn) {
    Label label;
    TestForm box(windows, services, "Box", Form::Kind::Secondary, [&](TestForm& form) {
        form.SetClientSize(3000, 1500);
        label = form.AddLabel("Label1");
        label.Move(0, 0, 1500, 300);
        label.SetBackColour(kHighlight);
    });
    box.Show();
    const Printed shown(box.Handle());
    EXPECT_EQ(shown.At(95, 15), ::GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(shown.At(120, 15), ::GetSysColor(COLOR_BTNFACE));  // the window's default
}

TEST_F(Win32Controls, ControlsInsideAPictureBoxAreDrawnByItOverItsSurfaceAndClippedByIt) {
    PictureBox panel;
    Label inside;
    TestForm box(windows, services, "Box", Form::Kind::Secondary, [&](TestForm& form) {
        form.SetClientSize(3000, 1500);
        form.SetBackColour(Rgb(0, 128, 0));
        panel = form.AddPictureBox("Picture1");
        panel.Move(150, 150, 600, 450);  // 40 x 30 pixels at (10, 10)
        panel.SetBackColour(Rgb(255, 255, 255));
        inside = form.AddLabel("Label1", panel);
        inside.Move(300, 150, 1500, 150);  // 100 x 10 pixels at (20, 10) of the box: past its edge
        inside.SetBackColour(Rgb(200, 0, 0));
    });
    box.Show();
    EXPECT_EQ(ControlPixels(inside).x, 20);  // in the box's own coordinates
    EXPECT_EQ(ControlPixels(inside).y, 10);
    // What GDI draws into the box lies under the label; the label is not drawn into it.
    ::PatBlt(panel.Hdc(), 0, 0, 40, 30, BLACKNESS);
    EXPECT_EQ(::GetPixel(panel.Hdc(), 25, 15), RGB(0, 0, 0));
    {
        const Printed shownBox(panel.Handle());
        EXPECT_EQ(shownBox.At(25, 15), RGB(200, 0, 0));
        EXPECT_EQ(shownBox.At(39, 19), RGB(200, 0, 0));
        EXPECT_EQ(shownBox.At(5, 5), RGB(0, 0, 0));
        EXPECT_EQ(shownBox.At(25, 21), RGB(0, 0, 0));
        // The part past the box's right edge is not drawn by the window either.
        const Printed shownWindow(box.Handle());
        EXPECT_EQ(shownWindow.At(60, 25), RGB(0, 128, 0));
        EXPECT_EQ(shownWindow.At(100, 25), RGB(0, 128, 0));
    }
    // Hidden with its box: the window draws nothing of it in the box's place.
    panel.SetVisible(false);
    EXPECT_FALSE(::IsWindowVisible(panel.Handle()));
    const Printed hidden(box.Handle());
    EXPECT_EQ(hidden.At(35, 25), RGB(0, 128, 0));
}

TEST_F(Win32Controls, ScrollingAPictureBoxMovesItsPixelsAndItsControlsAndFillsTheStripUncovered) {
    PictureBox panel;
    Label inside;
    TestForm box(windows, services, "Box", Form::Kind::Secondary, [&](TestForm& form) {
        form.SetClientSize(3000, 1500);
        panel = form.AddPictureBox("Picture1");
        panel.Move(0, 0, 600, 450);  // 40 x 30 pixels
        panel.SetBackColour(Rgb(255, 255, 255));
        inside = form.AddLabel("Label1", panel);
        inside.Move(0, 150, 300, 150);  // 20 x 10 pixels at (0, 10)
        inside.SetBackColour(Rgb(200, 0, 0));
    });
    box.Show();
    ::PatBlt(panel.Hdc(), 0, 20, 40, 10, BLACKNESS);  // rows 20 to 29

    panel.ScrollContents(0, -3);
    EXPECT_EQ(inside.Top(), 105);  // 7 pixels: moved with the box, by whole pixels
    EXPECT_EQ(inside.Left(), 0);
    EXPECT_EQ(::GetPixel(panel.Hdc(), 5, 16), RGB(255, 255, 255));
    EXPECT_EQ(::GetPixel(panel.Hdc(), 5, 17), RGB(0, 0, 0));
    EXPECT_EQ(::GetPixel(panel.Hdc(), 5, 26), RGB(0, 0, 0));
    EXPECT_EQ(::GetPixel(panel.Hdc(), 5, 27), RGB(255, 255, 255));  // uncovered: the back colour
    EXPECT_EQ(::GetPixel(panel.Hdc(), 39, 29), RGB(255, 255, 255));
    {
        const Printed shown(panel.Handle());
        EXPECT_EQ(shown.At(5, 6), RGB(255, 255, 255));
        EXPECT_EQ(shown.At(5, 7), RGB(200, 0, 0));
        EXPECT_EQ(shown.At(5, 16), RGB(200, 0, 0));
        EXPECT_EQ(shown.At(5, 17), RGB(0, 0, 0));
        EXPECT_EQ(shown.At(25, 10), RGB(255, 255, 255));
    }
    // Sideways too; the caller setting the place the scroll already gave changes nothing.
    panel.ScrollContents(4, 0);
    EXPECT_EQ(inside.Left(), 60);
    inside.SetTop(105);
    const Printed shown(panel.Handle());
    EXPECT_EQ(shown.At(3, 10), RGB(255, 255, 255));
    EXPECT_EQ(shown.At(4, 10), RGB(200, 0, 0));
    EXPECT_EQ(shown.At(23, 10), RGB(200, 0, 0));
    EXPECT_EQ(shown.At(24, 10), RGB(255, 255, 255));
}

// The line height of the font a control writes with, as the system measures it.
int LineHeight(const Control& control) {
    LOGFONTW wanted{};
    wanted.lfHeight = win32ui::FontHeight(control);
    wanted.lfWeight = win32ui::FontWeight(control);
    const std::wstring family = [&] {
        const std::string narrow = win32ui::FontFamily(control);
        return std::wstring(narrow.begin(), narrow.end());
    }();
    family.copy(wanted.lfFaceName, LF_FACESIZE - 1);
    const HFONT font = ::CreateFontIndirectW(&wanted);
    const HDC dc = ::GetDC(nullptr);
    const HGDIOBJ old = ::SelectObject(dc, font);
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    ::SelectObject(dc, old);
    ::ReleaseDC(nullptr, dc);
    ::DeleteObject(font);
    return metrics.tmHeight;
}

TEST_F(Win32Controls, ALabelSizedToItsTextFollowsItsCaptionFontAndBorderInWholePixels) {
    Label label;
    Label fixed;
    TestForm box(windows, services, "Box", Form::Kind::Secondary, [&](TestForm& form) {
        form.SetClientSize(9000, 3000);
        label = form.AddLabel("Label1");
        label.Move(300, 450, 150, 150);
        label.SetFont(Font{.points = 12});
        label.SetCaption("MMMM");
        label.SetAutoSize(true);
        fixed = form.AddLabel("Label2");
        fixed.Move(300, 1500, 1500, 300);
        fixed.SetCaption("MMMM");
    });
    box.Show();
    const int four = label.Width();
    EXPECT_EQ(label.Left(), 300);  // its top left kept
    EXPECT_EQ(label.Top(), 450);
    EXPECT_EQ(four % 15, 0);  // whole pixels
    EXPECT_EQ(label.Height(), LineHeight(label) * 15);
    EXPECT_EQ(label.TextWidth(), four);

    label.SetCaption("MMMMMMMM");
    EXPECT_NEAR(label.Width(), 2 * four, 15);
    EXPECT_EQ(label.TextWidth(), label.Width());

    const int smallHeight = label.Height();
    label.SetFont(Font{.points = 24});
    EXPECT_GT(label.Height(), smallHeight);
    EXPECT_EQ(label.Height(), LineHeight(label) * 15);

    const TwipRect unframed = label.Place();
    label.SetBorder(true);
    EXPECT_EQ(label.Width(), unframed.width + 30);  // a pixel each side
    EXPECT_EQ(label.Height(), unframed.height + 30);

    // Not sized to its text: the caption leaves the design size alone, and the width of the
    // text is told all the same.
    fixed.SetCaption("MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM");
    EXPECT_EQ(fixed.Width(), 1500);
    EXPECT_EQ(fixed.Height(), 300);
    EXPECT_GT(fixed.TextWidth(), 1500);
}

struct Rows {
    int first;
    int last;
};

// The first and last rows of a printed area that hold a pixel other than |back|.
Rows InkRows(const Printed& printed, int width, int height, COLORREF back) {
    int first = -1;
    int last = -1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (printed.At(x, y) != back) {
                if (first < 0) first = y;
                last = y;
                break;
            }
        }
    }
    return {first, last};
}

TEST_F(Win32Controls, ALabelsTextLiesAtItsTopOrCentredBetweenTopAndBottom) {
    Label label;
    TestForm box(windows, services, "Box", Form::Kind::Secondary, [&](TestForm& form) {
        form.SetClientSize(3000, 1500);
        label = form.AddLabel("Label1");
        label.Move(0, 0, 1500, 900);  // 100 x 60 pixels
        label.SetBackColour(Rgb(255, 255, 255));
        label.SetForeColour(Rgb(0, 0, 0));
        label.SetCaption("Hg");
    });
    box.Show();
    const auto top = InkRows(Printed(box.Handle()), 100, 60, RGB(255, 255, 255));
    ASSERT_GE(top.first, 0);
    EXPECT_LT(top.first, 8);

    label.SetVerticalAlignment(VerticalAlignment::Center);
    const auto centred = InkRows(Printed(box.Handle()), 100, 60, RGB(255, 255, 255));
    ASSERT_GE(centred.first, 0);
    EXPECT_GT(centred.first, top.first + 10);
    EXPECT_EQ(centred.last - centred.first, top.last - top.first);  // the same text, moved
    EXPECT_NEAR((centred.first + centred.last) / 2.0, 30, 5);

    // Wrapped over two lines, the block of both is centred.
    label.SetWordWrap(true);
    label.Resize(450, 900);
    label.SetCaption("Hg Hg Hg");
    const auto wrapped = InkRows(Printed(box.Handle()), 30, 60, RGB(255, 255, 255));
    ASSERT_GE(wrapped.first, 0);
    EXPECT_LT(wrapped.first, centred.first);
    EXPECT_NEAR((wrapped.first + wrapped.last) / 2.0, 30, 5);
}

TEST_F(Win32Controls, AHandleOfAClosedWindowDoesNothing) {
    Label label;
    TextBox text;
    ProgressBar bar;
    CommandButton button;
    TestForm box(windows, services, "Box", Form::Kind::Secondary, [&](TestForm& form) {
        label = form.AddLabel("Label1");
        label.Move(150, 150, 1500, 300);
        label.SetCaption("Open");
        text = form.AddTextBox("Text1");
        bar = form.AddProgressBar("ProgressBar1");
        button = form.AddCommandButton("Command1");
    });
    box.Show();
    int changes = 0;
    text.OnChange([&] { ++changes; });
    bar.SetValue(30);
    const HWND buttonWindow = ControlWindow(button);
    const Label first = label;
    box.Close();

    EXPECT_FALSE(label);
    label.SetCaption("Closed");
    label.Move(0, 0, 15, 15);
    EXPECT_EQ(label.Caption(), "");
    EXPECT_EQ(label.Width(), 0);
    EXPECT_FALSE(label.Visible());
    text.SetText("x");
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(text.Text(), "");
    EXPECT_EQ(bar.Value(), 0);
    EXPECT_EQ(ControlWindow(button), nullptr);
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(buttonWindow); }));
    label.SetCaption("Still nothing");  // after the window is gone, too
    EXPECT_EQ(label.Name(), "");

    // A new opening has new controls; the old handles stay dead.
    box.Show();
    EXPECT_TRUE(label);
    EXPECT_FALSE(first);
    EXPECT_EQ(first.Caption(), "");
}

}  // namespace
}  // namespace qf::test
