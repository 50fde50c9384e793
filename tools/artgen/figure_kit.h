#pragma once
// Stylised people, robots and vehicles that several game scenes put in their foreground.
#include <QColor>
#include <QPainter>
#include <QPointF>

namespace artgen {

struct FigureLook {
    QColor body;         // suit, armour or shirt
    QColor trim;         // belt, gloves, boots
    QColor skin;         // head and bare arms
    bool robot = false;  // square head, glowing eye slit, metal sheen
    bool cape = false;
    bool sword = false;
    bool shield = false;
    bool mask = false;                 // a scarf across the face (ninjas)
    QColor glow = QColor(0, 0, 0, 0);  // an aura around the figure, if any alpha
};

enum class Pose { kGuard, kPunch, kKick, kFly, kStand, kJump };

// Draws a figure standing on 'feet', 'height' pixels tall, looking right unless facingLeft.
void Fighter(QPainter& painter, QPointF feet, double height, const FigureLook& look, Pose pose,
             bool facingLeft);

// A car seen from behind, its bottom centre at 'base'.
void CarRear(QPainter& painter, QPointF base, double width, const QColor& body, bool lightsOn,
             bool sporty);
// A car seen from the side, its bottom centre at 'base', pointing right unless facingLeft.
void CarSide(QPainter& painter, QPointF base, double length, const QColor& body, bool facingLeft);

}  // namespace artgen
