#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

#include "platform/paths.h"

namespace qf {
namespace {

TEST(WritableFolder, ProgramFolderWhereWritableElseTheUsersDataFolder) {
    QTemporaryDir root;
    const QString writable = root.filePath(QStringLiteral("portable"));
    const QString readOnly = root.filePath(QStringLiteral("installed"));
    QDir(root.path()).mkpath(QStringLiteral("portable"));
    QDir(root.path()).mkpath(QStringLiteral("installed"));
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    const QString data = root.filePath(QStringLiteral("share"));
    const QString fallback = data + QStringLiteral("/QuillfernGames");

    EXPECT_EQ(WritableFolder(writable, data), writable);
    EXPECT_EQ(WritableFolder(root.filePath(QStringLiteral("missing")), data), fallback);
#ifdef Q_OS_UNIX
    // The superuser may write anywhere, so for it a read-only folder is writable.
    EXPECT_EQ(WritableFolder(readOnly, data), geteuid() == 0 ? readOnly : fallback);
#endif
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

}  // namespace
}  // namespace qf
