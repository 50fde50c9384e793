#include "platform/ui_qt/click_controls.h"

#include <QMouseEvent>
#include <QPainter>

namespace qf {
namespace {

// A click is the control's and goes no further: accepted, Qt does not pass it on to the
// parent. It would do that through the control after the handler returns; but a handler may
// open a message box, under which the window can be closed and the control deleted.
bool TakeClick(const QWidget& widget, QMouseEvent& event) {
    if (event.button() != Qt::LeftButton || !widget.rect().contains(event.position().toPoint())) {
        return false;
    }
    event.accept();
    return true;
}

// What acts on a click says so under the pointer; what does nothing keeps the plain arrow,
// or the player clicks and wonders what broke.
void ShowHandWhenClickable(QWidget& widget, const std::function<void()>& onClick) {
    if (onClick) {
        widget.setCursor(Qt::PointingHandCursor);
    } else {
        widget.unsetCursor();
    }
}

// The handler may replace the action or close the window: it runs from a copy.
void Run(const std::function<void()>& onClick) {
    if (!onClick) return;
    const std::function<void()> action = onClick;
    action();
}

}  // namespace

HotSpot::HotSpot(QWidget* parent, std::function<void()> onClick) : QWidget(parent) {
    SetAction(std::move(onClick));
}

void HotSpot::SetAction(std::function<void()> onClick) {
    onClick_ = std::move(onClick);
    ShowHandWhenClickable(*this, onClick_);
}

void HotSpot::SetPicture(const QPixmap& picture) {
    picture_ = picture;
    update();
}

void HotSpot::SetStretch(bool stretch) {
    stretch_ = stretch;
    update();
}

void HotSpot::SetBorder(bool border) {
    border_ = border;
    update();
}

void HotSpot::mouseReleaseEvent(QMouseEvent* event) {
    if (TakeClick(*this, *event)) Run(onClick_);
}

void HotSpot::paintEvent(QPaintEvent*) {
    if (picture_.isNull() && !border_) return;
    QPainter painter(this);
    const QRect inside = border_ ? rect().adjusted(1, 1, -1, -1) : rect();
    if (!picture_.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        if (stretch_) {
            painter.drawPixmap(inside, picture_);
        } else {
            // At its size in design pixels, which on a scaled full screen is scaled with it.
            const QSize size = scale_ == 1.0 ? picture_.size() : (picture_.size() * scale_);
            painter.setClipRect(inside);
            painter.drawPixmap(QRect(inside.topLeft(), size), picture_);
            painter.setClipping(false);
        }
    }
    if (border_) {
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

ClickLabel::ClickLabel(const QString& text, QWidget* parent, std::function<void()> onClick)
    : CachedTextLabel(text, parent) {
    SetAction(std::move(onClick));
}

void ClickLabel::SetAction(std::function<void()> onClick) {
    onClick_ = std::move(onClick);
    ShowHandWhenClickable(*this, onClick_);
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (TakeClick(*this, *event)) Run(onClick_);
}

}  // namespace qf
