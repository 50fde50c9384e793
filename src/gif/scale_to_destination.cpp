#include "gif/scale_to_destination.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace qf {
namespace {

// Every step's result is checked: a step whose result does not fit ends the calculation,
// changing nothing itself, while the steps before it stand.

bool Fits(double v) {
    return std::isfinite(v) && v >= std::numeric_limits<std::int32_t>::min() &&
           v <= std::numeric_limits<std::int32_t>::max();
}

std::optional<std::int32_t> Int(double v) {
    std::int32_t out;
    if (!IntOf(v, out)) return std::nullopt;
    return out;
}

std::optional<std::int32_t> Near(double v) {
    std::int32_t out;
    if (!NearOf(v, out)) return std::nullopt;
    return out;
}

std::optional<std::int32_t> Checked(std::int64_t v) {
    if (!Fits(static_cast<double>(v))) return std::nullopt;
    return static_cast<std::int32_t>(v);
}

std::optional<std::int32_t> Add(std::int32_t a, std::int64_t b) {
    return Checked(std::int64_t{a} + b);
}

// Integer halving truncates toward zero.
std::int64_t Half(std::int64_t v) {
    return v / 2;
}

std::optional<float> Ratio(std::int32_t extent, std::int32_t imageExtent) {
    if (imageExtent == 0) return std::nullopt;
    return static_cast<float>(static_cast<double>(extent) / static_cast<double>(imageExtent));
}

// Stores a step's result; false (and |target| untouched) when the step failed.
template <typename T>
[[nodiscard]] bool Assign(T& target, const std::optional<T>& result) {
    if (!result) return false;
    target = *result;
    return true;
}

// Actual size: the frame at its own place (or the image), cut to the rectangle.
bool ScaleActualSize(const GifTables& image, const FrameInfo* f, std::int32_t& X,
                     std::int32_t& Y, std::int32_t& CX, std::int32_t& CY, std::int32_t Mode) {
    if (Mode == kModeCentre) {
        if (image.Width < CX) {
            if (!Assign(X, Add(X, Half(std::int64_t{CX} - image.Width)))) return false;
            CX = image.Width;
        }
        if (image.Height < CY) {
            if (!Assign(Y, Add(Y, Half(std::int64_t{CY} - image.Height)))) return false;
            CY = image.Height;
        }
    }
    if (f == nullptr) {
        CX = std::min(CX, image.Width);
        CY = std::min(CY, image.Height);
        return true;
    }
    if (std::int64_t{f->Left} + f->Width > CX) {
        if (!Assign(CX, Checked(std::int64_t{CX} - f->Left))) return false;
    } else {
        CX = f->Width;
    }
    if (!Assign(X, Add(X, f->Left))) return false;
    if (std::int64_t{f->Top} + f->Height > CY) {
        if (!Assign(CY, Checked(std::int64_t{CY} - f->Top))) return false;
    } else {
        CY = f->Height;
    }
    return Assign(Y, Add(Y, f->Top));
}

// The scaled modes: ratios of the rectangle to the image, then the frame (or the image) at
// those ratios.
bool ScaleByRatio(const GifTables& image, const FrameInfo* f, std::int32_t& X, std::int32_t& Y,
                  std::int32_t& CX, std::int32_t& CY, std::int32_t Mode, float& xRatio,
                  float& yRatio) {
    const std::int32_t m = Mode & ~kModeCentre;
    if (!Assign(xRatio, Ratio(CX, image.Width))) return false;
    if (!Assign(yRatio, Ratio(CY, image.Height))) return false;
    if (m == kModeStretch) return true;  // the frame is stretched over the whole rectangle
    if (m == kModeShrinkToFit && xRatio > 1.0f && yRatio > 1.0f) {
        xRatio = yRatio = 1.0f;
    } else if (xRatio <= yRatio) {
        yRatio = xRatio;
    } else {
        xRatio = yRatio;
    }
    const double xr = xRatio;
    const double yr = yRatio;
    if (Mode & kModeCentre) {
        const auto width = Int(xr * image.Width);
        if (!width || !Assign(X, Add(X, Half(std::int64_t{CX} - *width)))) return false;
        const auto height = Int(yr * image.Height);
        if (!height || !Assign(Y, Add(Y, Half(std::int64_t{CY} - *height)))) return false;
    }
    if (f == nullptr) {
        return Assign(CX, Near(xr * image.Width)) && Assign(CY, Near(yr * image.Height));
    }
    const auto left = Int(xr * f->Left);
    if (!left || !Assign(X, Add(X, *left))) return false;
    const auto top = Int(yr * f->Top);
    if (!top || !Assign(Y, Add(Y, *top))) return false;
    return Assign(CX, Int(xr * f->Width)) && Assign(CY, Int(yr * f->Height));
}

}  // namespace

bool IntOf(double v, std::int32_t& out) {
    const double floored = std::floor(v);
    if (!Fits(floored)) return false;
    out = static_cast<std::int32_t>(floored);
    return true;
}

bool NearOf(double v, std::int32_t& out) {
    double r = std::floor(v);
    const double fraction = v - r;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(r, 2.0) != 0.0)) r += 1.0;
    if (!Fits(r)) return false;
    out = static_cast<std::int32_t>(r);
    return true;
}

void ScaleToDestination(const GifTables& image, std::int32_t index, std::int32_t& X,
                        std::int32_t& Y, std::int32_t& CX, std::int32_t& CY, std::int32_t Mode,
                        float& xRatio, float& yRatio) {
    if (image.Frames.empty()) return;
    if (index < 0 || index > image.FrameCount()) index = 0;
    const FrameInfo* f = index == 0 ? nullptr : &image.Frames[static_cast<std::size_t>(index - 1)];
    if ((Mode & ~kModeCentre) == kModeActualSize) {
        xRatio = yRatio = 1.0f;
        // A failed step leaves the values as the steps before it made them.
        (void)ScaleActualSize(image, f, X, Y, CX, CY, Mode);
    } else {
        (void)ScaleByRatio(image, f, X, Y, CX, CY, Mode, xRatio, yRatio);
    }
}

}  // namespace qf
