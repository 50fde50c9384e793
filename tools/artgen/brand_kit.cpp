/*
 * Draws the label's artwork with QPainter: its mark, badges, a gamepad, background fern fronds and
 * the word mark. Each function saves the painter on entry and restores it on exit, so the
 * transforms, pens and brushes it sets never reach the caller. Shapes are laid out in a fixed
 * design space, which is translated and scaled onto the caller's box. The fern pieces share
 * LeafletPair, which places leaflets along a stem path using the path's point and tangent angle at
 * a fraction of its length.
 */
#include "brand_kit.h"

#include <QPainterPath>
#include <cmath>

#include "paint_kit.h"

namespace artgen {
namespace {

// A pair of leaflets on either side of a stem at |at|, whose direction there is |direction|
// degrees; each leaflet is |length| long and |width| (a fraction of its length) wide, set off
// from the stem by |spread| degrees. The brush is the caller's.
void LeafletPair(QPainter& painter, QPointF at, double direction, double spread, double length,
                 double width) {
    // Sides -1 and +1 mirror the leaflet about the stem. The minus sign is needed because rotate()
    // turns clockwise on screen while the given direction counts counter-clockwise.
    for (int side : {-1, 1}) {
        // Saving and restoring around each leaflet keeps the translate and rotate from piling up
        // across the two sides and across the calls along a stem.
        painter.save();
        painter.translate(at);
        painter.rotate(-direction + side * spread);
        QPainterPath leaflet;
        leaflet.moveTo(0, 0);
        // A quadratic curve reaches half its control point's offset at its middle, so each edge
        // bulges length*width/2 and the whole leaflet is length*width wide. For example, length 20
        // with width 0.22 puts the control points at ±4.4 and gives a widest span of 4.4.
        leaflet.quadTo(length * 0.5, -length * width, length, 0);
        leaflet.quadTo(length * 0.5, length * width, 0, 0);
        painter.drawPath(leaflet);
        painter.restore();
    }
}

}  // namespace

void QuillFernMark(QPainter& painter, const QRectF& box, const QColor& quill, const QColor& fern) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.translate(box.center());
    // Design coordinates run from -50 to 50 along the box's shorter side, centred on the box. A
    // 200 by 300 box gives a scale of 2, and the mark stays square inside it.
    const double s = std::min(box.width(), box.height()) / 100.0;
    painter.scale(s, s);
    // Fern frond: a curved stem with leaflets getting smaller towards the tip.
    QPainterPath stem;
    stem.moveTo(-30, 44);
    stem.cubicTo(-26, 10, -10, -20, 18, -42);
    // The stem is stroked with a round-capped pen and no brush. The pen is then cleared so the
    // leaflets are only filled.
    painter.setPen(QPen(fern.darker(130), 3.2, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(stem);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 9; ++i) {
        // The nine pairs sit at t = 0.08, 0.18 ... 0.88 along the stem and shrink with t, from
        // 22.56 units long at the base to 8.16 at the last pair.
        const double t = 0.08 + i * 0.1;
        const QPointF at = stem.pointAtPercent(t);
        const double angle = stem.angleAtPercent(t);
        const double length = 24 * (1.0 - t * 0.75);
        // Odd and even pairs alternate between the fern colour and a lighter shade of it.
        painter.setBrush(i % 2 ? fern : fern.lighter(115));
        LeafletPair(painter, at, angle, 58, length, 0.22);
    }
    // Quill: a long vane with a split, the shaft ending in a nib.
    painter.rotate(38);
    QPainterPath vane;
    vane.moveTo(0, -48);
    vane.cubicTo(16, -34, 14, 8, 3, 30);
    vane.lineTo(-3, 30);
    vane.cubicTo(-15, 6, -12, -32, 0, -48);
    QLinearGradient sheen(QPointF(-14, 0), QPointF(14, 0));
    sheen.setColorAt(0, quill.darker(115));
    sheen.setColorAt(0.5, quill.lighter(125));
    sheen.setColorAt(1, quill);
    painter.setPen(QPen(quill.darker(170), 1.4));
    painter.setBrush(sheen);
    painter.drawPath(vane);
    painter.setPen(QPen(quill.darker(170), 1.2));
    // Six pairs of barbs run from y = -36 to 14. Each slants 5 units upward off the shaft, and its
    // reach shrinks by 0.8 per step, from 9 down to 5.
    for (int i = 0; i < 6; ++i) {
        const double y = -36 + i * 10;
        painter.drawLine(QPointF(0, y), QPointF(9 - i * 0.8, y - 5));
        painter.drawLine(QPointF(0, y), QPointF(-9 + i * 0.8, y - 5));
    }
    painter.setPen(QPen(quill.darker(220), 2.2, Qt::SolidLine, Qt::RoundCap));
    // The shaft and then the nib are drawn after the vane and barbs so that they sit on top.
    painter.drawLine(QPointF(0, -44), QPointF(0, 40));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(40, 40, 46));
    QPainterPath nib;
    nib.moveTo(-3, 34);
    nib.lineTo(3, 34);
    nib.lineTo(0, 48);
    nib.closeSubpath();
    painter.drawPath(nib);
    painter.restore();
}

