#pragma once
// The Win32 backend's windows and controls, shared by its parts: a window's native side
// (native_window.cpp), its controls (control32.cpp) and the form's peer (win32_form.cpp).
// Included after our own headers: it brings <windows.h>.
//
// A window's native side (Native) outlives its form's peer: the form lets go of the peer when
// it closes, but the HWND goes only once no handler of it runs (its controls are dead from the
// close on), and a full screen closed during a move between screens stays up until the next
// one has painted.
#include "platform/form.h"
#include "platform/ui/controls.h"
#include "platform/ui/design_fit.h"
#include "platform/ui/form_peer.h"

#include "platform/ui_win32/gdi_paint.h"
#include "platform/ui_win32/win32_backend.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qf::win32ui {

inline constexpr wchar_t kClassName[] = L"QuillfernWindow";
// Posted to a closed window: destroy it once none of its handlers is on the stack.
inline constexpr UINT kDestroyLater = WM_APP + 1;

// Registers our window class (once) with its window procedure; false when that failed.
bool ClassRegistered();

std::wstring WindowText(HWND hwnd);

class Native;
class Peer32;

// A window that routes its messages to an object of ours (the top-level window, a picture box).
class MessageTarget {
public:
    virtual ~MessageTarget() = default;
    virtual LRESULT Message(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) = 0;
};

class Control32 final : public ControlPeer, public MessageTarget {
public:
    // |container|: the picture box it lies in (drawn by it, clipped by it), or none.
    Control32(Native& window, ControlKind kind, std::string name, Control32* container = nullptr);
    ~Control32() override;

    ControlKind Kind() const override { return kind_; }
    const std::string& Name() const override { return name_; }
    bool Alive() const override { return alive_; }

    void Move(const TwipRect& rect) override;
    TwipRect Place() const override { return alive_ ? place_ : TwipRect{}; }
    void SetVisible(bool visible) override;
    bool Visible() const override { return alive_ && visible_; }
    void SetEnabled(bool enabled) override;
    bool Enabled() const override { return alive_ && enabled_; }

    void SetText(std::string_view text) override;
    std::string Text() const override;
    void SetFont(const Font& font) override;
    void SetForeColour(Colour colour) override;
    void SetBackColour(Colour colour) override;
    void SetOpaque(bool opaque) override;
    void SetAlignment(Alignment alignment) override;
    void SetVerticalAlignment(VerticalAlignment alignment) override;
    void SetWordWrap(bool wrap) override;
    void SetBorder(bool border) override;
    int TextWidth() const override;
    void SetAutoSize(bool autoSize) override;
    void SetPicture(const Picture& picture) override;
    void SetStretch(bool stretch) override;
    void SetShape(ShapeKind kind) override;
    void SetBorderColour(Colour colour) override;
    void SetBorderWidth(int pixels) override;
    void SetFill(Colour top, Colour bottom) override;
    void SetRange(int minimum, int maximum) override;
    void SetValue(int value) override;
    int Value() const override;
    void OnClick(std::function<void()> action) override;
    void OnChange(std::function<void()> action) override;
    win32::HWND WindowHandle() const override { return alive_ ? hwnd_ : nullptr; }
    win32::HDC DeviceContext() const override { return alive_ ? surfaceDC_ : nullptr; }
    void Refresh() override;
    void ScrollContents(int dx, int dy) override;

