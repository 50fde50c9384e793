/*
 * Paints the shape control. Each setter stores its value and asks for a repaint. The paint draws
 * the outline inset by half the border and fills it from top to bottom with the gradient. The
 * border width and corner radius are multiplied by the window's scale, so a border of 2 at scale
 * 1.5 gives a 3-pixel pen inset by 1.5 on each side.
 */
#include "platform/ui_qt/shape_widget.h"

#include <QLinearGradient>
#include <QPainter>

namespace qf {

ShapeWidget::ShapeWidget(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ShapeWidget::SetRounded(bool rounded) {
    rounded_ = rounded;
    update();
}

void ShapeWidget::SetBorderColour(const QColor& colour) {
    border_ = colour;
    update();
}

void ShapeWidget::SetBorderWidth(int pixels) {
    borderWidth_ = pixels;
    update();
}

void ShapeWidget::SetFill(const QColor& top, const QColor& bottom) {
    top_ = top;
    bottom_ = bottom;
    update();
}

void ShapeWidget::paintEvent(QPaintEvent*) {
    const double border = borderWidth_ * scale_;
    // The pen is centred on the outline: inset by half of it, all of the border shows.
    const QRectF box = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    fill.setColorAt(0, top_);
    fill.setColorAt(1, bottom_);
    // A pen of width 0 would still draw a one-pixel cosmetic line, so a zero border takes no pen
    // at all.
    painter.setPen(border > 0 ? QPen(border_, border) : QPen(Qt::NoPen));
    painter.setBrush(fill);
    if (rounded_) {
        const double radius = kRadiusPixels * scale_;
        painter.drawRoundedRect(box, radius, radius);
    } else {
        painter.drawRect(box);
    }
}

}  // namespace qf
