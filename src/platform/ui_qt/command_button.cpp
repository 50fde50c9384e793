#include "platform/ui_qt/command_button.h"

#include <QPainter>

namespace qf {

CommandButtonWidget::CommandButtonWidget(QWidget* parent) : QPushButton(parent) {}

void CommandButtonWidget::SetPicture(const QPixmap& picture) {
    picture_ = picture;
    disabledPicture_ = QPixmap();
    update();
}

const QPixmap& CommandButtonWidget::DisabledPicture() const {
    if (disabledPicture_.isNull() && !picture_.isNull()) {
        disabledPicture_ = QPixmap::fromImage(
            picture_.toImage().convertToFormat(QImage::Format_Grayscale8));
    }
    return disabledPicture_;
}

void CommandButtonWidget::paintEvent(QPaintEvent* event) {
    if (picture_.isNull()) {
        QPushButton::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const QRect face = rect();
    const QColor back = palette().color(QPalette::Active, QPalette::Button);
    painter.fillRect(face, isEnabled() ? back : QColor(Qt::gray));
    // A pressed button shows its face one pixel down and to the right, as push buttons do.
    const QPoint shift = isDown() ? QPoint(1, 1) : QPoint(0, 0);
    // The picture is drawn at the button's size, which is its design size on the window's scale.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(face.translated(shift), isEnabled() ? picture_ : DisabledPicture());
    if (!isEnabled()) {
        // Disabled: the face goes pale grey and the caption dark grey, so it reads as "not
        // now" at a glance and stays legible (grey text on a coloured face did not).
        painter.fillRect(face, kDisabledWash);
    }
    painter.setPen(isEnabled() ? palette().color(QPalette::Active, QPalette::ButtonText)
                               : kDisabledCaption);
    painter.setFont(font());
    painter.drawText(face.translated(shift), Qt::AlignCenter, text());
    if (hasFocus()) {
        // Keyboard users see which button Space presses.
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.drawRect(face.adjusted(3, 3, -4, -4));
    }
    if (isDown()) {
        // The edge of a pressed face: its back colour, deep (orange gives 96, 48, 0).
        painter.setPen(back.darker(265));
        painter.drawRect(face.adjusted(0, 0, -1, -1));
    }
}

}  // namespace qf