    // The backend's own.
    void Die() { alive_ = false; }
    bool Shown() const { return visible_; }
    HWND Hwnd() const { return hwnd_; }
    bool Drawn() const { return hwnd_ == nullptr; }
    const Control32* Container() const { return container_; }
    PixelRect Pixels() const;
    void Paint(HDC dc) const;
    void DrawButton(const DRAWITEMSTRUCT& item) const;
    bool Clickable() const { return kind_ == ControlKind::Label || kind_ == ControlKind::Image; }
    const std::function<void()>& ClickAction() const { return onClick_; }
    const std::function<void()>& ChangeAction() const { return onChange_; }
    HFONT FontHandle() const { return font_; }
    LRESULT ColourChild(HDC dc);
    void Replace();  // after the window's scale changed
    LRESULT Message(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Invalidate() const;
    // A property that changes only how the control is drawn: set it and repaint.
    template <class T>
    void Restyle(T& property, T value) {
        if (!alive_) return;
        property = value;
        Invalidate();
    }
    void ResizeSurface(int width, int height);
    void RedrawSurface();
    void ApplyAutoSize();
    // A picture box's surface with the drawn controls inside it over it, |area| of it into |dc|.
    void PaintBox(HDC dc, const RECT& area) const;

    Native& window_;
    Control32* container_ = nullptr;
    ControlKind kind_;
    std::string name_;
    bool alive_ = true;
    TwipRect place_;
    bool visible_ = true;
    bool enabled_ = true;
    std::wstring text_;
    Font fontSpec_;
    HFONT font_ = nullptr;
    Colour fore_ = kButtonText;
    Colour back_ = kButtonFace;
    HBRUSH backBrush_ = nullptr;
    bool opaque_ = true;
    Alignment alignment_ = Alignment::Left;
    VerticalAlignment vertical_ = VerticalAlignment::Top;
    bool autoSize_ = false;
    bool wrap_ = false;
    bool border_ = false;
    Picture picture_;
    bool stretch_ = false;
    ShapeKind shape_ = ShapeKind::Rectangle;
    Colour borderColour_ = Rgb(0, 0, 0);
    int borderWidth_ = 1;
    bool filled_ = false;
    Colour fillTop_;
    Colour fillBottom_;
    int minimum_ = 0;
    int maximum_ = 100;
    int value_ = 0;
    std::function<void()> onClick_;
    std::function<void()> onChange_;
    HWND hwnd_ = nullptr;
    // A picture box's surface: a DIB section selected into a context of its own for its life.
    HDC surfaceDC_ = nullptr;
    HBITMAP surface_ = nullptr;
    HGDIOBJ surfaceOld_ = nullptr;
    int surfaceWidth_ = 0;
    int surfaceHeight_ = 0;
};

class Native final : public MessageTarget {
public:
    Native(Form& form, const FormStyle& style);
    ~Native() override;

    HWND Hwnd() const { return hwnd_; }
    const DesignFit& Fit() const { return fit_; }
    const FormStyle& Style() const { return style_; }
    bool Dead() const { return dead_; }
    Form* Owner() const { return form_; }

    std::weak_ptr<ControlPeer> AddControl(ControlKind kind, std::string_view name,
                                          Control32* container = nullptr);
    void ShowFirst(Native* over);
    void ShowNow();
    void Close();  // the form's close: controls die now, the HWND goes later
    void SetPicture(const Picture& picture) {
        picture_ = picture;
        // Scaled once here, not on every repaint of a part of the window.
        shownPicture_ = ScaledPicture(picture, static_cast<int>(std::lround(picture.Width() * fit_.scale)),
                                      static_cast<int>(std::lround(picture.Height() * fit_.scale)));
        // Until a back colour is set, the margins of a scaled full screen continue the artwork
        // instead of framing it, as on Linux.
        if (!backColourSet_ && !picture.IsNull()) back_ = EdgeColour(picture);
        ::InvalidateRect(hwnd_, nullptr, FALSE);
    }
    void SetBackColour(Colour colour) {
        back_ = colour;
        backColourSet_ = true;
        ::InvalidateRect(hwnd_, nullptr, FALSE);
    }
    void SetIcon(const Picture& icon);
    void SetClientSize(int widthTwips, int heightTwips);
    int OuterWidthTwips() const;

