// The windows and their controls on the Win32 API. A window is one top-level HWND of our own
// class; buttons, text boxes, progress bars and picture boxes are child windows, while labels,
// images and shapes are drawn by the window itself, in their order of creation, so that a
// label without a back colour shows what lies under it (a child window cannot).
//
// A window's native side (Native) outlives its form's peer: the form lets go of the peer when
// it closes, but the HWND goes only once no handler of it runs (its controls are dead from the
// close on), and a full screen closed during a move between screens stays up until the next
// one has painted.
#include "platform/form.h"
#include "platform/ui/controls.h"
#include "platform/ui/design_fit.h"
#include "platform/ui/form_peer.h"
#include "platform/ui_win32/win32_access.h"
#include "platform/win32/timers.h"
#include "platform/win32/windows/window_dc.h"

#include "platform/ui_win32/win32_backend.h"

#include <commctrl.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qf::win32ui {
namespace {

constexpr wchar_t kClassName[] = L"QuillfernWindow";
// Posted to a closed window: destroy it once none of its handlers is on the stack.
constexpr UINT kDestroyLater = WM_APP + 1;

std::wstring Wide(std::string_view text) {
    if (text.empty()) return {};
    const int n = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
    return wide;
}

std::string Utf8(std::wstring_view text) {
    if (text.empty()) return {};
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                        nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), narrow.data(), n, nullptr,
                          nullptr);
    return narrow;
}

std::wstring WindowText(HWND hwnd) {
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(::GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

// System colours are looked up when drawn, so a theme change shows at the next paint.
COLORREF ColourRef(Colour colour) {
    return colour.IsSystem() ? ::GetSysColor(colour.SystemIndex()) : (colour.value & 0xFFFFFFu);
}

RECT ToRect(const PixelRect& r) { return RECT{r.x, r.y, r.x + r.width, r.y + r.height}; }

bool Contains(const PixelRect& r, int x, int y) {
    return x >= r.x && y >= r.y && x < r.x + r.width && y < r.y + r.height;
}

void FillColour(HDC dc, const RECT& rect, Colour colour) {
    const HBRUSH brush = ::CreateSolidBrush(ColourRef(colour));
    ::FillRect(dc, &rect, brush);
    ::DeleteObject(brush);
}

// A single-line border just inside |rect|.
void Frame(HDC dc, const RECT& rect, Colour colour) {
    const HBRUSH brush = ::CreateSolidBrush(ColourRef(colour));
    ::FrameRect(dc, &rect, brush);
    ::DeleteObject(brush);
}

// A vertical gradient from |top| to |bottom| over |rect|.
void Gradient(HDC dc, const RECT& rect, Colour top, Colour bottom) {
    const COLORREF a = ColourRef(top);
    const COLORREF b = ColourRef(bottom);
    TRIVERTEX vertices[2] = {
        {rect.left, rect.top, static_cast<COLOR16>(GetRValue(a) << 8), static_cast<COLOR16>(GetGValue(a) << 8),
         static_cast<COLOR16>(GetBValue(a) << 8), 0xFF00},
        {rect.right, rect.bottom, static_cast<COLOR16>(GetRValue(b) << 8), static_cast<COLOR16>(GetGValue(b) << 8),
         static_cast<COLOR16>(GetBValue(b) << 8), 0xFF00}};
    GRADIENT_RECT area{0, 1};
    ::GradientFill(dc, vertices, 2, &area, 1, GRADIENT_FILL_RECT_V);
}

// The mean colour of a picture's top and left edges (of its colour, alpha aside).
Colour EdgeColour(const Picture& picture) {
    const PictureBits* bits = BitsOf(picture);
    DIBSECTION section{};
    if (!bits || ::GetObjectW(bits->Bitmap(), sizeof section, &section) != sizeof section ||
        !section.dsBm.bmBits)
        return kButtonFace;
    const auto* pixels = static_cast<const std::uint8_t*>(section.dsBm.bmBits);
    const int width = bits->Width();
    const int height = bits->Height();
    const auto at = [&](int x, int y) { return pixels + (static_cast<std::size_t>(y) * width + x) * 4; };
    double top[3] = {};
    double left[3] = {};
    for (int x = 0; x < width; ++x)
        for (int c = 0; c < 3; ++c) top[c] += at(x, 0)[c];
    for (int y = 0; y < height; ++y)
        for (int c = 0; c < 3; ++c) left[c] += at(0, y)[c];
    // Blue, green, red in memory.
    const auto mean = [&](int c) {
        return static_cast<std::uint8_t>(std::lround((top[c] / width + left[c] / height) / 2));
    };
    return Rgb(mean(2), mean(1), mean(0));
}

class Native;

// A window that routes its messages to an object of ours (the top-level window, a picture box).
class MessageTarget {
public:
    virtual ~MessageTarget() = default;
    virtual LRESULT Message(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) = 0;
};

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* target = reinterpret_cast<MessageTarget*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!target) return ::DefWindowProcW(hwnd, message, wParam, lParam);
    if (message == WM_NCDESTROY) ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    return target->Message(hwnd, message, wParam, lParam);
}

bool ClassRegistered() {
    static const bool registered = [] {
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
        ::InitCommonControlsEx(&controls);
        WNDCLASSEXW type{};
        type.cbSize = sizeof type;
        type.style = CS_DBLCLKS;
        type.lpfnWndProc = WindowProc;
        type.hInstance = ::GetModuleHandleW(nullptr);
        type.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        // The program's own icon (resource 1) where the executable has one; a window that sets
        // an icon of its own shows that one instead.
        type.hIcon = ::LoadIconW(type.hInstance, MAKEINTRESOURCEW(1));
        type.lpszClassName = kClassName;
        return ::RegisterClassExW(&type) != 0;
    }();
    return registered;
}

