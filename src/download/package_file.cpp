#include "download/package_file.h"

#include <QDir>
#include <QFileInfo>

namespace qf {

bool MakeFolderFor(PartialBody& body, const QString& path, SaveResult& failure) {
    const QString folder = QFileInfo(path).absolutePath();
    if (QDir().mkpath(folder)) return true;
    body.Discard();
    failure = {
        false,
        QStringLiteral("the folder %1 cannot be created").arg(QDir::toNativeSeparators(folder)),
        {},
        {}};
    return false;
}

SaveResult SavePackage(PartialBody& body, qint64 length, const QString& path) {
    SaveResult failure;
    if (!MakeFolderFor(body, path, failure)) return failure;
    if (length == 0 && QFileInfo::exists(path)) {
        body.Discard();
        return {true, {}, {}, {}};
    }
    const QString error = body.MoveIntoPlace(length);
    if (!error.isEmpty()) return {false, error, {}, {}};
    return {true, {}, {}, {}};
}

}  // namespace qf
