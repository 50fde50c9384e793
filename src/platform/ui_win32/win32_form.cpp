// The control layer's forms on the Win32 API (CreateFormPeer, the moves between full screens)
// and the backend's test access. The windows themselves are in native_window.cpp, their
// controls in control32.cpp.
#include "platform/ui_win32/win32_access.h"

#include "platform/ui_win32/win32_window.h"

namespace qf::win32ui {
namespace {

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
