#include "platform/ui_qt/picture_box.h"

#include <QChildEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QResizeEvent>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/ui_qt/cached_text_label.h"
#include "platform/ui_qt/click_controls.h"
#include "platform/ui_qt/staged_children.h"
#include "platform/ui_qt/x11_presenter.h"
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
    staged_.reset();
    presenter_.reset();
    win32::ReleaseDC(hwnd_, hdc_);
    // Destroying the handle also detaches the surface and ends the box's timers.
    win32::DestroyWindowHandle(hwnd_);
}

void PictureBoxWidget::SetPicture(const QImage& picture) {
    SyncSurfaceSize();
    picture_ = picture;
    DrawBackground(QRect(0, 0, surface_.Width(), surface_.Height()));
    Show(rect());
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
    Show(rect());
}

void PictureBoxWidget::ScrollContents(int dx, int dy) {
    SyncSurfaceSize();
    if (!presenterTried_ && isVisible()) PresentDirectly();
    MoveSurface(dx, dy);
    if (!presenter_) {
        scroll(dx, dy);
        return;
    }
    // What QWidget::scroll does to the children, on the stage, where a move costs Qt nothing.
    staged_->Scroll(dx, dy);
    presenter_->Scroll(dx, dy);
}

void PictureBoxWidget::MoveSurface(int dx, int dy) {
    // Moved or not, a surface of one colour is the same, and the strip uncovered shows that
    // colour already.
    if (plain_) return;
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
}

bool PictureBoxWidget::ChildrenCanBeStaged() const {
    // Children on the stage take no clicks and show no hand: only labels without an action.
    auto labelsOnly = [this](const QObjectList& children) {
        for (QObject* object : children) {
            auto* child = qobject_cast<QWidget*>(object);
            if (!child || (presenter_ && child == presenter_->Holder())) continue;
            if (staged_ && staged_->IsStage(*child)) continue;
            auto* label = qobject_cast<ClickLabel*>(child);
            if (!label || label->HasAction()) return false;
        }
        return true;
    };
    return labelsOnly(children()) && (!staged_ || labelsOnly(staged_->Stage().children()));
}

void PictureBoxWidget::childEvent(QChildEvent* event) {
    QWidget::childEvent(event);
    // A child added while the box shows itself is looked at once it is made: one that takes
    // clicks brings back Qt's painting.
    if (presenter_ && event->added() && event->child()->isWidgetType()) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (presenter_ && !ChildrenCanBeStaged()) StopPresentingDirectly();
            },
            Qt::QueuedConnection);
    }
}

void PictureBoxWidget::PresentDirectly() {
    presenterTried_ = true;
    if (!ChildrenCanBeStaged()) return;
    presenter_ = X11Presenter::Create(
        *this, [this](const QRect& area) { return Composed(area); },
        [this] { return staged_ ? staged_->Changes() : QRegion(); });
    if (!presenter_) return;
    staged_ = std::make_unique<StagedChildren>(*this, presenter_->Holder());
    // Qt no longer paints the box; the presenter shows it.
    setUpdatesEnabled(false);
}

void PictureBoxWidget::StopPresentingDirectly() {
    if (!presenter_) return;
    staged_.reset();
    presenter_.reset();
    setUpdatesEnabled(true);
    update();
}

PictureBoxWidget* PictureBoxWidget::Holding(const QWidget& child) {
    QWidget* parent = child.parentWidget();
    if (auto* box = qobject_cast<PictureBoxWidget*>(parent)) return box;
    // On the stage of a box presented directly.
    auto* box = parent ? qobject_cast<PictureBoxWidget*>(parent->parentWidget()) : nullptr;
    return box && box->staged_ ? box : nullptr;
}

void PictureBoxWidget::ChildTakesClicks() { StopPresentingDirectly(); }

bool PictureBoxWidget::PresentationShown() const {
    return presenter_ && presenter_->Shown();
}

void PictureBoxWidget::Show(const QRect& area) {
    if (presenter_) {
        presenter_->Changed(area);
    } else {
        update(area);
    }
}

void PictureBoxWidget::Refresh() {
    if (presenter_) {
        presenter_->Changed(rect());
        presenter_->PresentNow();
    } else {
        repaint();
    }
}

void PictureBoxWidget::ChildChanged(const QWidget& child) {
    if (presenter_ && !child.isHidden()) presenter_->Changed(child.geometry());
}