void MarkBadge(QPainter& painter, const QRectF& box) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The 4% inset on each side leaves room for the rim pen. That pen is 5% of the width and
    // centred on the ellipse edge, so only 2.5% reaches outward and a square box holds it whole.
    const QRectF inner = box.adjusted(box.width() * 0.04, box.height() * 0.04, -box.width() * 0.04,
                                      -box.height() * 0.04);
    // The gradient's centre is shifted up and left by a fifth of the disc's size, which lights
    // that side. It fades to the deep colour over 0.8 of the disc's width.
    QRadialGradient disc(inner.center() - QPointF(inner.width() * 0.2, inner.height() * 0.2),
                         inner.width() * 0.8);
    disc.setColorAt(0, brand::kNight.lighter(170));
    disc.setColorAt(1, brand::kDeep);
    painter.setPen(QPen(brand::kOrange, box.width() * 0.05));
    painter.setBrush(disc);
    painter.drawEllipse(inner);
    // The mark fills the disc inset by another 12% on each side.
    QuillFernMark(painter,
                  inner.adjusted(inner.width() * 0.12, inner.height() * 0.12, -inner.width() * 0.12,
                                 -inner.height() * 0.12),
                  brand::kCream, brand::kFern.lighter(120));
    painter.restore();
}

void Gamepad(QPainter& painter, const QRectF& box, const QColor& body, const QColor& accent) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.translate(box.topLeft());
    // The body is designed in a 200 by 130 space and scaled separately on each axis, so the pad
    // stretches to the box's aspect ratio.
    painter.scale(box.width() / 200.0, box.height() / 130.0);
    QPainterPath shape;
    shape.moveTo(40, 14);
    shape.lineTo(160, 14);
    shape.cubicTo(186, 14, 196, 40, 198, 70);
    shape.cubicTo(200, 104, 190, 126, 172, 126);
    shape.cubicTo(156, 126, 148, 104, 136, 92);
    shape.lineTo(64, 92);
    shape.cubicTo(52, 104, 44, 126, 28, 126);
    shape.cubicTo(10, 126, 0, 104, 2, 70);
    shape.cubicTo(4, 40, 14, 14, 40, 14);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 80));
    // A copy of the outline shifted by (3, 5) is drawn first in translucent black, as a drop
    // shadow beneath the body.
    painter.drawPath(shape.translated(3, 5));
    // The shade runs vertically over the body's own extent, y 14 to 126, lighter at the top and
    // darker at the grips.
    QLinearGradient shade(QPointF(0, 14), QPointF(0, 126));
    shade.setColorAt(0, body.lighter(135));
    shade.setColorAt(0.5, body);
    shade.setColorAt(1, body.darker(150));
    painter.setPen(QPen(body.darker(200), 2));
    painter.setBrush(shade);
    painter.drawPath(shape);
    // Shoulder buttons.
    painter.setBrush(body.darker(130));
    // The shoulder buttons still use the body's outline pen set above. The cross pad then clears
    // that pen.
    painter.drawRoundedRect(QRectF(30, 6, 40, 10), 4, 4);
    painter.drawRoundedRect(QRectF(130, 6, 40, 10), 4, 4);
    // Cross pad.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(34, 36, 42));
    painter.drawRoundedRect(QRectF(36, 38, 12, 36), 2, 2);
    painter.drawRoundedRect(QRectF(24, 50, 36, 12), 2, 2);
    // Face buttons.
    const QPointF buttons(160, 56);
    const QColor colours[] = {QColor(60, 200, 90), QColor(230, 60, 60), QColor(60, 130, 230),
                              QColor(250, 200, 40)};
    const QPointF offsets[] = {QPointF(0, 12), QPointF(12, 0), QPointF(-12, 0), QPointF(0, -12)};
    // Four buttons sit 12 units below, right of, left of and above the centre at (160, 56). Each
    // is outlined in a darker shade of its fill.
    for (int i = 0; i < 4; ++i) {
        painter.setPen(QPen(colours[i].darker(160), 1));
        painter.setBrush(colours[i]);
        painter.drawEllipse(buttons + offsets[i], 6.5, 6.5);
    }
    // Sticks.
    for (const QPointF at : {QPointF(74, 82), QPointF(126, 82)}) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(24, 26, 30));
        painter.drawEllipse(at, 13, 13);
        painter.setBrush(QColor(70, 74, 82));
        painter.drawEllipse(at - QPointF(1, 1), 9, 9);
    }
    // Centre light in the accent colour.
    Glow(painter, QPointF(100, 46), 14, WithAlpha(accent, 200));
    painter.setBrush(accent);
    painter.drawEllipse(QPointF(100, 46), 5, 5);
    // Gloss.
    painter.setBrush(QColor(255, 255, 255, 45));
    // The translucent white strip is drawn last so it lies over the upper body as a highlight.
    painter.drawRoundedRect(QRectF(44, 18, 112, 14), 7, 7);
    painter.restore();
}

