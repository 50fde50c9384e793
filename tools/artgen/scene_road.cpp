// Racing and driving games: a road running to the horizon, seen from behind the player's car.
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <vector>

#include "figure_kit.h"
#include "paint_kit.h"
#include "scenes.h"

namespace artgen {

namespace {

// The road in perspective: s runs from 0 at the horizon to 1 at the bottom of the picture.
struct Road {
    // horizon and bottom are screen rows; vanishX and baseX are the road centre at the horizon and
    // at the bottom; bend pushes the middle of the road sideways.
    double horizon, bottom, vanishX, baseX, bend, halfWidthAtBottom;
    double Y(double s) const { return horizon + (bottom - horizon) * s; }
    // The centre moves linearly from vanishX to baseX, plus a bend term 4s(1-s)^2 that is zero at
    // both ends and peaks at s = 1/3. There it adds 16/27, about 0.59, of bend.
    double CentreX(double s) const {
        return vanishX + (baseX - vanishX) * s + bend * (1 - s) * (1 - s) * s * 4;
    }
    // Starting at 3 pixels keeps the road visible at the horizon instead of narrowing to a point.
    double HalfWidth(double s) const { return 3 + halfWidthAtBottom * s; }
    // Distance in the scene to depth position s; used to space the lane dashes evenly.
    static double Depth(double s) { return 1.0 / std::max(s, 0.02); }
};

// Builds a closed band of road between two sideways offsets given in half-widths, where -1 and 1
// are the tarmac edges. It goes down the from edge in 41 steps and back up the to edge. s starts
// at 0.005, so the horizon row itself is never sampled.
QPainterPath Strip(const Road& road, double from, double to) {
    QPainterPath path;
    constexpr int kSteps = 40;
    for (int i = 0; i <= kSteps; ++i) {
        const double s = 0.005 + 0.995 * i / kSteps;
        const QPointF p(road.CentreX(s) + road.HalfWidth(s) * from, road.Y(s));
        if (i == 0)
            path.moveTo(p);
        else
            path.lineTo(p);
    }
    for (int i = kSteps; i >= 0; --i) {
        const double s = 0.005 + 0.995 * i / kSteps;
        path.lineTo(road.CentreX(s) + road.HalfWidth(s) * to, road.Y(s));
    }
    path.closeSubpath();
    return path;
}

void LaneDashes(QPainter& painter, const Road& road, double lane, const QColor& colour,
                double phase) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    for (double s = 0.02; s < 1.0;) {
        // Each step advances depth by 0.7, so dashes shorten towards the horizon. From s 0.5,
        // depth is 2 and next is 1/1.3, about 0.77. Depth is at least 1 for s up to 1, so next is
        // always greater than s and the loop ends.
        const double next = 1.0 / (Road::Depth(s) - 0.7);
        // Parity of depth/1.4 alternates dash and gap every two steps; phase shifts the pattern
        // with the camera.
        const bool on = static_cast<int>(std::floor(Road::Depth(s) / 1.4 + phase)) % 2 == 0;
        // The last step is clamped to s = 1, ending the loop at the bottom of the picture.
        const double end = std::min(next, 1.0);
        if (on) {
            QPolygonF dash;
            // Each dash is a quad 1.8% of the half-width wide on each side of the lane line, so it
            // tapers with the road.
            const double w0 = road.HalfWidth(s) * 0.018, w1 = road.HalfWidth(end) * 0.018;
            dash << QPointF(road.CentreX(s) + road.HalfWidth(s) * lane - w0, road.Y(s))
                 << QPointF(road.CentreX(s) + road.HalfWidth(s) * lane + w0, road.Y(s))
                 << QPointF(road.CentreX(end) + road.HalfWidth(end) * lane + w1, road.Y(end))
                 << QPointF(road.CentreX(end) + road.HalfWidth(end) * lane - w1, road.Y(end));
            painter.drawPolygon(dash);
        }
        s = end;
    }
}

void Scenery(QPainter& painter, const GameArt& game, Shot& shot, const Road& road) {
    const QRectF sky(shot.area.left(), shot.area.top(), shot.area.width(),
                     road.horizon - shot.area.top());
    // The sun sits on the side the road bends towards: right when mirrored, left otherwise.
    const double sunX = shot.mirrored ? shot.area.width() * 0.78 : shot.area.width() * 0.22;
    Sky(painter, shot, sky, QPointF(sunX, road.horizon - sky.height() * 0.55));
    const TimeOfDay t = shot.time;
    const QRectF ground(shot.area.left(), road.horizon, shot.area.width(),
                        shot.area.bottom() - road.horizon);
    switch (game.scene) {
        case Scene::kCityDrive: {
            // Building windows light up at night and at sunset.
            const bool lit = t == TimeOfDay::kNight || t == TimeOfDay::kSunset;
            // The taller, paler skyline is drawn first so the nearer, darker one overlaps its
            // base.
            Skyline(painter, shot.rng, QRectF(0, road.horizon - 90, shot.area.width(), 90),
                    Lit(QColor(60, 66, 92), t), lit, QColor(255, 214, 120));
            Skyline(painter, shot.rng, QRectF(0, road.horizon - 55, shot.area.width(), 55),
                    Lit(QColor(38, 40, 58), t), lit, QColor(255, 190, 90));
            FillVertical(painter, ground, Lit(QColor(70, 70, 78), t), Lit(QColor(40, 40, 46), t));
            break;
        }
        case Scene::kStreetRace:
            Mountains(painter, shot.rng, QRectF(0, road.horizon - 50, shot.area.width(), 50),
                      Lit(QColor(80, 96, 120), t), 0.35, false);
            Hills(painter, shot.rng, QRectF(0, road.horizon - 22, shot.area.width(), 22),
                  Lit(QColor(60, 110, 70), t), Lit(QColor(40, 80, 50), t));
            FillVertical(painter, ground, Lit(QColor(70, 120, 60), t), Lit(QColor(40, 86, 40), t));
            break;
        case Scene::kTraffic:
            Skyline(painter, shot.rng, QRectF(0, road.horizon - 40, shot.area.width(), 40),
                    Lit(QColor(120, 130, 150), t), t == TimeOfDay::kNight, QColor(255, 220, 150));
            Hills(painter, shot.rng, QRectF(0, road.horizon - 14, shot.area.width(), 14),
                  Lit(QColor(90, 130, 80), t), Lit(QColor(70, 110, 60), t));
            FillVertical(painter, ground, Lit(QColor(110, 140, 90), t),
                         Lit(QColor(70, 100, 60), t));
            break;
        // The default branch covers kSnowRace and any other scene not listed above.
        default:  // snow
            Mountains(painter, shot.rng, QRectF(0, road.horizon - 80, shot.area.width(), 80),
                      Lit(QColor(120, 140, 175), t), 0.4, true);
            FillVertical(painter, ground, Lit(QColor(236, 242, 250), t),
                         Lit(QColor(200, 214, 232), t));
            break;
    }
}

void RoadsideObjects(QPainter& painter, const GameArt& game, Shot& shot, const Road& road) {
    const TimeOfDay t = shot.time;
    for (int side : {-1, 1}) {
        // Objects are placed at depths growing by 1.45 times each step from a random start between
        // 1.6 and 3.1 up to 40, so s runs from at most 0.625 down towards 0.025 and they thin out
        // with distance.
        for (double depth = 1.6 + shot.rng.Range(0, 1.5); depth < 40; depth *= 1.45) {
            const double s = 1.0 / depth;
            // 1.35 half-widths puts each object just beyond the verge strip, which reaches 1.25.
            const double x = road.CentreX(s) + side * road.HalfWidth(s) * 1.35;
            const double scale = s * 200;
            const QPointF base(x, road.Y(s));
            switch (game.scene) {
                case Scene::kCityDrive: {
                    painter.setPen(QPen(Lit(QColor(70, 70, 80), t), std::max(1.0, scale * 0.04)));
                    painter.drawLine(base, base - QPointF(0, scale * 0.9));
                    // The lamp arm is offset by -side, so on either side it reaches over the road.
                    painter.drawLine(base - QPointF(0, scale * 0.9),
                                     base - QPointF(side * scale * 0.2, scale * 0.9));
                    if (t == TimeOfDay::kNight || t == TimeOfDay::kSunset) {
                        Glow(painter, base - QPointF(side * scale * 0.2, scale * 0.88), scale * 0.3,
                             QColor(255, 200, 110, 170));
                    }
                    break;
                }
                case Scene::kSnowRace:
                    PineTree(painter, base, scale * 0.9, Lit(QColor(40, 90, 60), t), true);
                    break;
                case Scene::kStreetRace:
                    RoundTree(painter, base, scale * 0.8, Lit(QColor(60, 130, 60), t));
                    break;
                // Traffic and any other scene get a green sign on a thin grey post.
                default:
                    painter.setPen(Qt::NoPen);
                    painter.setBrush(Lit(QColor(40, 120, 60), t));
                    painter.drawRect(QRectF(x - scale * 0.06, base.y() - scale * 0.45, scale * 0.12,
                                            scale * 0.3));
                    painter.setBrush(Lit(QColor(200, 200, 200), t));
                    painter.drawRect(QRectF(x - scale * 0.005, base.y() - scale * 0.15,
                                            scale * 0.01 + 1, scale * 0.15));
                    break;
            }
        }
    }
}

}  // namespace

