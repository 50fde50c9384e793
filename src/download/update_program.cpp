/*
 * Builds the updater window's controls on each opening and ties them to the one transfer session
 * that the window object owns. The update button starts a session download of the update link to
 * the save path, and two other controls open links through the shell. The status line, progress
 * bar and read-out are attached to the session on every opening, because each opening makes new
 * controls. A one-second timer drives the session's read-out and a 100 ms timer steps the schedule
 * note's marquee. Closing the window abandons the transfer and always lets the close go ahead.
 */
#include "download/update_program.h"

#include "platform/artwork.h"
#include "platform/services.h"
#include "platform/ui/artwork_picture.h"
#include "platform/ui/marquee.h"

namespace qf {
namespace {

// The font the updater was designed with, on every control that writes text.
const Font kSystemFont{};

}  // namespace

UpdateProgram::UpdateProgram(WindowSet& windows, Services& services)
    : Form(windows, services, kName, Kind::Secondary),
      session_(*this, services, kCompletionPrompt) {}

FormStyle UpdateProgram::Style() const {
    // A fixed tool window: no minimise or maximise box, no taskbar button, not resizable.
    FormStyle style = Form::Style();
    // Only the fixed size is set here; the other style fields keep the values Form::Style gives.
    style.fixedSize = true;
    return style;
}

void UpdateProgram::CreateControls() {
    SetCaption("Auto Update.");
    SetIcon(LoadArtwork(Svc(), artwork::kProgramIcon));
    SetClientSize(4575, 2055);

    Label note = AddLabel("Label1");

    note.SetFont(kSystemFont);
    note.SetCaption(kScheduleNote);
    note.SetVerticalAlignment(VerticalAlignment::Center);
    note.SetWordWrap(true);
    // The note is far wider than the 4575-wide client area; it fits only because the marquee timer
    // moves it across.
    note.Move(0, 0, 14635, 315);

    CommandButton start = AddCommandButton("btnStartDL");

    start.SetFont(kSystemFont);
    start.SetCaption("Update Now!");
    start.Move(240, 360, 1815, 375);
    start.OnClick([this] { session_.Start(kUpdateLink, kSavePath); });

    CommandButton version = AddCommandButton("Command1");

    version.SetFont(kSystemFont);
    version.SetCaption("Check Version");
    version.Move(2400, 360, 1935, 375);
    version.OnClick([this] { Svc().shell->OpenLink(Svc().Link(kVersionLink), this); });

    // The status line does not wrap: longer texts are cut off at its right edge.
    Label status = AddLabel("Label5");
    status.SetFont(kSystemFont);
    status.SetWordWrap(false);
    status.SetVerticalAlignment(VerticalAlignment::Center);
    status.Move(0, 840, 1455, 255);

    ProgressBar bar = AddProgressBar("ProgressBar1");
    bar.SetRange(0, 100);
    bar.SetValue(0);
    bar.Move(0, 1080, 4575, 315);

    Label yours = AddLabel("Label4");

    yours.SetFont(kSystemFont);
    yours.SetCaption("Your Version 0.0.3");
    yours.SetVerticalAlignment(VerticalAlignment::Center);
    yours.Move(0, 1440, 1575, 375);

    Label readout = AddLabel("Label2");

    readout.SetFont(kSystemFont);
    readout.SetAlignment(Alignment::Right);
    readout.Move(2160, 1440, 2415, 255);

    Label manual = AddLabel("Label3");

    manual.SetFont(kSystemFont);
    manual.SetCaption("Click Here To Manual  Update.");
    manual.SetVerticalAlignment(VerticalAlignment::Center);
    manual.OnClick([this] { Svc().shell->OpenLink(Svc().Link(kManualLink), this); });
    manual.Move(0, 1800, 4575, 255);

    // Attach runs after every control exists. Its 100 matches the SetRange(0, 100) above, so the
    // session scales its progress to this bar's range.
    session_.Attach(status, bar, readout, 100);
    // The pointers are replaced on each opening, because every opening adds new timers.
    readoutTimer_ = &AddTimer(1000, [this] { session_.Tick(); });
    marqueeTimer_ = &AddTimer(100, [this, note]() mutable { MarqueeStep(note, OuterWidthTwips()); });
}

bool UpdateProgram::QueryClose() {
    session_.Abandon();
    // The close is never refused. Abandon cancels the request and leaves the partial body to the
    // session's rules.
    return true;
}

}  // namespace qf
