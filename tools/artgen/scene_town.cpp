// Strategy games seen from above: an island city, a fortified village and a farming settlement.
#include <QPainterPath>
#include <cmath>

#include "iso_kit.h"
#include "paint_kit.h"
#include "scene_kit.h"
#include "scenes.h"

namespace artgen {

namespace {

// Side of the square tile grid both scenes are laid out on. Scenes centre themselves near kGrid /
// 2 = 13, and PaintTown uses it to place the grid's middle near the middle of the shot.
constexpr int kGrid = 26;

// Draws a small figure standing at |feet|: a translucent shadow, a 5 x 7 body ending 1 px above
// the feet and a head centred 10 px up. All sizes are screen pixels, so figures keep one size
// whatever the tile size.
void Villager(QPainter& painter, QPointF feet, const QColor& shirt) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 70));
    painter.drawEllipse(feet, 4, 1.8);
    painter.setBrush(shirt);
    painter.drawRoundedRect(QRectF(feet.x() - 2.5, feet.y() - 8, 5, 7), 1.5, 1.5);
    painter.setBrush(QColor(236, 190, 150));
    painter.drawEllipse(QPointF(feet.x(), feet.y() - 10), 2.4, 2.4);
}

// Draws a fire's glow at |from| and five grey puffs above it. Puff i rises 6 + 9i px, grows from
// radius 9 to 17 and drifts 3i px right plus a random -6..10. It draws from the shot's random
// stream, so moving the call shifts every value drawn after it.
void Smoke(QPainter& painter, Rng& rng, QPointF from) {
    Glow(painter, from, 18, QColor(255, 140, 30, 200));
    for (int i = 0; i < 5; ++i) {
        Glow(painter, from + QPointF(rng.Range(-6, 10) + i * 3, -i * 9 - 6), 9 + i * 2,
             QColor(60, 60, 64, 150));
    }
}

// A box-shaped house. (i, j) is its near corner in tiles, (di, dj) its footprint, height its wall
// height and roofRise how far the roof climbs above that; pyramid picks a pyramid roof over a
// gable one.
struct Building {
    double i, j, di, dj, height, roofRise;
    QColor wall, roof;
    bool pyramid;
};

// Queues the building on |list| instead of painting it. The lambda holds the painter and view by
// reference, so the list must be drawn while they still exist, as each caller here does within the
// same function. The roof is 0.05 tile larger on every side, so it overhangs the walls.
void AddBuilding(DepthList& list, QPainter& painter, const IsoView& view, const Building& b,
                 TimeOfDay time) {
    // The key is the sum of the footprint's far corner, e.g. a house at (3.1, 4.1) sized 0.8 x 0.8
    // gets 8.8. Trees, fields and figures use the same i + j scale, so all of them sort together.
    list.Add(b.i + b.j + b.di + b.dj, [&painter, &view, b, time] {
        view.Box(painter, b.i, b.j, b.di, b.dj, 0, b.height, Lit(b.wall, time));
        if (b.pyramid) {
            view.PyramidRoof(painter, b.i - 0.05, b.j - 0.05, b.di + 0.1, b.dj + 0.1, b.height,
                             b.roofRise, Lit(b.roof, time));
        } else {
            view.GableRoof(painter, b.i - 0.05, b.j - 0.05, b.di + 0.1, b.dj + 0.1, b.height,
                           b.roofRise, Lit(b.roof, time));
        }
        // A lit window shows only at night and sunset: a 4 px square on the wall face at i + di,
        // halfway along j and 45% up the wall.
        if (time == TimeOfDay::kNight || time == TimeOfDay::kSunset) {
            const QPointF window = view.At(b.i + b.di, b.j + b.dj * 0.5, b.height * 0.45);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(255, 210, 110));
            painter.drawRect(QRectF(window.x() - 2, window.y() - 2, 4, 4));
            Glow(painter, window, 10, QColor(255, 200, 100, 120));
        }
    });
}

void AddTree(DepthList& list, QPainter& painter, const IsoView& view, double i, double j,
             double size, TimeOfDay time) {
    // Keyed like a 1 x 1 building at (i, j), by its far corner i + j + 1. The tree is centred in
    // its tile and sized in tile widths.
    list.Add(i + j + 1, [&painter, &view, i, j, size, time] {
        RoundTree(painter, view.At(i + 0.5, j + 0.5), view.Tile() * size,
                  Lit(QColor(60, 140, 60), time));
    });
}

