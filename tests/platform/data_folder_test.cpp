#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

#include "platform/paths.h"
#include "platform/services.h"
#include "platform/ui_qt/qt_strings.h"

namespace qf {
namespace {

constexpr QFile::Permissions kReadOnly = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther;
constexpr QFile::Permissions kWritable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

// Lays out a program folder, with the installed-copy marker or without, writable or not.
QString ProgramFolder(const QTemporaryDir& root, const QString& name, bool installed, bool writable) {
    const QString folder = root.filePath(name);
    QDir().mkpath(folder);
    if (installed) {
        QFile marker(QDir(folder).filePath(QString::fromUtf8(kInstalledMarker)));
        EXPECT_TRUE(marker.open(QIODevice::WriteOnly));
    }
    if (!writable) QFile::setPermissions(folder, kReadOnly);
    return folder;
}

// The marker alone decides; whether the folder is writable does not (the superuser may write
// into an installed folder, and a portable copy on a read-only medium is still portable).
TEST(DataFolder, InstalledCopiesUseTheUsersDataFolderPortableOnesTheirOwn) {
    const struct {
        const char* name;
        bool installed;
        bool writable;
    } cases[] = {
        {"portable", false, true},
        {"portable-read-only", false, false},
        {"installed", true, true},
        {"installed-read-only", true, false},
    };
    QTemporaryDir root;
    const QString data = root.filePath(QStringLiteral("share"));
    for (const auto& c : cases) {
        const QString folder = ProgramFolder(root, QString::fromLatin1(c.name), c.installed, c.writable);
        const QString expected = c.installed ? data + QStringLiteral("/QuillfernGames") : folder;
        EXPECT_EQ(DataFolder(FileSystemPath(folder), FileSystemPath(data)), FileSystemPath(expected)) << c.name;
        QFile::setPermissions(folder, kWritable);
    }
    const QString missing = root.filePath(QStringLiteral("missing"));
    EXPECT_EQ(DataFolder(FileSystemPath(missing), FileSystemPath(data)), FileSystemPath(missing));
}

// The real services take the user's data folder from the desktop's settings (XDG_DATA_HOME),
// and the build's own program folder is a portable one.
TEST(DataFolder, RealServicesWriteWhereTheProgramFolderSays) {
    QTemporaryDir root;
    const QByteArray savedDataHome = qgetenv("XDG_DATA_HOME");
    const bool hadDataHome = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    const QString data = root.filePath(QStringLiteral("data"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(data));

    const QString installed = ProgramFolder(root, QStringLiteral("installed"), true, false);
    EXPECT_EQ(CreateRealServices(FileSystemPath(installed))->WriteFolder(),
              FileSystemPath(data + QStringLiteral("/QuillfernGames")));
    const QString build = QStringLiteral(QUILLFERN_PROGRAM_DIR);
    EXPECT_EQ(CreateRealServices(FileSystemPath(build))->WriteFolder(), FileSystemPath(build));

    QFile::setPermissions(installed, kWritable);
    if (hadDataHome) {
        qputenv("XDG_DATA_HOME", savedDataHome);
    } else {
        qunsetenv("XDG_DATA_HOME");
    }
}

}  // namespace
}  // namespace qf
