#pragma once
// The Qt widgets behind the control layer, for the Qt backend's own code (message boxes owned
// by a window, the program's start) and for tests that look at what the windows show.
#include <QWidget>

#include "platform/form.h"
#include "platform/ui/controls.h"

namespace qf {

// The widget of a control; null once its window has closed.
QWidget* NativeWidget(const Control& control);
template <class W>
W* Native(const Control& control) {
    return qobject_cast<W*>(NativeWidget(control));
}
// The top-level widget of a window's current opening; null when the window is closed.
QWidget* NativeWindow(const Form& form);
QWidget* NativeWindow(const Form* form);

// The hand-over between full screens: a closed full screen's window is kept on the screen,
// inert, until the next one has painted over it.
bool ScreenHandOverHolding();
// Runs the deferred deletions of closed windows now (tests).
void DeleteClosedWindows();

}  // namespace qf