std::vector<QWidget*> PictureBoxWidget::ShownChildren() const {
    std::vector<QWidget*> shown;
    for (QObject* object : children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (child && !child->isHidden() && !child->isWindow()) shown.push_back(child);
    }
    return shown;
}

QImage PictureBoxWidget::Composed(const QRect& area) {
    SyncSurfaceSize();
    const std::vector<QWidget*> shown = staged_ ? staged_->Shown() : ShownChildren();
    // A child that Qt has to paint is drawn whole: Qt's painting of a child cut by the edge
    // of the area lost the last pixel of a frame. So the area grows to hold it, and is cut
    // out of the result.
    QRect whole = area;
    for (bool grew = true; grew;) {
        grew = false;
        for (QWidget* child : shown) {
            auto* label = qobject_cast<CachedTextLabel*>(child);
            if ((label && label->ShowsPlainText()) || !child->geometry().intersects(whole)) continue;
            if (!whole.contains(child->geometry())) {
                whole |= child->geometry();
                grew = true;
            }
        }
    }
    if (whole != area) return Composed(whole, shown).copy(area.translated(-whole.topLeft()));
    return Composed(area, shown);
}

QImage PictureBoxWidget::Composed(const QRect& area, const std::vector<QWidget*>& shown) {
    QImage image(area.size(), QImage::Format_RGB32);
    uchar* const bits = image.bits();
    const auto rowBytes = static_cast<std::size_t>(image.bytesPerLine());
    // Copies |place| (box pixels) out of |from|, whose top left is at |origin| in the box.
    auto copyRows = [&](const QRect& place, const uchar* from, std::size_t fromRowBytes,
                        QPoint origin) {
        for (int y = place.top(); y <= place.bottom(); ++y) {
            std::memcpy(bits + static_cast<std::size_t>(y - area.top()) * rowBytes +
                            static_cast<std::size_t>(place.left() - area.left()) * 4,
                        from + static_cast<std::size_t>(y - origin.y()) * fromRowBytes +
                            static_cast<std::size_t>(place.left() - origin.x()) * 4,
                        static_cast<std::size_t>(place.width()) * 4);
        }
    };
    const QRect inside = area.intersected(QRect(0, 0, surface_.Width(), surface_.Height()));
    if (inside != area) image.fill(backColor_);
    if (!inside.isEmpty()) {
        copyRows(inside, reinterpret_cast<const uchar*>(surface_.Bits().data()),
                 static_cast<std::size_t>(surface_.Stride()), QPoint(0, 0));
    }
    // The children over it, as Qt paints them: in order, each clipped to itself, its
    // background only when it fills it. One painter for them all: the strip a scroll uncovers
    // is drawn on every tick.
    std::optional<QPainter> painter;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        QWidget* child = shown[i];
        const QRect place = child->geometry().intersected(area);
        if (place.isEmpty()) continue;
        const QPoint origin = child->pos() - area.topLeft();
        auto* label = qobject_cast<CachedTextLabel*>(child);
        if (!label || !label->ShowsPlainText()) {
            if (!painter) painter.emplace(&image);
            child->render(&*painter, origin, QRegion(child->rect()), QWidget::DrawChildren);
            continue;
        }
        // Over the plain back colour, with nothing drawn there before it, the label's kept
        // image is what painting it gives.
        const bool alone = std::none_of(shown.begin(), shown.begin() + static_cast<long>(i),
                                        [&](const QWidget* below) {
                                            return below->geometry().intersects(place);
                                        });
        if (plain_ && alone) {
            const QImage& look = label->ImageOver(backColor_);
            copyRows(place, look.constBits(), static_cast<std::size_t>(look.bytesPerLine()),
                     child->pos());
            continue;
        }
        if (!painter) painter.emplace(&image);
        painter->save();
        painter->translate(origin);
        painter->setClipRect(place.translated(-child->pos()));
        if (child->autoFillBackground()) {
            painter->fillRect(child->rect(), child->palette().brush(child->backgroundRole()));
        }
        label->PaintText(*painter);
        painter->restore();
    }
    return image;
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
    if (presenter_) presenter_->Resized();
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
        Show(this->rect());
    } else {
        Show(QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top));
    }
}

void PictureBoxWidget::RepaintNow() {
    Refresh();
}

}  // namespace qf
