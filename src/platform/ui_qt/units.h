#pragma once
// The Qt backend's placement of controls. Controls are designed in twips (1/1440 inch) and placed at absolute positions. The design
// values are kept beside the widget, so that steps of a few twips (a marquee's 100) add up
// exactly instead of drifting with each rounding to whole pixels.
//
// A full screen shows its whole design scaled to fit the screen: its top-level widget carries
// a scale and an origin, and every control in it is placed at
//     pixel = origin + round(twips × scale / 15)
// (the origin only for the window's direct children, whose coordinates are the window's;
// the rules themselves are design_fit.h's).
// A control's right and bottom edges are mapped the same way, so controls that touch in the
// design touch on the screen. Other windows have scale 1 and origin 0: 15 twips a pixel.
#include <QSize>

#include "platform/ui/control_peer.h"
#include "platform/ui/design_fit.h"

class QWidget;

namespace qf {

int TwipsToPixels(int twips);

// Gives a top-level window its scale; call before its controls are placed.
void SetDesignFit(QWidget* window, const DesignFit& fit);
// The scale of the window that holds |widget| (1 for windows shown at their design size).
double DesignScale(const QWidget* widget);

// Places a control (or sizes a top-level window's client area) in twips.
void PlaceTwips(QWidget* widget, int left, int top, int width, int height);
void SetLeftTwips(QWidget* widget, int left);
void SetTopTwips(QWidget* widget, int top);
void ResizeTwips(QWidget* widget, int width, int height);

// The pixel top, in its parent, that a top of |topTwips| gives |widget|, and the pixel size
// that a size of |widthTwips| x |heightTwips| gives it at its place; neither moves it.
int TopPixelsFor(const QWidget* widget, int topTwips);
QSize PixelSizeFor(const QWidget* widget, int widthTwips, int heightTwips);

// Design values as last set; a widget never placed in twips reports its place in design units.
int LeftTwips(const QWidget* widget);
int TopTwips(const QWidget* widget);
int WidthTwips(const QWidget* widget);
int HeightTwips(const QWidget* widget);
// All four at once: what a moving control reads on every tick.
TwipRect PlaceTwipsOf(const QWidget* widget);

// The outer width of a top-level window (frame included), in twips of its design: for a full
// screen, the width from its design's left edge to the screen's right edge.
int OuterWidthTwips(const QWidget* window);

}  // namespace qf
