// The controls of a window: buttons, text boxes, progress bars and picture boxes are child
// windows; labels, images and shapes are drawn by their window (or by the picture box they lie
// in).
// Our own headers first: <windows.h>, which the backend's bring, defines macros of their names.
#include "platform/win32/windows/window_dc.h"

#include "platform/ui_win32/gdi_paint.h"
#include "platform/ui_win32/win32_window.h"

#include <commctrl.h>

#include <cstdint>

namespace qf::win32ui {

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

// Children of a picture box take only the window's scale, not its offsets, so their pixels are
// relative to the box's top left corner.
PixelRect Control32::Pixels() const {
    // Inside a picture box: in its coordinates, on the window's scale.
    const DesignFit fit = container_ ? DesignFit{window_.Fit().scale, 0, 0} : window_.Fit();
    return ToPixelRect(fit, place_.left, place_.top, place_.width, place_.height);
}

// A child window is wholly invalidated and erased. A drawn control has no window, so its pixel
// rectangle is invalidated in whatever paints it: the picture box holding it, or else the top
// window.
void Control32::Invalidate() const {
    if (hwnd_) {
        ::InvalidateRect(hwnd_, nullptr, TRUE);
        return;
    }
    const RECT area = ToRect(Pixels());
    ::InvalidateRect(container_ ? container_->Hwnd() : window_.Hwnd(), &area, FALSE);
}

void Control32::Move(const TwipRect& rect) {
    // After the control is no longer alive, every setter here returns before touching state or
    // handles.
    if (!alive_) return;
    // Pixels are compared before and after, because design rectangles that differ in twips can
    // round to the same pixels.
    const PixelRect before = Pixels();
    const TwipRect old = place_;
    place_ = rect;
    const PixelRect after = Pixels();
    // The same pixels (a line put where a scroll of its box already moved it): nothing to draw.
    if (before.x == after.x && before.y == after.y && before.width == after.width &&
        before.height == after.height)
        return;
    // The old rectangle is briefly put back so that Invalidate marks the area being left. Without
    // it, a drawn control would leave a stale copy behind.
    place_ = old;
    Invalidate();
    place_ = rect;
    // A picture box also gets a surface of its new pixel size, so its surface always matches its
    // client area one to one.
    if (hwnd_) {
        const PixelRect p = Pixels();
        ::MoveWindow(hwnd_, p.x, p.y, p.width, p.height, TRUE);
        if (kind_ == ControlKind::PictureBox) ResizeSurface(p.width, p.height);
    }
    Invalidate();
}

void Control32::SetVisible(bool visible) {
    // Asking for the current state again does nothing. SW_SHOWNA shows the child without
    // activating it.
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
    // A drawn label also reads enabled_ when painting, and turns grey when it is false.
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
    // A text box is read back from the edit control, because typing changes the control but not
    // text_.
    if (kind_ == ControlKind::TextBox && hwnd_) return Utf8(WindowText(hwnd_));
    return Utf8(text_);
}

// The font is made at the window's scale. The child gets the new font before the old one is
// deleted, so it never holds a deleted handle.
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
    // The cached brush is dropped so the next ColourChild call rebuilds it in the new colour.
    if (backBrush_) {
        ::DeleteObject(backBrush_);
        backBrush_ = nullptr;
    }
    // A picture box's surface is refilled with the colour and its picture, which wipes everything
    // drawn on it so far.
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
    // Kinds that never get a font (images, shapes, picture boxes, progress bars) report zero.
    if (!alive_ || !font_) return 0;
    const HDC dc = ::GetDC(nullptr);
    const HGDIOBJ old = ::SelectObject(dc, font_);
    SIZE size{};
    ::GetTextExtentPoint32W(dc, text_.c_str(), static_cast<int>(text_.size()), &size);
    ::SelectObject(dc, old);
    ::ReleaseDC(nullptr, dc);
    // The width is measured in screen pixels of the scaled font and turned back into twips at the
    // same scale.
    return ToTwips(size.cx, window_.Fit().scale);
}

void Control32::SetAutoSize(bool autoSize) {
    if (!alive_) return;
    autoSize_ = autoSize;
    ApplyAutoSize();
}

void Control32::ApplyAutoSize() {
    // Only a label sizes itself to its text, and only once the constructor has given it a font.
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
    // Frame draws a one-pixel line inside each edge, so a border adds two pixels to each
    // dimension.
    const int frame = border_ ? 2 : 0;
    const int width = text.right - text.left + frame;
    // Empty text measures 0 by 0, so the height falls back to the font's line height. For example,
    // text measuring 40 by 13 with tmHeight 16 and a border gives 42 by 18 pixels.
    const int height = std::max<int>(text.bottom - text.top, metrics.tmHeight) + frame;
    const double scale = window_.Fit().scale;
    // Going through Move invalidates both the old and the new area, and does nothing when the
    // pixels are unchanged.
    Move(TwipRect{place_.left, place_.top, ToTwips(width, scale), ToTwips(height, scale)});
}

