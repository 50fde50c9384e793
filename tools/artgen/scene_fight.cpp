// Fighting games: two fighters facing off, in a ruined city, a ring, a bamboo grove or the sky.
#include <QPainterPath>
#include <cmath>

#include "figure_kit.h"
#include "paint_kit.h"
#include "scenes.h"

namespace artgen {

namespace {

// Fills area with rows of heads 7 px apart. Within a row, heads are spaced 6–9 px from a start
// jittered ±4 px. Each head is tinted 25% toward a random colour. About one head in twenty gets a
// camera-flash glow.
void Crowd(QPainter& painter, Rng& rng, const QRectF& area, const QColor& tone) {
    painter.setPen(Qt::NoPen);
    for (double y = area.top(); y < area.bottom(); y += 7) {
        for (double x = area.left() + rng.Range(-4, 4); x < area.right(); x += rng.Range(6, 9)) {
            painter.setBrush(
                Mix(tone, QColor(rng.Int(0, 255), rng.Int(0, 255), rng.Int(0, 255)), 0.25));
            painter.drawEllipse(QPointF(x, y), 2.6, 3);
            if (rng.Chance(0.05)) {  // camera flashes
                Glow(painter, QPointF(x, y), 6, QColor(255, 255, 255, 200));
            }
        }
    }
}

// Spreads count cones evenly across the top edge, at x = left + width*(i+0.5)/count. Each cone is
// 12 px wide at the top and 120 px wide at the bottom. The bottom centre is pulled 70% of the way
// toward the area's centre, so the beams converge. Example: width 640 and count 4 gives a first
// top at 80 and a bottom centre at 320-240*0.3 = 248.
void Spotlights(QPainter& painter, const QRectF& area, const QColor& colour, int count) {
    for (int i = 0; i < count; ++i) {
        const double x = area.left() + area.width() * (i + 0.5) / count;
        QPainterPath cone;
        cone.moveTo(x - 6, area.top());
        cone.lineTo(x + 6, area.top());
        cone.lineTo(area.center().x() + (x - area.center().x()) * 0.3 + 60, area.bottom());
        cone.lineTo(area.center().x() + (x - area.center().x()) * 0.3 - 60, area.bottom());
        cone.closeSubpath();
        QLinearGradient fade(QPointF(0, area.top()), QPointF(0, area.bottom()));
        fade.setColorAt(0, WithAlpha(colour, 110));
        fade.setColorAt(1, WithAlpha(colour, 0));
        painter.setPen(Qt::NoPen);
        painter.setBrush(fade);
        painter.drawPath(cone);
    }
}

// A ring seen slightly from above: the mat, corner posts and ropes behind the fighters.
struct Ring {
    QRectF mat;
    QColor ropes[3];
};

// The far edge of the mat is inset 50 px on each side, which makes a trapezoid seen from above. An
// apron 30 px tall hangs below the mat. Posts and ropes stand at the inset far corners, with ropes
// 16, 32 and 48 px above the mat's top.
void RingBack(QPainter& painter, const Ring& ring, const QColor& apron) {
    painter.setPen(Qt::NoPen);
    QPolygonF floor;
    floor << QPointF(ring.mat.left() + 50, ring.mat.top())
          << QPointF(ring.mat.right() - 50, ring.mat.top()) << ring.mat.bottomRight()
          << ring.mat.bottomLeft();
    QLinearGradient mat(ring.mat.topLeft(), ring.mat.bottomLeft());
    mat.setColorAt(0, QColor(200, 204, 214));
    mat.setColorAt(1, QColor(236, 238, 244));
    painter.setBrush(mat);
    painter.drawPolygon(floor);
    painter.setBrush(apron);
    painter.drawRect(QRectF(ring.mat.left(), ring.mat.bottom(), ring.mat.width(), 30));
    for (double x : {ring.mat.left() + 50, ring.mat.right() - 50}) {
        painter.setBrush(QColor(60, 60, 66));
        painter.drawRect(QRectF(x - 3, ring.mat.top() - 55, 6, 55));
    }
    for (int i = 0; i < 3; ++i) {
        painter.setPen(QPen(ring.ropes[i], 2.5));
        const double y = ring.mat.top() - 16 - i * 16;
        painter.drawLine(QPointF(ring.mat.left() + 50, y), QPointF(ring.mat.right() - 50, y));
    }
}

// Drawn after the fighters, so these ropes cross in front of them. They are thicker and slightly
// darker, sit 22, 44 and 66 px above the mat's bottom, and extend 10 px past it. The front posts
// are 80 px tall at the mat's outer corners.
void RingFront(QPainter& painter, const Ring& ring) {
    for (int i = 0; i < 3; ++i) {
        painter.setPen(QPen(ring.ropes[i].darker(110), 4));
        const double y = ring.mat.bottom() - 22 - i * 22;
        painter.drawLine(QPointF(ring.mat.left() - 10, y), QPointF(ring.mat.right() + 10, y));
    }
    for (double x : {ring.mat.left(), ring.mat.right()}) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(50, 50, 56));
        painter.drawRect(QRectF(x - 5, ring.mat.bottom() - 80, 10, 80));
    }
}

