/*
 * Builds the borderless "Connection Lost!" notice at a fixed place on the screen: two transparent
 * labels and a timer.
 */
#include "shell/check_internet.h"

#include "platform/window_set.h"

namespace qf {

CheckInternet::CheckInternet(WindowSet& windows, Services& services)
    : Form(windows, services, kName, Kind::Secondary) {}

FormStyle CheckInternet::Style() const {
    FormStyle style = Form::Style();
    // No border and no title bar; still kept off the taskbar.
    style.titleBar = false;
    style.inTaskbar = false;
    style.fixedSize = true;
    style.placed = true;
    style.leftTwips = 2715;
    style.topTwips = 3375;
    return style;
}

void CheckInternet::CreateControls() {
    SetCaption("Connection Lost!");
    SetClientSize(4695, 1035);

    label1_ = AddLabel("Label1");
    label1_.Move(120, 120, 5535, 855);
    label1_.SetFont(Font{.points = 12});
    label1_.SetOpaque(false);
    label1_.SetCaption("You Do Not Have An Internet Connection!");

    label2_ = AddLabel("Label2");
    label2_.Move(1080, 600, 3855, 375);
    label2_.SetFont(Font{});
    label2_.SetOpaque(false);
    label2_.SetCaption("Please Check Your Connection");

    WindowSet& windows = Windows();
    // The tick closes every open window, this notice included, which empties the window set and so
    // ends the program. Its window timer ends with this opening, so the tick runs at most once.
    timer1_ = &AddTimer(kCloseAfterMs, [&windows] { windows.CloseAllWindows(); });
}

}  // namespace qf
