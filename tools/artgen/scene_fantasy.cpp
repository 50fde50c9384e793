// Fantasy games: knights before a castle, and a hero in torch-lit dungeon halls.
#include <QPainterPath>
#include <cmath>
#include <string_view>

#include "figure_kit.h"
#include "paint_kit.h"
#include "scenes.h"

namespace artgen {

namespace {

// The castle games tell different stories: a kingdom at war, a band of seven heroes, and a
// cheerful quest through green hills.
enum class CastleMood { kWar, kHeroes, kQuest };

// The folder is compared exactly and case-sensitively with the two names. Any other folder gets
// the cheerful quest mood.
CastleMood MoodOf(const GameArt& game) {
    const std::string_view folder(game.folder);
    if (folder == "Kingdom") return CastleMood::kWar;
    if (folder == "seven") return CastleMood::kHeroes;
    return CastleMood::kQuest;
}

// Draws a walled castle whose gate is centred on base and rests on base.y. Every offset below is
// in unscaled units multiplied by scale. save/restore keeps the antialias hint, pen and brush set
// here from leaking back to the caller.
void Castle(QPainter& painter, QPointF base, double scale, const QColor& stone,
            const QColor& banner) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(stone.darker(160), 1));
    // x is the tower's left edge measured from base.x, and the body rises height units above
    // base.y. Example: tower(-16, 32, 90) at scale 1 spans base.x-16 to base.x+16 and tops out 90
    // above the base.
    auto tower = [&](double x, double width, double height) {
        const QRectF body(base.x() + x * scale, base.y() - height * scale, width * scale,
                          height * scale);
        painter.setBrush(stone);
        painter.drawRect(body);
        QPainterPath roof;
        roof.moveTo(body.left() - 3 * scale, body.top());
        // The roof apex sits 1.2 times the tower width above the body, so wider towers get taller
        // roofs: width 22 gives 26.4, width 32 gives 38.4. The roof eaves overhang the body by 3
        // units on each side.
        roof.lineTo(body.center().x(), body.top() - width * 1.2 * scale);
        roof.lineTo(body.right() + 3 * scale, body.top());
        roof.closeSubpath();
        painter.setBrush(banner.darker(130));
        painter.drawPath(roof);
        const QPointF pole(body.center().x(), body.top() - width * 1.2 * scale);
        painter.drawLine(pole, pole - QPointF(0, 12 * scale));
        painter.setBrush(banner);
        // The pennant hangs from the top 6 units of the 12-unit pole. Subtracting a negative x
        // puts its tip 11 units to the right.
        painter.drawPolygon(QPolygonF{pole - QPointF(0, 12 * scale),
                                      pole - QPointF(-11 * scale, 9 * scale),
                                      pole - QPointF(0, 6 * scale)});
        // A small dark window sits 8 units below the top of the tower body.
        painter.setBrush(QColor(30, 24, 20));
        painter.drawRect(
            QRectF(body.center().x() - 2 * scale, body.top() + 8 * scale, 4 * scale, 7 * scale));
    };
    // Curtain wall with battlements.
    const QRectF wall(base.x() - 60 * scale, base.y() - 36 * scale, 120 * scale, 36 * scale);
    painter.setBrush(stone.darker(110));
    painter.drawRect(wall);
    // Merlons are 6 wide with 4-unit gaps. The wall is 120 units and the step is 10, so x runs
    // from left+0 to left+110 and twelve merlons fit.
    for (double x = wall.left(); x < wall.right(); x += 10 * scale) {
        painter.drawRect(QRectF(x, wall.top() - 6 * scale, 6 * scale, 6 * scale));
    }
    // The side towers span -70..-48 and 48..70, so each juts 10 units past an end of the 120-unit
    // wall. They are drawn after the wall so they cover it.
    tower(-70, 22, 64);
    tower(48, 22, 64);
    // The central keep is wider and taller and is drawn last, so it overlaps the wall in the
    // middle.
    tower(-16, 32, 90);
    painter.setBrush(QColor(40, 28, 20));
    // Qt angles are in sixteenths of a degree, so 0 to 180*16 is the upper half of a 20x30 ellipse
    // centred 11 units above the base. The rectangle below fills the rest down to the base, which
    // gives an arched gate.
    painter.drawChord(QRectF(base.x() - 10 * scale, base.y() - 26 * scale, 20 * scale, 30 * scale),
                      0, 180 * 16);
    painter.drawRect(QRectF(base.x() - 10 * scale, base.y() - 11 * scale, 20 * scale, 11 * scale));
    painter.restore();
}

