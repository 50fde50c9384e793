#include "platform/ui_qt/picture_box.h"

#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QResizeEvent>
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/win32/handle_table.h"

namespace qf {
namespace {

win32::LONG Side(int pixels) {
    return std::clamp<win32::LONG>(pixels, 1, 8192);
}

}  // namespace

PictureBoxWidget::PictureBoxWidget(QWidget* parent)
    : QWidget(parent),
      surface_(Side(width()), Side(height()), 32, false),
      hwnd_(win32::CreateWindowHandle()) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    win32::AttachWindowSurface(hwnd_, this);
    hdc_ = win32::GetDC(hwnd_);
    DrawBackground(QRect(0, 0, surface_.Width(), surface_.Height()));
}

PictureBoxWidget::~PictureBoxWidget() {
    win32::ReleaseDC(hwnd_, hdc_);
    // Destroying the handle also detaches the surface and ends the box's timers.
    win32::DestroyWindowHandle(hwnd_);
}

void PictureBoxWidget::SetPicture(const QImage& picture) {
    SyncSurfaceSize();
    picture_ = picture;
    DrawBackground(QRect(0, 0, surface_.Width(), surface_.Height()));
    update();
}

bool PictureBoxWidget::LoadPicture(const QString& path) {
    QImage picture;
    if (!picture.load(path)) return false;
    SetPicture(picture);
    return true;
}

void PictureBoxWidget::SetBackColor(const QColor& color) {
    SyncSurfaceSize();
    backColor_ = color;
    DrawBackground(QRect(0, 0, surface_.Width(), surface_.Height()));
    update();
}

void PictureBoxWidget::ScrollContents(int dx, int dy) {
    SyncSurfaceSize();
    if (plain_) {
        // Moved or not, a surface of one colour is the same, and the strip uncovered shows
        // that colour already.
        scroll(dx, dy);
        return;
    }
    const QRect all(0, 0, surface_.Width(), surface_.Height());
    // What was drawn moves with the widget's pixels, so a later full paint shows the same.
    // In place, row by row, each row read before a row moved over it: a copy of the whole
    // surface on every tick of a scrolling panel was most of what the scroll cost.
    const QRect kept = all.intersected(all.translated(dx, dy));
    if (!kept.isEmpty()) {
        const auto count = static_cast<std::size_t>(kept.width());
        auto moveRow = [&](int y) {
            const std::uint32_t* from =
                surface_.Row32(y - dy).subspan(static_cast<std::size_t>(kept.left() - dx)).data();
            std::uint32_t* to = surface_.Row32(y).subspan(static_cast<std::size_t>(kept.left())).data();
            std::memmove(to, from, count * sizeof(std::uint32_t));
        };
        if (dy > 0) {
            for (int y = kept.bottom(); y >= kept.top(); --y) moveRow(y);
        } else {
            for (int y = kept.top(); y <= kept.bottom(); ++y) moveRow(y);
        }
    }
    const QRegion uncovered = QRegion(all).subtracted(QRegion(kept));
    for (const QRect& strip : uncovered) DrawBackground(strip);
    scroll(dx, dy);
}

QImage PictureBoxWidget::SurfaceImage() const {
    // A view of the surface's memory: 0x00RRGGBB rows, top-down, as Format_RGB32 reads them.
    return QImage(surface_.Bits().data(), surface_.Width(), surface_.Height(), surface_.Stride(),
                  QImage::Format_RGB32);
}

QImage PictureBoxWidget::Snapshot() {
    SyncSurfaceSize();
    return SurfaceImage().copy();
}

void PictureBoxWidget::DrawBackground(const QRect& area) {
    if (!picture_.isNull()) {
        plain_ = false;
    } else if (area.contains(QRect(0, 0, surface_.Width(), surface_.Height()))) {
        plain_ = true;
    }
    QImage view(surface_.Bits().data(), surface_.Width(), surface_.Height(), surface_.Stride(),
                QImage::Format_RGB32);
    {
        QPainter painter(&view);
        painter.setClipRect(area);
        painter.fillRect(area, backColor_);
        if (!picture_.isNull()) painter.drawImage(0, 0, picture_);
    }
    // Painting sets the unused top byte; the pixel core keeps it 0.
    const QRect clipped = area.intersected(QRect(0, 0, surface_.Width(), surface_.Height()));
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        auto row = surface_.Row32(y).subspan(static_cast<std::size_t>(clipped.left()),
                                             static_cast<std::size_t>(clipped.width()));
        for (auto& pixel : row) pixel &= 0x00FFFFFF;
    }
}

void PictureBoxWidget::paintEvent(QPaintEvent* event) {
    SyncSurfaceSize();
    QPainter painter(this);
    const QRect area = event->rect();
    painter.drawImage(area, SurfaceImage(), area);
}

void PictureBoxWidget::resizeEvent(QResizeEvent* event) {
    SyncSurfaceSize();
    QWidget::resizeEvent(event);
}

void PictureBoxWidget::SyncSurfaceSize() {
    // A hidden widget learns of its new size only when it is shown, but its owner may draw into
    // it before that (a load step runs before its window first shows): the surface follows the
    // widget's size whenever the surface is used.
    const win32::LONG oldWidth = surface_.Width();
    const win32::LONG oldHeight = surface_.Height();
    const win32::LONG newWidth = Side(width());
    const win32::LONG newHeight = Side(height());
    if (newWidth == oldWidth && newHeight == oldHeight) return;
    // What was drawn stays; the uncovered parts show the background.
    surface_.Resize(newWidth, newHeight, 0);
    if (newWidth > oldWidth) DrawBackground(QRect(oldWidth, 0, newWidth - oldWidth, newHeight));
    if (newHeight > oldHeight) {
        DrawBackground(QRect(0, oldHeight, std::min(oldWidth, newWidth), newHeight - oldHeight));
    }
}

win32::Surface& PictureBoxWidget::WindowPixels() {
    SyncSurfaceSize();
    // Whoever draws through the box's handle may draw anything.
    plain_ = false;
    return surface_;
}

void PictureBoxWidget::InvalidateArea(const win32::RECT* rect) {
    if (rect == nullptr) {
        update();
    } else {
        update(QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top));
    }
}

void PictureBoxWidget::RepaintNow() {
    repaint();
}

}  // namespace qf
