/*
 * Builds gifinspect's report in one QString. The header line is read straight from the file's
 * bytes, the image, loop and delay lines come from the viewer, and a right-aligned table lists
 * each frame from the viewer's frame table.
 */
#include "gifinspect/frame_report.h"

#include <QTextStream>

namespace gifinspect {
namespace {

// Reads a little-endian 16-bit value, as GIF stores them: bytes 0x40, 0x01 give 320.
int Word(std::span<const std::uint8_t> file, std::size_t at) {
    return file[at] | (file[at + 1] << 8);
}

QString DisposalName(qf::DisposalMethod disposal) {
    switch (disposal) {
        case qf::DisposalMethod::Unspecified:
            return "none";
        case qf::DisposalMethod::Keep:
            return "keep";
        case qf::DisposalMethod::RestoreBackground:
            return "background";
        case qf::DisposalMethod::RestorePrevious:
            return "previous";
    }
    // Reached for values outside the four named ones.
    return "?";
}

}  // namespace

QString FrameReport(std::span<const std::uint8_t> file, const qf::cGIFViewer& viewer) {
    QString text;
    QTextStream out(&text);
    // The loader has accepted the file, so its 13-byte header is there.
    const std::uint8_t packed = file[10];
    out << "header:      " << QString::fromLatin1(reinterpret_cast<const char*>(file.data()), 6)
        << ", logical screen " << Word(file, 6) << " x " << Word(file, 8) << ", ";
    if (packed & 0x80) {
        // Bit 7 of the packed byte marks a global table. Its low 3 bits n give 2 << n entries,
        // e.g. n = 3 gives 16.
        out << "global colour table of " << (2 << (packed & 7)) << " entries";
    } else {
        out << "no global colour table";
    }
    out << ", background index " << file[11] << "\n";
    const int frames = viewer.FrameProperty(1, qf::cGIFViewer::kPropFrameCount);
    out << "image:       " << viewer.Width() << " x " << viewer.Height() << ", " << frames
        << (frames == 1 ? " frame" : " frames") << "\n";
    out << "loop count:  " << viewer.LoopCount();
    if (viewer.LoopCount() == 0) out << " (endless)";
    out << "\n";
    out << "minimum delay: " << viewer.MinimumDelay() << " ms\n\n";

    // Each width applies to the items after it. It is reset to 0 before the newline so the line
    // break is not padded.
    out << qSetFieldWidth(6) << Qt::right << "frame" << qSetFieldWidth(14) << "position"
        << "size" << qSetFieldWidth(10) << "delay ms" << qSetFieldWidth(12) << "disposal"
        << qSetFieldWidth(13) << "transparent" << qSetFieldWidth(9) << "palette"
        << qSetFieldWidth(0) << "\n";
    for (int k = 1; k <= frames; ++k) {
        // The table is 0-based, while frame numbers start at 1.
        const qf::FrameInfo& f = viewer.Tables().Frames[static_cast<std::size_t>(k - 1)];
        // The delay column is the display time the engine plays, the file's value raised to
        // the minimum delay.
        out << qSetFieldWidth(6) << k << qSetFieldWidth(14)
            << QString("%1,%2").arg(f.Left).arg(f.Top)
            << QString("%1x%2").arg(f.Width).arg(f.Height) << qSetFieldWidth(10)
            << viewer.FrameProperty(k, qf::cGIFViewer::kPropDelay) << qSetFieldWidth(12)
            << DisposalName(f.Disposal) << qSetFieldWidth(13)
            << (f.Transparent == 1 ? QString::number(f.TransIndex) : QString("-"))
            << qSetFieldWidth(9)
            << (f.PaletteIndex == 0 ? QString("global") : QString("local %1").arg(f.PaletteIndex))
            << qSetFieldWidth(0) << "\n";
    }
    return text;
}

}  // namespace gifinspect
