#pragma once
// Controls are designed in twips (1/1440 inch) and placed at absolute positions. The design
// values are kept on the widget, so that steps of a few twips (a marquee's 100) add up exactly
// instead of drifting with each rounding to whole pixels.
class QWidget;

namespace qf {

inline constexpr int kTwipsPerPixel = 15;

int TwipsToPixels(int twips);

// Places a control (or sizes a top-level window's client area) in twips.
void PlaceTwips(QWidget* widget, int left, int top, int width, int height);
void SetLeftTwips(QWidget* widget, int left);
void SetTopTwips(QWidget* widget, int top);
void ResizeTwips(QWidget* widget, int width, int height);

// Design values as last set; a widget never placed in twips reports its pixels × 15.
int LeftTwips(const QWidget* widget);
int TopTwips(const QWidget* widget);
int WidthTwips(const QWidget* widget);
int HeightTwips(const QWidget* widget);

// The outer width of a top-level window (frame included), in twips.
int OuterWidthTwips(const QWidget* window);

}  // namespace qf