void FanBadge(QPainter& painter, const QRectF& box) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The corner value passed to Panel is a fifth of the box width, and the panel's box is inset
    // by 2 on each side.
    const double r = box.width() * 0.2;
    Panel(painter, box.adjusted(2, 2, -2, -2), r, QColor(80, 150, 240), QColor(30, 80, 190),
          QColor(10, 40, 110), 2);
    // Speech bubble.
    const QRectF bubble(box.left() + box.width() * 0.18, box.top() + box.height() * 0.2,
                        box.width() * 0.64, box.height() * 0.46);
    // The bubble is centred horizontally, 64% wide with 18% margins on each side, and spans 20% to
    // 66% of the box height.
    QPainterPath shape;
    shape.addRoundedRect(bubble, bubble.height() * 0.35, bubble.height() * 0.35);
    QPainterPath tail;
    // The tail triangle starts 2 units above the bubble's bottom edge so the two shapes overlap.
    // united() then merges them into one outline, which is filled in a single draw.
    tail.moveTo(bubble.left() + bubble.width() * 0.25, bubble.bottom() - 2);
    tail.lineTo(bubble.left() + bubble.width() * 0.18, bubble.bottom() + box.height() * 0.14);
    tail.lineTo(bubble.left() + bubble.width() * 0.45, bubble.bottom() - 2);
    tail.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255));
    painter.drawPath(shape.united(tail));
    // Heart inside.
    const QPointF c = bubble.center() + QPointF(0, bubble.height() * 0.04);
    // The heart is sized from the bubble height and centred slightly below the bubble centre. Its
    // two cubic lobes run from the bottom point, 0.8 s below c, up to the notch 0.4 s above c.
    const double s = bubble.height() * 0.34;
    QPainterPath heart;
    heart.moveTo(c + QPointF(0, s * 0.8));
    heart.cubicTo(c + QPointF(-s * 1.6, -s * 0.2), c + QPointF(-s * 0.7, -s * 1.3),
                  c + QPointF(0, -s * 0.4));
    heart.cubicTo(c + QPointF(s * 0.7, -s * 1.3), c + QPointF(s * 1.6, -s * 0.2),
                  c + QPointF(0, s * 0.8));
    painter.setBrush(QColor(235, 60, 80));
    painter.drawPath(heart);
    // The caption band covers 70% to 96% of the box height, below the bubble.
    OutlinedText(
        painter,
        QRectF(box.left(), box.bottom() - box.height() * 0.3, box.width(), box.height() * 0.26),
        Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("FANS"),
        MakeFont(kSans, box.height() * 0.17, QFont::Black), QColor(255, 255, 255),
        QColor(10, 40, 110), 1.0, 0);
    painter.restore();
}

void FernFrond(QPainter& painter, QPointF base, double length, double angle, double bend,
               const QColor& colour) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    // After the translate and rotate, +x points along angle in counter-clockwise degrees, so the
    // stem is laid out along the local x axis.
    painter.translate(base);
    painter.rotate(-angle);
    QPainterPath stem;
    stem.moveTo(0, 0);
    // The tip ends bend*0.35*length to the counter-clockwise side of the axis. For example, length
    // 200 with bend 1 puts the tip at (200, -70); a negative bend curves the other way.
    stem.cubicTo(length * 0.4, 0, length * 0.75, -bend * length * 0.15, length,
                 -bend * length * 0.35);
    // The stroke width is 1.2% of the length with a floor of 1.5, so every frond shorter than 125
    // gets a 1.5 pen.
    painter.setPen(QPen(colour, std::max(1.5, length * 0.012), Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(stem);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    constexpr int kPairs = 16;
    for (int i = 0; i < kPairs; ++i) {
        // The sixteen pairs run from t = 0.06 up to 0.06 + 0.9*15/16 ≈ 0.904. The leaflets shrink
        // from about 0.19 of the length at the base to about 0.055 near the tip.
        const double t = 0.06 + 0.9 * i / kPairs;
        const QPointF at = stem.pointAtPercent(t);
        const double direction = stem.angleAtPercent(t);
        const double leaf = length * 0.2 * (1.0 - t * 0.8);
        LeafletPair(painter, at, direction, 62, leaf, 0.2);
    }
    painter.restore();
}

void WordMark(QPainter& painter, const QRectF& box, int flags, double pixelSize, const QColor& top,
              const QColor& bottom, const QColor& outline) {
    // The last two arguments grow with the pixel size but never drop below 1. Size 44 gives 2 and
    // about 2.44; size 11 gives 1 and 1.
    GradientText(painter, box, flags, QStringLiteral("Quillfern Games"),
                 MakeFont(kGothic, pixelSize, QFont::DemiBold), top, bottom, outline,
                 std::max(1.0, pixelSize / 22), std::max(1.0, pixelSize / 18));
}

}  // namespace artgen
