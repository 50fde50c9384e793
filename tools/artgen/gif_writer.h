#pragma once
// Writes an animated GIF89a with giflib: one shared colour table built from the frames, index 0
// transparent, a graphics control extension per frame and the NETSCAPE2.0 loop block.
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>
#include <span>

namespace artgen {

enum class Disposal { kNone = 0, kKeep = 1, kRestoreBackground = 2, kRestorePrevious = 3 };

struct GifFrame {
    QImage image;  // the frame's own rectangle; pixels with alpha below half are transparent
    QPoint at;     // its place on the logical screen
    Disposal disposal;
    int delay;  // in 1/100 s
};

// loopCount 0 plays without end. Returns false and reports on failure.
bool WriteGif(const QString& path, QSize screen, std::span<const GifFrame> frames, int loopCount);

}  // namespace artgen
