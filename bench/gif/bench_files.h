#pragma once
// The animations the benchmarks load, written with giflib's encoder into a temporary folder
// once, at start-up.
#include <QString>
#include <QTemporaryDir>

namespace qf::bench {

struct AnimationSpec {
    int width;
    int height;
    int frames;
    bool transparent;  // every frame after the first marks index 0 transparent
};

// 200 frames of 400 × 300, each a full-size frame over the last (transparent index 0,
// disposal 1): the kind an animation tool writes, and one that needs the back buffer.
inline constexpr AnimationSpec kLargeAnimation{400, 300, 200, true};
// A long strip of small frames.
inline constexpr AnimationSpec kLongStrip{48, 32, 1000, false};

class BenchFiles {
public:
    // Writes both animations; aborts the run when that fails, as no figure would mean anything.
    BenchFiles();
    const QString& Large() const { return large_; }
    const QString& Strip() const { return strip_; }

private:
    QTemporaryDir dir_;
    QString large_;
    QString strip_;
};

// The files of this run; made on first use.
const BenchFiles& Files();

}  // namespace qf::bench
