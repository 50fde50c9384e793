// Games of cubes: a world of blocks in side view, and a trial bike on blocky hills.
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <vector>

#include "paint_kit.h"
#include "scenes.h"

namespace artgen {

namespace {

enum class Block { kGrass, kDirt, kStone, kCoal, kGold, kGem, kWood, kLeaves, kSand };

QColor BlockColour(Block block) {
    switch (block) {
        case Block::kGrass:
            return QColor(96, 168, 60);
        case Block::kDirt:
            return QColor(134, 96, 62);
        case Block::kStone:
            return QColor(128, 128, 132);
        case Block::kCoal:
            return QColor(128, 128, 132);
        case Block::kGold:
            return QColor(128, 128, 132);
        case Block::kGem:
            return QColor(128, 128, 132);
        case Block::kWood:
            return QColor(110, 80, 46);
        case Block::kLeaves:
            return QColor(60, 130, 46);
        case Block::kSand:
            return QColor(220, 204, 140);
    }
    return QColor();
}

// Paints one cell. It takes 21 rng draws for the speckles, 8 more for ore and 6 more for grass.
// Rng is a fixed sequence, so changing these counts changes every later random choice in the shot.
void DrawBlock(QPainter& painter, Rng& rng, const QRectF& cell, Block block, TimeOfDay time) {
    const QColor base = Lit(BlockColour(block), time);
    painter.setPen(Qt::NoPen);
    painter.setBrush(base);
    painter.drawRect(cell);
    // A few speckles give each block the look of a texture.
    const double pixel = cell.width() / 6;
    for (int i = 0; i < 7; ++i) {
        painter.setBrush(rng.Chance(0.5) ? base.darker(118) : base.lighter(112));
        painter.drawRect(QRectF(cell.left() + rng.Int(0, 5) * pixel,
                                cell.top() + rng.Int(0, 5) * pixel, pixel, pixel));
    }
    // A default-constructed QColor is invalid, so isValid() below is true only for coal, gold and
    // gem.
    QColor ore;
    if (block == Block::kCoal) ore = QColor(30, 30, 30);
    if (block == Block::kGold) ore = QColor(250, 210, 60);
    if (block == Block::kGem) ore = QColor(90, 230, 230);
    if (ore.isValid()) {
        painter.setBrush(Lit(ore, time));
        // Offsets 1 to 4 keep the flecks off the border. At 24 px the farthest fleck starts at 16
        // and is 4.8 wide, so it ends at 20.8.
        for (int i = 0; i < 4; ++i) {
            painter.drawRect(QRectF(cell.left() + rng.Int(1, 4) * pixel,
                                    cell.top() + rng.Int(1, 4) * pixel, pixel * 1.2, pixel));
        }
    }
    // Grass is a dirt block with a green cap. The lower 65% is repainted dirt brown. Six one-pixel
    // columns span the full width (6 × pixel = width) and hang 0 to 2 pixels of darker green below
    // the cap line.
    if (block == Block::kGrass) {
        painter.setBrush(Lit(QColor(134, 96, 62), time));
        painter.drawRect(cell.adjusted(0, cell.height() * 0.35, 0, 0));
        painter.setBrush(Lit(QColor(96, 168, 60), time).darker(110));
        for (int i = 0; i < 6; ++i) {
            painter.drawRect(QRectF(cell.left() + i * pixel, cell.top() + cell.height() * 0.35,
                                    pixel, pixel * rng.Int(0, 2)));
        }
    }
    // Two dark grain lines sit at a third and two thirds of the width.
    if (block == Block::kWood) {
        painter.setBrush(base.darker(125));
        painter.drawRect(QRectF(cell.left() + pixel * 2, cell.top(), pixel * 0.6, cell.height()));
        painter.drawRect(QRectF(cell.left() + pixel * 4, cell.top(), pixel * 0.6, cell.height()));
    }
    // The faint outline is drawn last so it lies over the speckles and the grass. The brush is
    // cleared so the rect is not filled again.
    painter.setPen(QPen(QColor(0, 0, 0, 50), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(cell);
}

// A blocky person: square head, body and legs, in the colours given.
void BlockPerson(QPainter& painter, QPointF feet, double unit, const QColor& shirt,
                 const QColor& trousers, const QColor& skin, const QColor& hair) {
    // Sizes are multiples of unit measured up from feet: legs 0–6, torso and arms 6–12, head 12–16
    // with a 1.2 hair band, and eyes near 14. The figure is 16 units tall.
    painter.setPen(QPen(QColor(0, 0, 0, 90), 1));
    painter.setBrush(trousers);
    painter.drawRect(QRectF(feet.x() - unit * 2, feet.y() - unit * 6, unit * 4, unit * 6));
    painter.setBrush(shirt);
    painter.drawRect(QRectF(feet.x() - unit * 2, feet.y() - unit * 12, unit * 4, unit * 6));
    painter.setBrush(shirt.darker(115));
    painter.drawRect(QRectF(feet.x() - unit * 3.2, feet.y() - unit * 12, unit * 1.2, unit * 6));
    painter.drawRect(QRectF(feet.x() + unit * 2, feet.y() - unit * 12, unit * 1.2, unit * 6));
    painter.setBrush(skin);
    painter.drawRect(QRectF(feet.x() - unit * 2, feet.y() - unit * 16, unit * 4, unit * 4));
    painter.setBrush(hair);
    painter.drawRect(QRectF(feet.x() - unit * 2, feet.y() - unit * 16, unit * 4, unit * 1.2));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(40, 60, 140));
    painter.drawRect(QRectF(feet.x() - unit * 1.2, feet.y() - unit * 14.2, unit * 0.8, unit * 0.8));
    painter.drawRect(QRectF(feet.x() + unit * 0.4, feet.y() - unit * 14.2, unit * 0.8, unit * 0.8));
}

// Column heights come from two summed sines with random phases. Here v stays within [0, 1] (0.5 ±
// 0.3 ± 0.2), so every height lies in [low, high]. For example, low 2, high 6 and v 0.5 give 2 +
// lround(2.0) = 4. camera * 40 shifts where the sines are sampled.
std::vector<int> Heights(Rng& rng, int columns, double camera, int low, int high) {
    std::vector<int> heights(static_cast<std::size_t>(columns));
    const double p1 = rng.Range(0, 6.28), p2 = rng.Range(0, 6.28);
    for (int c = 0; c < columns; ++c) {
        const double x = c + camera * 40;
        const double v = 0.5 + 0.3 * std::sin(p1 + x * 0.21) + 0.2 * std::sin(p2 + x * 0.53);
        heights[static_cast<std::size_t>(c)] =
            low + static_cast<int>(std::lround(v * (high - low)));
    }
    return heights;
}

}  // namespace

void PaintBlocks(QPainter& painter, const GameArt& game, Shot& shot) {
    // Antialiasing is turned off so block edges stay hard. It is switched back on at the end of
    // this function.
    painter.setRenderHint(QPainter::Antialiasing, false);
    const double w = shot.area.width(), h = shot.area.height();
    // Shot 1 uses bigger blocks. columns adds two spare columns past the width: a width of 560 at
    // unit 24 gives 23 + 2 = 25.
    const double unit = shot.number == 1 ? 24 : 20;
    const int columns = static_cast<int>(w / unit) + 2;
    const SkyColours sky = SkyFor(shot.time);
    FillVertical(painter, shot.area, sky.top, sky.horizon);
    if (sky.stars) Stars(painter, shot.rng, shot.area, 80);
    // Square sun or moon, flat clouds.
    painter.setPen(Qt::NoPen);
    // The sun or moon swaps sides when the shot is mirrored.
    const double sunX = shot.mirrored ? w * 0.2 : w * 0.8;
    Glow(painter, QPointF(sunX, 40), 60, WithAlpha(sky.sun, 110));
    painter.setBrush(sky.sun);
    painter.drawRect(QRectF(sunX - 16, 24, 32, 32));
    // Each cloud is two stacked flat bars and takes four rng draws. At night the alpha drops from
    // 200 to 60.
    for (int i = 0; i < 4; ++i) {
        const double cx = shot.rng.Range(-40, w), cy = shot.rng.Range(10, 60);
        painter.setBrush(QColor(255, 255, 255, shot.time == TimeOfDay::kNight ? 60 : 200));
        painter.drawRect(QRectF(cx, cy, shot.rng.Range(60, 120), 12));
        painter.drawRect(QRectF(cx + 16, cy - 8, shot.rng.Range(30, 60), 10));
    }
    // Distant block hills.
    const std::vector<int> far = Heights(shot.rng, columns * 2, shot.camera * 0.5, 4, 8);
    // Far hills use twice as many half-size columns at half the camera shift, with heights of 4 to
    // 8 half-blocks. Each bar is half a pixel wider than its step, so neighbours overlap and no
    // seam shows with antialiasing off.
    painter.setBrush(Lit(QColor(120, 160, 150), shot.time).lighter(105));
    for (int c = 0; c < columns * 2; ++c) {
        // For example, a far height of 6 at unit 20 puts the top 6 × 10 + 20 = 80 px above the
        // bottom.
        const double top = h - far[static_cast<std::size_t>(c)] * unit * 0.5 - 20;
        painter.drawRect(QRectF(c * unit * 0.5, top, unit * 0.5 + 0.5, h - top));
    }

    // Ground columns are 2 to 6 blocks tall. water is the sea level in blocks.
    const std::vector<int> heights = Heights(shot.rng, columns, shot.camera, 2, 6);
    const int water = 3;
    for (int c = 0; c < columns; ++c) {
        const int height = heights[static_cast<std::size_t>(c)];
        for (int r = 0; r < height; ++r) {
            // Row r counts up from the bottom edge, so row 0 is the bottom cell.
            const QRectF cell(c * unit, h - (r + 1) * unit, unit, unit);
            Block block = Block::kStone;
            // Each Chance draw is taken only when it is reached. So among deep cells, coal is
            // about 12%, gold about 0.88 × 0.05 ≈ 4.4% and gem about 0.88 × 0.95 × 0.04 ≈ 3.3%.
            if (r == height - 1)
                block = height <= water ? Block::kSand : Block::kGrass;
            else if (r >= height - 3)
                block = Block::kDirt;
            else if (shot.rng.Chance(0.12))
                block = Block::kCoal;
            else if (shot.rng.Chance(0.05))
                block = Block::kGold;
            else if (shot.rng.Chance(0.04))
                block = Block::kGem;
            DrawBlock(painter, shot.rng, cell, block, shot.time);
        }
        // A column below sea level gets translucent water from its top up to row 3. A column of
        // height 2 gets one cell of water.
        if (height < water) {
            painter.setBrush(WithAlpha(Lit(QColor(50, 110, 220), shot.time), 170));
            painter.drawRect(QRectF(c * unit, h - water * unit, unit, (water - height) * unit));
        }
    }
    // Trees on grass.
    for (int c = 2; c < columns - 2; c += shot.rng.Int(5, 9)) {
        // The loop spaces trees 5 to 9 columns apart, from column 2 up to columns − 2. The step is
        // drawn from rng on each pass.
        const int height = heights[static_cast<std::size_t>(c)];
        // Sand and water columns, of height 3 or less, get no tree.
        if (height <= water) continue;
        const int trunk = shot.rng.Int(3, 4);
        // The trunk stacks 3 or 4 wood blocks straight on top of the ground.
        for (int r = 0; r < trunk; ++r) {
            DrawBlock(painter, shot.rng, QRectF(c * unit, h - (height + r + 1) * unit, unit, unit),
                      Block::kWood, shot.time);
        }
        // The canopy is 3 wide and 2 tall above the trunk. The single block below caps it one row
        // higher, at row height + trunk + 2.
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = 0; dy < 2; ++dy) {
                DrawBlock(painter, shot.rng,
                          QRectF((c + dx) * unit, h - (height + trunk + dy + 1) * unit, unit, unit),
                          Block::kLeaves, shot.time);
            }
        }
        DrawBlock(painter, shot.rng, QRectF(c * unit, h - (height + trunk + 3) * unit, unit, unit),
                  Block::kLeaves, shot.time);
    }
    if (game.hud == Hud::kAdventure) {
        // The story's portal: a frame of dark blocks around a glowing purple gate.
        const int left = shot.mirrored ? 2 : columns - 8;
        // floor is the tallest of the four columns under the frame. The frame rests on that column
        // and may float over lower ones.
        int floor = 0;
        for (int c = left; c < left + 4; ++c) {
            floor = std::max(floor, heights[static_cast<std::size_t>(c)]);
        }
        // The gate fills the 2 × 4 interior, columns left+1 to left+2 and rows floor+1 to floor+4.
        // It is drawn before the frame so the frame covers its edges.
        painter.setBrush(QColor(150, 60, 220, 200));
        painter.drawRect(QRectF((left + 1) * unit, h - (floor + 5) * unit, unit * 2, unit * 4));
        Glow(painter, QPointF((left + 2) * unit, h - (floor + 3) * unit), unit * 3,
             QColor(200, 120, 255, 150));
        // The frame is 4 wide and 6 tall. The continue skips interior cells, leaving 16 border
        // blocks.
        painter.setBrush(QColor(30, 20, 50));
        for (int r = 0; r < 6; ++r) {
            for (int c = 0; c < 4; ++c) {
                if (r != 0 && r != 5 && c != 0 && c != 3) continue;
                painter.drawRect(QRectF((left + c) * unit, h - (floor + r + 1) * unit, unit, unit));
            }
        }
    }
    // People of the world: the hero and, in the story game, companions and a zombie.
    const bool story = game.hud == Hud::kAdventure;
    // The hero stands at a third of the columns, or two thirds when mirrored, with its feet on top
    // of that column.
    const int heroColumn = shot.mirrored ? columns * 2 / 3 : columns / 3;
    const double heroFeet = h - heights[static_cast<std::size_t>(heroColumn)] * unit;
    // u is an eighth of a block. At unit 24 the hero's scale of 2.2u is 6.6 px, so the 16-unit
    // figure is about 106 px tall.
    const double u = unit / 8;
    BlockPerson(painter, QPointF(heroColumn * unit + unit / 2, heroFeet), u * 2.2,
                story ? QColor(game.primary) : QColor(60, 170, 190), QColor(50, 60, 150),
                QColor(230, 180, 140), QColor(90, 60, 30));
    // The companion stands two columns from the hero.
    if (story) {
        const int friendColumn = heroColumn + 2;
        BlockPerson(painter,
                    QPointF(friendColumn * unit + unit / 2,
                            h - heights[static_cast<std::size_t>(friendColumn)] * unit),
                    u * 2.0, QColor(220, 130, 40), QColor(80, 60, 40), QColor(200, 150, 110),
                    QColor(230, 200, 80));
    }
    // This green-skinned figure is drawn in every shot, whatever the hud. It stands at a quarter
    // of the columns, or three quarters when not mirrored.
    const int mobColumn = shot.mirrored ? columns / 4 : columns * 3 / 4;
    BlockPerson(painter,
                QPointF(mobColumn * unit + unit / 2,
                        h - heights[static_cast<std::size_t>(mobColumn)] * unit),
                u * 2.1, QColor(40, 150, 160), QColor(60, 50, 140), QColor(90, 160, 80),
                QColor(60, 120, 50));
    // At sunset and night there is a torch every sixth column from column 1: a 3×12 post on the
    // surface with a warm glow just above its tip.
    if (shot.time == TimeOfDay::kNight || shot.time == TimeOfDay::kSunset) {
        for (int c = 1; c < columns; c += 6) {
            const QPointF at(c * unit + unit / 2, h - heights[static_cast<std::size_t>(c)] * unit);
            painter.setBrush(QColor(110, 80, 40));
            painter.drawRect(QRectF(at.x() - 1.5, at.y() - 12, 3, 12));
            Glow(painter, at - QPointF(0, 13), 26, QColor(255, 200, 80, 170));
        }
    }
    // Antialiasing is restored for whatever the caller paints next.
    painter.setRenderHint(QPainter::Antialiasing, true);
}

