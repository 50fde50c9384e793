#pragma once
// Writes every frame of a loaded viewer through FrameImage: frame-NNN.gif (the frame encoded
// again by the engine) and frame-NNN.bmp (the frame as a bitmap in its own colours).
#include <QString>

#include "gif/gif_viewer.h"

namespace gifinspect {

// Creates |folder| when it is missing. False with the reason in |error| on the first failure.
bool WriteFrameFiles(qf::cGIFViewer& viewer, const QString& folder, QString& error);

}  // namespace gifinspect
