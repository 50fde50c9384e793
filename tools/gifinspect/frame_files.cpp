#include "gifinspect/frame_files.h"

#include <QDir>

namespace gifinspect {

bool WriteFrameFiles(qf::cGIFViewer& viewer, const QString& folder, QString& error) {
    if (!QDir().mkpath(folder)) {
        error = QString("cannot create the folder %1").arg(folder);
        return false;
    }
    const QDir dir(folder);
    const int frames = viewer.FrameProperty(1, qf::cGIFViewer::kPropFrameCount);
    for (int k = 1; k <= frames; ++k) {
        const QString stem = QString("frame-%1").arg(k, 3, 10, QChar('0'));
        for (const auto& [picType, suffix] : {std::pair{0, ".gif"}, std::pair{1, ".bmp"}}) {
            const auto picture = viewer.FrameImage(k, picType);
            const QString path = dir.filePath(stem + suffix);
            if (picture == nullptr) {
                error = QString("frame %1 could not be exported as %2 (a frame without pixels?)")
                            .arg(k)
                            .arg(QString(suffix).mid(1).toUpper());
                return false;
            }
            if (!picture->SaveAsFile(path)) {
                error = QString("cannot write %1").arg(path);
                return false;
            }
        }
    }
    return true;
}

}  // namespace gifinspect
