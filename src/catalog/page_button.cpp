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

const QPixmap& PageButton::DisabledPicture() const {
    if (disabledPicture_.isNull() && !picture_.isNull()) {
        disabledPicture_ = QPixmap::fromImage(
            picture_.toImage().convertToFormat(QImage::Format_Grayscale8));
    }
    return disabledPicture_;
}

void PageButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect face = rect();
    painter.fillRect(face, isEnabled() ? QColor(kBackColour) : QColor(Qt::gray));
    // A pressed button shows its face one pixel down and to the right, as push buttons do.
    const QPoint shift = isDown() ? QPoint(1, 1) : QPoint(0, 0);
    // The picture is drawn at the button's size, which is its design size on the window's scale.
    if (!picture_.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(face.translated(shift), isEnabled() ? picture_ : DisabledPicture());
    }
    if (!isEnabled()) {
        // Disabled: the face goes pale grey and the caption dark grey, so it reads as "not
        // now" at a glance and stays legible (grey text on the orange face did not).
        painter.fillRect(face, kDisabledWash);
    }
    painter.setPen(isEnabled() ? QColor(Qt::black) : kDisabledCaption);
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
