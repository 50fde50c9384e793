/*
 * Draws reusable landscape layers for scene painters: sky gradients with a sun or moon, clouds,
 * mountain ridges, hills, city skylines and two kinds of tree. SkyFor and Lit turn a TimeOfDay
 * into colours, and Sky reads shot.time so that its colours match the shot. Functions that take a
 * Shot or Rng draw their random sizes and positions from it in call order, so a seed gives the
 * same picture only while callers keep the same sequence of calls. The render hints, pens, brushes
 * and clips each function sets are undone by painter.restore before it returns.
 */
#include "scene_kit.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <vector>

#include "paint_kit.h"

namespace artgen {

// Gives the colours and star flag for each time of day, in the field order top, horizon, ground,
// sun, stars; only night has stars. The trailing return {} is reached only for a value outside the
// four enumerators.
SkyColours SkyFor(TimeOfDay time) {
    switch (time) {
        case TimeOfDay::kDay:
            return {QColor(58, 128, 218), QColor(176, 218, 246), QColor(255, 255, 255),
                    QColor(255, 250, 220), false};
        case TimeOfDay::kSunset:
            return {QColor(54, 44, 110), QColor(255, 150, 70), QColor(255, 190, 140),
                    QColor(255, 214, 120), false};
        case TimeOfDay::kNight:
            return {QColor(6, 10, 32), QColor(34, 52, 96), QColor(110, 130, 190),
                    QColor(235, 238, 255), true};
        case TimeOfDay::kDawn:
            return {QColor(96, 120, 178), QColor(250, 200, 190), QColor(240, 220, 230),
                    QColor(255, 236, 200), false};
    }
    return {};
}

// Day colours pass through unchanged. The other times are passed to Mix with a fixed tint, using
// the largest weight at night (0.62), then sunset (0.35) and dawn (0.25).
QColor Lit(const QColor& colour, TimeOfDay time) {
    switch (time) {
        case TimeOfDay::kDay:
            return colour;
        case TimeOfDay::kSunset:
            return Mix(colour, QColor(150, 70, 60), 0.35);
        case TimeOfDay::kNight:
            return Mix(colour, QColor(14, 20, 48), 0.62);
        case TimeOfDay::kDawn:
            return Mix(colour, QColor(190, 160, 190), 0.25);
    }
    return colour;
}

void Sky(QPainter& painter, Shot& shot, const QRectF& area, QPointF sunAt) {
    const SkyColours sky = SkyFor(shot.time);
    FillVertical(painter, area, sky.top, sky.horizon);
    // One star per 5 px of width, so a 560 px area gets 112 stars.
    if (sky.stars) Stars(painter, shot.rng, area, static_cast<int>(area.width() / 5));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The clip keeps the glow, which can reach five times the sun radius, inside the sky area.
    painter.setClipRect(area);
    // At night the sky's sun colour paints a moon of radius 13 with two grey craters, and a fixed
    // pale glow replaces the sun-coloured one.
    if (shot.time == TimeOfDay::kNight) {
        Glow(painter, sunAt, 40, QColor(200, 210, 255, 90));
        painter.setPen(Qt::NoPen);
        painter.setBrush(sky.sun);
        painter.drawEllipse(sunAt, 13, 13);
        painter.setBrush(QColor(200, 205, 225));
        painter.drawEllipse(sunAt + QPointF(-4, 3), 3, 3);
        painter.drawEllipse(sunAt + QPointF(5, -4), 2, 2);
    } else {
        // The day sun has radius 16 and the sunset or dawn sun 24. The glow spans five radii,
        // which is 80 or 120 px.
        const double radius = shot.time == TimeOfDay::kDay ? 16 : 24;
        Glow(painter, sunAt, radius * 5, WithAlpha(sky.sun, 120));
        painter.setPen(Qt::NoPen);
        painter.setBrush(sky.sun);
        painter.drawEllipse(sunAt, radius, radius);
    }
    painter.restore();
}

void Clouds(QPainter& painter, Shot& shot, const QRectF& band, int count, const QColor& colour) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        // Starting up to 30 px left of the band lets a cloud enter from the edge. y is the cloud's
        // base line inside the band, and the puffs rise above it.
        const double x = shot.rng.Range(band.left() - 30, band.right());
        const double y = shot.rng.Range(band.top(), band.bottom());
        const double w = shot.rng.Range(40, 110);
        // The shadow band is drawn first, slightly lower and with the cloud's own alpha, so the
        // puffs drawn after it cover all but its lower rim. For w = 100 the shadow spans y+12 to
        // y+34 and the base spans y+6 to y+26.
        const QColor shade = Mix(colour, QColor(120, 120, 150), 0.25);
        painter.setBrush(WithAlpha(shade, colour.alpha()));
        painter.drawRoundedRect(QRectF(x, y + w * 0.12, w, w * 0.22), w * 0.11, w * 0.11);
        painter.setBrush(colour);
        // Two overlapping puffs sit on a rounded base, and the right puff is larger and higher.
        painter.drawEllipse(QRectF(x + w * 0.1, y - w * 0.05, w * 0.4, w * 0.3));
        painter.drawEllipse(QRectF(x + w * 0.35, y - w * 0.12, w * 0.45, w * 0.36));
        painter.drawRoundedRect(QRectF(x, y + w * 0.06, w, w * 0.2), w * 0.1, w * 0.1);
    }
    painter.restore();
}