// Paints an island town: sea with glints, then island tiles from a wavy shoreline test, then
// fields, houses, the hall and trees sorted through one depth list, and ships on top. Every random
// choice comes from shot.rng in a fixed order, so reordering the steps changes the whole picture.
void Empire(QPainter& painter, const GameArt& game, Shot& shot, const IsoView& view) {
    const TimeOfDay t = shot.time;
    // The island centre moves along i with the camera, 3 tiles per unit of camera, e.g. camera 1
    // gives ci = 14.5 and camera 0.5 gives 13.
    const double ci = kGrid / 2.0 + (shot.camera - 0.5) * 3, cj = kGrid / 2.0;
    // A random turn of the shoreline's wobble, so each shot gets a different coast.
    const double phase = shot.rng.Range(0, 6.28);
    // Returns the distance from the centre divided by a radius that wobbles with the angle between
    // 4.3 and 8.7 tiles. 1.0 is the shore and lower values lie inland, e.g. a point 5 tiles out
    // where the radius is 6.5 gives 0.77.
    auto land = [&](double i, double j) {
        const double a = std::atan2(j - cj, i - ci);
        const double r = 6.5 + 1.4 * std::sin(3 * a + phase) + 0.8 * std::sin(5 * a - phase);
        return std::hypot(i - ci, j - cj) / r;
    };
    // Sea, then the island's tiles: sand along the shore, grass inside.
    FillVertical(painter, shot.area, Lit(QColor(40, 130, 190), t), Lit(QColor(20, 80, 150), t));
    // Sixty short white strokes for glints. They are drawn before the island, so the ones falling
    // on land are covered by its tiles.
    painter.setPen(QPen(QColor(255, 255, 255, 70), 1.2));
    for (int k = 0; k < 60; ++k) {
        const QPointF p(shot.rng.Range(0, shot.area.width()),
                        shot.rng.Range(0, shot.area.height()));
        painter.drawLine(p, p + QPointF(8, 2));
    }
    for (int i = 0; i < kGrid; ++i) {
        for (int j = 0; j < kGrid; ++j) {
            // Each tile is judged at its centre. Above 1.0 it stays sea, 0.85 to 1.0 is the sand
            // ring, and only the grass inside is checkered, with odd i + j tiles 6% darker.
            const double d = land(i + 0.5, j + 0.5);
            if (d > 1.0) continue;
            QColor ground = d > 0.85 ? QColor(226, 208, 150) : QColor(112, 170, 72);
            if (d <= 0.85 && (i + j) % 2) ground = ground.darker(106);
            view.Ground(painter, i, j, 1, 1, Lit(ground, t));
        }
    }
    // Everything with height goes through one depth list so nearer things overlap farther ones.
    // The ground is painted directly because it lies under all of them.
    DepthList list;
    // Fields.
    for (int k = 0; k < 4; ++k) {
        // Up to four 2 x 2 fields, with their near corner 5 tiles before to 3 tiles past the
        // centre. A field whose middle (i + 1, j + 1) scores over 0.7 is dropped rather than
        // moved, which keeps fields well inland.
        const int i = static_cast<int>(ci) + shot.rng.Int(-5, 3),
                  j = static_cast<int>(cj) + shot.rng.Int(-5, 3);
        if (land(i + 1, j + 1) > 0.7) continue;
        list.Add(i + j, [&painter, &view, i, j, t] {
            view.Ground(painter, i, j, 2, 2, Lit(QColor(226, 190, 70), t));
            painter.setPen(QPen(Lit(QColor(190, 150, 40), t), 1));
            // Five furrows at 0.25, 0.6, 0.95, 1.3 and 1.65 tiles across, each running the field's
            // full 2 tiles in j.
            for (double s = 0.25; s < 2; s += 0.35) {
                painter.drawLine(view.At(i + s, j), view.At(i + s, j + 2));
            }
        });
    }
    // Houses and the market hall.
    const QColor roofs[] = {QColor(game.primary), QColor(190, 70, 50),
                            QColor(game.primary).darker(130)};
    // 26 tries at whole-tile spots within 6 tiles of the centre; spots past 0.78 are dropped.
    // Spots are not checked against each other, so two houses can share a tile. The 0.1 inset
    // centres the 0.8 footprint in its tile.
    for (int k = 0; k < 26; ++k) {
        const double i = std::round(ci + shot.rng.Range(-6, 6)),
                     j = std::round(cj + shot.rng.Range(-6, 6));
        if (land(i + 0.5, j + 0.5) > 0.78) continue;
        AddBuilding(list, painter, view,
                    Building{i + 0.1, j + 0.1, 0.8, 0.8, 0.9, 0.7, QColor(236, 226, 200),
                             roofs[shot.rng.Int(0, 2)], false},
                    t);
    }
    // The hall sits on the centre, where the shoreline test gives 0, so it needs no land check. It
    // is the only building roofed in the secondary colour.
    AddBuilding(list, painter, view,
                Building{std::round(ci) - 1, std::round(cj) - 1, 2, 1.6, 1.6, 1.2,
                         QColor(240, 236, 220), QColor(game.secondary), false},
                t);
    // Trees use a wider 7-tile spread and a looser 0.85 limit than houses, so they reach the edge
    // of the grass.
    for (int k = 0; k < 22; ++k) {
        const double i = std::round(ci + shot.rng.Range(-7, 7)),
                     j = std::round(cj + shot.rng.Range(-7, 7));
        if (land(i + 0.5, j + 0.5) > 0.85) continue;
        AddTree(list, painter, view, i, j, 0.8, t);
    }
    // The queued items are painted here, before the ships, so a ship near the island lies over it.
    list.Draw();
    // Ships on the sea.
    for (int k = 0; k < 3; ++k) {
        QPointF at(shot.rng.Range(20, shot.area.width() - 20),
                   shot.rng.Range(30, shot.area.height() - 20));
        // Turns the screen point back into tile coordinates by inverting a view where a step in i
        // moves half a tile right and a quarter down, and a step in j half a tile left and a
        // quarter down. Ships nearer the shore than 1.25 are dropped, so a shot shows zero to
        // three.
        if (land((at.x() - view.At(0, 0).x()) / view.Tile() +
                     (at.y() - view.At(0, 0).y()) / (view.Tile() / 2),
                 (at.y() - view.At(0, 0).y()) / (view.Tile() / 2) -
                     (at.x() - view.At(0, 0).x()) / view.Tile()) < 1.25) {
            continue;
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 90));
        // A wake trailing behind, then a 32 px hull narrowing toward the waterline, and two
        // triangular sails.
        painter.drawEllipse(at + QPointF(-14, 2), 16, 3);
        painter.setBrush(Lit(QColor(110, 70, 40), t));
        painter.drawPolygon(QPolygonF{at + QPointF(-16, -4), at + QPointF(16, -4),
                                      at + QPointF(10, 3), at + QPointF(-12, 3)});
        painter.setBrush(Lit(QColor(245, 240, 225), t));
        painter.drawPolygon(
            QPolygonF{at + QPointF(-2, -6), at + QPointF(-2, -30), at + QPointF(12, -8)});
        painter.drawPolygon(
            QPolygonF{at + QPointF(-4, -6), at + QPointF(-4, -26), at + QPointF(-14, -8)});
    }
}

