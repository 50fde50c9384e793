#pragma once
// The Win32 backend's own view of its windows, for its tests: what the system does not say of
// the controls the window draws itself (labels, images, shapes have no window of their own).
// No <windows.h> here: handles are the win32:: names.
#include <string>

#include "platform/form.h"
#include "platform/ui/controls.h"
#include "platform/ui/design_fit.h"
#include "platform/win32/win_types.h"

namespace qf::win32ui {

// The control's own child window (picture box, button, text box, progress bar); null for the
// controls the window draws, and once the control is dead.
win32::HWND ControlWindow(const Control& control);
// Where the control lies in its window's client area, in pixels; empty once dead.
PixelRect ControlPixels(const Control& control);
// The height of the font the control writes with (a negative value: the character height in
// pixels, as CreateFontW takes it), and its weight; 0 when it has none.
int FontHeight(const Control& control);
std::string FontFamily(const Control& control);
int FontWeight(const Control& control);
// How the open window fits its design on the screen; scale 1 at the origin when closed.
DesignFit WindowFit(const Form& form);
// Whether the pointer over client point (x, y) of the window shows the hand (an action under it).
bool HandCursorAt(const Form& form, int x, int y);
// Paints the part (left, top)-(right, bottom) of the window's client area into |dc| at the
// same place, as a repaint of that part does (WM_PRINTCLIENT paints all of it).
void PaintPart(const Form& form, win32::HDC dc, int left, int top, int right, int bottom);
// Native windows of closed forms not destroyed yet (held on the screen or waiting for their
// handlers to return).
int ClosedWindowsLeft();

}  // namespace qf::win32ui
