#pragma once
// The start-up window's animation host: a list of viewer slots, one for each marker shape,
// of which the first plays Gif\Giffile.gif inside the marker's rectangle on the background
// picture box. Every notification of the viewer makes the host hand it its destination and a
// background captured from the picture box.
#include <filesystem>
#include <memory>
#include <vector>

#include "gif/gif_render.h"
#include "gif/gif_viewer.h"
#include "platform/ui/controls.h"

namespace qf {

class StartupAnimation : public IGifRender {
public:
    static constexpr std::int32_t kActualSizeCentred = 8;
    static constexpr std::int32_t kCopyFromDC = 1;

    // |markers| are the marker shapes, lowest index first; marker 0 lies in |picBkg|.
    StartupAnimation(PictureBox picBkg, std::vector<Shape> markers);
    ~StartupAnimation() override;
    StartupAnimation(const StartupAnimation&) = delete;
    StartupAnimation& operator=(const StartupAnimation&) = delete;

    // Loads |gifFile| into the first empty slot, with |timerHwnd| as the window whose timer
    // drives it, and plays it when it has at least one frame. Returns LoadGIF's result.
    std::int32_t LoadAndPlay(const std::filesystem::path& gifFile, win32::HWND timerHwnd);

    cGIFViewer* Viewer(std::size_t slot) const;
    std::size_t SlotCount() const { return slots_.size(); }

    void GetRenderDC(std::int32_t ViewerID, std::int32_t FrameIndex, std::uint32_t& destDC,
                     std::uint32_t& hwndRefresh, bool& bAutoRedraw, bool& PostNotify) override;
    void Rendered(std::int32_t ViewerID, std::int32_t FrameIndex, std::int32_t Message,
                  std::int32_t MsgValue) override;

private:
    PictureBox picBkg_;
    std::vector<Shape> markers_;
    // Declared last, so the viewers end before the rest of the host they call.
    std::vector<std::unique_ptr<cGIFViewer>> slots_;
};

}  // namespace qf
