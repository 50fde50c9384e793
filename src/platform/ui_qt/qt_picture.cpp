#include "platform/ui_qt/qt_picture.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QString>
#include <algorithm>
#include <deque>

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

namespace {

// The pictures last decoded from files at a shown size, with the bytes they were decoded from.
// A slideshow shows the same few files over and over: the file is still read on every call
// (a replaced file shows at once), but bytes equal to those of a decode give its picture again
// instead of decoding them anew, which was most of what a page's slideshow cost.
struct Decoded {
    std::filesystem::path file;
    QByteArray bytes;
    QSize own;
    QSize shown;
    Picture picture;
};

// A catalog page's tiles show four pictures each: a page's whole cycle stays, and going from
// page to page lets the oldest go.
constexpr std::size_t kDecodesKept = 16;

std::deque<Decoded>& RecentDecodes() {
    // Never destroyed: its pixmaps must not outlive the application object at exit.
    static auto* recent = new std::deque<Decoded>;
    return *recent;
}

}  // namespace

Picture LoadPictureFile(const std::filesystem::path& file,
                        const std::function<PictureSize(PictureSize own)>& shownSize) {
    const QString name = QString::fromStdU16String(file.generic_u16string());
    QFile source(name);
    if (!source.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = source.readAll();
    source.close();

    auto& recent = RecentDecodes();
    const auto same = std::find_if(recent.begin(), recent.end(), [&](const Decoded& decoded) {
        return decoded.file == file && decoded.bytes == bytes;
    });
    if (same != recent.end()) {
        const PictureSize asked = shownSize({same->own.width(), same->own.height()});
        if (asked.IsEmpty()) return {};
        if (QSize(asked.width, asked.height) == same->shown) return same->picture;
    }

    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // Told its format by the name, as a reader of the file would be; the content decides
    // when the name says nothing or the wrong thing.
    QImageReader reader(&buffer, QFileInfo(name).suffix().toLower().toLatin1());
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
    const Picture picture = PictureOf(QPixmap::fromImage(std::move(image)));

    std::erase_if(recent, [&file](const Decoded& decoded) { return decoded.file == file; });
    recent.push_back({file, bytes, own, shown, picture});
    if (recent.size() > kDecodesKept) recent.pop_front();
    return picture;
}

}  // namespace qf