void Mountains(QPainter& painter, Rng& rng, const QRectF& area, const QColor& colour,
               double roughness, bool snowCaps) {
    QPainterPath ridge;
    ridge.moveTo(area.bottomLeft());
    std::vector<QPointF> peaks;
    // The ridge starts 20 px left of the area and ends 20 px past its right edge, so the filled
    // shape covers the whole width with no gap at either side.
    double x = area.left() - 20;
    double y = area.top() + area.height() * rng.Range(0.2, 0.7);
    ridge.lineTo(x, y);
    while (x < area.right() + 20) {
        x += rng.Range(18, 60);
        // Each step moves the ridge up or down by at most roughness times the area height, so 0.2
        // on a 100 px area gives up to 20 px. The clamp keeps the ridge at least 6 px above the
        // bottom.
        y = std::clamp(y + rng.Range(-1, 1) * area.height() * roughness, area.top(),
                       area.bottom() - 6);
        ridge.lineTo(x, y);
        peaks.emplace_back(x, y);
    }
    ridge.lineTo(area.right() + 20, area.bottom());
    ridge.closeSubpath();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    QLinearGradient shade(area.topLeft(), area.bottomLeft());
    shade.setColorAt(0, colour.lighter(115));
    shade.setColorAt(1, colour.darker(125));
    painter.setBrush(shade);
    painter.drawPath(ridge);
    if (snowCaps) {
        // Clipping to the ridge trims the cap triangles where they overhang the slopes. The
        // restore below removes the clip.
        painter.setClipPath(ridge);
        painter.setBrush(QColor(245, 248, 255, 230));
        // The loop starts at 1 and stops before the last point so that each candidate has both
        // neighbours. A cap goes only on a point no lower than either neighbour (y grows downward)
        // that also lies in the upper 55% of the area.
        for (std::size_t i = 1; i + 1 < peaks.size(); ++i) {
            const QPointF p = peaks[i];
            if (p.y() > peaks[i - 1].y() || p.y() > peaks[i + 1].y()) continue;
            if (p.y() > area.top() + area.height() * 0.55) continue;
            QPainterPath cap;
            cap.moveTo(p.x(), p.y() - 2);
            cap.lineTo(p.x() + 14, p.y() + 12);
            cap.lineTo(p.x() + 6, p.y() + 9);
            cap.lineTo(p.x() + 1, p.y() + 14);
            cap.lineTo(p.x() - 5, p.y() + 9);
            cap.lineTo(p.x() - 14, p.y() + 12);
            cap.closeSubpath();
            painter.drawPath(cap);
        }
    }
    painter.restore();
}

void Hills(QPainter& painter, Rng& rng, const QRectF& area, const QColor& top,
           const QColor& bottom) {
    QPainterPath hills;
    hills.moveTo(area.bottomLeft());
    // A random phase and 1.2 to 2.6 full waves across the width make each call's hills differ.
    // Here 6.28 stands for 2π.
    const double phase = rng.Range(0, 6.28);
    const double waves = rng.Range(1.2, 2.6);
    for (int i = 0; i <= 40; ++i) {
        const double t = i / 40.0;
        // The weights are 0.5 plus or minus 0.35 plus or minus 0.15, so wave stays between 0 and 1
        // and the outline stays inside the area: a wave of 1 touches the top and a wave of 0
        // touches the bottom. The 41 samples are joined with straight segments.
        const double wave = 0.5 + 0.35 * std::sin(phase + t * waves * 6.28) +
                            0.15 * std::sin(phase * 2 + t * waves * 15.0);
        hills.lineTo(area.left() + t * area.width(), area.top() + area.height() * (1 - wave));
    }
    hills.lineTo(area.bottomRight());
    hills.closeSubpath();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    QLinearGradient shade(area.topLeft(), area.bottomLeft());
    shade.setColorAt(0, top);
    shade.setColorAt(1, bottom);
    painter.setBrush(shade);
    painter.drawPath(hills);
    painter.restore();
}

