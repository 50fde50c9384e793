#pragma once
// The controls the windows are built from, as handles: a handle names one control of one
// opening of its window and goes dead when that window closes (every call then does nothing,
// every query answers its default), so a handler that outlives its window never touches a
// destroyed control. Window code reads like its design:
//     label1_ = AddLabel("Label1");
//     label1_.Move(120, 240, 4095, 375);
//     label1_.SetCaption("Please Wait...");
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/control_peer.h"

namespace qf {

class Control {
public:
    Control() = default;
    explicit Control(std::weak_ptr<ControlPeer> peer) : peer_(std::move(peer)) {}

    // True while the control's window is open (this opening).
    explicit operator bool() const;
    std::string Name() const;

    void Move(int left, int top, int width, int height);
    void SetLeft(int left);
    void SetTop(int top);
    void Resize(int width, int height);
    int Left() const { return Place().left; }
    int Top() const { return Place().top; }
    int Width() const { return Place().width; }
    int Height() const { return Place().height; }
    TwipRect Place() const;

    void SetVisible(bool visible);
    bool Visible() const;
    void SetEnabled(bool enabled);
    bool Enabled() const;

    // The backend's object, for the backend's own code and its tests; null once closed.
    ControlPeer* Peer() const;

protected:
    std::shared_ptr<ControlPeer> Lock() const;

private:
    std::weak_ptr<ControlPeer> peer_;
};

// Shared by the controls that write text.
class TextControl : public Control {
public:
    using Control::Control;
    void SetFont(const Font& font);
    void SetForeColour(Colour colour);
    void SetBackColour(Colour colour);
};

class Label : public TextControl {
public:
    using TextControl::TextControl;
    void SetCaption(std::string_view caption);
    std::string Caption() const;
    void SetOpaque(bool opaque);
    void SetAlignment(Alignment alignment);
    void SetVerticalAlignment(VerticalAlignment alignment);
    void SetWordWrap(bool wrap);
    void SetBorder(bool border);
    // The width its caption takes in its font, in twips (0 once closed).
    int TextWidth() const;
    void SetAutoSize(bool autoSize);
    void OnClick(std::function<void()> action);
};

class Image : public Control {
public:
    using Control::Control;
    void SetPicture(const Picture& picture);
    void SetStretch(bool stretch);
    void SetBorder(bool border);
    void OnClick(std::function<void()> action);
};

class PictureBox : public Control {
public:
    using Control::Control;
    void SetPicture(const Picture& picture);
    void SetBackColour(Colour colour);
    win32::HWND Handle() const;
    win32::HDC Hdc() const;
    void Refresh();
    // In pixels: see ControlPeer::ScrollContents.
    void ScrollContents(int dx, int dy);
};

class CommandButton : public TextControl {
public:
    using TextControl::TextControl;
    void SetCaption(std::string_view caption);
    std::string Caption() const;
    // A graphical button: the picture fills its face, under the caption.
    void SetPicture(const Picture& picture);
    void OnClick(std::function<void()> action);
};

class Shape : public Control {
public:
    using Control::Control;
    void SetShape(ShapeKind kind);
    void SetBorderColour(Colour colour);
    void SetBorderWidth(int pixels);
    void SetFill(Colour top, Colour bottom);
};

class TextBox : public TextControl {
public:
    using TextControl::TextControl;
    void SetText(std::string_view text);
    std::string Text() const;
    void OnChange(std::function<void()> action);
};

class ProgressBar : public Control {
public:
    using Control::Control;
    void SetRange(int minimum, int maximum);
    void SetValue(int value);
    int Value() const;
};

}  // namespace qf
