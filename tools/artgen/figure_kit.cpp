/*
 * Draws simple fighters and cars with QPainter. Fighter builds a figure upward from its feet: it
 * derives hip, shoulder and head from the height and picks knee, foot, elbow and hand points for
 * the pose. It then paints from back to front (cape, back limbs, torso, front leg, head, sword,
 * front arm, shield), so later parts cover earlier ones. The car functions lay out every shape as
 * a fraction of the given width or length around a base point on the ground. Each function
 * brackets its work in save() and restore().
 */
#include "figure_kit.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <cmath>

#include "paint_kit.h"

namespace artgen {

namespace {

// The stroke has round caps and round joins, so segments that share an end point meet as a rounded
// joint. The pen stays set for whatever is drawn next.
void Limb(QPainter& painter, QPointF from, QPointF to, double thickness, const QColor& colour) {
    painter.setPen(QPen(colour, thickness, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(from, to);
}

// Because screen y points down, positive angles turn clockwise. Polar(origin, 10, 90) lands 10
// below the origin, and -90 lands 10 above it.
QPointF Polar(QPointF origin, double length, double degrees) {
    const double radians = degrees * M_PI / 180.0;
    return origin + QPointF(std::cos(radians) * length, std::sin(radians) * length);
}

}  // namespace

void Fighter(QPainter& painter, QPointF feet, double h, const FigureLook& look, Pose pose,
             bool facingLeft) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.translate(feet);
    // Mirroring after the translate flips the figure about its own feet, so every later offset is
    // written for a right-facing figure.
    if (facingLeft) painter.scale(-1, 1);
    // The glow is painted first so it sits behind the whole figure, centred at half height.
    if (look.glow.alpha() > 0) Glow(painter, QPointF(0, -h * 0.5), h * 0.75, look.glow);

    // Jumping and flying raise hip, shoulder and head by 0.12 h while the feet stay at the origin.
    // With h = 200 the hip moves from y = -96 to -120.
    const double lift = pose == Pose::kJump || pose == Pose::kFly ? h * 0.12 : 0;
    const QPointF hip(0, -h * 0.48 - lift);
    const QPointF shoulder(h * 0.02, -h * 0.8 - lift);
    const QPointF head(h * 0.03, -h * 0.91 - lift);
    // Every size below is a fraction of h, so the whole figure scales together; limb thickness is
    // 8.5% of it.
    const double limb = h * 0.085;
    const QColor bodyDark = look.body.darker(135);
    const QColor armColour = look.robot ? look.body.lighter(115) : look.body;

    // Cape behind everything.
    if (look.cape) {
        QPainterPath cape;
        cape.moveTo(shoulder + QPointF(-h * 0.1, 0));
        // Flying stretches the cape 0.7 h behind the figure instead of 0.28 h. Negative x is
        // behind, because the figure faces right in its own frame.
        const double sweep = pose == Pose::kFly ? -h * 0.7 : -h * 0.28;
        cape.cubicTo(shoulder + QPointF(sweep * 0.5, h * 0.2), QPointF(sweep, -h * 0.15),
                     QPointF(sweep * 1.1, -h * 0.05 - lift));
        cape.lineTo(QPointF(sweep * 0.6 + h * 0.05, -h * 0.1 - lift));
        cape.lineTo(shoulder + QPointF(h * 0.08, h * 0.05));
        cape.closeSubpath();
        painter.setPen(Qt::NoPen);
        painter.setBrush(look.trim);
        painter.drawPath(cape);
    }

    // Back leg and back arm, darker to give depth.
    QPointF backKnee, backFoot, frontKnee, frontFoot;
    // Each point is chained from the one before it, starting at the hip. Any pose not listed, such
    // as punching, falls to the default stance with the legs apart.
    switch (pose) {
        case Pose::kKick:
            backKnee = hip + QPointF(-h * 0.08, h * 0.24);
            backFoot = backKnee + QPointF(-h * 0.05, h * 0.24);
            // The kick raises the front knee to hip height and sends the foot forward and slightly
            // upward.
            frontKnee = hip + QPointF(h * 0.2, -h * 0.02);
            frontFoot = frontKnee + QPointF(h * 0.26, -h * 0.06);
            break;
        case Pose::kFly:
            backKnee = hip + QPointF(-h * 0.2, h * 0.12);
            backFoot = backKnee + QPointF(-h * 0.24, h * 0.06);
            frontKnee = hip + QPointF(-h * 0.16, h * 0.2);
            frontFoot = frontKnee + QPointF(-h * 0.24, h * 0.02);
            break;
        case Pose::kJump:
            backKnee = hip + QPointF(-h * 0.14, h * 0.14);
            backFoot = backKnee + QPointF(-h * 0.02, h * 0.22);
            frontKnee = hip + QPointF(h * 0.16, h * 0.1);
            frontFoot = frontKnee + QPointF(h * 0.02, h * 0.24);
            break;
        case Pose::kStand:
            backKnee = hip + QPointF(-h * 0.05, h * 0.24);
            backFoot = backKnee + QPointF(-h * 0.02, h * 0.24);
            frontKnee = hip + QPointF(h * 0.05, h * 0.24);
            frontFoot = frontKnee + QPointF(h * 0.02, h * 0.24);
            break;
        default:
            backKnee = hip + QPointF(-h * 0.12, h * 0.22);
            backFoot = backKnee + QPointF(-h * 0.06, h * 0.26);
            frontKnee = hip + QPointF(h * 0.14, h * 0.2);
            frontFoot = frontKnee + QPointF(h * 0.04, h * 0.28);
            break;
    }
    // The back leg is drawn in the darker body colour with a thicker thigh. The short stroke at
    // the foot forms a shoe pointing backward.
    Limb(painter, hip, backKnee, limb * 1.15, bodyDark);
    Limb(painter, backKnee, backFoot, limb, bodyDark);
    Limb(painter, backFoot, backFoot + QPointF(-h * 0.02, 0), limb * 1.1, look.trim.darker(130));

    // Flying sweeps the back arm behind the body at 200° and then 190°. Otherwise the upper arm
    // angles down and back at 130°, and the forearm swings forward at 20°.
    const QPointF backElbow = Polar(shoulder, h * 0.17, pose == Pose::kFly ? 200 : 130);
    const QPointF backHand =
        pose == Pose::kFly ? Polar(backElbow, h * 0.16, 190) : Polar(backElbow, h * 0.16, 20);
    Limb(painter, shoulder, backElbow, limb, armColour.darker(135));
    Limb(painter, backElbow, backHand, limb * 0.9, armColour.darker(135));
    painter.setPen(Qt::NoPen);
    painter.setBrush(look.trim.darker(120));
    painter.drawEllipse(backHand, limb * 0.65, limb * 0.65);

    // Torso: broad shoulders, narrow waist.
    QPainterPath torso;
    // The torso is a trapezoid 0.26 h wide just above the shoulder point, narrowing to 0.16 h at
    // the hip.
    torso.moveTo(shoulder + QPointF(-h * 0.13, -h * 0.02));
    torso.lineTo(shoulder + QPointF(h * 0.13, -h * 0.02));
    torso.lineTo(hip + QPointF(h * 0.08, 0));
    torso.lineTo(hip + QPointF(-h * 0.08, 0));
    torso.closeSubpath();
    QLinearGradient sheen(QPointF(-h * 0.15, 0), QPointF(h * 0.15, 0));
    sheen.setColorAt(0, look.body.darker(125));
    // Robots get a stronger highlight at 60% of the way across the torso.
    sheen.setColorAt(0.6, look.robot ? look.body.lighter(140) : look.body.lighter(110));
    sheen.setColorAt(1, look.body);
    painter.setBrush(sheen);
    painter.drawPath(torso);
    // Belt.
    painter.setBrush(look.trim);
    // The belt is 0.17 h wide, slightly wider than the waist, and sits just above the hip line.
    painter.drawRect(QRectF(hip.x() - h * 0.085, hip.y() - h * 0.04, h * 0.17, h * 0.045));
    if (look.robot) {
        painter.setBrush(WithAlpha(look.trim, 220));
        // Robots get a chest light 0.12 h below the shoulder point.
        painter.drawEllipse(shoulder + QPointF(0, h * 0.12), h * 0.035, h * 0.035);
    }

    // Front leg.
    Limb(painter, hip, frontKnee, limb * 1.15, look.body);
    Limb(painter, frontKnee, frontFoot, limb, look.body);
    // The front shoe points forward, twice as long as the back one, in the full trim colour.
    Limb(painter, frontFoot, frontFoot + QPointF(h * 0.04, 0), limb * 1.1, look.trim);

    // Head.
    painter.setPen(Qt::NoPen);
    if (look.robot) {
        painter.setBrush(look.body.lighter(120));
        // The robot head is a rounded box around the head point, with a visor bar extending
        // forward and a glow over it.
        painter.drawRoundedRect(
            QRectF(head.x() - h * 0.06, head.y() - h * 0.065, h * 0.13, h * 0.12), h * 0.02,
            h * 0.02);
        painter.setBrush(look.trim.lighter(130));
        painter.drawRect(QRectF(head.x() - h * 0.01, head.y() - h * 0.02, h * 0.075, h * 0.022));
        Glow(painter, head + QPointF(h * 0.03, -h * 0.01), h * 0.06, WithAlpha(look.trim, 160));
    } else {
        painter.setBrush(look.skin);
        painter.drawEllipse(head, h * 0.062, h * 0.07);
        // This brush fills the hair or hood and, on masked figures, the lower-face cover, so both
        // take the same colour. drawChord counts angles in sixteenths of a degree, so 0 to 180*16
        // fills the upper half of the rect above the head.
        painter.setBrush(look.mask ? look.body.darker(115) : look.trim.darker(140));
        // Hair or hood.
        painter.drawChord(QRectF(head.x() - h * 0.066, head.y() - h * 0.075, h * 0.132, h * 0.1), 0,
                          180 * 16);
        // The mask adds a cover over the lower half of the head and a thin trim-coloured band just
        // above the head's centre.
        if (look.mask) {
            painter.drawRect(QRectF(head.x() - h * 0.06, head.y() + h * 0.0, h * 0.125, h * 0.055));
            painter.setBrush(look.trim);
            painter.drawRect(QRectF(head.x() - h * 0.07, head.y() - h * 0.03, h * 0.14, h * 0.018));
        }
    }

    // Front arm, with the fist forward when punching.
    QPointF frontElbow, frontHand;
    // These angles follow Polar's clockwise convention. Punching holds the arm nearly level and
    // forward (-5° and -3°), and flying reaches forward and up. Standing lets the arm hang down,
    // and the default bends the forearm upward at -70°.
    switch (pose) {
        case Pose::kPunch:
            frontElbow = Polar(shoulder, h * 0.18, -5);
            frontHand = Polar(frontElbow, h * 0.18, -3);
            break;
        case Pose::kFly:
            frontElbow = Polar(shoulder, h * 0.18, -30);
            frontHand = Polar(frontElbow, h * 0.18, -35);
            break;
        case Pose::kStand:
            frontElbow = Polar(shoulder, h * 0.17, 75);
            frontHand = Polar(frontElbow, h * 0.16, 60);
            break;
        default:
            frontElbow = Polar(shoulder, h * 0.16, 55);
            frontHand = Polar(frontElbow, h * 0.15, -70);
            break;
    }
    // The sword is drawn before the front arm so the arm and fist cover its hilt. The blade runs
    // 0.5 h from the hand, at -20° when punching and -65° otherwise.
    if (look.sword) {
        const QPointF tip = Polar(frontHand, h * 0.5, pose == Pose::kPunch ? -20 : -65);
        painter.setPen(QPen(QColor(220, 228, 240), h * 0.03, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(frontHand, tip);
        painter.setPen(QPen(QColor(255, 255, 255, 200), h * 0.008));
        painter.drawLine(frontHand, tip);
        painter.setPen(QPen(look.trim, h * 0.035, Qt::SolidLine, Qt::RoundCap));
        // The crossguard spans 0.05 h each way at right angles to the blade, using the blade angle
        // plus and minus 90°.
        painter.drawLine(Polar(frontHand, h * 0.05, (pose == Pose::kPunch ? -20 : -65) + 90),
                         Polar(frontHand, h * 0.05, (pose == Pose::kPunch ? -20 : -65) - 90));
    }
    Limb(painter, shoulder, frontElbow, limb, armColour);
    Limb(painter, frontElbow, frontHand, limb * 0.9, look.robot ? armColour : armColour);
    painter.setPen(Qt::NoPen);
    painter.setBrush(look.trim);
    // The fist is a trim-coloured disc, a little larger than the back hand, drawn over the end of
    // the forearm.
    painter.drawEllipse(frontHand, limb * 0.7, limb * 0.7);

    if (look.shield) {
        // The shield is drawn in front of the arm, centred 0.12 h forward of and 0.16 h below the
        // shoulder, with a cross on its face.
        const QPointF at = shoulder + QPointF(h * 0.12, h * 0.16);
        QPainterPath shield;
        shield.moveTo(at + QPointF(-h * 0.09, -h * 0.1));
        shield.lineTo(at + QPointF(h * 0.09, -h * 0.1));
        shield.lineTo(at + QPointF(h * 0.08, h * 0.04));
        shield.quadTo(at + QPointF(0, h * 0.14), at + QPointF(-h * 0.08, h * 0.04));
        shield.closeSubpath();
        painter.setPen(QPen(QColor(230, 200, 90), h * 0.015));
        painter.setBrush(look.trim);
        painter.drawPath(shield);
        painter.setPen(QPen(QColor(240, 220, 140), h * 0.02));
        painter.drawLine(at + QPointF(0, -h * 0.08), at + QPointF(0, h * 0.08));
        painter.drawLine(at + QPointF(-h * 0.06, -h * 0.03), at + QPointF(h * 0.06, -h * 0.03));
    }
    painter.restore();
}

void CarRear(QPainter& painter, QPointF base, double w, const QColor& body, bool lightsOn,
             bool sporty) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    // The height is a fraction of the width: w = 100 gives 42 for a sporty car and 55 otherwise.
    // base is the bottom centre, and every shape rises from it.
    const double h = w * (sporty ? 0.42 : 0.55);
    // Shadow under the car.
    painter.setBrush(QColor(0, 0, 0, 110));
    // The ground shadow is a flat ellipse slightly wider than the car, centred on the base line.
    painter.drawEllipse(QRectF(base.x() - w * 0.58, base.y() - w * 0.05, w * 1.16, w * 0.1));
    // Tyres.
    painter.setBrush(QColor(20, 20, 22));
    // The tyres are painted before the body, so the lower body, starting at 0.2 h, covers the top
    // of their 0.3 h height.
    painter.drawRoundedRect(QRectF(base.x() - w * 0.48, base.y() - h * 0.3, w * 0.16, h * 0.3),
                            w * 0.02, w * 0.02);
    painter.drawRoundedRect(QRectF(base.x() + w * 0.32, base.y() - h * 0.3, w * 0.16, h * 0.3),
                            w * 0.02, w * 0.02);
    // Lower body.
    QPainterPath lower;
    lower.moveTo(base.x() - w * 0.5, base.y() - h * 0.2);
    lower.lineTo(base.x() - w * 0.5, base.y() - h * 0.55);
    lower.quadTo(base.x(), base.y() - h * 0.62, base.x() + w * 0.5, base.y() - h * 0.55);
    lower.lineTo(base.x() + w * 0.5, base.y() - h * 0.2);
    lower.closeSubpath();
    // The gradient spans the full car height, so the lower body, which lies in its lower part,
    // gets mostly the middle and darker shades.
    QLinearGradient paint(QPointF(0, base.y() - h), QPointF(0, base.y()));
    paint.setColorAt(0, body.lighter(130));
    paint.setColorAt(0.5, body);
    paint.setColorAt(1, body.darker(160));
    painter.setBrush(paint);
    painter.drawPath(lower);
    // Cabin with its rear window.
    QPainterPath cabin;
    cabin.moveTo(base.x() - w * 0.42, base.y() - h * 0.56);
    cabin.lineTo(base.x() - w * 0.3, base.y() - h);
    cabin.lineTo(base.x() + w * 0.3, base.y() - h);
    cabin.lineTo(base.x() + w * 0.42, base.y() - h * 0.56);
    cabin.closeSubpath();
    painter.setBrush(body.darker(115));
    painter.drawPath(cabin);
    // The rear window is inset within the cabin outline and shades from light at the top to near
    // black at its lower edge.
    QPainterPath glass;
    glass.moveTo(base.x() - w * 0.35, base.y() - h * 0.6);
    glass.lineTo(base.x() - w * 0.27, base.y() - h * 0.93);
    glass.lineTo(base.x() + w * 0.27, base.y() - h * 0.93);
    glass.lineTo(base.x() + w * 0.35, base.y() - h * 0.6);
    glass.closeSubpath();
    QLinearGradient glassShade(QPointF(0, base.y() - h), QPointF(0, base.y() - h * 0.6));
    glassShade.setColorAt(0, QColor(120, 150, 180));
    glassShade.setColorAt(1, QColor(20, 26, 38));
    painter.setBrush(glassShade);
    painter.drawPath(glass);
    // Tail lights and plate.
    const QColor tail = lightsOn ? QColor(255, 40, 40) : QColor(190, 30, 30);
    painter.setBrush(tail);
    painter.drawRoundedRect(QRectF(base.x() - w * 0.47, base.y() - h * 0.5, w * 0.2, h * 0.1),
                            w * 0.02, w * 0.02);
    painter.drawRoundedRect(QRectF(base.x() + w * 0.27, base.y() - h * 0.5, w * 0.2, h * 0.1),
                            w * 0.02, w * 0.02);
    if (lightsOn) {
        Glow(painter, QPointF(base.x() - w * 0.37, base.y() - h * 0.45), w * 0.22,
             QColor(255, 40, 30, 150));
        Glow(painter, QPointF(base.x() + w * 0.37, base.y() - h * 0.45), w * 0.22,
             QColor(255, 40, 30, 150));
    }
    // The plate is a light rectangle centred between the lamps.
    painter.setBrush(QColor(235, 235, 225));
    painter.drawRect(QRectF(base.x() - w * 0.1, base.y() - h * 0.36, w * 0.2, h * 0.09));
    // Sporty cars get a spoiler: a bar across 92% of the width, from 0.66 to 0.72 h, on two posts
    // reaching down to 0.56 h.
    if (sporty) {
        painter.setBrush(body.darker(150));
        painter.drawRect(QRectF(base.x() - w * 0.46, base.y() - h * 0.72, w * 0.92, h * 0.06));
        painter.drawRect(QRectF(base.x() - w * 0.36, base.y() - h * 0.68, w * 0.03, h * 0.12));
        painter.drawRect(QRectF(base.x() + w * 0.33, base.y() - h * 0.68, w * 0.03, h * 0.12));
    }
    painter.restore();
}

void CarSide(QPainter& painter, QPointF base, double l, const QColor& body, bool facingLeft) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.translate(base);
    // Mirroring about the base point lets one outline, written for one direction, serve both.
    if (facingLeft) painter.scale(-1, 1);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 90));
    painter.drawEllipse(QRectF(-l * 0.52, -l * 0.04, l * 1.04, l * 0.08));
    // The outline spans one length centred on the base, with the roof 0.36 l up. With l = 200 the
    // body runs from x = -100 to 100 and the roof sits at y = -72.
    QPainterPath shape;
    shape.moveTo(-l * 0.5, -l * 0.08);
    shape.lineTo(-l * 0.5, -l * 0.2);
    shape.lineTo(-l * 0.3, -l * 0.23);
    shape.lineTo(-l * 0.16, -l * 0.36);
    shape.lineTo(l * 0.14, -l * 0.36);
    shape.lineTo(l * 0.3, -l * 0.24);
    shape.lineTo(l * 0.5, -l * 0.19);
    shape.lineTo(l * 0.5, -l * 0.08);
    shape.closeSubpath();
    QLinearGradient paint(QPointF(0, -l * 0.36), QPointF(0, 0));
    paint.setColorAt(0, body.lighter(130));
    paint.setColorAt(1, body.darker(150));
    painter.setBrush(paint);
    painter.drawPath(shape);
    painter.setBrush(QColor(40, 56, 76));
    QPainterPath window;
    window.moveTo(-l * 0.13, -l * 0.33);
    window.lineTo(l * 0.12, -l * 0.33);
    window.lineTo(l * 0.24, -l * 0.24);
    window.lineTo(-l * 0.25, -l * 0.24);
    window.closeSubpath();
    painter.drawPath(window);
    // Wheels are centred 0.08 l up with radius 0.09 l, so they dip 0.01 l below the base line.
    // Each gets a grey hub of radius 0.04 l.
    for (double x : {-l * 0.3, l * 0.3}) {
        painter.setBrush(QColor(18, 18, 20));
        painter.drawEllipse(QPointF(x, -l * 0.08), l * 0.09, l * 0.09);
        painter.setBrush(QColor(170, 170, 180));
        painter.drawEllipse(QPointF(x, -l * 0.08), l * 0.04, l * 0.04);
    }
    painter.restore();
}

}  // namespace artgen