// Armour-grey body with the given colour as trim, carrying both sword and shield. Callers adjust
// the fields afterwards.
FigureLook Knight(const QColor& colour) {
    FigureLook look;
    look.body = QColor(176, 184, 196);
    look.trim = colour;
    look.skin = QColor(236, 190, 150);
    look.sword = true;
    look.shield = true;
    return look;
}

// Green-skinned foe with a sword and no shield.
FigureLook Orc() {
    FigureLook look;
    look.body = QColor(90, 70, 50);
    look.trim = QColor(60, 40, 30);
    look.skin = QColor(110, 160, 70);
    look.sword = true;
    return look;
}

void Army(QPainter& painter, Rng& rng, double y, double from, double to, const QColor& colour) {
    painter.setPen(QPen(colour, 1.2));
    for (double x = from; x < to; x += rng.Range(5, 8)) {
        const double yy = y + rng.Range(-3, 3);
        painter.setBrush(colour);
        painter.drawRect(QRectF(x - 2, yy - 10, 4, 10));
        painter.drawEllipse(QPointF(x, yy - 12), 2, 2);
        painter.drawLine(QPointF(x + 3, yy - 4), QPointF(x + 3, yy - 20));
    }
}

}  // namespace

void PaintCastle(QPainter& painter, const GameArt& game, Shot& shot) {
    PrepareSmooth(painter);
    const CastleMood mood = MoodOf(game);
    const QRectF a = shot.area;
    // Quest mood never shows night: night becomes day. The result is written back into shot.time
    // so that helpers receiving shot, such as Sky and Clouds, use the same time as the Lit colours
    // here.
    const TimeOfDay t =
        mood == CastleMood::kQuest && shot.time == TimeOfDay::kNight ? TimeOfDay::kDay : shot.time;
    shot.time = t;
    // Camera 0 puts the horizon at 150 and camera 1 puts it at 170.
    const double horizon = 150 + shot.camera * 20;
    Sky(painter, shot, QRectF(0, 0, a.width(), horizon), QPointF(shot.mirrored ? 470 : 80, 50));
    if (mood == CastleMood::kWar) {
        // War mood adds a translucent red wash over the sky.
        painter.fillRect(QRectF(0, 0, a.width(), horizon), QColor(180, 30, 10, 70));
    }
    Clouds(painter, shot, QRectF(0, 20, a.width(), 50), 3, QColor(255, 255, 255, 160));
    // Layers are painted back to front: mountains, hills, castle, then the field. The field starts
    // at the horizon and covers the lower half of the hills band.
    Mountains(painter, shot.rng, QRectF(0, horizon - 90, a.width(), 90),
              Lit(QColor(110, 120, 150), t), 0.4, true);
    Hills(painter, shot.rng, QRectF(0, horizon - 40, a.width(), 90), Lit(QColor(100, 160, 70), t),
          Lit(QColor(50, 110, 40), t));
    const double castleX = shot.mirrored ? a.width() * 0.7 : a.width() * 0.3;
    // Shot 4 is a close-up with a larger castle, at scale 1.3 instead of 0.85.
    const double castleScale = shot.number == 4 ? 1.3 : 0.85;
    Castle(painter, QPointF(castleX, horizon - 10), castleScale, Lit(QColor(170, 165, 160), t),
           Lit(QColor(game.primary), t));
    FillVertical(painter, QRectF(0, horizon, a.width(), a.bottom() - horizon),
                 Lit(QColor(96, 150, 60), t), Lit(QColor(50, 90, 36), t));
    if (mood == CastleMood::kWar) {
        for (int i = 0; i < 4; ++i) {
            // Fires fall within 60 px either side of the castle and 20–60 px above the horizon.
            // Each one gets a smoke glow 6 px to its right and 28 px above it.
            const QPointF fire(castleX + shot.rng.Range(-60, 60), horizon - shot.rng.Range(20, 60));
            Glow(painter, fire, 26, QColor(255, 120, 20, 200));
            Glow(painter, fire - QPointF(-6, 28), 22, QColor(50, 40, 40, 150));
        }
    }
    // A dirt road curves from the gate, a 16 px opening, and widens to 120 px where it meets the
    // bottom edge at the frame's centre.
    if (mood == CastleMood::kQuest) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Lit(QColor(200, 170, 110), t));
        QPainterPath path;
        path.moveTo(castleX - 8, horizon - 10);
        path.cubicTo(castleX + 40, horizon + 20, a.width() / 2 - 80, a.bottom() - 40,
                     a.width() / 2 - 60, a.bottom());
        path.lineTo(a.width() / 2 + 60, a.bottom());
        path.cubicTo(a.width() / 2 - 40, a.bottom() - 40, castleX + 50, horizon + 20, castleX + 8,
                     horizon - 10);
        painter.drawPath(path);
    }
    // Figures stand 12 px above the bottom edge.
    const double ground = a.bottom() - 12;
    switch (shot.number) {
        case 1: {  // the heroes line up
            // The heroes mood lines up five figures and the others line up three. Only the first
            // entries of colours are used when count is 3.
            const int count = mood == CastleMood::kHeroes ? 5 : 3;
            const QColor colours[] = {QColor(game.primary), QColor(60, 120, 220),
                                      QColor(220, 60, 50), QColor(240, 190, 40),
                                      QColor(40, 170, 90)};
            for (int i = 0; i < count; ++i) {
                FigureLook look = Knight(colours[i]);
                look.shield = i % 2 == 0;
                if (mood == CastleMood::kHeroes) {
                    look.body = colours[i].lighter(110);
                    look.cape = true;
                    look.glow = WithAlpha(colours[i], 90);
                }
                // Figures are spaced 80 px apart, centred on the frame. Height drops by 18 and the
                // feet rise by 10 per step away from the centre. Example with five figures: i=0 is
                // offset -160 with height 114 and feet 20 px higher.
                const double x = a.width() / 2 + (i - (count - 1) / 2.0) * 80;
                const double height = 150 - std::abs(i - (count - 1) / 2.0) * 18;
                // The final flag is true only for figures right of the middle one: i=3 and 4 of
                // five, or i=2 of three. The centre figure shares the left-hand value.
                Fighter(painter, QPointF(x, ground - std::abs(i - (count - 1) / 2.0) * 10), height,
                        look, Pose::kStand, i > count / 2);
            }
            break;
        }
        case 2: {  // hero against an orc
            // Mirroring swaps the two positions (170 and 340 become 380 and 220) and inverts the
            // last flag for each fighter.
            Fighter(painter, QPointF(shot.mirrored ? 380 : 170, ground), 160,
                    Knight(QColor(game.primary)), Pose::kPunch, shot.mirrored);
            FigureLook foe = Orc();
            if (mood == CastleMood::kHeroes) {  // the heroes' rival: a dark knight
                foe = Knight(QColor(60, 20, 80));
                foe.body = QColor(50, 44, 60);
                foe.glow = QColor(170, 60, 255, 110);
            }
            Fighter(painter, QPointF(shot.mirrored ? 220 : 340, ground), 170, foe, Pose::kGuard,
                    !shot.mirrored);
            break;
        }
        // This branch covers every shot number except 1 and 2, so shot 4 shows the armies under
        // the enlarged castle.
        default: {  // armies meet below the castle
            // Each side gets a back rank at horizon+20/24 and a front rank at horizon+44/48. The
            // gap at the middle is 40 px for the back ranks and 80 px for the front ranks.
            Army(painter, shot.rng, horizon + 20, 20, a.width() / 2 - 20,
                 Lit(QColor(game.primary), t));
            Army(painter, shot.rng, horizon + 24, a.width() / 2 + 20, a.width() - 20,
                 Lit(QColor(60, 40, 30), t));
            Army(painter, shot.rng, horizon + 44, 0, a.width() / 2 - 40,
                 Lit(QColor(game.primary).darker(120), t));
            Army(painter, shot.rng, horizon + 48, a.width() / 2 + 40, a.width(),
                 Lit(QColor(40, 30, 20), t));
            FigureLook hero = Knight(QColor(game.primary));
            hero.cape = true;
            // The jumping hero stands 6 px below the usual ground line, in front of the armies.
            Fighter(painter, QPointF(shot.mirrored ? 440 : 110, ground + 6), 130, hero, Pose::kJump,
                    shot.mirrored);
            break;
        }
    }
}