void Skyline(QPainter& painter, Rng& rng, const QRectF& area, const QColor& colour, bool lights,
             const QColor& windowColour) {
    painter.save();
    painter.setPen(Qt::NoPen);
    // Starting up to 20 px left lets the left edge cut the first tower. Towers keep being added
    // until one starts past the right edge.
    double x = area.left() - rng.Range(0, 20);
    while (x < area.right()) {
        const double w = rng.Range(18, 46);
        // Towers are 30% to 100% of the area height and stand on its bottom. Each body colour is
        // darkened by a random Mix weight of up to 0.25.
        const double h = rng.Range(0.3, 1.0) * area.height();
        const QRectF tower(x, area.bottom() - h, w, h);
        painter.setBrush(Mix(colour, QColor(0, 0, 0), rng.Range(0, 0.25)));
        painter.drawRect(tower);
        // About one tower in four gets an antenna 10 px tall and 0.12 of the tower's width, set at
        // 0.4 of the width and drawn in the body colour.
        if (rng.Chance(0.25)) {
            painter.drawRect(QRectF(x + w * 0.4, tower.top() - 10, w * 0.12, 10));
        }
        if (lights) {
            // Windows form a grid 6 px across and 7 px down, kept 3 to 4 px in from the tower
            // edges. Each cell is lit with chance 0.35, using a random alpha of 140 to 255.
            for (double wy = tower.top() + 4; wy < tower.bottom() - 4; wy += 7) {
                for (double wx = x + 3; wx < x + w - 4; wx += 6) {
                    if (!rng.Chance(0.35)) continue;
                    painter.setBrush(WithAlpha(windowColour, rng.Int(140, 255)));
                    painter.drawRect(QRectF(wx, wy, 3, 3.5));
                }
            }
        }
        x += w + rng.Range(0, 6);
    }
    painter.restore();
}

void PineTree(QPainter& painter, QPointF base, double height, const QColor& colour, bool snow) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(80, 50, 30));
    // The trunk is 10% of the height wide and 18% tall. The tiers below overlap it from 12% of the
    // height upward.
    painter.drawRect(
        QRectF(base.x() - height * 0.05, base.y() - height * 0.18, height * 0.1, height * 0.18));
    // Tier bottoms sit at 0.12, 0.37 and 0.62 of the height above the base, with half-widths 0.34,
    // 0.26 and 0.18. Each tier is 0.45 tall, so the tip reaches 1.07 times the height. For a
    // height of 100 the tiers end at y−12, y−37 and y−62, and the tip is at y−107. Higher tiers
    // are drawn darker (100, 108, 116).
    for (int tier = 0; tier < 3; ++tier) {
        const double bottom = base.y() - height * (0.12 + tier * 0.25);
        const double half = height * (0.34 - tier * 0.08);
        QPainterPath layer;
        layer.moveTo(base.x() - half, bottom);
        layer.lineTo(base.x(), bottom - height * 0.45);
        layer.lineTo(base.x() + half, bottom);
        layer.closeSubpath();
        painter.setBrush(colour.darker(100 + tier * 8));
        painter.drawPath(layer);
        if (snow) {
            // The cap shares its tier's tip and covers the top 0.2 of the height. Its half-width
            // of 0.45 times the tier's roughly follows the slope at that height.
            QPainterPath cap;
            cap.moveTo(base.x() - half * 0.45, bottom - height * 0.25);
            cap.lineTo(base.x(), bottom - height * 0.45);
            cap.lineTo(base.x() + half * 0.45, bottom - height * 0.25);
            cap.closeSubpath();
            painter.setBrush(QColor(240, 246, 255));
            painter.drawPath(cap);
        }
    }
    painter.restore();
}

void RoundTree(QPainter& painter, QPointF base, double height, const QColor& leaves) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(96, 62, 36));
    // The trunk reaches 45% of the height, so the crown, centred between 0.62 and 0.8, hides its
    // top.
    painter.drawRect(
        QRectF(base.x() - height * 0.06, base.y() - height * 0.45, height * 0.12, height * 0.45));
    // The crown is three blobs of radius 0.32 times the height: a darker blob behind to the right,
    // the main blob, and a small lighter highlight up and to the left. The main blob's top lands
    // at about 0.98 times the height, so the tree comes close to the requested height.
    const double r = height * 0.32;
    painter.setBrush(leaves.darker(115));
    painter.drawEllipse(QPointF(base.x() + r * 0.3, base.y() - height * 0.62), r, r);
    painter.setBrush(leaves);
    painter.drawEllipse(QPointF(base.x() - r * 0.2, base.y() - height * 0.68), r, r * 0.95);
    painter.setBrush(leaves.lighter(118));
    painter.drawEllipse(QPointF(base.x() - r * 0.45, base.y() - height * 0.8), r * 0.4, r * 0.35);
    painter.restore();
}

}  // namespace artgen
