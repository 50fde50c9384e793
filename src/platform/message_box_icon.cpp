/*
 * Draws the information, warning and critical icons as vector shapes on a 32-unit square, scaled
 * into a pixmap sized for the screen's pixel ratio. KeepIconSharp finds the box's icon label and
 * hangs a keeper on the box that redraws into that label whenever the box is shown, changes screen
 * or changes style. Question and NoIcon get no drawing and keep the style's own picture.
 */
#include "platform/message_box_icon.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QWindow>
#include <cmath>

namespace qf {
namespace {

// The colours of the designed platform's message icons.
constexpr QColor kInformationBlue{0, 94, 184};
constexpr QColor kWarningYellow{252, 204, 0};
constexpr QColor kCriticalRed{204, 24, 24};

void DrawDisk(QPainter& painter, const QRectF& area, QColor colour) {
    // Pen width and inset are both a thirty-second of the width, so on the 32-unit square the
    // one-unit outline sits one unit in and its stroke stays inside the area.
    painter.setPen(QPen(colour.darker(140), area.width() / 32.0));
    painter.setBrush(colour);
    const qreal inset = area.width() / 32.0;
    painter.drawEllipse(area.adjusted(inset, inset, -inset, -inset));
}

// Drawn on a 32-unit square; the painter is scaled to the pixmap.
void DrawInformation(QPainter& painter) {
    DrawDisk(painter, QRectF(0, 0, 32, 32), kInformationBlue);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(16, 8.5), 2.4, 2.4);
    painter.drawRoundedRect(QRectF(13.8, 12.5, 4.4, 13), 1.2, 1.2);
}

void DrawWarning(QPainter& painter) {
    QPainterPath triangle;
    triangle.moveTo(16, 2);
    triangle.lineTo(30.5, 29);
    triangle.lineTo(1.5, 29);
    triangle.closeSubpath();
    painter.setPen(QPen(kWarningYellow.darker(150), 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(kWarningYellow);
    painter.drawPath(triangle);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawRoundedRect(QRectF(14.2, 10, 3.6, 11), 1.2, 1.2);
    painter.drawEllipse(QPointF(16, 24.5), 2, 2);
}

void DrawCritical(QPainter& painter) {
    DrawDisk(painter, QRectF(0, 0, 32, 32), kCriticalRed);
    painter.setPen(QPen(Qt::white, 3.6, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(10.5, 10.5), QPointF(21.5, 21.5));
    painter.drawLine(QPointF(21.5, 10.5), QPointF(10.5, 21.5));
}

// Watches a box for what changes its resolution and draws its icon anew.
class SharpIconKeeper final : public QObject {
public:
    // Owned by the box, the keeper is deleted with it; the first Redraw replaces the picture the
    // box already holds.
    SharpIconKeeper(QMessageBox& box, QLabel& label) : QObject(&box), box_(box), label_(label) {
        box.installEventFilter(this);
        Redraw();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &box_) {
            switch (event->type()) {
            case QEvent::Show:
            case QEvent::ScreenChangeInternal:
            case QEvent::StyleChange:
                Redraw();
                // The box's own handling may set the style's picture again; ours comes after.
                QMetaObject::invokeMethod(this, &SharpIconKeeper::Redraw, Qt::QueuedConnection);
                break;
            default:
                break;
            }
        }
        // Returning false lets the box handle every event as usual; the keeper only watches.
        return false;
    }

private:
    void Redraw() {
        const int size = box_.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box_);
        const QPixmap icon = DrawMessageBoxIcon(box_.icon(), size, box_.devicePixelRatioF());
        // A null pixmap, for Question or NoIcon, leaves the label's current picture in place.
        if (!icon.isNull()) label_.setPixmap(icon);
    }

    QMessageBox& box_;
    QLabel& label_;
};

}  // namespace

QPixmap DrawMessageBoxIcon(QMessageBox::Icon icon, int logicalSize, qreal devicePixelRatio) {
    void (*draw)(QPainter&) = nullptr;
    switch (icon) {
    case QMessageBox::Information: draw = DrawInformation; break;
    case QMessageBox::Warning: draw = DrawWarning; break;
    case QMessageBox::Critical: draw = DrawCritical; break;
    default: return {};
    }
    // For a 32-pixel icon at ratio 1.5, lround(48.0) gives 48 device pixels, and the painter is
    // scaled by 48/32 = 1.5 so the 32-unit drawings fill the pixmap.
    const int pixels = static_cast<int>(std::lround(logicalSize * devicePixelRatio));
    QPixmap pixmap(pixels, pixels);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(pixels / 32.0, pixels / 32.0);
        draw(painter);
    }
    // With the ratio set, the 48-pixel map shows at 32 logical pixels, one image pixel per device
    // pixel.
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

void KeepIconSharp(QMessageBox& box) {
    // The box shows its icon in this label of its own.
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label"));
    if (label) new SharpIconKeeper(box, *label);
}

}  // namespace qf
