#pragma once
// Controls are designed in twips and placed at absolute positions. A full screen shows its
// whole design scaled to fit the screen, centred: every control in it is placed at
//     pixel = origin + round(twips × scale / 15)
// and its right and bottom edges are mapped the same way, so controls that touch in the
// design touch on the screen. Other windows have scale 1 and origin 0: 15 twips a pixel.
// Both backends place controls by these rules.
namespace qf {

inline constexpr int kTwipsPerPixel = 15;

// Twips to pixels on |scale|, rounded to the nearest pixel.
int ToPixels(int twips, double scale = 1.0);
int ToTwips(int pixels, double scale = 1.0);

struct DesignFit {
    double scale = 1.0;
    int originX = 0;
    int originY = 0;
};

// How a design of |designWidth| x |designHeight| twips fits a screen (or work area) of
// |screenWidth| x |screenHeight| pixels: the largest uniform scale that shows all of it,
// centred. A design or screen without area gives scale 1 at the origin.
DesignFit FitDesign(int designWidth, int designHeight, int screenWidth, int screenHeight);

// A design rectangle in pixels of its window (origin included).
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};
PixelRect ToPixelRect(const DesignFit& fit, int left, int top, int width, int height);

}  // namespace qf