void Impact(QPainter& painter, QPointF at, double size, const QColor& colour, Rng& rng) {
    Glow(painter, at, size * 1.4, WithAlpha(colour, 200));
    QPainterPath star;
    const int points = 10;
    for (int i = 0; i < points * 2; ++i) {
        // The star alternates full and 0.4 radius over 20 vertices spaced π/10 apart. Each radius
        // is scaled by a random factor of 0.8–1.2, which takes 20 rng draws per impact.
        const double r = (i % 2 == 0 ? size : size * 0.4) * rng.Range(0.8, 1.2);
        const double a = i * M_PI / points;
        const QPointF p = at + QPointF(std::cos(a) * r, std::sin(a) * r);
        if (i == 0)
            star.moveTo(p);
        else
            star.lineTo(p);
    }
    star.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 230, 230));
    painter.drawPath(star);
}

// Paints everything behind the fighters for the scene. floorY separates backdrop from floor. Here
// the default case serves the ring scenes, boxing and wrestling.
void Background(QPainter& painter, const GameArt& game, Shot& shot, double floorY) {
    const QRectF a = shot.area;
    const TimeOfDay t = shot.time;
    switch (game.scene) {
        case Scene::kArenaFight: {
            FillVertical3(painter, a, Lit(QColor(40, 20, 60), t), Lit(QColor(170, 60, 40), t),
                          Lit(QColor(40, 30, 30), t));
            Skyline(painter, shot.rng, QRectF(0, floorY - 120, a.width(), 120),
                    Lit(QColor(36, 30, 46), t), true, QColor(255, 150, 60));
            for (int i = 0; i < 5; ++i) {  // fires in the ruins
                Glow(painter, QPointF(shot.rng.Range(0, a.width()), floorY - shot.rng.Range(0, 60)),
                     shot.rng.Range(20, 45), QColor(255, 120, 30, 140));
            }
            // Lightning.
            painter.setPen(QPen(QColor(220, 230, 255, 220), 2));
            // Lightning starts at a random x at least 100 px from either edge. It runs for 7
            // segments, each dropping 10–18 px and drifting ±18 px.
            QPointF p(shot.rng.Range(100, a.width() - 100), 0);
            for (int i = 0; i < 7; ++i) {
                const QPointF q = p + QPointF(shot.rng.Range(-18, 18), shot.rng.Range(10, 18));
                painter.drawLine(p, q);
                p = q;
            }
            FillVertical(painter, QRectF(0, floorY, a.width(), a.bottom() - floorY),
                         Lit(QColor(80, 70, 70), t), Lit(QColor(30, 26, 26), t));
            break;
        }
        case Scene::kNinja: {
            const SkyColours sky = SkyFor(t);
            FillVertical(painter, a, sky.top, sky.horizon);
            // The moon goes to the side opposite the pagoda, and both swap when mirrored.
            const double moonX = shot.mirrored ? a.width() * 0.25 : a.width() * 0.72;
            Glow(painter, QPointF(moonX, 60), 90, WithAlpha(sky.sun, 120));
            painter.setPen(Qt::NoPen);
            painter.setBrush(Mix(sky.sun, QColor(255, 120, 90), 0.3));
            painter.drawEllipse(QPointF(moonX, 60), 38, 38);
            Mountains(painter, shot.rng, QRectF(0, floorY - 90, a.width(), 90),
                      Lit(QColor(90, 70, 90), t), 0.3, false);
            // Pagoda.
            const double px = shot.mirrored ? a.width() * 0.78 : a.width() * 0.2;
            painter.setBrush(Lit(QColor(40, 24, 30), t));
            // Four tiers are stacked 26 px apart, with half-widths of 44, 36, 28 and 20. Each
            // roof's curved eaves reach 10 px past its half-width.
            for (int tier = 0; tier < 4; ++tier) {
                const double y = floorY - 20 - tier * 26;
                const double half = 44 - tier * 8;
                QPainterPath roof;
                roof.moveTo(px - half - 10, y - 4);
                roof.quadTo(px - half, y - 12, px - half * 0.4, y - 20);
                roof.lineTo(px + half * 0.4, y - 20);
                roof.quadTo(px + half, y - 12, px + half + 10, y - 4);
                roof.closeSubpath();
                painter.drawPath(roof);
                painter.drawRect(QRectF(px - half * 0.6, y - 4, half * 1.2, 14));
            }
            // Bamboo.
            for (int i = 0; i < 16; ++i) {
                const double x = shot.rng.Range(0, a.width());
                // Canes within 110 px of the centre are skipped to keep the fighters clear, so
                // fewer than 16 canes may appear. The rng draws are still consumed.
                if (std::abs(x - a.width() / 2) < 110) continue;
                const QColor cane = Lit(QColor(60, 130, 70), t).darker(shot.rng.Int(100, 170));
                painter.setPen(QPen(cane, shot.rng.Range(5, 9)));
                painter.drawLine(QPointF(x, a.bottom()), QPointF(x + shot.rng.Range(-8, 8), 0));
                painter.setPen(QPen(cane.darker(140), 1.5));
                // Cane joints are drawn every 30 px upward, starting 20 px above the bottom.
                for (double y = a.bottom() - 20; y > 0; y -= 30) {
                    painter.drawLine(QPointF(x - 4, y), QPointF(x + 4, y));
                }
            }
            FillVertical(painter, QRectF(0, floorY, a.width(), a.bottom() - floorY),
                         Lit(QColor(120, 90, 70), t), Lit(QColor(60, 44, 36), t));
            // Falling petals.
            painter.setPen(Qt::NoPen);
            // Petals are scattered over the whole frame, floor included, before the fighters are
            // drawn.
            for (int i = 0; i < 40; ++i) {
                painter.setBrush(QColor(255, 170, 190, 200));
                painter.drawEllipse(
                    QPointF(shot.rng.Range(0, a.width()), shot.rng.Range(0, a.height())), 2.5, 1.5);
            }
            break;
        }
        case Scene::kHeroes: {
            Sky(painter, shot, a, QPointF(shot.mirrored ? 90 : a.width() - 90, 50));
            Clouds(painter, shot, QRectF(0, 20, a.width(), 60), 4, QColor(255, 255, 255, 170));
            // The far and near skylines show lit windows except in daytime.
            Skyline(painter, shot.rng, QRectF(0, floorY - 140, a.width(), 140),
                    Lit(QColor(70, 90, 130), t), t != TimeOfDay::kDay, QColor(255, 230, 150));
            Skyline(painter, shot.rng, QRectF(0, floorY - 80, a.width(), 80),
                    Lit(QColor(40, 50, 80), t), t != TimeOfDay::kDay, QColor(255, 210, 120));
            FillVertical(painter, QRectF(0, floorY, a.width(), a.bottom() - floorY),
                         Lit(QColor(90, 96, 110), t), Lit(QColor(40, 44, 54), t));
            break;
        }
        default: {  // arena with a crowd: boxing or wrestling
            const bool wrestling = game.scene == Scene::kWrestling;
            // The arena backdrop uses fixed colours and ignores the time of day.
            FillVertical(painter, a, QColor(10, 10, 18), QColor(30, 20, 40));
            if (wrestling) {
                // The entrance screen above the crowd.
                // Below the fight display's health bars.
                const QRectF screen(a.width() / 2 - 110, 44, 220, 40);
                Panel(painter, screen, 4, QColor(game.primary), QColor(game.primary).darker(200),
                      QColor(200, 200, 200));
                OutlinedText(painter, screen, Qt::AlignHCenter | Qt::AlignVCenter,
                             QStringLiteral("MAIN EVENT"), MakeFont(kSans, 20, QFont::Black, true),
                             QColor(255, 255, 255), QColor(0, 0, 0), 1.5, 2);
            }
            // The crowd fills from y 60 down to 30 px above the floor line. The spotlights are
            // drawn over it.
            Crowd(painter, shot.rng, QRectF(0, 60, a.width(), floorY - 90), QColor(60, 50, 70));
            Spotlights(painter, QRectF(0, 0, a.width(), floorY + 20),
                       wrestling ? QColor(255, 240, 200) : QColor(180, 210, 255), 4);
            break;
        }
    }
}