// The family a font is made with on |scale|. MS Sans Serif is a bitmap font with a few sizes
// only: a scaled design writes with its outline successor, which has every size.
std::string FamilyOnScale(const Font& font, double scale) {
    if (scale != 1.0 && font.family == "MS Sans Serif") return "Microsoft Sans Serif";
    return font.family;
}

HFONT MakeFont(const Font& font, double scale) {
    // Points at 96 pixels an inch, on the window's scale: a design keeps its proportions.
    const int height = -static_cast<int>(std::lround(font.points * 96.0 / 72.0 * scale));
    return ::CreateFontW(height, 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, font.italic, font.underline, 0,
                         DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                         DEFAULT_PITCH | FF_DONTCARE, Wide(FamilyOnScale(font, scale)).c_str());
}

// -------------------------------------------------------------------------------------------
// Controls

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

// -------------------------------------------------------------------------------------------
// The top-level window

class Peer32;

int screenMoves = 0;
std::vector<Native*>& HeldScreens() {
    static std::vector<Native*> held;
    return held;
}
std::vector<Native*>& AllNatives() {
    static std::vector<Native*> all;
    return all;
}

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

Native* NativeOf(HWND hwnd) {
    if (!hwnd || !::IsWindow(hwnd)) return nullptr;
    const auto it = std::find_if(AllNatives().begin(), AllNatives().end(),
                                 [&](const Native* n) { return n->Hwnd() == hwnd; });
    return it == AllNatives().end() ? nullptr : *it;
}

// The full screen a secondary window without an owner of its own stays above.
Native* CurrentFullScreen() {
    for (auto it = AllNatives().rbegin(); it != AllNatives().rend(); ++it) {
        if (!(*it)->Dead() && (*it)->Style().kind == FormStyle::Kind::FullScreen) return *it;
    }
    return nullptr;
}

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

Native::Native(Form& form, const FormStyle& style) : form_(&form), style_(style) {
    ClassRegistered();
    const bool full = style.kind == FormStyle::Kind::FullScreen;
    // Tab moves between the controls, as in the windows' design.
    DWORD exStyle = WS_EX_CONTROLPARENT;
    DWORD windowStyle = WS_CLIPCHILDREN;
    if (full) {
        windowStyle |= WS_POPUP;
        if (!style.inTaskbar) exStyle |= WS_EX_TOOLWINDOW;
    } else if (!style.titleBar) {
        // Only its client area: no border, no title bar, no taskbar button.
        windowStyle |= WS_POPUP;
        exStyle |= WS_EX_TOOLWINDOW;
    } else {
        // An overlapped window, so that the system may place it where it puts new windows.
        windowStyle |= WS_CAPTION | WS_SYSMENU;
        if (!style.fixedSize) windowStyle |= WS_THICKFRAME;
        if (style.maximizeButton) windowStyle |= WS_MAXIMIZEBOX;
        // A tool window has no taskbar button, unless the design gives the window one.
        exStyle |= style.ownTaskbarButton ? WS_EX_APPWINDOW : WS_EX_TOOLWINDOW;
    }
    const bool systemPlaces = !full && style.titleBar && !style.placed && !style.centred;
    hwnd_ = ::CreateWindowExW(exStyle, kClassName, Wide(form.Name()).c_str(), windowStyle,
                              systemPlaces ? CW_USEDEFAULT : 0, 0, 0, 0, nullptr, nullptr,
                              ::GetModuleHandleW(nullptr), static_cast<MessageTarget*>(this));
    AllNatives().push_back(this);
    if (!hwnd_) return;
    if (full) {
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        ::GetMonitorInfoW(::MonitorFromWindow(hwnd_, MONITOR_DEFAULTTOPRIMARY), &monitor);
        const RECT& work = monitor.rcWork;
        ::SetWindowPos(hwnd_, nullptr, work.left, work.top, work.right - work.left, work.bottom - work.top,
                       SWP_NOZORDER | SWP_NOACTIVATE);
        fit_ = FitDesign(style.designWidthTwips, style.designHeightTwips, work.right - work.left,
                         work.bottom - work.top);
        placed_ = true;
    } else if (style.placed) {
        // The outer top left, in pixels of the design's scale (secondary windows are at 1).
        ::SetWindowPos(hwnd_, nullptr, ToPixels(style.leftTwips), ToPixels(style.topTwips), 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        placed_ = true;
    } else if (systemPlaces) {
        placed_ = true;
    }
}

Native::~Native() {
    std::erase(AllNatives(), this);
    std::erase(HeldScreens(), this);
    if (peer) peer->Lost();
    // The controls' own GDI objects (fonts, brushes, surfaces) go with them.
    controls_.clear();
    if (icon_) ::DestroyIcon(icon_);
}

std::weak_ptr<ControlPeer> Native::AddControl(ControlKind kind, std::string_view name, Control32* container) {
    if (dead_ || !hwnd_) return {};
    controls_.push_back(std::make_shared<Control32>(*this, kind, std::string(name), container));
    return controls_.back();
}

void Native::ShowFirst(Native* over) {
    if (style_.kind == FormStyle::Kind::Secondary) {
        // A window of the desktop (its own taskbar button) is kept above only what it is shown
        // over; a tool window also above the current full screen.
        Native* owner = over ? over : style_.ownTaskbarButton ? nullptr : CurrentFullScreen();
        if (owner && owner != this) ::SetWindowLongPtrW(hwnd_, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner->Hwnd()));
    }
    if (over && !over->Dead() && !::IsWindowVisible(over->Hwnd())) {
        over->waiting_.push_back(hwnd_);
        return;
    }
    ShowNow();
}