void PaintDungeon(QPainter& painter, const GameArt& game, Shot& shot) {
    PrepareSmooth(painter);
    const QRectF a = shot.area;
    // Night turns the torches blue; any other time keeps them orange.
    const bool magic = shot.time == TimeOfDay::kNight;
    const QColor torch = magic ? QColor(90, 170, 255) : QColor(255, 160, 50);
    const QColor stone = QColor(game.secondary).lighter(150);
    painter.fillRect(a, stone.darker(220));
    // Back wall of bricks.
    const double floorY = 160 + shot.camera * 14;
    // Bricks are 28x16. Odd rows start at -14 so the bricks are offset by half a brick. Each brick
    // is mixed up to 30% toward a dark grey-brown by an rng draw.
    for (double y = 0, row = 0; y < floorY; y += 16, ++row) {
        for (double x = (static_cast<int>(row) % 2) * -14; x < a.width(); x += 28) {
            painter.setPen(QPen(stone.darker(260), 1.5));
            painter.setBrush(Mix(stone.darker(150), QColor(60, 50, 50), shot.rng.Range(0, 0.3)));
            painter.drawRect(QRectF(x, y, 28, 16));
        }
    }
    // Arches, dark openings into further halls.
    for (int i = 0; i < 3; ++i) {
        // Arches sit at 20%, 50% and 80% of the width and shift ±20 px with the camera. The middle
        // arch is wider.
        const double cx = a.width() * (0.2 + 0.3 * i) + (shot.camera - 0.5) * 40;
        const double w = i == 1 ? 110 : 80;
        QPainterPath arch;
        arch.moveTo(cx - w / 2, floorY);
        arch.lineTo(cx - w / 2, floorY - 70);
        // The jambs are 70 high. The arc goes from 180° through the top to 0° (a sweep of -180),
        // so a half-circle of diameter w caps them.
        arch.arcTo(QRectF(cx - w / 2, floorY - 70 - w / 2, w, w), 180, -180);
        arch.lineTo(cx + w / 2, floorY);
        arch.closeSubpath();
        QLinearGradient deep(QPointF(0, floorY - 120), QPointF(0, floorY));
        deep.setColorAt(0, QColor(8, 6, 12));
        deep.setColorAt(1, QColor(30, 22, 30));
        painter.setPen(QPen(stone.darker(120), 5));
        painter.setBrush(deep);
        painter.drawPath(arch);
    }
    // Torches between the arches.
    for (int i = 0; i < 4; ++i) {
        // Torches sit at 5%, 35%, 65% and 95% of the width, with the same camera shift as the
        // arches, so they stay between the arches. They hang 90 px above the floor.
        const QPointF at(a.width() * (0.05 + 0.3 * i) + (shot.camera - 0.5) * 40, floorY - 90);
        Glow(painter, at, 70, WithAlpha(torch, 110));
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(80, 50, 30));
        painter.drawRect(QRectF(at.x() - 2, at.y(), 4, 16));
        painter.setBrush(torch.lighter(130));
        painter.drawEllipse(at - QPointF(0, 4), 5, 8);
        painter.setBrush(QColor(255, 250, 220));
        painter.drawEllipse(at - QPointF(0, 2), 2, 4);
    }
    // Floor in perspective.
    QLinearGradient floor(QPointF(0, floorY), QPointF(0, a.bottom()));
    floor.setColorAt(0, stone.darker(200));
    floor.setColorAt(1, stone.darker(130));
    painter.fillRect(QRectF(0, floorY, a.width(), a.bottom() - floorY), floor);
    painter.setPen(QPen(stone.darker(260), 1));
    // Twenty-five lines fan out from the middle. At the floor line they are 14 px apart; at the
    // bottom they are 70 px apart. This converging spread gives the perspective.
    for (int k = -12; k <= 12; ++k) {
        painter.drawLine(QPointF(a.width() / 2 + k * 14, floorY),
                         QPointF(a.width() / 2 + k * 70, a.bottom()));
    }
    // The step grows before it is added, so the gaps widen toward the viewer. Lines fall at
    // floorY+8, then +18.8, then +33.38, and so on.
    for (double y = floorY + 8, step = 8; y < a.bottom(); step *= 1.35, y += step) {
        painter.drawLine(QPointF(0, y), QPointF(a.width(), y));
    }
    const double ground = a.bottom() - 12;
    FigureLook hero;
    hero.body = QColor(game.primary);
    hero.trim = QColor(game.secondary).lighter(120);
    hero.skin = QColor(236, 190, 150);
    hero.sword = true;
    hero.cape = true;
    FigureLook skeleton;
    skeleton.body = QColor(230, 226, 210);
    skeleton.trim = QColor(120, 110, 100);
    skeleton.skin = QColor(240, 236, 220);
    skeleton.sword = true;
    const bool left = !shot.mirrored;
    // Shot 4 shows treasure instead of a fight. The chest is placed 90 px to the side opposite the
    // hero.
    if (shot.number == 4) {
        // A treasure chest, open and glowing.
        const QPointF chest(a.width() / 2 + (left ? 90 : -90), ground - 10);
        Glow(painter, chest - QPointF(0, 20), 70, QColor(255, 210, 80, 170));
        painter.setPen(QPen(QColor(60, 30, 10), 1.5));
        painter.setBrush(QColor(140, 80, 30));
        // The chest body is drawn first. A gold ellipse overlaps its top edge as a heap of coins,
        // and the lid floats above it.
        painter.drawRect(QRectF(chest.x() - 30, chest.y() - 26, 60, 26));
        painter.setBrush(QColor(250, 210, 60));
        painter.drawEllipse(QRectF(chest.x() - 26, chest.y() - 34, 52, 14));
        painter.setBrush(QColor(120, 70, 25));
        painter.drawRect(QRectF(chest.x() - 30, chest.y() - 56, 60, 22));
        Fighter(painter, QPointF(a.width() / 2 + (left ? -60 : 60), ground), 150, hero,
                Pose::kStand, !left);
    } else {
        Fighter(painter, QPointF(a.width() / 2 + (left ? -70 : 70), ground), 150, hero,
                shot.number == 3 ? Pose::kJump : Pose::kPunch, !left);
        // Shot 3 brings three skeletons. Each further one stands 55 px farther out, 12 px higher
        // and 22 px shorter (150, 128, 106), which suggests depth.
        const int foes = shot.number == 3 ? 3 : 1;
        for (int i = 0; i < foes; ++i) {
            const double x = a.width() / 2 + (left ? 1 : -1) * (50 + i * 55);
            Fighter(painter, QPointF(x, ground - i * 12), 150 - i * 22, skeleton, Pose::kGuard,
                    left);
        }
    }
    // The vignette is drawn last so it darkens the figures along with the hall.
    Vignette(painter, a, 0.5);
}

}  // namespace artgen