    // Runs a handler of this window; the HWND stays until every handler has returned.
    void Run(const std::function<void()>& handler);
    void DestroyLater();
    // The topmost drawn control under a client point that takes clicks.
    Control32* ClickTarget(int x, int y) const;
    Control32* ByHandle(HWND child) const;
    bool Owns(const Control32& control) const {
        return std::any_of(controls_.begin(), controls_.end(), [&](const auto& c) { return c.get() == &control; });
    }
    LRESULT Message(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    // Paints |area| of the client into |dc| (at the same place) through a buffer, as a
    // repaint of that area does.
    void PaintPart(HDC dc, const RECT& area) const;
    // Paints |area| of the client (and no more) into |dc|.
    void PaintAll(HDC dc, const RECT& area) const;

    Peer32* peer = nullptr;  // the form's peer while it has one

private:
    void Disown();

    Form* form_;
    FormStyle style_;
    HWND hwnd_ = nullptr;
    DesignFit fit_;
    std::vector<std::shared_ptr<Control32>> controls_;
    Picture picture_;
    Picture shownPicture_;  // at the window's scale
    Colour back_ = kButtonFace;
    bool backColourSet_ = false;
    HICON icon_ = nullptr;
    int running_ = 0;
    bool destroyPending_ = false;
    bool dead_ = false;
    bool placed_ = false;
    std::vector<HWND> waiting_;  // windows to show once this one is on the screen
    Control32* pressed_ = nullptr;
    int nextId_ = 100;
    friend class Control32;
};

// Windows of ours, in their order of creation, and the full screens held up during a move
// between screens.
std::vector<Native*>& AllNatives();
std::vector<Native*>& HeldScreens();
// Moves between full screens under way (BeginScreenMove, EndScreenMove).
extern int screenMoves;

Native* NativeOf(HWND hwnd);
// The full screen a secondary window without an owner of its own stays above.
Native* CurrentFullScreen();

class Peer32 final : public FormPeer {
public:
    explicit Peer32(Native* native) : native_(native) { native_->peer = this; }
    ~Peer32() override {
        if (native_) {
            native_->peer = nullptr;
            native_->Close();
        }
    }
    void Lost() { native_ = nullptr; }
    Native* Window() const { return native_; }

    std::weak_ptr<ControlPeer> AddControl(ControlKind kind, std::string_view name) override {
        return native_ ? native_->AddControl(kind, name) : std::weak_ptr<ControlPeer>();
    }
    std::weak_ptr<ControlPeer> AddControlIn(const ControlPeer& container, ControlKind kind,
                                            std::string_view name) override {
        // Only a live picture box of this same window holds controls.
        const auto* box = dynamic_cast<const Control32*>(&container);
        if (!native_ || !box || !box->Alive() || box->Kind() != ControlKind::PictureBox || !native_->Owns(*box))
            return {};
        return native_->AddControl(kind, name, const_cast<Control32*>(box));
    }
    void ShowFirst(const FormPeer* over) override {
        if (!native_) return;
        const auto* overPeer = dynamic_cast<const Peer32*>(over);
        native_->ShowFirst(overPeer ? overPeer->native_ : nullptr);
    }
    void Show() override {
        if (native_) native_->ShowNow();
    }
    void Hide() override {
        if (native_) ::ShowWindow(native_->Hwnd(), SW_HIDE);
    }
    bool Visible() const override { return native_ && ::IsWindowVisible(native_->Hwnd()); }
    void Destroy() override {
        if (!native_) return;
        native_->peer = nullptr;
        native_->Close();
        native_ = nullptr;
    }
    void SetCaption(std::string_view caption) override {
        if (native_) ::SetWindowTextW(native_->Hwnd(), Wide(caption).c_str());
    }
    void SetIcon(const Picture& icon) override {
        if (native_) native_->SetIcon(icon);
    }
    void SetPicture(const Picture& picture) override {
        if (native_) native_->SetPicture(picture);
    }
    void SetBackColour(Colour colour) override {
        if (native_) native_->SetBackColour(colour);
    }
    void SetClientSize(int widthTwips, int heightTwips) override {
        if (native_) native_->SetClientSize(widthTwips, heightTwips);
    }
    int OuterWidthTwips() const override { return native_ ? native_->OuterWidthTwips() : 0; }
    double DesignScale() const override { return native_ ? native_->Fit().scale : 1.0; }
    win32::HWND WindowHandle() const override { return native_ ? native_->Hwnd() : nullptr; }

private:
    Native* native_;
};

}  // namespace qf::win32ui
