#include "platform/ui/design_fit.h"

#include <algorithm>
#include <cmath>

namespace qf {
namespace {

// The nearest whole number, halves away from zero, as std::lround gives it, without its
// library call: moving controls convert a few hundred places on every tick, and the call was
// a tenth of the instructions an open credits window ran.
int Nearest(double value) {
    // Outside the range of places (or not a number), the library decides as before.
    if (!(std::fabs(value) < 1e9)) return static_cast<int>(std::lround(value));
    const auto whole = static_cast<long long>(value);        // toward zero
    const double rest = value - static_cast<double>(whole);  // exact
    return static_cast<int>(whole + (rest >= 0.5 ? 1 : 0) - (rest <= -0.5 ? 1 : 0));
}

}  // namespace

int ToPixels(int twips, double scale) {
    return Nearest(twips * scale / kTwipsPerPixel);
}

int ToTwips(int pixels, double scale) {
    return Nearest(pixels * kTwipsPerPixel / scale);
}

DesignFit FitDesign(int designWidth, int designHeight, int screenWidth, int screenHeight) {
    if (designWidth <= 0 || designHeight <= 0 || screenWidth <= 0 || screenHeight <= 0) return {};
    const double scale =
        std::min(static_cast<double>(screenWidth) * kTwipsPerPixel / designWidth,
                 static_cast<double>(screenHeight) * kTwipsPerPixel / designHeight);
    return {scale, (screenWidth - ToPixels(designWidth, scale)) / 2,
            (screenHeight - ToPixels(designHeight, scale)) / 2};
}

PixelRect ToPixelRect(const DesignFit& fit, int left, int top, int width, int height) {
    const int x = fit.originX + ToPixels(left, fit.scale);
    const int y = fit.originY + ToPixels(top, fit.scale);
    const int right = fit.originX + ToPixels(left + width, fit.scale);
    const int bottom = fit.originY + ToPixels(top + height, fit.scale);
    return {x, y, right - x, bottom - y};
}

}  // namespace qf
