#include "platform/ui_qt/qt_picture.h"

#include <QImage>
#include <QImageReader>
#include <QString>

namespace qf {

QPixmap PixmapOf(const Picture& picture) {
    // Pictures of this backend are the only ones a program built with it holds.
    const auto* data = static_cast<const QtPictureData*>(picture.Data());
    return data != nullptr ? data->Pixmap() : QPixmap();
}

Picture PictureOf(const QPixmap& pixmap) {
    if (pixmap.isNull()) return {};
    return Picture(std::make_shared<QtPictureData>(pixmap));
}

Picture LoadPictureFile(const std::filesystem::path& file, int fitWidth, int fitHeight) {
    QImageReader reader(QString::fromStdU16String(file.generic_u16string()));
    reader.setAutoTransform(true);
    if (fitWidth > 0 && fitHeight > 0) {
        // Decoded at the size it is shown at: a JPEG reader skips most of the work, and a
        // screenshot of many megapixels costs the memory of a tile.
        const QSize size = reader.size();
        if (size.isValid() && (size.width() > fitWidth || size.height() > fitHeight)) {
            reader.setScaledSize(size.scaled(fitWidth, fitHeight, Qt::KeepAspectRatio));
        }
    }
    const QImage image = reader.read();
    if (image.isNull()) return {};
    return PictureOf(QPixmap::fromImage(image));
}

Picture LoadPictureFile(const std::filesystem::path& file,
                        const std::function<PictureSize(PictureSize own)>& shownSize) {
    QImageReader reader(QString::fromStdU16String(file.generic_u16string()));
    const QSize own = reader.size();
    if (!own.isValid()) return {};
    const PictureSize asked = shownSize({own.width(), own.height()});
    if (asked.IsEmpty()) return {};
    const QSize shown(asked.width, asked.height);
    // Decoded at the size it is shown at: a JPEG reader skips most of the work. A reader that
    // cannot scale while decoding gives its own size, scaled afterwards.
    if (shown != own) reader.setScaledSize(shown);
    QImage image = reader.read();
    if (image.isNull()) return {};
    if (image.size() != shown) {
        image = image.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return PictureOf(QPixmap::fromImage(std::move(image)));
}

}  // namespace qf
