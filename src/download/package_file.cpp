#include "download/package_file.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace qf {

SaveResult SavePackage(const QString& path, const QByteArray& bytes) {
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath())) {
        return {false, QStringLiteral("the folder %1 cannot be created")
                           .arg(QDir::toNativeSeparators(info.absolutePath()))};
    }
    // An empty body writes no bytes: an earlier file of that name stays exactly as it was.
    if (bytes.isEmpty() && QFileInfo::exists(path)) return {true, {}};
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return {false, file.errorString()};
    if (file.write(bytes) != bytes.size()) {
        const QString error = file.errorString();
        file.cancelWriting();
        return {false, error};
    }
    if (!file.commit()) return {false, file.errorString()};
    return {true, {}};
}

}  // namespace qf