// Layers are painted back to front: scenery, verge, tarmac, kerbs, lane dashes, roadside objects,
// other cars, the player's car, then crash smoke, snow and speed lines on top.
void PaintRoad(QPainter& painter, const GameArt& game, Shot& shot) {
    PrepareSmooth(painter);
    const double w = shot.area.width();
    Road road{};
    // The horizon drops as the camera value grows.
    road.horizon = 92 + shot.camera * 22;
    road.bottom = shot.area.bottom();
    // The bend and the vanishing point lean the same way, and mirrored flips both.
    road.bend = (shot.mirrored ? -1 : 1) * shot.rng.Range(40, 150);
    road.vanishX = w / 2 + (shot.mirrored ? -1 : 1) * shot.rng.Range(10, 80);
    road.baseX = w / 2;
    // The traffic road is wider to fit four lanes.
    road.halfWidthAtBottom = game.scene == Scene::kTraffic ? w * 0.75 : w * 0.55;
    Scenery(painter, game, shot, road);

    const TimeOfDay t = shot.time;
    const bool snow = game.scene == Scene::kSnowRace;
    // Verge, tarmac, kerbs.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Lit(snow ? QColor(214, 222, 234) : QColor(96, 96, 90), t));
    // The verge band is wider than the tarmac drawn next over it, so only 0.25 half-widths of it
    // shows on each side.
    painter.drawPath(Strip(road, -1.25, 1.25));
    QLinearGradient tarmac(QPointF(0, road.horizon), QPointF(0, road.bottom));
    tarmac.setColorAt(0, Lit(snow ? QColor(150, 156, 170) : QColor(110, 112, 120), t));
    tarmac.setColorAt(1, Lit(snow ? QColor(90, 96, 108) : QColor(52, 54, 60), t));
    painter.setBrush(tarmac);
    painter.drawPath(Strip(road, -1, 1));
    painter.setBrush(Lit(QColor(235, 235, 235), t));
    // White edge lines fill the outer 4% of the tarmac on each side.
    painter.drawPath(Strip(road, -1.0, -0.96));
    painter.drawPath(Strip(road, 0.96, 1.0));
    if (game.scene == Scene::kStreetRace) {
        painter.setBrush(Lit(QColor(220, 40, 40), t));
        painter.drawPath(Strip(road, -1.12, -1.0));
        painter.drawPath(Strip(road, 1.0, 1.12));
    }
    const QColor dash = Lit(QColor(250, 240, 200), t);
    // Lane dividers sit at -1 + 2i/lanes: 0 for two lanes, and -0.5, 0 and 0.5 for four.
    const int lanes = game.scene == Scene::kTraffic ? 4 : 2;
    for (int i = 1; i < lanes; ++i) {
        LaneDashes(painter, road, -1 + 2.0 * i / lanes, dash, shot.camera * 2);
    }
    RoadsideObjects(painter, game, shot, road);

    // Other cars, far ones first so near ones cover them.
    const bool lights = t == TimeOfDay::kNight || t == TimeOfDay::kSunset;
    const QColor palette[] = {QColor(game.primary), QColor(40, 90, 200), QColor(230, 230, 235),
                              QColor(250, 200, 40), QColor(30, 30, 36),  QColor(200, 50, 40)};
    const int others = game.scene == Scene::kTraffic ? 7 : 3;
    std::vector<std::pair<double, double>> cars;  // (s, lane)
    // Placement is capped at 60 tries, so a crowded road may end with fewer cars than others.
    for (int tries = 0; tries < 60 && static_cast<int>(cars.size()) < others; ++tries) {
        const double s = shot.rng.Range(0.12, 0.5);
        // Lane centres are -1 + (2k+1)/lanes: ±0.5 on two lanes, ±0.25 and ±0.75 on four. Because
        // the values come from the same formula, the exact equality test below matches same-lane
        // cars.
        const double lane = -1 + (2.0 * shot.rng.Int(0, lanes - 1) + 1) / lanes;
        // Cars in one lane keep their distance, as they would on a real road.
        const bool clear = std::none_of(cars.begin(), cars.end(), [&](const auto& car) {
            // Cars in one lane must be at least 1.6 apart in depth; s 0.25 (depth 4) and s 0.2
            // (depth 5) are only 1 apart, so the second is rejected.
            return car.second == lane && std::abs(Road::Depth(car.first) - Road::Depth(s)) < 1.6;
        });
        if (clear) cars.emplace_back(s, lane);
    }
    // Pairs sort by s first, so the farthest cars, with the smallest s, are drawn first.
    std::sort(cars.begin(), cars.end());
    for (const auto& [s, lane] : cars) {
        const QPointF base(road.CentreX(s) + road.HalfWidth(s) * lane, road.Y(s));
        // Each car is 70% of its lane's width at that depth.
        CarRear(painter, base, road.HalfWidth(s) * 2 / lanes * 0.7,
                Lit(palette[shot.rng.Int(0, 5)], t), lights, game.scene != Scene::kTraffic);
    }
    // The player's car, big in front.
    const double playerLane = shot.number % 2 == 0 ? -0.45 : 0.4;
    // Near the bottom of the picture the car is drawn at a fixed width of 150 rather than one
    // scaled to the lane.
    const double s = 0.93;
    CarRear(painter,
            QPointF(road.CentreX(s) + road.HalfWidth(s) * playerLane * (lanes == 4 ? 0.6 : 1),
                    road.Y(s)),
            150, Lit(QColor(game.primary), t), lights, game.scene != Scene::kTraffic);

    // Only odd traffic shots show the crash, placed at mid-distance just right of centre.
    if (game.scene == Scene::kTraffic && shot.number % 2 == 1) {
        // A crash ahead: sparks and smoke.
        const double cs = 0.45;
        const QPointF at(road.CentreX(cs) + road.HalfWidth(cs) * 0.2, road.Y(cs) - 10);
        Glow(painter, at, 45, QColor(255, 170, 40, 210));
        for (int i = 0; i < 6; ++i) {
            Glow(painter, at + QPointF(shot.rng.Range(-30, 30), -shot.rng.Range(10, 50)),
                 shot.rng.Range(14, 26), QColor(70, 70, 70, 150));
        }
    }
    // Flakes cover the whole picture down to the road's bottom, over the cars.
    if (snow) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 200));
        for (int i = 0; i < 140; ++i) {
            const double r = shot.rng.Range(0.6, 2.2);
            painter.drawEllipse(QPointF(shot.rng.Range(0, w), shot.rng.Range(0, road.bottom)), r,
                                r);
        }
    }
    // Speed lines at the edges.
    painter.setPen(QPen(QColor(255, 255, 255, 60), 1.2));
    for (int i = 0; i < 18; ++i) {
        const double y = shot.rng.Range(road.horizon + 10, road.bottom);
        // Lines start within 90 pixels of either edge; the next line points them outward, with a
        // vertical slope of a quarter of their length.
        const double x = shot.rng.Chance(0.5) ? shot.rng.Range(0, 90) : shot.rng.Range(w - 90, w);
        const double dx = (x < w / 2 ? -1 : 1) * shot.rng.Range(20, 50);
        painter.drawLine(QPointF(x, y), QPointF(x + dx, y + dx * 0.25));
    }
}

}  // namespace artgen
