#include "platform/paths.h"

#include <QDir>
#include <QFileInfo>

namespace qf {

std::filesystem::path FileSystemPath(const QString& path) {
    return std::filesystem::path(path.toStdU16String());
}

QString ProgramPath(const QString& programFolder, const QString& relative) {
    QString path = QDir::cleanPath(programFolder);
    const QStringList parts = QString(relative).replace(u'\\', u'/').split(u'/', Qt::SkipEmptyParts);
    bool exists = QFileInfo(path).isDir();
    for (const QString& part : parts) {
        QString name = part;
        // A name spelt as on disk needs no listing of its folder: the slideshow resolves its
        // four pictures every two seconds.
        if (exists && !QFileInfo::exists(path + u'/' + part)) {
            const QStringList entries =
                QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            for (const QString& entry : entries) {
                if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                    name = entry;
                    break;
                }
            }
        }
        path += u'/' + name;
        exists = exists && QFileInfo(path).isDir();
    }
    return path;
}

const char kInstalledMarker[] = QUILLFERN_INSTALLED_MARKER;

QString DataFolder(const QString& programFolder, const QString& userDataFolder) {
    if (!QFileInfo::exists(QDir(programFolder).filePath(QString::fromUtf8(kInstalledMarker)))) {
        return programFolder;
    }
    return QDir(userDataFolder).filePath(QStringLiteral("QuillfernGames"));
}

}  // namespace qf
