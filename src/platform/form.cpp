/*
 * Runs the Form life cycle. The object is registered with its window set for its whole life. Each
 * Show that finds no peer creates a backend peer, advances the opening serial, tells the window
 * set, and runs CreateControls and then Load before first showing the window. Close runs
 * QueryClose, stops the timers, removes the form from the set, runs Closed and destroys the peer.
 * The window setters do nothing while the form is closed.
 */
#include "platform/form.h"

#include <cassert>

#include "platform/window_set.h"

namespace qf {

Form::Form(WindowSet& windows, Services& services, std::string name, Kind kind)
    : windows_(windows), services_(services), name_(std::move(name)), kind_(kind) {
    windows_.Register(*this);
}

// Timers are stopped first. A peer still open is destroyed without QueryClose or Closed running.
Form::~Form() {
    for (const auto& timer : timers_) timer->SetEnabled(false);
    if (peer_) peer_->Destroy();
    windows_.Unregister(*this);
}

// Only the kind is set; every other field keeps FormStyle's default.
FormStyle Form::Style() const {
    FormStyle style;
    style.kind = kind_;
    return style;
}

bool Form::IsVisible() const { return peer_ && peer_->Visible(); }

win32::HWND Form::Handle() const { return peer_ ? peer_->WindowHandle() : win32::HWND{}; }

void Form::Show() {
    if (peer_) {
        peer_->Show();
        return;
    }
    timers_.clear();  // stopped when the last opening closed
    peer_ = CreateFormPeer(*this, Style());
    // The serial advances before the token is taken, so tokens from earlier openings stop
    // matching: a token from opening 2 fails StillOpen once a close and reopen make it 3.
    ++opening_;
    windows_.Opened(*this);
    const Opening opening = CurrentOpening();
    CreateControls();
    // CreateControls or Load may close the window, or close and reopen it; the rest of this
    // opening then stops, so the window is not loaded or shown again.
    if (!opening.StillOpen()) return;
    Load();
    if (!opening.StillOpen()) return;
    // over_ is set only inside ShowOver, so a plain Show passes no owner.
    peer_->ShowFirst(over_ != nullptr ? over_->Peer() : nullptr);
}

// When the window is already open, Show only raises it and the owner is ignored.
void Form::ShowOver(const Form& owner) {
    over_ = &owner;
    Show();
    over_ = nullptr;
}

void Form::Hide() {
    if (peer_) peer_->Hide();
}

bool Form::Close() {
    // A Close nested inside QueryClose returns false while the peer still exists; a window that is
    // already closed returns true.
    if (!peer_ || closing_) return !peer_;
    closing_ = true;
    const bool accepted = QueryClose();
    closing_ = false;
    if (!accepted || !peer_) return !peer_;
    // Stopped now; a timer whose handler is closing us keeps itself alive until it returns.
    for (const auto& timer : timers_) timer->SetEnabled(false);
    // The peer is moved out first, so IsOpen is false while Removed and Closed run, yet the
    // controls live until Destroy.
    std::unique_ptr<FormPeer> peer = std::move(peer_);
    windows_.Removed(*this);
    Closed();
    peer->Destroy();
    return true;
}

Label Form::AddLabel(std::string_view name) {
    assert(peer_);
    return Label(peer_->AddControl(ControlKind::Label, name));
}
Image Form::AddImage(std::string_view name) {
    assert(peer_);
    return Image(peer_->AddControl(ControlKind::Image, name));
}
PictureBox Form::AddPictureBox(std::string_view name) {
    assert(peer_);
    return PictureBox(peer_->AddControl(ControlKind::PictureBox, name));
}
CommandButton Form::AddCommandButton(std::string_view name) {
    assert(peer_);
    return CommandButton(peer_->AddControl(ControlKind::CommandButton, name));
}
Shape Form::AddShape(std::string_view name) {
    assert(peer_);
    return Shape(peer_->AddControl(ControlKind::Shape, name));
}
TextBox Form::AddTextBox(std::string_view name) {
    assert(peer_);
    return TextBox(peer_->AddControl(ControlKind::TextBox, name));
}
ProgressBar Form::AddProgressBar(std::string_view name) {
    assert(peer_);
    return ProgressBar(peer_->AddControl(ControlKind::ProgressBar, name));
}

std::weak_ptr<ControlPeer> Form::AddInside(const PictureBox& container, ControlKind kind,
                                           std::string_view name) {
    assert(peer_);
    const ControlPeer* box = container.Peer();
    // A container without a live peer gives an empty weak pointer, which is a dead control.
    if (!box) return {};
    return peer_->AddControlIn(*box, kind, name);
}
Label Form::AddLabel(std::string_view name, const PictureBox& container) {
    return Label(AddInside(container, ControlKind::Label, name));
}
Shape Form::AddShape(std::string_view name, const PictureBox& container) {
    return Shape(AddInside(container, ControlKind::Shape, name));
}

// The returned reference stays valid until the next opening clears timers_ or the form is
// destroyed.
WindowTimer& Form::AddTimer(int intervalMs, std::function<void()> onTick, bool enabled) {
    assert(peer_);
    timers_.push_back(WindowTimer::Create(intervalMs, std::move(onTick)));
    timers_.back()->SetEnabled(enabled);
    return *timers_.back();
}

void Form::SetCaption(std::string_view caption) {
    if (peer_) peer_->SetCaption(caption);
}
void Form::SetIcon(const Picture& icon) {
    if (peer_) peer_->SetIcon(icon);
}
void Form::SetPicture(const Picture& picture) {
    if (peer_) peer_->SetPicture(picture);
}
void Form::SetBackColour(Colour colour) {
    if (peer_) peer_->SetBackColour(colour);
}
void Form::SetClientSize(int widthTwips, int heightTwips) {
    if (peer_) peer_->SetClientSize(widthTwips, heightTwips);
}
int Form::OuterWidthTwips() const { return peer_ ? peer_->OuterWidthTwips() : 0; }

}  // namespace qf
