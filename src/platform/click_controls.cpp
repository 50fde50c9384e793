#include "platform/click_controls.h"

#include <QMouseEvent>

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
    if (onClick) widget.setCursor(Qt::PointingHandCursor);
}

}  // namespace

HotSpot::HotSpot(QWidget* parent, std::function<void()> onClick)
    : QWidget(parent), onClick_(std::move(onClick)) {
    ShowHandWhenClickable(*this, onClick_);
}

void HotSpot::mouseReleaseEvent(QMouseEvent* event) {
    if (TakeClick(*this, *event) && onClick_) onClick_();
}

ClickLabel::ClickLabel(const QString& text, QWidget* parent, std::function<void()> onClick)
    : CachedTextLabel(text, parent), onClick_(std::move(onClick)) {
    ShowHandWhenClickable(*this, onClick_);
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (TakeClick(*this, *event) && onClick_) onClick_();
}

}  // namespace qf
