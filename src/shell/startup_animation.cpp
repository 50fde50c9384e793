#include "shell/startup_animation.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/design_fit.h"
#include "platform/win32/handle_value.h"

namespace qf {
namespace {

// A marker's design value (twips) as pixels plus an offset, rounded to a whole pixel with
// halves to even.
std::int32_t Pixels(int twips, int offset) {
    return static_cast<std::int32_t>(
        std::nearbyint(static_cast<double>(twips) / kTwipsPerPixel + offset));
}

}  // namespace

StartupAnimation::StartupAnimation(PictureBox picBkg, std::vector<Shape> markers)
    : picBkg_(std::move(picBkg)), markers_(std::move(markers)) {
    slots_.resize(markers_.size());
}

StartupAnimation::~StartupAnimation() = default;

std::int32_t StartupAnimation::LoadAndPlay(const std::filesystem::path& gifFile,
                                           win32::HWND timerHwnd) {
    auto empty = std::find(slots_.begin(), slots_.end(), nullptr);
    if (empty == slots_.end()) return 0;
    const auto viewerId = static_cast<std::int32_t>(empty - slots_.begin());
    *empty = std::make_unique<cGIFViewer>();
    cGIFViewer& viewer = **empty;
    const std::int32_t frames = viewer.LoadGIF(gifFile, viewerId, this, timerHwnd);
    if (frames >= 1) viewer.AnimationState(cGIFViewer::kPlaying);
    return frames;
}

cGIFViewer* StartupAnimation::Viewer(std::size_t slot) const {
    return slot < slots_.size() ? slots_[slot].get() : nullptr;
}

void StartupAnimation::GetRenderDC(std::int32_t, std::int32_t, std::uint32_t& destDC,
                                   std::uint32_t& hwndRefresh, bool& bAutoRedraw, bool&) {
    if (!picBkg_) return;
    destDC = win32::ValueOfHandle(picBkg_.Hdc());
    // The box is told which part of it each frame drew: on Windows its surface is a memory
    // context, and nothing else tells the window to show what was drawn there.
    hwndRefresh = win32::ValueOfHandle(picBkg_.Handle());
    bAutoRedraw = true;
}

void StartupAnimation::Rendered(std::int32_t ViewerID, std::int32_t, std::int32_t, std::int32_t) {
    // Only the lowest marker has a viewer; the others have nothing to place.
    if (ViewerID != 0 || slots_.empty() || !slots_[0] || !picBkg_) return;
    const Shape& marker = markers_[0];
    if (!marker) return;
    // The destination is the marker's rectangle inset by one pixel on every side.
    const TwipRect place = marker.Place();
    std::int32_t bkgY = -1;
    slots_[0]->SetAnimationBkg(kCopyFromDC,
                               static_cast<std::int32_t>(win32::ValueOfHandle(picBkg_.Hdc())),
                               Pixels(place.left, 1), Pixels(place.top, 1),
                               Pixels(place.width, -2), Pixels(place.height, -2),
                               kActualSizeCentred, -1, bkgY);
}

}  // namespace qf
