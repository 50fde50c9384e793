#include "platform/ui/design_fit.h"

#include <algorithm>
#include <cmath>

namespace qf {

int ToPixels(int twips, double scale) {
    return static_cast<int>(std::lround(twips * scale / kTwipsPerPixel));
}

int ToTwips(int pixels, double scale) {
    return static_cast<int>(std::lround(pixels * kTwipsPerPixel / scale));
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
