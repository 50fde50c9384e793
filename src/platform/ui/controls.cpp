/*
 * Passes each handle call on to the backend's control peer through a weak reference, which Lock()
 * turns into a strong one only while the peer still answers Alive(). Once the window has closed,
 * every setter does nothing and every getter returns a default: an empty string, a zero rectangle,
 * false, 0 or a null handle. The position setters read the current place, change only their own
 * fields and move the peer with the whole rectangle. Each call holds the strong pointer from
 * Lock() until it returns, so the peer cannot be freed partway through a call.
 */
#include "platform/ui/controls.h"

namespace qf {

// An expired reference gives null from lock(). A peer that still exists but whose window has been
// destroyed answers Alive() false and is also reported as null, so callers see both cases alike.
std::shared_ptr<ControlPeer> Control::Lock() const {
    std::shared_ptr<ControlPeer> peer = peer_.lock();
    if (peer && !peer->Alive()) return nullptr;
    return peer;
}

Control::operator bool() const { return Lock() != nullptr; }
// The shared pointer from Lock() is released before this returns, so the raw pointer stays valid
// only as long as the backend keeps the peer.
ControlPeer* Control::Peer() const { return Lock().get(); }

std::string Control::Name() const {
    const auto peer = Lock();
    return peer ? peer->Name() : std::string();
}

void Control::Move(int left, int top, int width, int height) {
    if (const auto peer = Lock()) peer->Move({left, top, width, height});
}
// This is a read-modify-write that keeps top, width and height. For example, with a place of {120,
// 240, 4095, 375}, SetLeft(20) moves the control to {20, 240, 4095, 375}.
void Control::SetLeft(int left) {
    if (const auto peer = Lock()) {
        TwipRect rect = peer->Place();
        rect.left = left;
        peer->Move(rect);
    }
}
void Control::SetTop(int top) {
    if (const auto peer = Lock()) {
        TwipRect rect = peer->Place();
        rect.top = top;
        peer->Move(rect);
    }
}
// Keeps left and top, so the control grows or shrinks from its top-left corner.
void Control::Resize(int width, int height) {
    if (const auto peer = Lock()) {
        TwipRect rect = peer->Place();
        rect.width = width;
        rect.height = height;
        peer->Move(rect);
    }
}
// When the window is closed this returns a value-initialised TwipRect, so Left(), Top(), Width()
// and Height() all read that default.
TwipRect Control::Place() const {
    const auto peer = Lock();
    return peer ? peer->Place() : TwipRect{};
}
void Control::SetVisible(bool visible) {
    if (const auto peer = Lock()) peer->SetVisible(visible);
}
// Answers false once the window is closed, whatever the control's last visibility was.
bool Control::Visible() const {
    const auto peer = Lock();
    return peer && peer->Visible();
}
void Control::SetEnabled(bool enabled) {
    if (const auto peer = Lock()) peer->SetEnabled(enabled);
}
bool Control::Enabled() const {
    const auto peer = Lock();
    return peer && peer->Enabled();
}

void TextControl::SetFont(const Font& font) {
    if (const auto peer = Lock()) peer->SetFont(font);
}
void TextControl::SetForeColour(Colour colour) {
    if (const auto peer = Lock()) peer->SetForeColour(colour);
}
void TextControl::SetBackColour(Colour colour) {
    if (const auto peer = Lock()) peer->SetBackColour(colour);
}

void Label::SetCaption(std::string_view caption) {
    if (const auto peer = Lock()) peer->SetText(caption);
}
std::string Label::Caption() const {
    const auto peer = Lock();
    return peer ? peer->Text() : std::string();
}
void Label::SetOpaque(bool opaque) {
    if (const auto peer = Lock()) peer->SetOpaque(opaque);
}
void Label::SetAlignment(Alignment alignment) {
    if (const auto peer = Lock()) peer->SetAlignment(alignment);
}
void Label::SetVerticalAlignment(VerticalAlignment alignment) {
    if (const auto peer = Lock()) peer->SetVerticalAlignment(alignment);
}
void Label::SetWordWrap(bool wrap) {
    if (const auto peer = Lock()) peer->SetWordWrap(wrap);
}
void Label::SetBorder(bool border) {
    if (const auto peer = Lock()) peer->SetBorder(border);
}
// Returns 0 once the window is closed, which is the same answer as for an empty caption.
int Label::TextWidth() const {
    const auto peer = Lock();
    return peer ? peer->TextWidth() : 0;
}
void Label::SetAutoSize(bool autoSize) {
    if (const auto peer = Lock()) peer->SetAutoSize(autoSize);
}
// The action is moved into the peer. On a closed window it is dropped, so it never runs.
void Label::OnClick(std::function<void()> action) {
    if (const auto peer = Lock()) peer->OnClick(std::move(action));
}

void Image::SetPicture(const Picture& picture) {
    if (const auto peer = Lock()) peer->SetPicture(picture);
}
void Image::SetStretch(bool stretch) {
    if (const auto peer = Lock()) peer->SetStretch(stretch);
}
void Image::SetBorder(bool border) {
    if (const auto peer = Lock()) peer->SetBorder(border);
}
void Image::OnClick(std::function<void()> action) {
    if (const auto peer = Lock()) peer->OnClick(std::move(action));
}

void PictureBox::SetPicture(const Picture& picture) {
    if (const auto peer = Lock()) peer->SetPicture(picture);
}
void PictureBox::SetBackColour(Colour colour) {
    if (const auto peer = Lock()) peer->SetBackColour(colour);
}
// Returns a value-initialised handle when the window is closed.
win32::HWND PictureBox::Handle() const {
    const auto peer = Lock();
    return peer ? peer->WindowHandle() : win32::HWND{};
}
win32::HDC PictureBox::Hdc() const {
    const auto peer = Lock();
    return peer ? peer->DeviceContext() : win32::HDC{};
}
void PictureBox::Refresh() {
    if (const auto peer = Lock()) peer->Refresh();
}
void PictureBox::ScrollContents(int dx, int dy) {
    if (const auto peer = Lock()) peer->ScrollContents(dx, dy);
}

void CommandButton::SetCaption(std::string_view caption) {
    if (const auto peer = Lock()) peer->SetText(caption);
}
std::string CommandButton::Caption() const {
    const auto peer = Lock();
    return peer ? peer->Text() : std::string();
}
void CommandButton::SetPicture(const Picture& picture) {
    if (const auto peer = Lock()) peer->SetPicture(picture);
}
void CommandButton::OnClick(std::function<void()> action) {
    if (const auto peer = Lock()) peer->OnClick(std::move(action));
}

void Shape::SetShape(ShapeKind kind) {
    if (const auto peer = Lock()) peer->SetShape(kind);
}
void Shape::SetBorderColour(Colour colour) {
    if (const auto peer = Lock()) peer->SetBorderColour(colour);
}
void Shape::SetBorderWidth(int pixels) {
    if (const auto peer = Lock()) peer->SetBorderWidth(pixels);
}
void Shape::SetFill(Colour top, Colour bottom) {
    if (const auto peer = Lock()) peer->SetFill(top, bottom);
}

void TextBox::SetText(std::string_view text) {
    if (const auto peer = Lock()) peer->SetText(text);
}
std::string TextBox::Text() const {
    const auto peer = Lock();
    return peer ? peer->Text() : std::string();
}
void TextBox::OnChange(std::function<void()> action) {
    if (const auto peer = Lock()) peer->OnChange(std::move(action));
}

// Both bounds are forwarded as given, and their order is not checked here.
void ProgressBar::SetRange(int minimum, int maximum) {
    if (const auto peer = Lock()) peer->SetRange(minimum, maximum);
}
void ProgressBar::SetValue(int value) {
    if (const auto peer = Lock()) peer->SetValue(value);
}
int ProgressBar::Value() const {
    const auto peer = Lock();
    return peer ? peer->Value() : 0;
}

}  // namespace qf
