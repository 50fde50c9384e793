/*
 * Plays a GIF inside a Qt widget. Play loads the bytes into the viewer with this window as its
 * render callback and then starts the animation. The viewer calls GetRenderDC to get the picture
 * box's drawing target and reports back through Rendered.
 */
#include "gifinspect/play_window.h"

#include <QVBoxLayout>

namespace gifinspect {

PlayWindow::PlayWindow() : box_(new qf::PictureBoxWidget(this)) {
    auto* layout = new QVBoxLayout(this);
    // Zero margins let the picture box fill the whole window.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(box_);
}

std::int32_t PlayWindow::Play(std::span<const std::uint8_t> file) {
    const std::int32_t loaded = viewer_.LoadGIF(file, 1, this, box_->Handle());
    // Only a positive load result sizes the box and starts playback; any other result is returned
    // as is.
    if (loaded > 0) {
        // Clamping to 1 keeps the box at least 1×1 even when the viewer reports a zero width or
        // height.
        box_->setFixedSize(std::max(viewer_.Width(), 1), std::max(viewer_.Height(), 1));
        viewer_.AnimationState(qf::cGIFViewer::kPlaying);
    }
    return loaded;
}

void PlayWindow::GetRenderDC(std::int32_t, std::int32_t, std::uint32_t& destDC,
                             std::uint32_t& hwndRefresh, bool& bAutoRedraw, bool&) {
    destDC = box_->Hdc();
    hwndRefresh = box_->Handle();
    // PostNotify is left untouched.
    bAutoRedraw = true;
}

void PlayWindow::Rendered(std::int32_t, std::int32_t, std::int32_t Message, std::int32_t) {
    // Before the first frame is drawn: the whole image at actual size over its own
    // background colour.
    if (Message == kLoadProgress) {
        std::int32_t bkgY = -1;
        viewer_.SetAnimationBkg(0, static_cast<std::int32_t>(viewer_.WindowBkgColor()), 0, 0,
                                viewer_.Width(), viewer_.Height(), 0, -1, bkgY);
    }
}

}  // namespace gifinspect
