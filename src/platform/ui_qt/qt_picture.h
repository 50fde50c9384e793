#pragma once
// Pictures on the Qt backend: a pixmap shared by every control that shows it.
#include <QPixmap>

#include "platform/ui/picture.h"

namespace qf {

class QtPictureData final : public PictureData {
public:
    explicit QtPictureData(QPixmap pixmap) : pixmap_(std::move(pixmap)) {}
    int Width() const override { return pixmap_.width(); }
    int Height() const override { return pixmap_.height(); }
    const QPixmap& Pixmap() const { return pixmap_; }

private:
    QPixmap pixmap_;
};

// The pixmap of |picture|; a null pixmap for a null picture.
QPixmap PixmapOf(const Picture& picture);
// A picture of |pixmap|; null when the pixmap is.
Picture PictureOf(const QPixmap& pixmap);

}  // namespace qf
