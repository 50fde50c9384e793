#pragma once
// Writes every frame of a loaded viewer through FrameImage: frame-NNN.gif (the frame encoded
// again by the engine) and frame-NNN.bmp (the frame as a bitmap in its own colours).
#include <QString>
#include <QStringList>
#include <vector>

#include "gif/gif_viewer.h"

namespace gifinspect {

struct FrameFilesResult {
    // Frames 0 pixels wide or high: no picture can hold them, so they are left out and the
    // export goes on with the next frame.
    std::vector<int> skipped;
    // Why the export stopped (a folder or file that could not be made, a frame the engine
    // could not export); empty when every frame with pixels was written.
    QString error;
};

// Creates |folder| when it is missing.
FrameFilesResult WriteFrameFiles(qf::cGIFViewer& viewer, const QString& folder);

}  // namespace gifinspect
