// Neon games: a cyberpunk city at night and a square dashing over spikes on a glowing grid.
#include <QPainterPath>
#include <cmath>

#include "figure_kit.h"
#include "paint_kit.h"
#include "scenes.h"

namespace artgen {

namespace {

// Draws the line twice: first a faint stroke four times as wide at alpha 70 as a halo, then a
// lighter core of the given width on top. The core pen stays set on the painter, so callers set
// their own pen before drawing anything else.
void NeonLine(QPainter& painter, QPointF from, QPointF to, const QColor& colour, double width) {
    painter.setPen(QPen(WithAlpha(colour, 70), width * 4, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(from, to);
    painter.setPen(QPen(colour.lighter(130), width, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(from, to);
}

// Draws a dark translucent panel with an outline, then a glow from its centre, then the text. The
// font starts at 0.7 of the box height, which is 11.2 for a 16 px box, and FitFont is given the
// box width minus 4 as the room the text must fit in.
void NeonSign(QPainter& painter, const QRectF& box, const QString& text, const QColor& colour) {
    painter.setPen(QPen(WithAlpha(colour, 200), 1.5));
    painter.setBrush(QColor(10, 6, 20, 220));
    painter.drawRect(box);
    Glow(painter, box.center(), box.width() * 0.6, WithAlpha(colour, 60));
    OutlinedText(painter, box, Qt::AlignCenter | Qt::AlignVCenter, text,
                 FitFont(MakeFont(kSans, box.height() * 0.7, QFont::Bold), text, box.width() - 4),
                 colour.lighter(150), WithAlpha(colour, 160), 1.2, 0);
}

}  // namespace

// Paints back to front: gradient, three layers of towers, flying cars, street, rain, figures and
// drones. Every random value comes from shot.rng, so the number of towers drawn in one layer
// shifts how everything after it is placed.
void PaintCyber(QPainter& painter, const GameArt& game, Shot& shot) {
    PrepareSmooth(painter);
    const QRectF a = shot.area;
    const QColor cyan(game.primary), magenta(game.secondary), lime(game.accent);
    FillVertical3(painter, a, QColor(10, 6, 30), Mix(magenta, QColor(20, 10, 40), 0.7),
                  QColor(8, 8, 20));
    // Three layers of towers, the nearer ones darker and with more signs.
    for (int layer = 0; layer < 3; ++layer) {
        // Layer 0 is the farthest. Its towers may reach a.height() − 30, while the front layer's
        // reach only a.height() − 90. Body colour moves toward near-black with Mix weights of 0,
        // 0.5 and 1.
        const double top = 30 + layer * 30;
        const QColor body = Mix(QColor(40, 30, 80), QColor(8, 8, 16), layer / 2.0);
        // Shifting each layer by camera × 20 × layer gives parallax. As camera goes from 0 to 1,
        // the far layer stays put and the front layer moves up to 40 px.
        double x = -shot.rng.Range(0, 30) + shot.camera * 20 * layer;
        while (x < a.width()) {
            const double width = shot.rng.Range(30, 70) + layer * 10;
            const double height = shot.rng.Range(0.5, 1.0) * (a.height() - top);
            const QRectF tower(x, a.height() - height, width, height);
            painter.fillRect(tower, body);
            // Horizontal window stripes come every 8 px, and about half are skipped. Nearer layers
            // get stronger alpha: 90, 130 and 170.
            for (double wy = tower.top() + 6; wy < tower.bottom(); wy += 8) {
                if (shot.rng.Chance(0.5)) continue;
                painter.fillRect(QRectF(x + 3, wy, width - 6, 1.5),
                                 WithAlpha(shot.rng.Chance(0.5) ? cyan : magenta, 90 + layer * 40));
            }
            // Only the front layer carries signs, on about 60% of its towers. Each sign is a 16 px
            // strip 14 px below the roof.
            if (layer == 2 && shot.rng.Chance(0.6)) {
                static const char* kSigns[] = {"ARCOLOGY", "CYBER", "NEON", "24H", "ZONE 9", "BAR"};
                NeonSign(painter, QRectF(x + 6, tower.top() + 14, width - 12, 16),
                         QString::fromLatin1(kSigns[shot.rng.Int(0, 5)]),
                         shot.rng.Chance(0.5) ? cyan : magenta);
            }
            x += width + shot.rng.Range(2, 10);
        }
    }
    // Flying cars with light trails.
    for (int i = 0; i < 4; ++i) {
        // Four cars fly in the upper band. Each trail runs 40 to 90 px to the left of its car
        // body, so every car reads as flying right.
        const QPointF at(shot.rng.Range(40, a.width() - 40), shot.rng.Range(20, 90));
        NeonLine(painter, at, at - QPointF(shot.rng.Range(40, 90), 0), WithAlpha(magenta, 160),
                 1.5);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(200, 210, 230));
        painter.drawRoundedRect(QRectF(at.x(), at.y() - 3, 14, 6), 3, 3);
    }
    // A street with neon edges.
    const double street = 196 + shot.camera * 10;
    painter.fillRect(QRectF(0, street, a.width(), a.bottom() - street), QColor(16, 12, 28));
    NeonLine(painter, QPointF(0, street), QPointF(a.width(), street), cyan, 2);
    // Rain.
    painter.setPen(QPen(QColor(180, 200, 255, 70), 1));
    // The rain streaks are 10 px long and slant 3 px left. They lie over the street and buildings
    // but under the figures.
    for (int i = 0; i < 150; ++i) {
        const QPointF p(shot.rng.Range(0, a.width()), shot.rng.Range(0, a.height()));
        painter.drawLine(p, p + QPointF(-3, 10));
    }
    // Soldiers: the player in light armour, drones and a guard.
    FigureLook hero;
    hero.body = QColor(40, 44, 60);
    hero.trim = cyan;
    hero.skin = QColor(220, 180, 150);
    hero.robot = false;
    hero.glow = WithAlpha(cyan, 60);
    // The guard copies the hero's look and then overrides robot, body, trim and glow, so the two
    // share the same skin colour.
    FigureLook guard = hero;
    guard.robot = true;
    guard.body = QColor(90, 60, 90);
    guard.trim = magenta;
    guard.glow = WithAlpha(magenta, 60);
    const bool left = !shot.mirrored;
    // The hero stands 150 px in from the left edge, or from the right edge when mirrored. dir is
    // +1 or −1, so every offset after this points the way the hero stands.
    const double heroX = left ? 150 : a.width() - 150;
    Fighter(painter, QPointF(heroX, street + 24), 140, hero, Pose::kPunch, !left);
    // The hero's rifle, with a laser shot.
    const double dir = left ? 1 : -1;
    // The muzzle is 60 px ahead of the hero and 0.8 × 140 px above the feet, which is (210, 108)
    // when unmirrored with camera 0. The laser runs 160 px further and rises 6 px.
    const QPointF muzzle(heroX + dir * 60, street + 24 - 140 * 0.8);
    painter.setPen(QPen(QColor(20, 20, 26), 6, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(heroX + dir * 18, street + 24 - 140 * 0.78), muzzle);
    NeonLine(painter, muzzle, muzzle + QPointF(dir * 160, -6), lime, 2.5);
    // Shots 2 to 4 add a guard 250 px ahead and a flash 5 px past the laser's end. Shot 1 shows
    // the hero alone.
    if (shot.number != 1) {
        Fighter(painter, QPointF(heroX + dir * 250, street + 14), 120, guard, Pose::kGuard, left);
        Glow(painter, muzzle + QPointF(dir * 165, -6), 20, WithAlpha(lime, 200));
    }
    // Shot 3 has three drones and the other shots one. They start 40 px from the centre toward dir
    // and step 60 px further out and 12 px down each.
    for (int i = 0; i < (shot.number == 3 ? 3 : 1); ++i) {
        const QPointF drone(a.width() / 2 + dir * (40 + i * 60), 70 + i * 12);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(60, 60, 80));
        painter.drawEllipse(drone, 12, 6);
        Glow(painter, drone + QPointF(0, 2), 8, WithAlpha(QColor(255, 60, 60), 220));
    }
}

void PaintNeonDash(QPainter& painter, const GameArt& game, Shot& shot) {
    PrepareSmooth(painter);
    const QRectF a = shot.area;
    // Each shot is a different level colour, as the game changes colour while it plays.
    const QColor levels[] = {QColor(game.primary), QColor(150, 40, 220), QColor(240, 60, 90),
                             QColor(20, 170, 120)};
    // (shot.number − 1) % 4 maps shots 1 to 4 onto indices 0 to 3. Shot 1 uses the game's primary
    // colour and the other shots use fixed hues.
    const QColor level = levels[(shot.number - 1) % 4];
    FillVertical(painter, a, level.darker(170), level.darker(320));
    // Background squares, faint.
    painter.setPen(QPen(WithAlpha(level.lighter(160), 40), 1));
    painter.setBrush(WithAlpha(level.lighter(130), 25));
    // The 14 faint squares are 30 to 80 px across and may start up to 20 px off the left or top
    // edge.
    for (int i = 0; i < 14; ++i) {
        const double size = shot.rng.Range(30, 80);
        painter.drawRect(
            QRectF(shot.rng.Range(-20, a.width()), shot.rng.Range(-20, 150), size, size));
    }
    // The floor line at y 176 anchors the tiles, the obstacles, the cube's height and the ring.
    const double floor = 176;
    // Ground of tiles with a bright top line.
    painter.setPen(QPen(WithAlpha(QColor(255, 255, 255), 50), 1));
    // Tiles start at −camera × 40, so the floor scrolls by up to one tile. Because camera stays
    // between 0 and 1, the first tile still covers x = 0. Two rows fill the 80 px below the floor.
    for (double x = -shot.camera * 40; x < a.width(); x += 40) {
        painter.setBrush(level.darker(200));
        painter.drawRect(QRectF(x, floor, 40, 40));
        painter.drawRect(QRectF(x, floor + 40, 40, 40));
    }
    NeonLine(painter, QPointF(0, floor), QPointF(a.width(), floor), QColor(255, 255, 255), 2);
    // Obstacles: spikes and blocks with a bright outline.
    auto spike = [&](double x, double base, double size) {
        QPainterPath p;
        p.moveTo(x, base);
        p.lineTo(x + size / 2, base - size);
        p.lineTo(x + size, base);
        p.closeSubpath();
        painter.setPen(QPen(QColor(255, 255, 255), 2));
        painter.setBrush(QColor(10, 10, 16));
        painter.drawPath(p);
    };
    auto block = [&](double x, double top, double size) {
        painter.setPen(QPen(QColor(255, 255, 255), 2));
        painter.setBrush(QColor(12, 12, 20));
        painter.drawRect(QRectF(x, top, size, size));
        painter.setPen(QPen(WithAlpha(QColor(255, 255, 255), 80), 1));
        painter.drawRect(QRectF(x + 5, top + 5, size - 10, size - 10));
    };
    // Obstacles start 230 px in and are placed left to right. Kind 0 is one spike and advances 32
    // px. Kind 1 is a two-block stair followed by a spike and advances 100 px. Kind 2 is a double
    // spike and advances 62 px. Each obstacle is followed by a 40 to 80 px gap.
    double x = 230 + shot.camera * 30;
    for (int i = 0; i < 6; ++i) {
        const int kind = shot.rng.Int(0, 2);
        if (kind == 0) {
            spike(x, floor, 30);
            x += 32;
        } else if (kind == 1) {
            // The second block sits one block width to the right and one block higher, forming a
            // 34 px step.
            block(x, floor - 34, 34);
            block(x + 34, floor - 68, 34);
            spike(x + 68, floor, 30);
            x += 100;
        } else {
            spike(x, floor, 30);
            spike(x + 30, floor, 30);
            x += 62;
        }
        x += shot.rng.Range(40, 80);
    }
    // The player's square in mid-jump, its arc behind it.
    const QPointF cube(150, floor - 70 - shot.camera * 20);
    painter.setPen(Qt::NoPen);
    // Seven trail squares fall back along a parabola. Square i sits 12·i px behind and
    // 0.006·(12·i)² px lower, so i = 1 drops under 1 px and i = 7 drops about 42 px. The squares
    // shrink from 11 to 5 px and fade from alpha 176 to 32.
    for (int i = 1; i < 8; ++i) {
        painter.setBrush(WithAlpha(QColor(game.accent), 200 - i * 24));
        const double t = i * 12;
        painter.drawRect(
            QRectF(cube.x() - t - 6, cube.y() + t * t * 0.006 + 10 - 6, 12 - i, 12 - i));
    }
    // Translating and then rotating spins the cube about its own centre. Shot 1 is tilted 22.5°
    // and shot 4 a full 90°, which looks upright. The face is drawn in the same frame, so it turns
    // with the cube.
    painter.save();
    painter.translate(cube);
    painter.rotate(shot.number * 22.5);
    painter.setPen(QPen(QColor(0, 0, 0), 3));
    painter.setBrush(QColor(game.accent));
    painter.drawRect(QRectF(-18, -18, 36, 36));
    painter.setBrush(QColor(game.primary).lighter(130));
    painter.drawRect(QRectF(-9, -9, 18, 18));
    painter.setBrush(QColor(0, 0, 0));
    painter.drawRect(QRectF(-7, -5, 4, 4));
    painter.drawRect(QRectF(3, -5, 4, 4));
    painter.drawRect(QRectF(-6, 3, 12, 2.5));
    painter.restore();
    Glow(painter, cube, 40, WithAlpha(QColor(game.accent), 70));
    // Jump rings.
    const QPointF ring(cube.x() + 80, floor - 40);
    painter.setPen(QPen(QColor(255, 230, 40), 3));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(ring, 10, 10);
    Glow(painter, ring, 22, QColor(255, 230, 40, 120));
}

}  // namespace artgen