void Native::ShowNow() {
    if (dead_) return;
    if (!placed_) {
        // A centred window comes up centred on the screen it is on (the whole monitor, as on
        // Linux), its outer size as it is when first shown.
        RECT outer{};
        ::GetWindowRect(hwnd_, &outer);
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        const HWND owner = ::GetWindow(hwnd_, GW_OWNER);
        ::GetMonitorInfoW(::MonitorFromWindow(owner ? owner : hwnd_, MONITOR_DEFAULTTOPRIMARY), &monitor);
        const RECT& work = monitor.rcMonitor;
        const int width = outer.right - outer.left;
        const int height = outer.bottom - outer.top;
        ::SetWindowPos(hwnd_, nullptr, work.left + (work.right - work.left - width) / 2,
                       work.top + (work.bottom - work.top - height) / 2, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        placed_ = true;
    }
    ::ShowWindow(hwnd_, SW_SHOW);
    ::SetWindowPos(hwnd_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ::SetForegroundWindow(hwnd_);
    // Painted now: a full screen replacing another covers it before that one goes.
    ::UpdateWindow(hwnd_);
    std::vector<HWND> waiting;
    waiting.swap(waiting_);
    for (const HWND hwnd : waiting) {
        if (Native* window = NativeOf(hwnd)) window->ShowNow();
    }
}

void Native::Disown() {
    // The system destroys a window's owned windows with it; ours close on their own terms.
    for (Native* other : AllNatives()) {
        if (other != this && ::GetWindow(other->Hwnd(), GW_OWNER) == hwnd_)
            ::SetWindowLongPtrW(other->Hwnd(), GWLP_HWNDPARENT, 0);
    }
}

void Native::Close() {
    if (dead_) return;
    dead_ = true;
    form_ = nullptr;
    pressed_ = nullptr;
    for (const auto& control : controls_) control->Die();
    Disown();
    if (!hwnd_) {
        delete this;
        return;
    }
    if (screenMoves > 0 && style_.kind == FormStyle::Kind::FullScreen && ::IsWindowVisible(hwnd_)) {
        HeldScreens().push_back(this);  // stays up under the next screen
        return;
    }
    ::ShowWindow(hwnd_, SW_HIDE);
    DestroyLater();
}

void Native::DestroyLater() {
    destroyPending_ = true;
    if (running_ == 0) ::PostMessageW(hwnd_, kDestroyLater, 0, 0);
}

void Native::Run(const std::function<void()>& handler) {
    if (!handler) return;
    const std::function<void()> run = handler;  // the handler may replace itself
    ++running_;
    run();
    if (--running_ == 0 && destroyPending_) ::PostMessageW(hwnd_, kDestroyLater, 0, 0);
}

void Native::SetIcon(const Picture& icon) {
    const PictureBits* bits = BitsOf(icon);
    HICON made = nullptr;
    DIBSECTION section{};
    if (bits && ::GetObjectW(bits->Bitmap(), sizeof section, &section) == sizeof section && section.dsBm.bmBits) {
        // An icon's colours carry straight alpha; a picture's are premultiplied.
        void* pixels = nullptr;
        const HBITMAP colour = CreateSurfaceBitmap(bits->Width(), bits->Height(), &pixels);
        if (colour) {
            const auto* from = static_cast<const std::uint8_t*>(section.dsBm.bmBits);
            auto* to = static_cast<std::uint8_t*>(pixels);
            const std::size_t count = static_cast<std::size_t>(bits->Width()) * bits->Height();
            for (std::size_t i = 0; i < count * 4; i += 4) {
                const unsigned alpha = from[i + 3];
                for (int c = 0; c < 3; ++c)
                    to[i + c] = alpha == 0 ? 0 : static_cast<std::uint8_t>(std::min(255u, from[i + c] * 255u / alpha));
                to[i + 3] = static_cast<std::uint8_t>(alpha);
            }
            const HBITMAP mask = ::CreateBitmap(bits->Width(), bits->Height(), 1, 1, nullptr);
            ICONINFO info{TRUE, 0, 0, mask, colour};
            made = ::CreateIconIndirect(&info);
            ::DeleteObject(mask);
            ::DeleteObject(colour);
        }
    }
    ::SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(made));
    ::SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(made));
    if (icon_) ::DestroyIcon(icon_);
    icon_ = made;
}