// Paints a grass grid and then, by |farm|, either a farm with a road, fields, houses and a
// windmill, or a walled village under attack. Both end with trees and villagers in the same depth
// list. As in Empire, the order of random draws fixes the picture.
void Village(QPainter& painter, const GameArt& game, Shot& shot, const IsoView& view, bool farm) {
    const TimeOfDay t = shot.time;
    // The integer cast truncates toward zero, e.g. camera 0.9 gives 1.6, truncated to 1, so ci =
    // 14; camera 0.1 gives ci = 12.
    const int ci = kGrid / 2 + static_cast<int>((shot.camera - 0.5) * 4), cj = kGrid / 2;
    for (int i = 0; i < kGrid; ++i) {
        for (int j = 0; j < kGrid; ++j) {
            QColor grass = farm ? QColor(130, 180, 80) : QColor(104, 170, 64);
            if ((i + j) % 2) grass = grass.darker(105);
            view.Ground(painter, i, j, 1, 1, Lit(grass, t));
        }
    }
    DepthList list;
    if (farm) {
        // A dirt road through the settlement, and fields beside it.
        for (int k = 0; k < kGrid; ++k) {
            // The road runs along row cj across the whole grid. It is painted at once, so it lies
            // under everything the list draws.
            view.Ground(painter, k, cj, 1, 1, Lit(QColor(190, 160, 110), t));
        }
        const QColor crops[] = {QColor(226, 196, 80), QColor(150, 190, 70), QColor(160, 120, 70)};
        for (int k = 0; k < 6; ++k) {
            // Odd k puts a field at cj + 2 or cj + 3, past the road row; even k puts it at cj - 5
            // or cj - 4. Fields are 2.6 deep, so one at cj - 4 ends at cj - 1.4 and the road row
            // cj..cj+1 stays clear.
            const int i = ci + shot.rng.Int(-8, 5), j = cj + (k % 2 ? 2 : -5) + shot.rng.Int(0, 1);
            const QColor crop = crops[shot.rng.Int(0, 2)];
            list.Add(i + j, [&painter, &view, i, j, crop, t] {
                view.Ground(painter, i, j, 3, 2.6, Lit(crop, t));
                painter.setPen(QPen(Lit(crop.darker(125), t), 1));
                // Seven crop rows, from 0.3 to 2.7 tiles across.
                for (double s = 0.3; s < 3; s += 0.4)
                    painter.drawLine(view.At(i + s, j), view.At(i + s, j + 2.6));
            });
        }
        for (int k = 0; k < 9; ++k) {
            // Houses alternate sides of the road, 1.2 or 2.4 tiles from cj. A house at cj + 1.2
            // starts at cj + 1.3, just past the road row, and one at cj - 1.2 ends at cj - 0.3.
            const double i = ci + shot.rng.Int(-6, 6),
                         j = cj + (k % 2 ? 1.2 : -1.2) * shot.rng.Int(1, 2);
            AddBuilding(list, painter, view,
                        Building{i + 0.1, j + 0.1, 0.9, 0.8, 0.8, 0.8, QColor(200, 170, 120),
                                 QColor(170, 130, 60), false},
                        t);
        }
        // The windmill.
        const double mi = ci + 3, mj = cj - 2;
        // The hub sits at the tower's far top corner, 2.3 up. The four sails are a quarter turn
        // apart, turned 0.4 rad, and measured in screen pixels (8 to 36 px out, 9 px wide), so
        // they do not scale with the tile. Each spar is drawn over its sail.
        list.Add(mi + mj + 2, [&painter, &view, mi, mj, t] {
            view.Box(painter, mi, mj, 1, 1, 0, 2.6, Lit(QColor(230, 220, 200), t));
            view.PyramidRoof(painter, mi - 0.1, mj - 0.1, 1.2, 1.2, 2.6, 0.9,
                             Lit(QColor(150, 60, 40), t));
            const QPointF hub = view.At(mi + 1, mj + 1, 2.3);
            for (int blade = 0; blade < 4; ++blade) {
                const double a = blade * M_PI / 2 + 0.4;
                const QPointF along(std::cos(a), std::sin(a)), across(-std::sin(a), std::cos(a));
                painter.setPen(QPen(Lit(QColor(110, 80, 50), t), 0.8));
                painter.setBrush(Lit(QColor(245, 238, 220), t));
                painter.drawPolygon(QPolygonF{hub + along * 8, hub + along * 36,
                                              hub + along * 36 + across * 9,
                                              hub + along * 8 + across * 9});
                painter.setPen(QPen(Lit(QColor(110, 80, 50), t), 2.5));
                painter.drawLine(hub, hub + along * 38);
            }
            painter.setBrush(Lit(QColor(90, 60, 40), t));
            painter.drawEllipse(hub, 3, 3);
        });
    } else {
        // The wall around the village, towers at its corners, the hall in the middle.
        const int r = 5;
        // Visits the ring of tiles whose larger axis distance from the centre is exactly 5, the 40
        // tiles around an 11 x 11 square. Each gets a 0.6-tile stone block centred in the tile.
        for (int i = ci - r; i <= ci + r; ++i) {
            for (int j = cj - r; j <= cj + r; ++j) {
                if (std::max(std::abs(i - ci), std::abs(j - cj)) != r) continue;
                list.Add(i + j + 1, [&painter, &view, i, j, t] {
                    view.Box(painter, i + 0.2, j + 0.2, 0.6, 0.6, 0, 0.6,
                             Lit(QColor(150, 150, 160), t));
                });
            }
        }
        // One tower per ring corner. Starting 0.2 tile early centres the 1.4-tile footprint on the
        // corner tile.
        for (int di : {-r, r}) {
            for (int dj : {-r, r}) {
                const double i = ci + di - 0.2, j = cj + dj - 0.2;
                list.Add(i + j + 2.5, [&painter, &view, i, j, t, &game] {
                    view.Box(painter, i, j, 1.4, 1.4, 0, 2.2, Lit(QColor(170, 150, 130), t));
                    view.PyramidRoof(painter, i - 0.1, j - 0.1, 1.6, 1.6, 2.2, 1.3,
                                     Lit(QColor(game.secondary).lighter(130), t));
                });
            }
        }
        // The hall spans ci - 1 to ci + 1.2 on both axes.
        AddBuilding(list, painter, view,
                    Building{ci - 1.0, cj - 1.0, 2.2, 2.2, 1.6, 1.6, QColor(200, 170, 120),
                             QColor(game.primary), true},
                    t);
        const QColor roofs[] = {QColor(200, 60, 50), QColor(70, 110, 200), QColor(150, 90, 200)};
        // Houses take tiles from 4 before to 3 past the centre, inside the wall at 5. Tiles within
        // one of the centre are skipped because the hall stands there.
        for (int k = 0; k < 14; ++k) {
            const double i = ci + shot.rng.Int(-4, 3), j = cj + shot.rng.Int(-4, 3);
            if (std::abs(i - ci) < 2 && std::abs(j - cj) < 2) continue;
            AddBuilding(list, painter, view,
                        Building{i + 0.1, j + 0.1, 0.8, 0.8, 0.7, 0.6, QColor(210, 190, 150),
                                 roofs[shot.rng.Int(0, 2)], false},
                        t);
        }
        // Attackers outside the wall.
        for (int k = 0; k < 18; ++k) {
            // Eighteen figures between cj + 6.5 and cj + 9, beyond the wall's far j side, shirted
            // yellow or red with even odds.
            const double i = ci + shot.rng.Range(-9, 9), j = cj + r + shot.rng.Range(1.5, 4);
            const QColor shirt = shot.rng.Chance(0.5) ? QColor(230, 200, 40) : QColor(200, 50, 60);
            list.Add(i + j,
                     [&painter, &view, i, j, shirt] { Villager(painter, view.At(i, j), shirt); });
        }
    }
    for (int k = 0; k < 30; ++k) {
        // Keeps a tree only 7 or more tiles from the centre on its larger axis, which puts it
        // outside the wall in the walled village.
        const double i = shot.rng.Int(0, kGrid - 1), j = shot.rng.Int(0, kGrid - 1);
        if (std::max(std::abs(i - ci), std::abs(j - cj)) < 7) continue;
        AddTree(list, painter, view, i, j, 0.9, t);
    }
    for (int k = 0; k < 8; ++k) {
        // Eight blue-shirted villagers within 5 tiles of the centre in i and 4 in j.
        const double i = ci + shot.rng.Range(-5, 5), j = cj + shot.rng.Range(-4, 4);
        list.Add(i + j, [&painter, &view, i, j] {
            Villager(painter, view.At(i, j), QColor(80, 120, 200));
        });
    }
    list.Draw();
    // Fires appear only in the walled village from shot 3 on. The smoke goes on after the list, so
    // it covers the buildings.
    if (!farm && shot.number >= 3) {
        Smoke(painter, shot.rng, view.At(ci + 2, cj - 2, 1.2));
        Smoke(painter, shot.rng, view.At(ci - 3, cj + 1, 1.0));
    }
}

}  // namespace

void PaintTown(QPainter& painter, const GameArt& game, Shot& shot) {
    PrepareSmooth(painter);
    // Shot 1 uses a fixed 52 px tile; other shots scale with the camera, e.g. camera 0.5 gives 45
    // px.
    const double tile = shot.number == 1 ? 52 : 40 + shot.camera * 10;
    // The origin moves 30 px right in mirrored shots and 30 px left otherwise. By the projection
    // the ship test inverts, corner (13, 13) lies 6.5 tiles below the origin, which puts the
    // grid's middle 10 px above the area's middle.
    const QPointF origin(shot.area.width() / 2 + (shot.mirrored ? 30 : -30),
                         shot.area.height() / 2 - kGrid / 2.0 * tile / 2 - 10);
    const IsoView view(origin, tile);
    if (game.scene == Scene::kEmpire) {
        Empire(painter, game, shot, view);
    } else {
        // Villages paint only the grid's tiles, so the whole area is filled with grass first;
        // Empire fills it with sea itself.
        painter.fillRect(shot.area, Lit(QColor(90, 150, 60), shot.time));
        Village(painter, game, shot, view, game.scene == Scene::kFarm);
    }
}

}  // namespace artgen