void Control32::SetPicture(const Picture& picture) {
    if (!alive_) return;
    picture_ = picture;
    // Only the button type bits are replaced, so the other style bits (child, visible, tab stop)
    // survive.
    if (kind_ == ControlKind::CommandButton && hwnd_) {
        // A picture button draws its own face, picture and caption together.
        LONG_PTR style = ::GetWindowLongPtrW(hwnd_, GWL_STYLE) & ~static_cast<LONG_PTR>(BS_TYPEMASK);
        // An owner-drawn button sends WM_DRAWITEM to its parent instead of painting itself; a null
        // picture goes back to the plain push button.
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
    // The upper bound is never below the lower one, which std::clamp requires. With a range of 10
    // to 5, the value becomes 10.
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
    // A progress bar is asked for its own position rather than relying on value_.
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
    // The child window is repainted at once, not at the next WM_PAINT. Drawn controls have no
    // window and are skipped.
    if (!alive_ || !hwnd_) return;
    ::RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void Control32::ScrollContents(int dx, int dy) {
    // This acts only on a picture box that has a surface, and only when it actually moves.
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
    // Child positions are rebuilt from their current pixels plus the shift, so rounding never
    // makes them drift from the scrolled pixels.
    for (const auto& control : window_.controls_) {
        if (control->container_ != this) continue;
        const PixelRect was = control->Pixels();
        control->place_.left = ToTwips(was.x + dx, scale);
        control->place_.top = ToTwips(was.y + dy, scale);
        // The move does not repaint, because ScrollWindowEx below shifts the screen pixels and
        // child windows with them. Without SW_SCROLLCHILDREN it would not move the children, which
        // is why they are moved by hand here.
        if (control->hwnd_) {
            const PixelRect p = control->Pixels();
            ::MoveWindow(control->hwnd_, p.x, p.y, p.width, p.height, FALSE);
        }
    }
    // The screen's pixels move too; only the strip uncovered is painted again.
    ::ScrollWindowEx(hwnd_, dx, dy, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE);
}

void Control32::PaintBox(HDC dc, const RECT& area) const {
    // The surface first, then the drawn controls inside the box over it, shapes under the rest,
    // through a buffer: the GDI calls' drawing stays untouched in the surface.
    PaintThroughBuffer(dc, area, [&](HDC buffer) {
        ::BitBlt(buffer, area.left, area.top, area.right - area.left, area.bottom - area.top, surfaceDC_,
                 area.left, area.top, SRCCOPY);
        // There are two passes over the same list: shapes first, then everything else, so labels
        // and images stay on top of shapes.
        for (const bool shapes : {true, false}) {
            for (const auto& control : window_.controls_) {
                if (control->container_ != this || !control->Drawn() || !control->Shown() ||
                    (control->Kind() == ControlKind::Shape) != shapes)
                    continue;
                const RECT place = ToRect(control->Pixels());
                RECT overlap{};
                // Controls outside the area being painted are skipped.
                if (::IntersectRect(&overlap, &place, &area)) control->Paint(buffer);
            }
        }
    });
}

LRESULT Control32::ColourChild(HDC dc) {
    ::SetTextColor(dc, ColourRef(fore_));
    ::SetBkColor(dc, ColourRef(back_));
    // The brush is created on first use and kept until the back colour changes. It is returned for
    // the WM_CTLCOLOR messages, so the control's background uses it.
    if (!backBrush_) backBrush_ = ::CreateSolidBrush(ColourRef(back_));
    return reinterpret_cast<LRESULT>(backBrush_);
}

void Control32::ResizeSurface(int width, int height) {
    // A zero-sized box still gets a 1 by 1 bitmap, so surfaceDC_ always has something selected.
    width = std::max(1, width);
    height = std::max(1, height);
    if (surface_ && width == surfaceWidth_ && height == surfaceHeight_) return;
    void* bits = nullptr;
    const HBITMAP made = CreateSurfaceBitmap(width, height, &bits);
    // If the new bitmap cannot be made, the old surface and its size stay as they were.
    if (!made) return;
    // On first use, the DC's original bitmap is kept in surfaceOld_ so the destructor can select
    // it back.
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
    // surfaceWidth_ is zero only before the first surface exists. That first bitmap is painted
    // with the back colour and picture; later resizes keep what was drawn.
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
    // Erasing is skipped because WM_PAINT covers the whole update area from the surface, and an
    // erase first would flicker.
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
        // A print request copies the whole surface into the given DC, not just an update area.
        if (surfaceDC_) PaintBox(reinterpret_cast<HDC>(wParam), RECT{0, 0, surfaceWidth_, surfaceHeight_});
        return 0;
    // Children inside the box send their notices to the box, their parent. They are passed on to
    // the window with its own handle, so they are handled as they would be for the window's direct
    // children.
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
    // The check comes after ToRect, so nothing is drawn for an empty or negative size, and DC
    // state is not saved for it.
    if (p.width <= 0 || p.height <= 0) return;
    // Clipping and selections made below are undone by the final RestoreDC(-1).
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
            // For example, an area 100 pixels high holding text 30 high gives a shift of 35. Text
            // taller than the area gives a negative shift, moving it up.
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
            // Unstretched, the picture keeps its own size scaled by the window, anchored at the
            // top left. Stretched, it fills the control.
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
        // A diameter of 20 design pixels gives a corner radius of 10; at scale 1.5 that is 30
        // pixels.
        const int diameter = shape_ == ShapeKind::RoundedRectangle ? static_cast<int>(std::lround(20 * scale)) : 0;
        // A nonzero border never rounds away: width 1 at scale 0.4 gives lround 0, raised to 1.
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
            // The gradient is clipped to the rounded or plain region, so the corners outside it
            // stay untouched.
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
            // A hollow brush means only the outline is drawn, leaving the gradient inside visible.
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
    // The face is filled with the back colour and the picture is drawn over it before the edge, so
    // the edge stays visible above the picture.
    FillColour(dc, face, back_);
    DrawPicture(dc, picture_, face);
    ::DrawEdge(dc, &face, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    RECT text = face;
    // A pressed button's caption moves one pixel right and down, along with the sunken edge.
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
    // The focus rectangle sits 4 pixels inside the face, clear of the edge.
    if ((item.itemState & ODS_FOCUS) != 0) {
        RECT focus = face;
        ::InflateRect(&focus, -4, -4);
        ::DrawFocusRect(dc, &focus);
    }
}

}  // namespace qf::win32ui
