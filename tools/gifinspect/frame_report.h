#pragma once
// The text gifinspect prints: the file's header as written, then the image as the engine
// sees it (size, frame count, loop count) and its frame table.
#include <QString>
#include <cstdint>
#include <span>

#include "gif/gif_viewer.h"

namespace gifinspect {

// |viewer| holds the load of |file|.
QString FrameReport(std::span<const std::uint8_t> file, const qf::cGIFViewer& viewer);

}  // namespace gifinspect
