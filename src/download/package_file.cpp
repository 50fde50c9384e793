#include "download/package_file.h"

#include <QDir>
#include <QFileInfo>

namespace qf {

SaveResult SavePackage(PartialBody& body, qint64 length, const QString& path) {
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath())) {
        body.Discard();
        return {false, QStringLiteral("the folder %1 cannot be created")
                           .arg(QDir::toNativeSeparators(info.absolutePath()))};
    }
    if (length == 0 && info.exists()) {
        body.Discard();
        return {true, {}};
    }
    const QString error = body.MoveIntoPlace(length);
    if (!error.isEmpty()) return {false, error};
    return {true, {}};
}

}  // namespace qf
