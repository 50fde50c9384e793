#pragma once
// Pieces of landscape that many game scenes share: skies for each time of day, sun and moon,
// clouds, mountains, hills, skylines and trees.
#include <QColor>
#include <QPainter>
#include <QRectF>

#include "game_table.h"
#include "rng.h"

namespace artgen {

enum class TimeOfDay { kDay, kSunset, kNight, kDawn };

// One screenshot of a game: which of the four it is and how its camera and light are set.
struct Shot {
    int number;  // 1..4
    TimeOfDay time;
    bool mirrored;  // the composition is flipped left to right
    double camera;  // 0..1: how far the camera has moved along the scene
    QRectF area;    // the picture's rectangle
    Rng rng;        // seeded from the game and the shot number
};

struct SkyColours {
    QColor top, horizon, ground;  // ground: the light tint that the ground takes on
    QColor sun;
    bool stars;
};

SkyColours SkyFor(TimeOfDay time);
// Paints the sky over the area, with the sun or moon at the given place and stars at night.
void Sky(QPainter& painter, Shot& shot, const QRectF& area, QPointF sunAt);
void Clouds(QPainter& painter, Shot& shot, const QRectF& band, int count, const QColor& colour);
// A jagged mountain range whose base is the bottom of the area.
void Mountains(QPainter& painter, Rng& rng, const QRectF& area, const QColor& colour,
               double roughness, bool snowCaps);
// Smooth rolling hills whose base is the bottom of the area.
void Hills(QPainter& painter, Rng& rng, const QRectF& area, const QColor& top,
           const QColor& bottom);
// A row of towers with lit windows when lights is true.
void Skyline(QPainter& painter, Rng& rng, const QRectF& area, const QColor& colour, bool lights,
             const QColor& windowColour);
void PineTree(QPainter& painter, QPointF base, double height, const QColor& colour, bool snow);
void RoundTree(QPainter& painter, QPointF base, double height, const QColor& leaves);
// Shades a colour for the light of the time of day.
QColor Lit(const QColor& colour, TimeOfDay time);

}  // namespace artgen