void Native::SetClientSize(int widthTwips, int heightTwips) {
    if (style_.kind == FormStyle::Kind::FullScreen) return;  // it covers the work area
    RECT outer{0, 0, ToPixels(widthTwips), ToPixels(heightTwips)};
    ::AdjustWindowRectEx(&outer, static_cast<DWORD>(::GetWindowLongPtrW(hwnd_, GWL_STYLE)), FALSE,
                         static_cast<DWORD>(::GetWindowLongPtrW(hwnd_, GWL_EXSTYLE)));
    ::SetWindowPos(hwnd_, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int Native::OuterWidthTwips() const {
    if (style_.kind == FormStyle::Kind::FullScreen) {
        RECT client{};
        ::GetClientRect(hwnd_, &client);
        return ToTwips(client.right - fit_.originX, fit_.scale);
    }
    RECT outer{};
    ::GetWindowRect(hwnd_, &outer);
    return ToTwips(outer.right - outer.left);
}

Control32* Native::ClickTarget(int x, int y) const {
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
        const Control32& control = **it;
        if (control.Drawn() && !control.Container() && control.Clickable() && control.Visible() && control.Enabled() &&
            Contains(control.Pixels(), x, y))
            return it->get();
    }
    return nullptr;
}

Control32* Native::ByHandle(HWND child) const {
    for (const auto& control : controls_) {
        if (child != nullptr && control->Hwnd() == child) return control.get();
    }
    return nullptr;
}

void Native::PaintPart(HDC dc, const RECT& area) const {
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    if (width <= 0 || height <= 0) return;
    // Drawn off the screen first (no flicker of the back colour under the labels), and only
    // the area to repaint: a moving line of text repaints a strip, not the window.
    const HDC buffer = ::CreateCompatibleDC(dc);
    const HBITMAP bitmap = ::CreateCompatibleBitmap(dc, width, height);
    const HGDIOBJ old = ::SelectObject(buffer, bitmap);
    ::SetViewportOrgEx(buffer, -area.left, -area.top, nullptr);
    PaintAll(buffer, area);
    ::SetViewportOrgEx(buffer, 0, 0, nullptr);
    ::BitBlt(dc, area.left, area.top, width, height, buffer, 0, 0, SRCCOPY);
    ::SelectObject(buffer, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(buffer);
}

void Native::PaintAll(HDC dc, const RECT& area) const {
    FillColour(dc, area, back_);
    DrawPictureAt(dc, shownPicture_, fit_.originX, fit_.originY, area);
    // Shapes lie under the labels and images, whatever their order of creation.
    for (const bool shapes : {true, false}) {
        for (const auto& control : controls_) {
            // Shown() rather than Visible(): a closed full screen held on the screen during a
            // move still shows its controls, dead as they are.
            if (!control->Drawn() || control->Container() || !control->Shown() ||
                (control->Kind() == ControlKind::Shape) != shapes)
                continue;
            const RECT place = ToRect(control->Pixels());
            RECT overlap{};
            if (::IntersectRect(&overlap, &place, &area)) control->Paint(dc);
        }
    }
}

LRESULT Native::Message(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CLOSE:
        // Closing is the form's decision (it may refuse); the HWND goes by Close().
        if (form_) {
            Form* form = form_;
            Run([form] { form->CloseFromUser(); });
        }
        return 0;
    case kDestroyLater:
        if (destroyPending_ && running_ == 0) ::DestroyWindow(hwnd);
        return 0;
    case WM_DESTROY:
        // Timers set on the window through the win32 names (the animations') end with it.
        win32::KillWindowTimers(hwnd);
        return 0;
    case WM_NCDESTROY:
        hwnd_ = nullptr;
        delete this;
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        const HDC dc = ::BeginPaint(hwnd, &paint);
        PaintPart(dc, paint.rcPaint);
        ::EndPaint(hwnd, &paint);
        return 0;
    }
    case WM_PRINTCLIENT: {
        RECT client{};
        ::GetClientRect(hwnd, &client);
        PaintPart(reinterpret_cast<HDC>(wParam), client);
        return 0;
    }
    case WM_SETCURSOR:
        if (reinterpret_cast<HWND>(wParam) == hwnd && LOWORD(lParam) == HTCLIENT) {
            POINT point{};
            ::GetCursorPos(&point);
            ::ScreenToClient(hwnd, &point);
            const Control32* target = ClickTarget(point.x, point.y);
            ::SetCursor(::LoadCursorW(nullptr, target && target->ClickAction() ? IDC_HAND : IDC_ARROW));
            return TRUE;
        }
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        pressed_ = ClickTarget(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        if (pressed_) ::SetCapture(hwnd);
        return 0;
    case WM_LBUTTONUP: {
        Control32* pressed = pressed_;
        pressed_ = nullptr;
        if (::GetCapture() == hwnd) ::ReleaseCapture();
        // A click is a press and a release on the same control.
        if (pressed && !dead_ &&
            ClickTarget(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))) == pressed)
            Run(pressed->ClickAction());
        return 0;
    }
    case WM_COMMAND:
        if (Control32* control = ByHandle(reinterpret_cast<HWND>(lParam)); control && control->Alive()) {
            const int code = HIWORD(wParam);
            if (code == BN_CLICKED && control->Kind() == ControlKind::CommandButton) Run(control->ClickAction());
            if (code == EN_CHANGE && control->Kind() == ControlKind::TextBox) Run(control->ChangeAction());
            return 0;
        }
        break;
    case WM_DRAWITEM:
        if (const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)) {
            if (const Control32* control = ByHandle(item->hwndItem)) {
                control->DrawButton(*item);
                return TRUE;
            }
        }
        break;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        if (Control32* control = ByHandle(reinterpret_cast<HWND>(lParam)))
            return control->ColourChild(reinterpret_cast<HDC>(wParam));
        break;
    default:
        break;
    }
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

// -------------------------------------------------------------------------------------------

Control32::Control32(Native& window, ControlKind kind, std::string name, Control32* container)
    : window_(window), container_(container), kind_(kind), name_(std::move(name)) {
    const HWND parent = container ? container->Hwnd() : window.Hwnd();
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    const auto id = reinterpret_cast<HMENU>(static_cast<INT_PTR>(window.nextId_++));
    const DWORD child = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
    switch (kind) {
    case ControlKind::PictureBox:
        hwnd_ = ::CreateWindowExW(0, kClassName, L"", child, 0, 0, 0, 0, parent, id, instance,
                                  static_cast<MessageTarget*>(this));
        ResizeSurface(1, 1);
        break;
    case ControlKind::CommandButton:
        hwnd_ = ::CreateWindowExW(0, L"BUTTON", L"", child | WS_TABSTOP | BS_PUSHBUTTON, 0, 0, 0, 0, parent, id,
                                  instance, nullptr);
        break;
    case ControlKind::TextBox:
        fore_ = kWindowText;
        back_ = kWindowBackground;
        hwnd_ = ::CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", child | WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 0,
                                  0, parent, id, instance, nullptr);
        break;
    case ControlKind::ProgressBar:
        hwnd_ = ::CreateWindowExW(0, PROGRESS_CLASSW, L"", child, 0, 0, 0, 0, parent, id, instance, nullptr);
        ::SendMessageW(hwnd_, PBM_SETRANGE32, static_cast<WPARAM>(minimum_), maximum_);
        break;
    case ControlKind::Label:
    case ControlKind::Image:
    case ControlKind::Shape:
        break;
    }
    if (kind == ControlKind::Label || kind == ControlKind::CommandButton || kind == ControlKind::TextBox)
        SetFont(Font{});
}

