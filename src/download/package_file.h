#pragma once
// Writing a received package to its place beside the program.
#include <QByteArray>
#include <QString>

namespace qf {

struct SaveResult {
    bool saved = false;
    QString error;  // why not, for the user; empty when saved
};

// Writes |bytes| to |path| as a whole or not at all: the file appears complete under its name
// only once every byte is on disk, and an earlier file of that name stays untouched when the
// write fails. The folder is created when it is missing.
SaveResult SavePackage(const QString& path, const QByteArray& bytes);

}  // namespace qf