// second picks the palette for the fighter drawn on the right before any mirroring swap. The robot
// and wrestling looks copy body into skin so the whole figure is one colour.
FigureLook LookFor(const GameArt& game, bool second) {
    FigureLook look;
    const QColor skin(232, 180, 140), darkSkin(170, 110, 80);
    switch (game.scene) {
        case Scene::kRobotBoxing:
            look.robot = true;
            look.body = second ? QColor(170, 40, 36) : QColor(150, 170, 190);
            look.trim = second ? QColor(255, 200, 40) : QColor(60, 200, 255);
            look.skin = look.body;
            break;
        case Scene::kWrestling:
            look.body = second ? darkSkin : skin;
            look.trim = second ? QColor(20, 20, 24) : QColor(game.primary);
            look.skin = look.body;
            break;
        case Scene::kNinja:
            look.body = second ? QColor(230, 230, 236) : QColor(28, 28, 36);
            look.trim = second ? QColor(40, 90, 200) : QColor(game.primary);
            look.skin = skin;
            look.mask = true;
            look.sword = true;
            break;
        case Scene::kHeroes:
            look.body = second ? QColor(60, 140, 70) : QColor(game.secondary);
            look.trim = second ? QColor(120, 60, 160) : QColor(game.primary);
            look.skin = skin;
            look.cape = !second;
            look.glow = second ? QColor(120, 255, 120, 90) : QColor(120, 170, 255, 90);
            break;
        default:
            look.body = second ? QColor(50, 50, 58) : QColor(game.primary);
            look.trim = second ? QColor(240, 200, 40) : QColor(game.secondary);
            look.skin = skin;
            look.cape = !second;
            look.glow = second ? QColor(255, 200, 40, 70) : QColor(80, 140, 255, 80);
            break;
    }
    return look;
}

}  // namespace

