#include "catalog/page_button.h"

#include <QPainter>

#include "platform/fonts.h"

namespace qf {

PageButton::PageButton(const QString& caption, const QPixmap& picture, QWidget* parent)
    : QPushButton(caption, parent), picture_(picture) {
    setFont(DesignFont(QStringLiteral("MS Sans Serif"), 9.75));
    QPalette colours = palette();
    colours.setColor(QPalette::Button, QColor(kBackColour));
    setPalette(colours);
}

void PageButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect face = rect();
    painter.fillRect(face, QColor(kBackColour));
    // A pressed button shows its face one pixel down and to the right, as push buttons do.
    const QPoint shift = isDown() ? QPoint(1, 1) : QPoint(0, 0);
    // The picture is drawn at the button's size, which is its design size on the window's scale.
    if (!picture_.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(face.translated(shift), picture_);
    }
    painter.setPen(isEnabled() ? Qt::black : QColor(128, 128, 128));
    painter.setFont(font());
    painter.drawText(face.translated(shift), Qt::AlignCenter, text());
    if (hasFocus()) {
        // Keyboard users see which button Space presses.
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.drawRect(face.adjusted(3, 3, -4, -4));
    }
    if (isDown()) {
        painter.setPen(QColor(96, 48, 0));
        painter.drawRect(face.adjusted(0, 0, -1, -1));
    }
}

}  // namespace qf