void PaintBikeClimb(QPainter& painter, const GameArt& game, Shot& shot) {
    PrepareSmooth(painter);
    const double w = shot.area.width(), h = shot.area.height();
    Sky(painter, shot, shot.area, QPointF(shot.mirrored ? w * 0.15 : w * 0.85, 46));
    Clouds(painter, shot, QRectF(0, 16, w, 50), 4, QColor(255, 255, 255, 200));
    Mountains(painter, shot.rng, QRectF(0, 60, w, 100), Lit(QColor(110, 140, 170), shot.time), 0.45,
              true);
    // The track: steep hills built of square steps.
    const double step = 14;
    // ground holds one y per 14-px step from x 0 through w + step, so there is always a sample
    // past the right edge.
    std::vector<double> ground;
    const double phase = shot.rng.Range(0, 6.28) + shot.camera * 5;
    for (double x = 0; x <= w + step; x += step) {
        // Before snapping, y lies between 0.34h and 0.90h. Rounding to a multiple of step makes
        // every riser a whole number of 14-px squares.
        const double y = h * 0.62 + std::sin(phase + x * 0.012) * h * 0.22 +
                         std::sin(phase * 1.7 + x * 0.031) * h * 0.06;
        ground.push_back(std::round(y / step) * step);
    }
    QPainterPath terrain;
    // Each sample becomes a flat tread from i·step to (i+1)·step. Consecutive lineTo calls join
    // the treads with vertical risers, and the path closes along the bottom edge.
    terrain.moveTo(0, h);
    for (std::size_t i = 0; i < ground.size(); ++i) {
        terrain.lineTo(i * step, ground[i]);
        terrain.lineTo((i + 1) * step, ground[i]);
    }
    terrain.lineTo(w + step, h);
    terrain.closeSubpath();
    painter.save();
    // Clipping to the terrain with antialiasing off keeps the checker squares sharp. The
    // save/restore pair undoes both afterwards.
    painter.setClipPath(terrain);
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (double y = 0; y < h; y += step) {
        for (double x = 0; x < w + step; x += step) {
            // The parity of column plus row picks the shade. This gives a checkerboard on the same
            // 14-px grid as the snapped treads.
            const bool dark = (static_cast<int>(x / step) + static_cast<int>(y / step)) % 2 == 0;
            painter.fillRect(QRectF(x, y, step, step),
                             Lit(dark ? QColor(146, 104, 64) : QColor(160, 116, 72), shot.time));
        }
    }
    painter.restore();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Lit(QColor(game.primary), shot.time));
    // Each tread gets a 5-px strip in the game's primary colour.
    for (std::size_t i = 0; i < ground.size(); ++i) {
        painter.drawRect(QRectF(i * step, ground[i], step, 5));
    }
    // The bike, leaning with the slope under it.
    const std::size_t at = static_cast<std::size_t>((shot.mirrored ? 0.62 : 0.38) * ground.size());
    // The slope is measured over samples three steps either side, a run of 6 steps. For example, a
    // rise from y 300 to 272 gives atan2(−28, 84) ≈ −18.4°. Indexing at ± 3 needs three samples on
    // each side of at.
    const double slope = std::atan2(ground[at + 3] - ground[at - 3], 6 * step);
    painter.save();
    // Stand on the highest step under the wheels so no wheel sinks into the hill.
    const double standY =
        std::min({ground[at - 2], ground[at - 1], ground[at], ground[at + 1], ground[at + 2]});
    // The origin moves to the bike's ground point, and rotate converts the slope from radians to
    // degrees. The coordinates below are local and are enlarged 1.45 times.
    painter.translate(at * step, standY - 1);
    painter.rotate(slope * 180 / M_PI);
    painter.scale(1.45, 1.45);
    // Wheel centres sit at y = −r. With radius r − 2.5 and a 5-px pen, the tyre's outer edge
    // reaches 15, so the wheels touch local y 0.
    const double r = 15;
    for (double x : {-24.0, 24.0}) {
        painter.setPen(QPen(QColor(20, 20, 20), 5));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QPointF(x, -r), r - 2.5, r - 2.5);
        painter.setPen(QPen(QColor(180, 180, 190), 1.5));
        painter.drawEllipse(QPointF(x, -r), 4, 4);
    }
    // Two frame tubes meet at (−4, −r−14), with a top bar above them. A darker stem rises at the
    // front.
    painter.setPen(QPen(QColor(game.secondary), 5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(-24, -r), QPointF(-4, -r - 14));
    painter.drawLine(QPointF(-4, -r - 14), QPointF(24, -r));
    painter.drawLine(QPointF(-10, -r - 18), QPointF(16, -r - 18));
    painter.setPen(QPen(QColor(30, 30, 30), 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(16, -r - 18), QPointF(20, -r - 26));
    // Rider.
    painter.setPen(QPen(QColor(40, 60, 140), 6, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(-4, -r - 20), QPointF(6, -r - 8));
    painter.setPen(QPen(QColor(game.primary).darker(120), 7, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(-4, -r - 20), QPointF(6, -r - 40));
    painter.setPen(QPen(QColor(game.primary).darker(120), 4, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(6, -r - 38), QPointF(19, -r - 27));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(game.accent));
    painter.drawEllipse(QPointF(9, -r - 48), 8, 8);
    painter.setBrush(QColor(30, 30, 40));
    painter.drawRect(QRectF(10, -r - 51, 8, 4));
    // This restore drops the bike's translate, rotate and scale.
    painter.restore();
    // Flags and coins along the course.
    for (int i = 0; i < 6; ++i) {
        // The range 2 to size − 3 keeps coins inside ground. Picks within 5 steps of the bike are
        // skipped, so fewer than six coins may appear.
        const std::size_t c =
            static_cast<std::size_t>(shot.rng.Int(2, static_cast<int>(ground.size()) - 3));
        if (std::abs(static_cast<double>(c) - static_cast<double>(at)) < 5) continue;
        const QPointF coin(c * step + step / 2, ground[c] - 28);
        painter.setPen(QPen(QColor(160, 110, 10), 1));
        painter.setBrush(QColor(250, 210, 50));
        painter.drawEllipse(coin, 6, 6);
    }
    // The finish flag stands at index 4 when mirrored, otherwise six samples from the end.
    const std::size_t flag = shot.mirrored ? 4 : ground.size() - 6;
    painter.setPen(QPen(QColor(40, 40, 40), 2));
    painter.drawLine(QPointF(flag * step, ground[flag]), QPointF(flag * step, ground[flag] - 40));
    // The flag is a 4×3 grid of 5-px squares, and (i + j) % 2 alternates white and black.
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 3; ++j) {
            painter.fillRect(QRectF(flag * step + i * 5, ground[flag] - 40 + j * 5, 5, 5),
                             (i + j) % 2 ? QColor(255, 255, 255) : QColor(0, 0, 0));
        }
    }
}

}  // namespace artgen
