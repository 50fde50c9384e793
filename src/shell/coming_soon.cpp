/*
 * Builds the fixed "Coming Soon!" window at a set place: a large bold heading in the highlight
 * colour and a transparent bottom line that a timer scrolls as a marquee.
 */
#include "shell/coming_soon.h"

#include "platform/ui/marquee.h"

namespace qf {

ComingSoon::ComingSoon(WindowSet& windows, Services& services)
    : Form(windows, services, kName, Kind::Secondary) {}

FormStyle ComingSoon::Style() const {
    FormStyle style = Form::Style();
    style.fixedSize = true;
    style.placed = true;
    style.leftTwips = 2760;
    style.topTwips = 3690;
    return style;
}

void ComingSoon::CreateControls() {
    SetCaption("Pc Games");
    SetClientSize(4380, 1335);

    label1_ = AddLabel("Label1");
    label1_.Move(480, 240, 3375, 615);
    label1_.SetFont(Font{.points = 24, .bold = true});
    label1_.SetForeColour(kHighlight);
    label1_.SetOpaque(false);
    label1_.SetCaption("Coming Soon!");

    label2_ = AddLabel("Label2");
    // The line is more than twice the 4380-twip client width, so the whole caption stays on one
    // line as it scrolls.
    label2_.Move(0, 1080, 10455, 255);
    label2_.SetFont(Font{});
    label2_.SetOpaque(false);
    // Two blanks after "Facebook", as the notice has always read.
    label2_.SetCaption(
        "You Can See New Update In Fanspage Facebook  Quillfern Games Or Click Update");

    // Each tick passes the window's outer width to MarqueeStep as the width the line moves across.
    // The timer belongs to this opening, so it stops once the window closes.
    timer1_ = &AddTimer(kMarqueeIntervalMs, [this] { MarqueeStep(label2_, OuterWidthTwips()); });
}

}  // namespace qf
