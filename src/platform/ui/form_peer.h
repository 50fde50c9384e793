#pragma once
// What a backend gives a window: the top-level window of one opening and the controls in it.
// The form (form.h) owns one peer per opening and drops it when the window closes; the backend
// keeps the native window as long as it must (a full screen stays under the next one until
// that one has painted) and deletes it afterwards.
#include <memory>
#include <string_view>

#include "platform/ui/control_peer.h"
#include "platform/ui/picture.h"

namespace qf {

class Form;

struct FormStyle {
    enum class Kind {
        FullScreen,  // maximized, no border or title bar; its design scaled to fit the screen
        Secondary,   // non-modal, on top of the current full screen, no owner; a tool window
    };
    Kind kind = Kind::Secondary;
    // The extent of a full screen's design, in twips: the whole of it is scaled to fit the
    // screen, centred. Zero: shown at its design size from the top left.
    int designWidthTwips = 0;
    int designHeightTwips = 0;
    // Whether the window has a taskbar button (a full screen of the design may have none).
    bool inTaskbar = true;
    // A secondary window with a taskbar button of its own: a window of the desktop rather
    // than a tool window kept over the others.
    bool ownTaskbarButton = false;
    // A secondary window's title bar also has a maximise box.
    bool maximizeButton = false;
    // A secondary window keeps its design size: the user cannot resize it.
    bool fixedSize = false;
    // Where a secondary window first appears: its outer top left at |leftTwips|, |topTwips|
    // of the screen when |placed|, else where the window system puts new windows.
    bool placed = false;
    int leftTwips = 0;
    int topTwips = 0;
    // Whether a secondary window has a border and a title bar (false: it is only its client
    // area).
    bool titleBar = true;
    // A secondary window that first appears centred on the screen.
    bool centred = false;
};

class FormPeer {
public:
    virtual ~FormPeer() = default;

    // Creates a control of |kind| in this window, with the backend's defaults. The backend
    // owns it until the native window is deleted (never while one of its handlers runs); from
    // Destroy() on it answers Alive() false.
    virtual std::weak_ptr<ControlPeer> AddControl(ControlKind kind, std::string_view name) = 0;
    // The same, inside |container| (a picture box of this window): placed in its coordinates,
    // clipped by it, above it, and shown and hidden with it.
    virtual std::weak_ptr<ControlPeer> AddControlIn(const ControlPeer& container, ControlKind kind,
                                                    std::string_view name) = 0;

    // The first showing of this opening; |over|, when given, is the window this one is kept
    // above (shown only once that one is on the screen).
    virtual void ShowFirst(const FormPeer* over) = 0;
    // Shows, raises and activates an opened window.
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool Visible() const = 0;
    // The window closes: its controls die now (every control peer answers Alive() false) and
    // the native window goes as soon as the backend may delete it.
    virtual void Destroy() = 0;

    virtual void SetCaption(std::string_view caption) = 0;
    virtual void SetIcon(const Picture& icon) = 0;
    // The window's own picture, drawn at its size from the top left under the controls.
    virtual void SetPicture(const Picture& picture) = 0;
    virtual void SetBackColour(Colour colour) = 0;
    // The client area of a window shown at its design size, in twips.
    virtual void SetClientSize(int widthTwips, int heightTwips) = 0;
    // The outer width of the window (frame included), in twips of its design: for a full
    // screen, from its design's left edge to the screen's right edge.
    virtual int OuterWidthTwips() const = 0;
    // The scale its design is shown at (1 for windows at their design size).
    virtual double DesignScale() const = 0;
    // The window's handle in the win32 names (the owner of its message boxes and GDI calls).
    virtual win32::HWND WindowHandle() const = 0;
};

// Moving between full screens (WindowSet::Navigate): the backend may keep a closed full
// screen's window on the screen until the next one has painted over it.
void BeginScreenMove();
void EndScreenMove();

// Provided by the backend the program links (the Qt one on Linux, the Win32 one on Windows).
std::unique_ptr<FormPeer> CreateFormPeer(Form& form, const FormStyle& style);

}  // namespace qf
