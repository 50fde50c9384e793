#pragma once
// What a backend gives each control: one object per control of an opening, owned by its
// window, with the properties of every control kind. A kind ignores what it does not have
// (a label has no picture); the handles of controls.h expose only each kind's own.
//
// Positions and sizes are design values in twips; the backend places the control on the
// window's scale (units: 15 twips a pixel at scale 1). Text is UTF-8.
#include <functional>
#include <string>
#include <string_view>

#include "platform/ui/colour.h"
#include "platform/ui/font.h"
#include "platform/ui/picture.h"
#include "platform/win32/win_types.h"

namespace qf {

enum class ControlKind {
    Label,          // text; clickable when given an action
    Image,          // a picture, stretched or at its size; clickable (a hot spot without one)
    PictureBox,     // a surface of its own that GDI calls draw into through its handle
    CommandButton,  // a push button, with a caption or a picture
    Shape,          // a rectangle or rounded rectangle, bordered and filled
    TextBox,        // a one-line edit box; the windows use it hidden, to hold a value
    ProgressBar,    // the platform's progress bar
};

enum class Alignment { Left, Right, Center };
// Where a label's text sits between its top and bottom edges.
enum class VerticalAlignment { Top, Center };

enum class ShapeKind { Rectangle, RoundedRectangle };

struct TwipRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const TwipRect&) const = default;
};

class ControlPeer {
public:
    virtual ~ControlPeer() = default;

    virtual ControlKind Kind() const = 0;
    virtual const std::string& Name() const = 0;
    // False once the window's controls are gone (the window closed): every call then does
    // nothing and every query answers its default.
    virtual bool Alive() const = 0;

    virtual void Move(const TwipRect& rect) = 0;
    virtual TwipRect Place() const = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual bool Visible() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual bool Enabled() const = 0;

    // Caption of a label or button, text of a text box.
    virtual void SetText(std::string_view text) = 0;
    virtual std::string Text() const = 0;
    virtual void SetFont(const Font& font) = 0;
    virtual void SetForeColour(Colour colour) = 0;
    virtual void SetBackColour(Colour colour) = 0;
    // False: the control's background is not painted (what lies under it shows through).
    virtual void SetOpaque(bool opaque) = 0;
    virtual void SetAlignment(Alignment alignment) = 0;
    // A label's text at its top (the default) or centred between its top and bottom.
    virtual void SetVerticalAlignment(VerticalAlignment alignment) = 0;
    virtual void SetWordWrap(bool wrap) = 0;
    // A single-line border around the control (a label's or image's "fixed single").
    virtual void SetBorder(bool border) = 0;
    // The width its text takes in its font, in twips at the window's design scale (a label
    // sized to its caption).
    virtual int TextWidth() const = 0;
    // Label: sizes itself to its caption in its font (whole pixels), keeping its top left, now
    // and whenever its caption or font changes; Place() reports the size it took, in twips.
    virtual void SetAutoSize(bool autoSize) = 0;

    // Image, picture box, graphical button: the picture shown (null: none). An image
    // stretches it to its size when told to, else shows it at its size from the top left.
    virtual void SetPicture(const Picture& picture) = 0;
    virtual void SetStretch(bool stretch) = 0;

    // Shape.
    virtual void SetShape(ShapeKind kind) = 0;
    virtual void SetBorderColour(Colour colour) = 0;
    virtual void SetBorderWidth(int pixels) = 0;
    // Filled from |top| at its top edge to |bottom| at its bottom edge (equal: a solid fill).
    virtual void SetFill(Colour top, Colour bottom) = 0;

    // Progress bar.
    virtual void SetRange(int minimum, int maximum) = 0;
    virtual void SetValue(int value) = 0;
    virtual int Value() const = 0;

    // A left click released inside the control (and a button's keyboard press). A label or
    // image shows the hand cursor exactly while it has an action.
    virtual void OnClick(std::function<void()> action) = 0;
    // A text box's text changed, by the program or the user.
    virtual void OnChange(std::function<void()> action) = 0;

    // Picture box: its window handle and its own device context (win32 names), valid while
    // the control lives, and an immediate redraw of what was drawn into it.
    virtual win32::HWND WindowHandle() const = 0;
    virtual win32::HDC DeviceContext() const = 0;
    virtual void Refresh() = 0;
    // Picture box: moves what it shows and the controls inside it by |dx|, |dy| pixels and
    // repaints only the strip uncovered, for contents that all move together (the controls'
    // design places are left for the caller to set to where they now are).
    virtual void ScrollContents(int dx, int dy) = 0;
};

}  // namespace qf