void PaintFight(QPainter& painter, const GameArt& game, Shot& shot) {
    PrepareSmooth(painter);
    // The floor line runs from 188 at camera 0 to 198 at camera 1.
    const double floorY = 188 + shot.camera * 10;
    Background(painter, game, shot, floorY);
    const bool inRing = game.scene == Scene::kRobotBoxing || game.scene == Scene::kWrestling;
    // The mat is inset 40 px from each side, starts 6 px above the floor line and is 30 px tall.
    // The ropes stay default-constructed unless the scene is in a ring, which is the only case
    // where the ring is drawn.
    Ring ring{QRectF(40, floorY - 6, shot.area.width() - 80, 30), {}};
    if (inRing) {
        const bool wrestling = game.scene == Scene::kWrestling;
        ring.ropes[0] = wrestling ? QColor(220, 30, 40) : QColor(230, 230, 230);
        ring.ropes[1] = wrestling ? QColor(240, 240, 240) : QColor(200, 40, 40);
        ring.ropes[2] = wrestling ? QColor(40, 70, 200) : QColor(230, 230, 230);
        RingBack(painter, ring,
                 wrestling ? QColor(20, 20, 24) : QColor(game.secondary).darker(150));
    }

    static constexpr Pose kLeftPoses[] = {Pose::kGuard, Pose::kPunch, Pose::kKick, Pose::kJump};
    static constexpr Pose kRightPoses[] = {Pose::kGuard, Pose::kGuard, Pose::kPunch, Pose::kKick};
    // Shot numbers 1–4 map to indices 0–3, and shot 5 wraps back to 0.
    const int index = (shot.number - 1) % 4;
    const double height = inRing ? 150 : 160;
    // The first shot keeps the fighters 150 px apart. Later shots use 110–140 px depending on the
    // camera.
    const double gap = shot.number == 1 ? 150 : 110 + shot.camera * 30;
    const double centre = shot.area.width() / 2 + (shot.camera - 0.5) * 80;
    FigureLook left = LookFor(game, false), right = LookFor(game, true);
    // Mirroring swaps only the looks, so the second fighter's palette moves to the left slot.
    // Positions and poses stay in place.
    if (shot.mirrored) std::swap(left, right);
    // In a ring the feet rest 10 px below the floor line, on the mat; elsewhere they rest 28 px
    // below it.
    const double feet = floorY + (inRing ? 10 : 28);
    Pose leftPose = kLeftPoses[index];
    Pose rightPose = kRightPoses[index];
    if (game.scene == Scene::kHeroes && shot.number >= 3) {
        leftPose = Pose::kFly;
        rightPose = Pose::kFly;
    }
    // In flying shots the left fighter rises 50 px and the right fighter rises 30 px (0.6 times
    // the lift).
    const double flyLift = game.scene == Scene::kHeroes && shot.number >= 3 ? 50 : 0;
    // Floor shadows.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 90));
    // Shadows stay at floor level, so a lifted fighter appears to hover above its shadow.
    painter.drawEllipse(QPointF(centre - gap / 2, feet), 40, 6);
    painter.drawEllipse(QPointF(centre + gap / 2, feet), 40, 6);
    Fighter(painter, QPointF(centre - gap / 2, feet - flyLift), height, left, leftPose, false);
    Fighter(painter, QPointF(centre + gap / 2, feet - flyLift * 0.6), height, right, rightPose,
            true);
    // Index 0 is guard against guard, so no impact is drawn. The hit lands at 52% of the height
    // for the kick shot (index 2) and at 78% otherwise. It is placed 12% of the gap right of the
    // centre.
    if (index != 0) {
        const QPointF hit(centre + gap * 0.12,
                          feet - height * (index == 2 ? 0.52 : 0.78) - flyLift);
        Impact(painter, hit, 18, QColor(game.accent), shot.rng);
    }
    if (game.scene == Scene::kHeroes && shot.number >= 3) {
        // Energy beam between the heroes.
        painter.setPen(QPen(QColor(140, 220, 255, 200), 6, Qt::SolidLine, Qt::RoundCap));
        // The beam runs from the left fighter's upper body, at 85% of its height, to just right of
        // the centre at 70% height.
        painter.drawLine(QPointF(centre - gap / 2 + 40, feet - flyLift - height * 0.85),
                         QPointF(centre + gap * 0.1, feet - flyLift - height * 0.7));
    }
    if (inRing) RingFront(painter, ring);
}

}  // namespace artgen
