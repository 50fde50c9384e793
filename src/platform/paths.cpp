#include "platform/paths.h"

#include <QDir>
#include <QFileInfo>

namespace qf {

QString ProgramPath(const QString& programFolder, const QString& relative) {
    QString path = QDir::cleanPath(programFolder);
    const QStringList parts = QString(relative).replace(u'\\', u'/').split(u'/', Qt::SkipEmptyParts);
    bool exists = QFileInfo(path).isDir();
    for (const QString& part : parts) {
        QString name = part;
        if (exists) {
            const QStringList entries =
                QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            if (!entries.contains(part)) {
                for (const QString& entry : entries) {
                    if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                        name = entry;
                        break;
                    }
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
