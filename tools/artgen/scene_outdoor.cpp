// Outdoor action games: a furry ball in a fairy-tale land, a monster crushing a city, and a
// frontier battle in the desert.
#include <QPainterPath>
#include <cmath>

#include "figure_kit.h"
#include "paint_kit.h"
#include "scenes.h"

namespace artgen {

namespace {

// Leo: a round ball of fur with big eyes and a moustache.
void FurBall(QPainter& painter, QPointF centre, double r, const QColor& fur, Rng& rng) {
    // Draws a shadow, then 90 fur strands, then the body, eyes and moustache, each layer over the
    // one before. Each strand calls rng.Range and rng.Int once, so the ball advances the caller's
    // random stream by those calls.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 60));
    painter.drawEllipse(QPointF(centre.x(), centre.y() + r * 1.05), r * 0.9, r * 0.18);
    // A strand starts every 4°, running from 0.8 r, inside the body, out to between 1.02 r and
    // 1.18 r. The body disc drawn next covers their inner part, so only the ragged tips show.
    for (int i = 0; i < 90; ++i) {
        const double a = i * 2 * M_PI / 90;
        const double len = r * rng.Range(1.02, 1.18);
        painter.setPen(QPen(fur.darker(rng.Int(100, 130)), 2.5, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(centre + QPointF(std::cos(a) * r * 0.8, std::sin(a) * r * 0.8),
                         centre + QPointF(std::cos(a) * len, std::sin(a) * len));
    }
    // Offsetting the gradient centre up and left by 0.3 r lights the ball from that side.
    QRadialGradient body(centre - QPointF(r * 0.3, r * 0.3), r * 1.2);
    body.setColorAt(0, fur.lighter(135));
    body.setColorAt(1, fur.darker(120));
    painter.setPen(Qt::NoPen);
    painter.setBrush(body);
    painter.drawEllipse(centre, r, r);
    // The eyes sit at ±0.32 r. Each pupil is nudged 0.06 r right and 0.04 r down, so both eyes
    // look the same way.
    for (double dx : {-0.32, 0.32}) {
        painter.setBrush(QColor(255, 255, 255));
        painter.drawEllipse(centre + QPointF(dx * r, -r * 0.2), r * 0.24, r * 0.3);
        painter.setBrush(QColor(20, 20, 30));
        painter.drawEllipse(centre + QPointF(dx * r + r * 0.06, -r * 0.16), r * 0.11, r * 0.15);
    }
    // The pen width scales with r, giving 3 px at r = 30. The two quadratic curves meet under the
    // nose at 0.2 r.
    painter.setPen(QPen(QColor(90, 50, 20), r * 0.1, Qt::SolidLine, Qt::RoundCap));
    QPainterPath moustache;
    moustache.moveTo(centre + QPointF(-r * 0.55, r * 0.25));
    moustache.quadTo(centre + QPointF(-r * 0.2, r * 0.05), centre + QPointF(0, r * 0.2));
    moustache.quadTo(centre + QPointF(r * 0.2, r * 0.05), centre + QPointF(r * 0.55, r * 0.25));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(moustache);
    painter.restore();
}

// top sets the grass's position and width. The soil body starts 6 px below it and extends 24 px
// past its bottom. For QRectF(px, 130, 110, 20) the soil spans y 136 to 174 and the grass strip
// spans 130 to 142, overhanging 4 px on each side.
void Platform(QPainter& painter, const QRectF& top, const QColor& grass) {
    painter.setPen(QPen(QColor(80, 50, 30), 1.5));
    painter.setBrush(QColor(150, 100, 60));
    painter.drawRoundedRect(top.adjusted(0, 6, 0, 24), 6, 6);
    painter.setBrush(grass);
    painter.drawRoundedRect(QRectF(top.left() - 4, top.top(), top.width() + 8, 12), 6, 6);
}

// Drawing happens in a frame translated to the feet, so y is negative upward and every size scales
// with h. The body is 0.6 h wide at the base and 0.95 h tall.
void Monster(QPainter& painter, QPointF feet, double h, const QColor& skin, const QColor& eyes) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.translate(feet);
    QPainterPath body;
    body.moveTo(-h * 0.3, 0);
    body.cubicTo(-h * 0.42, -h * 0.4, -h * 0.35, -h * 0.85, 0, -h * 0.95);
    body.cubicTo(h * 0.35, -h * 0.85, h * 0.42, -h * 0.4, h * 0.3, 0);
    body.closeSubpath();
    QLinearGradient shade(QPointF(-h * 0.4, 0), QPointF(h * 0.4, 0));
    shade.setColorAt(0, skin.darker(150));
    shade.setColorAt(0.6, skin);
    shade.setColorAt(1, skin.darker(120));
    painter.setPen(QPen(skin.darker(220), 2));
    painter.setBrush(shade);
    painter.drawPath(body);
    // Spikes on the back, arms raised.
    painter.setBrush(skin.darker(160));
    // Five spikes run up the left side of the back, starting at 0.3 h and spaced 0.13 h apart.
    for (int i = 0; i < 5; ++i) {
        const double y = -h * (0.3 + i * 0.13);
        painter.drawPolygon(QPolygonF{QPointF(-h * 0.33 + i * 0.03 * h, y),
                                      QPointF(-h * 0.5 + i * 0.04 * h, y - h * 0.05),
                                      QPointF(-h * 0.3 + i * 0.03 * h, y - h * 0.1)});
    }
    // The arms are thick round-capped strokes raised from 0.6 h.
    painter.setPen(QPen(skin.darker(120), h * 0.09, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(h * 0.25, -h * 0.6), QPointF(h * 0.55, -h * 0.85));
    painter.drawLine(QPointF(-h * 0.25, -h * 0.6), QPointF(-h * 0.5, -h * 0.9));
    // Glowing eyes and a wide mouth.
    for (double dx : {-0.12, 0.12}) Glow(painter, QPointF(dx * h, -h * 0.75), h * 0.07, eyes);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(40, 0, 0));
    // Qt measures these angles in sixteenths of a degree. Starting at 180° and sweeping 180° draws
    // the lower half of the ellipse, a mouth hanging below y = −0.6 h.
    painter.drawChord(QRectF(-h * 0.16, -h * 0.68, h * 0.32, h * 0.16), 180 * 16, 180 * 16);
    painter.setBrush(QColor(250, 250, 240));
    // Five teeth hang 0.04 h from the mouth's top edge, spaced 0.065 h apart.
    for (int i = 0; i < 5; ++i) {
        painter.drawPolygon(QPolygonF{QPointF(-h * 0.13 + i * h * 0.065, -h * 0.6),
                                      QPointF(-h * 0.1 + i * h * 0.065, -h * 0.6),
                                      QPointF(-h * 0.115 + i * h * 0.065, -h * 0.56)});
    }
    painter.restore();
}

// This helper leaves its last pen, 0.11 h wide, set on the painter. One arm turns left at 0.45 h
// and rises to 0.75 h; the other turns right at 0.6 h and rises to 0.85 h.
void Cactus(QPainter& painter, QPointF base, double h, const QColor& colour) {
    painter.setPen(QPen(colour, h * 0.16, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(base, base - QPointF(0, h));
    painter.setPen(QPen(colour, h * 0.11, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(QPolygonF{base - QPointF(0, h * 0.45), base - QPointF(h * 0.28, h * 0.45),
                                   base - QPointF(h * 0.28, h * 0.75)});
    painter.drawPolyline(QPolygonF{base - QPointF(0, h * 0.6), base - QPointF(-h * 0.25, h * 0.6),
                                   base - QPointF(-h * 0.25, h * 0.85)});
}

}  // namespace

// Layers are painted far to near: sky, clouds, far hills, trees, near hills covering the tree
// bases, ground and floating platforms, coins, spikes, and the ball last so that it sits on top.
void PaintPlatform(QPainter& painter, const GameArt& game, Shot& shot) {
    PrepareSmooth(painter);
    const QRectF a = shot.area;
    // The sun is 80 px from the left edge when mirrored and 80 px from the right edge otherwise.
    Sky(painter, shot, a, QPointF(shot.mirrored ? 80 : a.width() - 80, 48));
    Clouds(painter, shot, QRectF(0, 16, a.width(), 60), 5, QColor(255, 255, 255, 210));
    Hills(painter, shot.rng, QRectF(0, 90, a.width(), 90), Lit(QColor(120, 190, 110), shot.time),
          Lit(QColor(80, 150, 80), shot.time));
    // Mushroom-capped trees of a fairy tale.
    for (int i = 0; i < 6; ++i) {
        // Tree bases fall between y 150 and 180, inside the near hill band drawn next. Leaf colour
        // moves from the primary colour toward orange with a Mix weight of shot.rng.Next() × 0.5.
        const QPointF base(shot.rng.Range(0, a.width()), shot.rng.Range(150, 180));
        RoundTree(
            painter, base, shot.rng.Range(50, 80),
            Lit(Mix(QColor(game.primary), QColor(240, 140, 60), shot.rng.Next() * 0.5), shot.time));
    }
    Hills(painter, shot.rng, QRectF(0, 150, a.width(), 60), Lit(QColor(game.primary), shot.time),
          Lit(QColor(game.primary).darker(140), shot.time));
    // Every platform uses this same lit grass colour.
    const QColor grass = Lit(QColor(game.primary).lighter(115), shot.time);
    Platform(painter, QRectF(-10, 196, a.width() + 20, 40), grass);
    // The upper platform slides right by up to 120 px with the camera, and the second platform and
    // the coin arc follow it.
    const double px = 260 + shot.camera * 120;
    Platform(painter, QRectF(px, 130, 110, 20), grass);
    Platform(painter, QRectF(px - 190, 96, 80, 20), grass);
    // Coins in an arc.
    for (int i = 0; i < 7; ++i) {
        // Coins start 160 px left of the platform and are spaced 26 px apart. The sine lifts the
        // middle coin (i = 3, sin(π/2) = 1) 22 px above the ends, from y 70 to y 48.
        const QPointF c(px - 160 + i * 26, 70 - std::sin(i / 6.0 * M_PI) * 22);
        painter.setPen(QPen(QColor(170, 110, 10), 1.2));
        painter.setBrush(QColor(250, 205, 50));
        painter.drawEllipse(c, 7, 8);
        painter.setPen(QPen(QColor(255, 250, 200), 1.5));
        painter.drawLine(c + QPointF(-1, -4), c + QPointF(-1, 4));
    }
    // Spikes on the ground and Leo rolling.
    painter.setPen(QPen(QColor(60, 60, 70), 1));
    painter.setBrush(QColor(180, 184, 196));
    for (int i = 0; i < 5; ++i) {
        // Five 14 px spikes form a 70 px row. Their bases sit at y 197, just over the ground's top
        // at 196.
        const double sx = (shot.mirrored ? 80 : 380) + i * 14;
        painter.drawPolygon(
            QPolygonF{QPointF(sx, 197), QPointF(sx + 7, 182), QPointF(sx + 14, 197)});
    }
    // Shot 1 shows a large ball of radius 44 in mid-air at the centre, at y 110. Mirrored shots
    // put a radius-30 ball on the upper platform's centre (px + 55) at y 100, so it rests on the
    // platform top at 130. Unmirrored shots put it at x 150, y 168, resting near the ground top at
    // 196.
    const double leoX = shot.number == 1 ? a.width() / 2 : (shot.mirrored ? px + 55 : 150);
    const double leoY = shot.number == 1 ? 110 : (shot.mirrored ? 100 : 168);
    FurBall(painter, QPointF(leoX, leoY), shot.number == 1 ? 44 : 30, QColor(game.secondary),
            shot.rng);
}

void PaintMonster(QPainter& painter, const GameArt& game, Shot& shot) {
    PrepareSmooth(painter);
    const QRectF a = shot.area;
    // Daytime becomes sunset and is written back into shot.time, so Sky, which reads shot.time,
    // agrees with the Lit calls below. The caller's Shot keeps this change.
    const TimeOfDay t = shot.time == TimeOfDay::kDay ? TimeOfDay::kSunset : shot.time;
    shot.time = t;
    Sky(painter, shot, a, QPointF(shot.mirrored ? 90 : a.width() - 90, 60));
    // A translucent red wash goes over the sky before the skyline is drawn.
    painter.fillRect(a, QColor(200, 60, 20, 50));
    Skyline(painter, shot.rng, QRectF(0, 70, a.width(), 130), Lit(QColor(80, 70, 80), t), true,
            QColor(255, 200, 100));
    const double street = 200;
    FillVertical(painter, QRectF(0, street, a.width(), a.bottom() - street),
                 Lit(QColor(90, 80, 70), t), Lit(QColor(40, 34, 30), t));
    // The monster stands at 30% of the width when mirrored and 65% otherwise. In shot 1 it is 230
    // px tall; in other shots it is 190 px plus up to 40 px with the camera.
    const double mx = shot.mirrored ? a.width() * 0.3 : a.width() * 0.65;
    const double height = shot.number == 1 ? 230 : 190 + shot.camera * 40;
    Monster(painter, QPointF(mx, street + 20), height, QColor(game.secondary).lighter(160),
            QColor(game.accent));
    // Broken towers beside it, fires and smoke.
    painter.setPen(Qt::NoPen);
    // Candidates sit 110 px left of, at, and 110 px right of the monster, with ±10 px jitter. The
    // candidate near mx falls within 60 px and is skipped, leaving one broken tower on each side.
    for (int i = 0; i < 3; ++i) {
        const double x = mx + (i - 1) * 110 + shot.rng.Range(-10, 10);
        if (std::abs(x - mx) < 60) continue;
        painter.setBrush(Lit(QColor(70, 64, 70), t));
        QPolygonF broken{QPointF(x - 20, street),      QPointF(x - 20, street - 80),
                         QPointF(x - 5, street - 95),  QPointF(x + 4, street - 70),
                         QPointF(x + 20, street - 88), QPointF(x + 20, street)};
        painter.drawPolygon(broken);
    }
    // Seven fires burn up to 70 px above the street. Each has three smoke puffs rising 20, 36 and
    // 52 px, drifting 5 px right per step and growing from 16 to 28 px.
    for (int i = 0; i < 7; ++i) {
        const QPointF fire(shot.rng.Range(0, a.width()), street - shot.rng.Range(0, 70));
        Glow(painter, fire, shot.rng.Range(18, 36), QColor(255, 130, 30, 210));
        for (int k = 0; k < 3; ++k) {
            Glow(painter, fire - QPointF(-k * 5, 20 + k * 16), 16 + k * 6, QColor(50, 44, 44, 140));
        }
    }
    // Helicopters circling the monster.
    for (int i = 0; i < 2; ++i) {
        // The left helicopter is 150 px left of the monster at y 50 with its tail to the right.
        // The right one is 130 px right at y 70 with its tail to the left. The pen is reset after
        // each rotor so the next body has no outline.
        const QPointF heli(mx + (i ? 130 : -150), 50 + i * 20);
        painter.setBrush(QColor(30, 40, 36));
        painter.drawEllipse(heli, 12, 6);
        painter.drawRect(QRectF(heli.x() + (i ? -26 : 10), heli.y() - 2, 16, 3));
        painter.setPen(QPen(QColor(30, 40, 36), 1.5));
        painter.drawLine(heli + QPointF(-16, -8), heli + QPointF(16, -8));
        painter.setPen(Qt::NoPen);
    }
    // Cars thrown about.
    CarSide(painter, QPointF(shot.mirrored ? 460 : 90, street + 22), 70,
            Lit(QColor(40, 90, 200), t), !shot.mirrored);
}

// The sky fills only the band above the horizon. Mesas, ground, fort, cacti, riflemen, bandits and
// dust are drawn over it in that order.
void PaintWestern(QPainter& painter, const GameArt& game, Shot& shot) {
    PrepareSmooth(painter);
    const QRectF a = shot.area;
    const TimeOfDay t = shot.time;
    // The horizon sits at 130 px and drops up to 20 px with the camera. The fort and bandits are
    // placed from it.
    const double horizon = 130 + shot.camera * 20;
    Sky(painter, shot, QRectF(0, 0, a.width(), horizon), QPointF(shot.mirrored ? 100 : 450, 60));
    // Mesas.
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 4; ++i) {
        // Each mesa is a trapezoid with 14 px slopes on a base 80 to 160 px wide, standing 30 to
        // 70 px above the horizon. Later mesas are drawn slightly darker.
        const double x = shot.rng.Range(-40, a.width() - 40), w = shot.rng.Range(80, 160);
        const double h = shot.rng.Range(30, 70);
        painter.setBrush(Lit(QColor(190, 110, 70), t).darker(100 + i * 8));
        painter.drawPolygon(QPolygonF{QPointF(x, horizon), QPointF(x + 14, horizon - h),
                                      QPointF(x + w - 14, horizon - h), QPointF(x + w, horizon)});
    }
    // The ground fill starts exactly at the horizon, meeting the mesa bases.
    FillVertical(painter, QRectF(0, horizon, a.width(), a.bottom() - horizon),
                 Lit(QColor(230, 190, 120), t), Lit(QColor(180, 130, 80), t));
    // The fort: a palisade and a watchtower with the flag.
    const double fx = shot.mirrored ? 60 : a.width() - 220;
    painter.setPen(QPen(Lit(QColor(90, 60, 30), t), 1));
    painter.setBrush(Lit(QColor(150, 100, 56), t));
    // Stakes are 9 px apart and drawn while x is below fx + 170, giving 19 pointed stakes. Each
    // runs from 24 px above to 20 px below the horizon.
    for (double x = fx; x < fx + 170; x += 9) {
        painter.drawPolygon(QPolygonF{QPointF(x, horizon + 20), QPointF(x, horizon - 18),
                                      QPointF(x + 4.5, horizon - 24), QPointF(x + 9, horizon - 18),
                                      QPointF(x + 9, horizon + 20)});
    }
    // The watchtower is 30 × 42 px on the palisade, with a roof peaking 76 px above the horizon.
    // The pole reaches 100 px, and the flag hangs to its right.
    painter.drawRect(QRectF(fx + 70, horizon - 60, 30, 42));
    painter.drawPolygon(QPolygonF{QPointF(fx + 64, horizon - 60), QPointF(fx + 85, horizon - 76),
                                  QPointF(fx + 106, horizon - 60)});
    painter.setPen(QPen(QColor(60, 40, 20), 1.5));
    painter.drawLine(QPointF(fx + 85, horizon - 76), QPointF(fx + 85, horizon - 100));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Lit(QColor(game.primary), t));
    painter.drawRect(QRectF(fx + 85, horizon - 100, 22, 13));
    for (int i = 0; i < 5; ++i) {
        Cactus(painter,
               QPointF(shot.rng.Range(0, a.width()), shot.rng.Range(horizon + 10, a.bottom())),
               shot.rng.Range(18, 40), Lit(QColor(70, 130, 60), t));
    }
    // Riflemen facing each other, muzzle flashes between them.
    FigureLook ranger;
    ranger.body = QColor(game.secondary).lighter(130);
    ranger.trim = QColor(60, 40, 20);
    ranger.skin = QColor(230, 180, 140);
    FigureLook bandit = ranger;
    bandit.body = QColor(70, 70, 90);
    bandit.trim = QColor(150, 30, 30);
    const bool left = !shot.mirrored;
    // The three riflemen step 50 px inward, 14 px up and 16 px shorter each (120, 104, 88) for
    // depth. Each muzzle is at 0.8 of that height and 60, 52 or 44 px ahead, and the rifle is a 34
    // px line back from it.
    for (int i = 0; i < 3; ++i) {
        const double x = left ? 70 + i * 50 : a.width() - 70 - i * 50;
        const double y = a.bottom() - 10 - i * 14;
        Fighter(painter, QPointF(x, y), 120 - i * 16, ranger, Pose::kPunch, !left);
        const QPointF muzzle(x + (left ? 1 : -1) * (60 - i * 8), y - (120 - i * 16) * 0.8);
        painter.setPen(QPen(QColor(40, 30, 20), 4, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(muzzle - QPointF((left ? 1 : -1) * 34, 0), muzzle);
        // Flashes appear from shot 2 onward, for the first and third rifleman only.
        if (shot.number != 1 && i != 1) Glow(painter, muzzle, 14, QColor(255, 220, 90, 230));
    }
    // The number of bandits equals the shot number, so shot 4 shows four. They start at 55% of the
    // width (45% when mirrored) and step 30 px away and 6 px lower each.
    for (int i = 0; i < shot.number; ++i) {
        const double x = left ? a.width() * 0.55 + i * 30 : a.width() * 0.45 - i * 30;
        Fighter(painter, QPointF(x, horizon + 30 + i * 6), 60, bandit, Pose::kGuard, left);
    }
    // Dust drifting across.
    for (int i = 0; i < 6; ++i) {
        // Six faint sand-coloured dust clouds, 20 to 40 px across, sit between the horizon and the
        // bottom.
        Glow(painter, QPointF(shot.rng.Range(0, a.width()), shot.rng.Range(horizon, a.bottom())),
             shot.rng.Range(20, 40), QColor(240, 210, 160, 90));
    }
}

}  // namespace artgen