Control32::~Control32() {
    if (hwnd_ && ::IsWindow(hwnd_)) ::DestroyWindow(hwnd_);
    if (surfaceDC_) {
        win32::UnregisterWindowDC(hwnd_);
        ::SelectObject(surfaceDC_, surfaceOld_);
        ::DeleteDC(surfaceDC_);
    }
    if (surface_) ::DeleteObject(surface_);
    if (font_) ::DeleteObject(font_);
    if (backBrush_) ::DeleteObject(backBrush_);
}

PixelRect Control32::Pixels() const {
    // Inside a picture box: in its coordinates, on the window's scale.
    const DesignFit fit = container_ ? DesignFit{window_.Fit().scale, 0, 0} : window_.Fit();
    return ToPixelRect(fit, place_.left, place_.top, place_.width, place_.height);
}

void Control32::Invalidate() const {
    if (hwnd_) {
        ::InvalidateRect(hwnd_, nullptr, TRUE);
        return;
    }
    const RECT area = ToRect(Pixels());
    ::InvalidateRect(container_ ? container_->Hwnd() : window_.Hwnd(), &area, FALSE);
}

void Control32::Move(const TwipRect& rect) {
    if (!alive_) return;
    const PixelRect before = Pixels();
    const TwipRect old = place_;
    place_ = rect;
    const PixelRect after = Pixels();
    // The same pixels (a line put where a scroll of its box already moved it): nothing to draw.
    if (before.x == after.x && before.y == after.y && before.width == after.width &&
        before.height == after.height)
        return;
    place_ = old;
    Invalidate();
    place_ = rect;
    if (hwnd_) {
        const PixelRect p = Pixels();
        ::MoveWindow(hwnd_, p.x, p.y, p.width, p.height, TRUE);
        if (kind_ == ControlKind::PictureBox) ResizeSurface(p.width, p.height);
    }
    Invalidate();
}

void Control32::SetVisible(bool visible) {
    if (!alive_ || visible == visible_) return;
    visible_ = visible;
    if (hwnd_) {
        ::ShowWindow(hwnd_, visible ? SW_SHOWNA : SW_HIDE);
    } else {
        Invalidate();
    }
}

void Control32::SetEnabled(bool enabled) {
    if (!alive_) return;
    enabled_ = enabled;
    if (hwnd_) ::EnableWindow(hwnd_, enabled);
    Invalidate();
}

void Control32::SetText(std::string_view text) {
    if (!alive_) return;
    text_ = Wide(text);
    // The edit control sends EN_CHANGE for this, which reaches OnChange.
    if (hwnd_ && kind_ != ControlKind::PictureBox) ::SetWindowTextW(hwnd_, text_.c_str());
    ApplyAutoSize();
    Invalidate();
}

std::string Control32::Text() const {
    if (!alive_) return {};
    if (kind_ == ControlKind::TextBox && hwnd_) return Utf8(WindowText(hwnd_));
    return Utf8(text_);
}

void Control32::SetFont(const Font& font) {
    if (!alive_) return;
    fontSpec_ = font;
    const HFONT made = MakeFont(font, window_.Fit().scale);
    if (hwnd_) ::SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(made), TRUE);
    if (font_) ::DeleteObject(font_);
    font_ = made;
    ApplyAutoSize();
    Invalidate();
}

void Control32::SetForeColour(Colour colour) { Restyle(fore_, colour); }

void Control32::SetBackColour(Colour colour) {
    if (!alive_) return;
    back_ = colour;
    if (backBrush_) {
        ::DeleteObject(backBrush_);
        backBrush_ = nullptr;
    }
    if (kind_ == ControlKind::PictureBox) {
        RedrawSurface();
        return;
    }
    Invalidate();
}

void Control32::SetOpaque(bool opaque) { Restyle(opaque_, opaque); }

void Control32::SetAlignment(Alignment alignment) { Restyle(alignment_, alignment); }

void Control32::SetVerticalAlignment(VerticalAlignment alignment) { Restyle(vertical_, alignment); }

void Control32::SetWordWrap(bool wrap) { Restyle(wrap_, wrap); }

void Control32::SetBorder(bool border) {
    if (!alive_) return;
    border_ = border;
    ApplyAutoSize();
    Invalidate();
}

int Control32::TextWidth() const {
    if (!alive_ || !font_) return 0;
    const HDC dc = ::GetDC(nullptr);
    const HGDIOBJ old = ::SelectObject(dc, font_);
    SIZE size{};
    ::GetTextExtentPoint32W(dc, text_.c_str(), static_cast<int>(text_.size()), &size);
    ::SelectObject(dc, old);
    ::ReleaseDC(nullptr, dc);
    return ToTwips(size.cx, window_.Fit().scale);
}

void Control32::SetAutoSize(bool autoSize) {
    if (!alive_) return;
    autoSize_ = autoSize;
    ApplyAutoSize();
}

void Control32::ApplyAutoSize() {
    if (!autoSize_ || kind_ != ControlKind::Label || !font_) return;
    // Sized to its text in whole pixels of its font, its top left kept; the design size
    // follows, so the twips it reports are those pixels'.
    const HDC dc = ::GetDC(nullptr);
    const HGDIOBJ old = ::SelectObject(dc, font_);
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    RECT text{0, 0, 0, 0};
    if (!text_.empty())
        ::DrawTextW(dc, text_.c_str(), static_cast<int>(text_.size()), &text,
                    DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS);
    ::SelectObject(dc, old);
    ::ReleaseDC(nullptr, dc);
    const int frame = border_ ? 2 : 0;
    const int width = text.right - text.left + frame;
    const int height = std::max<int>(text.bottom - text.top, metrics.tmHeight) + frame;
    const double scale = window_.Fit().scale;
    Move(TwipRect{place_.left, place_.top, ToTwips(width, scale), ToTwips(height, scale)});
}

