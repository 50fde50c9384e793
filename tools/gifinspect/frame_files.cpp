/*
 * Exports a loaded viewer's frames. For each frame number from 1 to the count read from frame 1,
 * it saves the viewer's GIF picture and then its BMP picture. Frames without pixels are collected
 * as skipped, and the first failure stops the export with a message.
 */
#include "gifinspect/frame_files.h"

#include <QDir>

#include "platform/paths.h"
#include "platform/ui_qt/qt_strings.h"

namespace gifinspect {

FrameFilesResult WriteFrameFiles(qf::cGIFViewer& viewer, const QString& folder) {
    FrameFilesResult result;
    if (!QDir().mkpath(folder)) {
        result.error = QString("cannot create the folder %1").arg(folder);
        return result;
    }
    const QDir dir(folder);
    const int frames = viewer.FrameProperty(1, qf::cGIFViewer::kPropFrameCount);
    for (int k = 1; k <= frames; ++k) {
        if (viewer.FrameProperty(k, qf::cGIFViewer::kPropWidth) == 0 ||
            viewer.FrameProperty(k, qf::cGIFViewer::kPropHeight) == 0) {
            result.skipped.push_back(k);
            continue;
        }
        // For example, frame 7 gives frame-007.gif and frame-007.bmp.
        const QString stem = QString("frame-%1").arg(k, 3, 10, QChar('0'));
        for (const auto& [picType, suffix] : {std::pair{0, ".gif"}, std::pair{1, ".bmp"}}) {
            const auto picture = viewer.FrameImage(k, picType);
            const QString path = dir.filePath(stem + suffix);
            // Files already written for earlier frames stay on disk when the export stops.
            if (picture == nullptr) {
                result.error = QString("frame %1 could not be exported as %2")
                                   .arg(k)
                                   .arg(QString(suffix).mid(1).toUpper());
                return result;
            }
            if (!picture->SaveAsFile(qf::FileSystemPath(path))) {
                result.error = QString("cannot write %1").arg(path);
                return result;
            }
        }
    }
    return result;
}

}  // namespace gifinspect
