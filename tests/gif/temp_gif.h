#pragma once
// GIF bytes written to a file of their own for one test.
#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <vector>

#include "gif/gif_writer.h"

namespace qf::test {

class TempGif {
public:
    explicit TempGif(const std::vector<std::uint8_t>& bytes, const QString& name = "test.gif")
        : path_(dir_.filePath(name)) {
        ok_ = dir_.isValid() && WriteFile(path_, bytes);
    }
    bool ok() const { return ok_; }
    const QString& path() const { return path_; }

private:
    QTemporaryDir dir_;
    QString path_;
    bool ok_ = false;
};

}  // namespace qf::test