void Control32::SetPicture(const Picture& picture) {
    if (!alive_) return;
    picture_ = picture;
    if (kind_ == ControlKind::CommandButton && hwnd_) {
        // A picture button draws its own face, picture and caption together.
        LONG_PTR style = ::GetWindowLongPtrW(hwnd_, GWL_STYLE) & ~static_cast<LONG_PTR>(BS_TYPEMASK);
        style |= picture.IsNull() ? BS_PUSHBUTTON : BS_OWNERDRAW;
        ::SetWindowLongPtrW(hwnd_, GWL_STYLE, style);
    }
    if (kind_ == ControlKind::PictureBox) {
        RedrawSurface();
        return;
    }
    Invalidate();
}

void Control32::SetStretch(bool stretch) { Restyle(stretch_, stretch); }

void Control32::SetShape(ShapeKind kind) { Restyle(shape_, kind); }

void Control32::SetBorderColour(Colour colour) { Restyle(borderColour_, colour); }

void Control32::SetBorderWidth(int pixels) { Restyle(borderWidth_, std::max(0, pixels)); }

void Control32::SetFill(Colour top, Colour bottom) {
    if (!alive_) return;
    filled_ = true;
    fillTop_ = top;
    fillBottom_ = bottom;
    Invalidate();
}

void Control32::SetRange(int minimum, int maximum) {
    if (!alive_) return;
    minimum_ = minimum;
    maximum_ = maximum;
    value_ = std::clamp(value_, minimum_, std::max(minimum_, maximum_));
    if (kind_ == ControlKind::ProgressBar && hwnd_) {
        ::SendMessageW(hwnd_, PBM_SETRANGE32, static_cast<WPARAM>(minimum), maximum);
        ::SendMessageW(hwnd_, PBM_SETPOS, static_cast<WPARAM>(value_), 0);
    }
}

void Control32::SetValue(int value) {
    if (!alive_) return;
    value_ = std::clamp(value, minimum_, std::max(minimum_, maximum_));
    if (kind_ == ControlKind::ProgressBar && hwnd_) ::SendMessageW(hwnd_, PBM_SETPOS, static_cast<WPARAM>(value_), 0);
}

int Control32::Value() const {
    if (!alive_) return 0;
    if (kind_ == ControlKind::ProgressBar && hwnd_) return static_cast<int>(::SendMessageW(hwnd_, PBM_GETPOS, 0, 0));
    return value_;
}

void Control32::OnClick(std::function<void()> action) {
    if (!alive_) return;
    onClick_ = std::move(action);
}

void Control32::OnChange(std::function<void()> action) {
    if (!alive_) return;
    onChange_ = std::move(action);
}

