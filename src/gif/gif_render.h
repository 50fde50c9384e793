#pragma once
// The contract between a GIF viewer and the window that shows its animation. The host hands
// itself to cGIFViewer::LoadGIF; the viewer then asks it where to draw before every frame it
// draws on its own, and reports load progress, drawn frames (on request) and the end of the
// animation. Every call carries the host's own number for the viewer, so one host can serve
// several viewers. Calls are synchronous and re-entrant: the host may call back into the
// viewer from inside them.
#include <cstdint>

namespace qf {

class IGifRender {
public:
    // Message codes of Rendered.
    static constexpr std::int32_t kFrameDrawn = 0;      // MsgValue: the DC drawn into
    static constexpr std::int32_t kLoadProgress = 1;    // MsgValue: percent decoded
    static constexpr std::int32_t kAnimationEnded = 2;  // MsgValue: loops completed

    virtual ~IGifRender() = default;

    // Asked before a frame is drawn. The out-values arrive as 0, 0, false, false; the host
    // sets what it needs: destDC (a DC or a window handle; 0 = draw nothing this time),
    // hwndRefresh (a window to refresh afterwards), bAutoRedraw (invalidate instead of
    // validating and painting at once), PostNotify (send Rendered with message 0 after
    // drawing).
    virtual void GetRenderDC(std::int32_t ViewerID, std::int32_t FrameIndex, std::uint32_t& destDC,
                             std::uint32_t& hwndRefresh, bool& bAutoRedraw, bool& PostNotify) = 0;

    virtual void Rendered(std::int32_t ViewerID, std::int32_t FrameIndex, std::int32_t Message,
                          std::int32_t MsgValue) = 0;
};

}  // namespace qf
