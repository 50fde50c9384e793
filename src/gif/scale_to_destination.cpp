#include "gif/scale_to_destination.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qf {
namespace {

// A step whose result does not fit; it ends the calculation.
struct ScaleFailure {};

bool Fits(double v) {
    return std::isfinite(v) && v >= std::numeric_limits<std::int32_t>::min() &&
           v <= std::numeric_limits<std::int32_t>::max();
}

std::int32_t Int(double v) {
    std::int32_t out;
    if (!IntOf(v, out)) throw ScaleFailure{};
    return out;
}

std::int32_t Near(double v) {
    std::int32_t out;
    if (!NearOf(v, out)) throw ScaleFailure{};
    return out;
}

std::int32_t Checked(std::int64_t v) {
    if (!Fits(static_cast<double>(v))) throw ScaleFailure{};
    return static_cast<std::int32_t>(v);
}

std::int32_t Add(std::int32_t a, std::int64_t b) {
    return Checked(std::int64_t{a} + b);
}

// Integer halving truncates toward zero.
std::int64_t Half(std::int64_t v) {
    return v / 2;
}

float Ratio(std::int32_t extent, std::int32_t imageExtent) {
    if (imageExtent == 0) throw ScaleFailure{};
    return static_cast<float>(static_cast<double>(extent) / static_cast<double>(imageExtent));
}

void Scale(const GifTables& image, std::int32_t index, std::int32_t& X, std::int32_t& Y,
           std::int32_t& CX, std::int32_t& CY, std::int32_t Mode, float& xRatio, float& yRatio) {
    const std::int32_t m = Mode & ~kModeCentre;
    const FrameInfo* f = index == 0 ? nullptr : &image.Frames[static_cast<std::size_t>(index - 1)];
    if (m == kModeActualSize) {
        xRatio = yRatio = 1.0f;
        if (Mode == kModeCentre) {
            if (image.Width < CX) {
                X = Add(X, Half(std::int64_t{CX} - image.Width));
                CX = image.Width;
            }
            if (image.Height < CY) {
                Y = Add(Y, Half(std::int64_t{CY} - image.Height));
                CY = image.Height;
            }
        }
        if (f == nullptr) {
            CX = std::min(CX, image.Width);
            CY = std::min(CY, image.Height);
        } else {
            CX = std::int64_t{f->Left} + f->Width > CX ? Checked(std::int64_t{CX} - f->Left)
                                                       : f->Width;
            X = Add(X, f->Left);
            CY = std::int64_t{f->Top} + f->Height > CY ? Checked(std::int64_t{CY} - f->Top)
                                                       : f->Height;
            Y = Add(Y, f->Top);
        }
        return;
    }

    xRatio = Ratio(CX, image.Width);
    yRatio = Ratio(CY, image.Height);
    if (m == kModeStretch) return;  // the frame is stretched over the whole rectangle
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
        X = Add(X, Half(std::int64_t{CX} - Int(xr * image.Width)));
        Y = Add(Y, Half(std::int64_t{CY} - Int(yr * image.Height)));
    }
    if (f == nullptr) {
        CX = Near(xr * image.Width);
        CY = Near(yr * image.Height);
    } else {
        X = Add(X, Int(xr * f->Left));
        Y = Add(Y, Int(yr * f->Top));
        CX = Int(xr * f->Width);
        CY = Int(yr * f->Height);
    }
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
    try {
        Scale(image, index, X, Y, CX, CY, Mode, xRatio, yRatio);
    } catch (const ScaleFailure&) {
        // The step that failed changed nothing; the ones before it stand.
    }
}

}  // namespace qf