void Control32::Refresh() {
    if (!alive_ || !hwnd_) return;
    ::RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void Control32::ScrollContents(int dx, int dy) {
    if (!alive_ || kind_ != ControlKind::PictureBox || !surfaceDC_ || (dx == 0 && dy == 0)) return;
    // What was drawn moves with the box's pixels, so a later full paint shows the same; the
    // strip uncovered gets the back colour and the box's picture.
    const HDC copy = ::CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    const HBITMAP before = CreateSurfaceBitmap(surfaceWidth_, surfaceHeight_, &bits);
    const HGDIOBJ old = ::SelectObject(copy, before);
    ::BitBlt(copy, 0, 0, surfaceWidth_, surfaceHeight_, surfaceDC_, 0, 0, SRCCOPY);
    const RECT all{0, 0, surfaceWidth_, surfaceHeight_};
    FillColour(surfaceDC_, all, back_);
    if (!picture_.IsNull()) DrawPicture(surfaceDC_, picture_, RECT{0, 0, picture_.Width(), picture_.Height()});
    ::BitBlt(surfaceDC_, dx, dy, surfaceWidth_, surfaceHeight_, copy, 0, 0, SRCCOPY);
    ::SelectObject(copy, old);
    ::DeleteObject(before);
    ::DeleteDC(copy);
    // The controls inside move with it, by whole pixels.
    const double scale = window_.Fit().scale;
    for (const auto& control : window_.controls_) {
        if (control->container_ != this) continue;
        const PixelRect was = control->Pixels();
        control->place_.left = ToTwips(was.x + dx, scale);
        control->place_.top = ToTwips(was.y + dy, scale);
        if (control->hwnd_) {
            const PixelRect p = control->Pixels();
            ::MoveWindow(control->hwnd_, p.x, p.y, p.width, p.height, FALSE);
        }
    }
    // The screen's pixels move too; only the strip uncovered is painted again.
    ::ScrollWindowEx(hwnd_, dx, dy, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE);
}

void Control32::PaintBox(HDC dc, const RECT& area) const {
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    if (width <= 0 || height <= 0) return;
    // The surface first, then the drawn controls inside the box over it, shapes under the rest,
    // through a buffer: the GDI calls' drawing stays untouched in the surface.
    const HDC buffer = ::CreateCompatibleDC(dc);
    const HBITMAP bitmap = ::CreateCompatibleBitmap(dc, width, height);
    const HGDIOBJ old = ::SelectObject(buffer, bitmap);
    ::BitBlt(buffer, 0, 0, width, height, surfaceDC_, area.left, area.top, SRCCOPY);
    ::SetViewportOrgEx(buffer, -area.left, -area.top, nullptr);
    for (const bool shapes : {true, false}) {
        for (const auto& control : window_.controls_) {
            if (control->container_ != this || !control->Drawn() || !control->Shown() ||
                (control->Kind() == ControlKind::Shape) != shapes)
                continue;
            const RECT place = ToRect(control->Pixels());
            RECT overlap{};
            if (::IntersectRect(&overlap, &place, &area)) control->Paint(buffer);
        }
    }
    ::SetViewportOrgEx(buffer, 0, 0, nullptr);
    ::BitBlt(dc, area.left, area.top, width, height, buffer, 0, 0, SRCCOPY);
    ::SelectObject(buffer, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(buffer);
}

LRESULT Control32::ColourChild(HDC dc) {
    ::SetTextColor(dc, ColourRef(fore_));
    ::SetBkColor(dc, ColourRef(back_));
    if (!backBrush_) backBrush_ = ::CreateSolidBrush(ColourRef(back_));
    return reinterpret_cast<LRESULT>(backBrush_);
}

void Control32::ResizeSurface(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    if (surface_ && width == surfaceWidth_ && height == surfaceHeight_) return;
    void* bits = nullptr;
    const HBITMAP made = CreateSurfaceBitmap(width, height, &bits);
    if (!made) return;
    if (!surfaceDC_) {
        surfaceDC_ = ::CreateCompatibleDC(nullptr);
        surfaceOld_ = ::SelectObject(surfaceDC_, made);
        win32::RegisterWindowDC(hwnd_, surfaceDC_);
    } else {
        // What was drawn stays where it was; a larger surface is filled with the back colour.
        const HDC copy = ::CreateCompatibleDC(nullptr);
        const HGDIOBJ old = ::SelectObject(copy, made);
        const RECT all{0, 0, width, height};
        FillColour(copy, all, back_);
        ::BitBlt(copy, 0, 0, std::min(width, surfaceWidth_), std::min(height, surfaceHeight_), surfaceDC_, 0, 0,
                 SRCCOPY);
        ::SelectObject(copy, old);
        ::DeleteDC(copy);
        ::SelectObject(surfaceDC_, made);
        ::DeleteObject(surface_);
    }
    surface_ = made;
    const bool fresh = surfaceWidth_ == 0;
    surfaceWidth_ = width;
    surfaceHeight_ = height;
    if (fresh) RedrawSurface();
}

void Control32::RedrawSurface() {
    if (!surfaceDC_) return;
    const RECT all{0, 0, surfaceWidth_, surfaceHeight_};
    FillColour(surfaceDC_, all, back_);
    if (!picture_.IsNull()) DrawPicture(surfaceDC_, picture_, RECT{0, 0, picture_.Width(), picture_.Height()});
    ::InvalidateRect(hwnd_, nullptr, FALSE);
}

LRESULT Control32::Message(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        const HDC dc = ::BeginPaint(hwnd, &paint);
        if (surfaceDC_) PaintBox(dc, paint.rcPaint);
        ::EndPaint(hwnd, &paint);
        return 0;
    }
    case WM_PRINTCLIENT:
        if (surfaceDC_) PaintBox(reinterpret_cast<HDC>(wParam), RECT{0, 0, surfaceWidth_, surfaceHeight_});
        return 0;
    case WM_COMMAND:
    case WM_DRAWITEM:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        // From child windows inside the box: the window handles its controls' notices.
        if (window_.Hwnd()) return window_.Message(window_.Hwnd(), message, wParam, lParam);
        return ::DefWindowProcW(hwnd, message, wParam, lParam);
    default:
        return ::DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

void Control32::Paint(HDC dc) const {
    const PixelRect p = Pixels();
    RECT area = ToRect(p);
    if (p.width <= 0 || p.height <= 0) return;
    const int saved = ::SaveDC(dc);
    ::IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
    switch (kind_) {
    case ControlKind::Label: {
        if (opaque_) FillColour(dc, area, back_);
        if (border_) {
            Frame(dc, area, Rgb(0, 0, 0));
            ::InflateRect(&area, -1, -1);
        }
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, enabled_ ? ColourRef(fore_) : ::GetSysColor(COLOR_GRAYTEXT));
        const HGDIOBJ old = ::SelectObject(dc, font_);
        UINT format = DT_NOPREFIX | DT_EXPANDTABS;
        format |= alignment_ == Alignment::Right ? DT_RIGHT : alignment_ == Alignment::Center ? DT_CENTER : DT_LEFT;
        if (wrap_) format |= DT_WORDBREAK;
        if (vertical_ == VerticalAlignment::Center) {
            // The text's own height (wrapped as it will be), centred between top and bottom.
            RECT measured = area;
            ::DrawTextW(dc, text_.c_str(), static_cast<int>(text_.size()), &measured, format | DT_CALCRECT);
            const LONG shift = ((area.bottom - area.top) - (measured.bottom - measured.top)) / 2;
            area.top += shift;
            area.bottom += shift;
        }
        ::DrawTextW(dc, text_.c_str(), static_cast<int>(text_.size()), &area, format);
        ::SelectObject(dc, old);
        break;
    }
    case ControlKind::Image: {
        if (!picture_.IsNull()) {
            const RECT target =
                stretch_ ? area
                         : RECT{area.left, area.top,
                                area.left + static_cast<LONG>(std::lround(picture_.Width() * window_.Fit().scale)),
                                area.top + static_cast<LONG>(std::lround(picture_.Height() * window_.Fit().scale))};
            DrawPicture(dc, picture_, target);
        }
        if (border_) Frame(dc, area, Rgb(0, 0, 0));
        break;
    }
    case ControlKind::Shape: {
        // Corners of 10 design pixels' radius, and the border, on the window's scale, as the
        // Qt backend draws them.
        const double scale = window_.Fit().scale;
        const int diameter = shape_ == ShapeKind::RoundedRectangle ? static_cast<int>(std::lround(20 * scale)) : 0;
        const int borderWidth = borderWidth_ > 0 ? std::max(1, static_cast<int>(std::lround(borderWidth_ * scale))) : 0;
        if (filled_) {
            const HRGN region = diameter > 0 ? ::CreateRoundRectRgn(area.left, area.top, area.right + 1,
                                                                    area.bottom + 1, diameter, diameter)
                                             : ::CreateRectRgnIndirect(&area);
            // Regions are in device units: moved by the viewport of a buffer painting a part.
            POINT origin{};
            ::GetViewportOrgEx(dc, &origin);
            ::OffsetRgn(region, origin.x, origin.y);
            ::ExtSelectClipRgn(dc, region, RGN_AND);
            Gradient(dc, area, fillTop_, fillBottom_);
            ::DeleteObject(region);
            ::RestoreDC(dc, saved);
            ::SaveDC(dc);
            ::IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
        }
        if (borderWidth > 0) {
            // The pen runs inside the shape's area, so all of a wide border shows.
            const HPEN pen = ::CreatePen(PS_INSIDEFRAME, borderWidth, ColourRef(borderColour_));
            const HGDIOBJ oldPen = ::SelectObject(dc, pen);
            const HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
            if (diameter > 0) {
                ::RoundRect(dc, area.left, area.top, area.right, area.bottom, diameter, diameter);
            } else {
                ::Rectangle(dc, area.left, area.top, area.right, area.bottom);
            }
            ::SelectObject(dc, oldBrush);
            ::SelectObject(dc, oldPen);
            ::DeleteObject(pen);
        }
        break;
    }
    default:
        break;
    }
    ::RestoreDC(dc, -1);
}

void Control32::DrawButton(const DRAWITEMSTRUCT& item) const {
    const HDC dc = item.hDC;
    RECT face = item.rcItem;
    const bool pressed = (item.itemState & ODS_SELECTED) != 0;
    const bool disabled = (item.itemState & ODS_DISABLED) != 0;
    FillColour(dc, face, back_);
    DrawPicture(dc, picture_, face);
    ::DrawEdge(dc, &face, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    RECT text = face;
    if (pressed) ::OffsetRect(&text, 1, 1);
    ::SetBkMode(dc, TRANSPARENT);
    const HGDIOBJ old = ::SelectObject(dc, font_);
    constexpr UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
    if (disabled) {
        // Embossed, so it reads on any picture: a light copy under the grey one.
        RECT shadow = text;
        ::OffsetRect(&shadow, 1, 1);
        ::SetTextColor(dc, ::GetSysColor(COLOR_BTNHIGHLIGHT));
        ::DrawTextW(dc, text_.c_str(), static_cast<int>(text_.size()), &shadow, format);
        ::SetTextColor(dc, ::GetSysColor(COLOR_GRAYTEXT));
    } else {
        ::SetTextColor(dc, ColourRef(fore_));
    }
    ::DrawTextW(dc, text_.c_str(), static_cast<int>(text_.size()), &text, format);
    ::SelectObject(dc, old);
    if ((item.itemState & ODS_FOCUS) != 0) {
        RECT focus = face;
        ::InflateRect(&focus, -4, -4);
        ::DrawFocusRect(dc, &focus);
    }
}

Control32* ControlOf(const Control& control) { return dynamic_cast<Control32*>(control.Peer()); }

Native* NativeOfForm(const Form& form) {
    const auto* peer = dynamic_cast<const Peer32*>(form.Peer());
    return peer ? peer->Window() : nullptr;
}

}  // namespace

win32::HWND ControlWindow(const Control& control) {
    const Control32* c = ControlOf(control);
    return c ? c->Hwnd() : nullptr;
}

PixelRect ControlPixels(const Control& control) {
    const Control32* c = ControlOf(control);
    return c ? c->Pixels() : PixelRect{};
}

namespace {
LOGFONTW FontOf(const Control& control) {
    LOGFONTW font{};
    const Control32* c = ControlOf(control);
    if (c && c->FontHandle()) ::GetObjectW(c->FontHandle(), sizeof font, &font);
    return font;
}
}  // namespace

int FontHeight(const Control& control) { return FontOf(control).lfHeight; }
std::string FontFamily(const Control& control) { return Utf8(FontOf(control).lfFaceName); }
int FontWeight(const Control& control) { return FontOf(control).lfWeight; }

DesignFit WindowFit(const Form& form) {
    const Native* native = NativeOfForm(form);
    return native ? native->Fit() : DesignFit{};
}

bool HandCursorAt(const Form& form, int x, int y) {
    const Native* native = NativeOfForm(form);
    const Control32* target = native ? native->ClickTarget(x, y) : nullptr;
    return target && target->ClickAction();
}

void PaintPart(const Form& form, win32::HDC dc, int left, int top, int right, int bottom) {
    if (const Native* native = NativeOfForm(form)) native->PaintPart(dc, RECT{left, top, right, bottom});
}

int ClosedWindowsLeft() {
    return static_cast<int>(std::count_if(AllNatives().begin(), AllNatives().end(),
                                          [](const Native* n) { return n->Dead(); }));
}

}  // namespace qf::win32ui

namespace qf {

std::unique_ptr<FormPeer> CreateFormPeer(Form& form, const FormStyle& style) {
    win32ui::NoteGuiThread();
    return std::make_unique<win32ui::Peer32>(new win32ui::Native(form, style));
}

void BeginScreenMove() { ++win32ui::screenMoves; }

void EndScreenMove() {
    if (win32ui::screenMoves == 0 || --win32ui::screenMoves > 0) return;
    // The next screen has painted by now (ShowFirst paints at once): the old ones may go.
    std::vector<win32ui::Native*> held;
    held.swap(win32ui::HeldScreens());
    for (win32ui::Native* window : held) window->DestroyLater();
}

}  // namespace qf
