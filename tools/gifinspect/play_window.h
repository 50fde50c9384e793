#pragma once
// A window that plays a GIF through the engine: the viewer draws every frame into the
// window's picture box, composed over the GIF's own background colour, as the start-up
// window's host has it drawn.
#include <QWidget>
#include <cstdint>
#include <span>

#include "gif/gif_render.h"
#include "gif/gif_viewer.h"
#include "platform/ui_qt/picture_box.h"

namespace gifinspect {

class PlayWindow : public QWidget, public qf::IGifRender {
public:
    PlayWindow();

    // Loads |file| and starts the animation; the load's result.
    std::int32_t Play(std::span<const std::uint8_t> file);

    void GetRenderDC(std::int32_t ViewerID, std::int32_t FrameIndex, std::uint32_t& destDC,
                     std::uint32_t& hwndRefresh, bool& bAutoRedraw, bool& PostNotify) override;
    void Rendered(std::int32_t ViewerID, std::int32_t FrameIndex, std::int32_t Message,
                  std::int32_t MsgValue) override;

private:
    qf::PictureBoxWidget* box_;
    // Declared last: the viewer ends before the box it draws into.
    qf::cGIFViewer viewer_;
};

}  // namespace gifinspect
