#include "platform/click_controls.h"

#include <QMouseEvent>

namespace qf {
namespace {

bool IsClick(const QWidget& widget, const QMouseEvent& event) {
    return event.button() == Qt::LeftButton && widget.rect().contains(event.position().toPoint());
}

}  // namespace

HotSpot::HotSpot(QWidget* parent, std::function<void()> onClick)
    : QWidget(parent), onClick_(std::move(onClick)) {
    // What acts on a click says so under the pointer.
    setCursor(Qt::PointingHandCursor);
}

void HotSpot::mouseReleaseEvent(QMouseEvent* event) {
    // The handler may close this window; the widget itself is deleted only later.
    if (IsClick(*this, *event) && onClick_) onClick_();
}

ClickLabel::ClickLabel(const QString& text, QWidget* parent, std::function<void()> onClick)
    : CachedTextLabel(text, parent), onClick_(std::move(onClick)) {
    setCursor(Qt::PointingHandCursor);
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (IsClick(*this, *event) && onClick_) onClick_();
}

}  // namespace qf
