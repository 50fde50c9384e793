#include "shell/startup_window.h"

#include "platform/artwork.h"
#include "platform/connectivity_probe.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/ui/artwork_picture.h"
#include "platform/window_set.h"
#include "shell/check_internet.h"
#include "shell/main_menu.h"

namespace qf {
namespace {

constexpr const char* kCaption = "Sample Multi-GIF Viewer";

// An invisible rectangle: no border and no fill. A shape takes no clicks, so they reach
// whatever lies beneath it.
void MakeMarker(Shape& marker, int left, int top) {
    marker.SetShape(ShapeKind::Rectangle);
    marker.SetBorderWidth(0);
    marker.Move(left, top, 1755, 1335);
}

}  // namespace

FrmSampleViewer::FrmSampleViewer(WindowSet& windows, Services& services)
    : Form(windows, services, kName, Kind::Secondary) {}

FormStyle FrmSampleViewer::Style() const {
    FormStyle style = Form::Style();
    // No border, no title bar, no taskbar button; in the middle of the screen.
    style.titleBar = false;
    style.inTaskbar = false;
    style.centred = true;
    return style;
}

Shape FrmSampleViewer::ShpMarker(int index) const {
    if (index < 0 || index >= kMarkerCount) return {};
    return shpMarker_[static_cast<std::size_t>(index)];
}

void FrmSampleViewer::CreateControls() {
    SetCaption(kCaption);
    SetClientSize(10860, 5145);

    // The background reaches 480 twips past the top and left edges, which cut it off.
    picBkg_ = AddPictureBox("picBkg");
    picBkg_.Move(-480, -480, 12600, 6000);
    picBkg_.SetPicture(LoadArtwork(Svc(), artwork::kStartupBackground));

    text1_ = AddLabel("Text1", picBkg_);
    text1_.Move(720, 840, 3615, 735);
    text1_.SetFont(Font{});
    text1_.SetOpaque(false);
    text1_.SetWordWrap(true);

    shpMarker_[0] = AddShape("shpMarker", picBkg_);
    MakeMarker(shpMarker_[0], 9600, 4320);
    for (std::size_t i = 1; i < shpMarker_.size(); ++i) {
        shpMarker_[i] = AddShape("shpMarker");
        MakeMarker(shpMarker_[i], 0, 0);
    }

    timer1_ = &AddTimer(kHandOverMs, [this] { HandOver(); });
}

void FrmSampleViewer::Load() {
    const Opening opening = CurrentOpening();
    StartAnimation();
    if (!opening.StillOpen()) return;
    ProbeConnection();
}

void FrmSampleViewer::Closed() {
    // The viewers end with the window, and their timers with them.
    animation_.reset();
}

void FrmSampleViewer::StartAnimation() {
    animation_ = std::make_unique<StartupAnimation>(
        picBkg_, std::vector<Shape>(shpMarker_.begin(), shpMarker_.end()));
    animation_->LoadAndPlay(ProgramPath(Svc().programFolder, artwork::kStartupGif), Handle());
}

void FrmSampleViewer::ProbeConnection() {
    SetCaption("Checking Connection ...");
    // The probe blocks this thread: no timer of this window or of the animation ticks, and
    // no other handler runs, until the answer is known.
    const bool connected = Svc().probe && Svc().probe->Reachable(Svc().probeAddress);
    if (connected) {
        text1_.SetCaption("Your Computer Is Connected To Internet!");
    } else {
        text1_.SetCaption("Your Computer Is Not Connected To Internet!");
        // This window is shown only when its load step returns: the notice, its transient,
        // comes up once this window is on the screen, over it (Form::ShowOver).
        if (Form* notice = Windows().Find(CheckInternet::kName)) notice->ShowOver(*this);
    }
    SetCaption(kCaption);
}

void FrmSampleViewer::HandOver() {
    Hide();
    Windows().Open(MainMenu::kName);
}

}  // namespace qf
