// A window of ours: one top-level HWND of our own class. Labels, images and shapes are drawn
// by the window itself, in their order of creation, so that a label without a back colour
// shows what lies under it (a child window cannot).
// Our own headers first: <windows.h>, which the backend's bring, defines macros of their names.
#include "platform/win32/timers.h"

#include "platform/ui_win32/gdi_paint.h"
#include "platform/ui_win32/win32_window.h"

#include <commctrl.h>

#include <cstdint>

namespace qf::win32ui {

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

std::wstring WindowText(HWND hwnd) {
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(::GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

int screenMoves = 0;
std::vector<Native*>& HeldScreens() {
    static std::vector<Native*> held;
    return held;
}
std::vector<Native*>& AllNatives() {
    static std::vector<Native*> all;
    return all;
}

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
    // Only the area to repaint: a moving line of text repaints a strip, not the window.
    PaintThroughBuffer(dc, area, [&](HDC buffer) { PaintAll(buffer, area); });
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

}  // namespace qf::win32ui
