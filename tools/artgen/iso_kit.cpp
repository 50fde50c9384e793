/*
 * Maps grid cells to points on a 2:1 isometric picture and draws ground tiles, boxes and roofs as
 * filled polygons between those points. DepthList holds drawing closures with a depth and, when
 * drawn, runs them from the smallest depth up. Callers can therefore add parts in any order and
 * still get back-to-front painting.
 */
#include "iso_kit.h"

#include <algorithm>

namespace artgen {

void IsoView::Ground(QPainter& painter, double i, double j, double di, double dj,
                     const QColor& colour) const {
    painter.setPen(QPen(colour.darker(108), 0.6));
    painter.setBrush(colour);
    // A flat quad at height 0 covering di by dj cells from corner (i, j).
    painter.drawPolygon(QPolygonF{At(i, j), At(i + di, j), At(i + di, j + dj), At(i, j + dj)});
}

void IsoView::Box(QPainter& painter, double i, double j, double di, double dj, double z,
                  double height, const QColor& colour) const {
    const double top = z + height;
    painter.setPen(QPen(colour.darker(170), 0.8));
    // The face towards +j (lower left) and the face towards +i (lower right) are the visible
    // sides; the light comes from the upper right.
    painter.setBrush(colour.darker(125));
    // The sides go first and the top last, so the top covers the edges it shares with them.
    painter.drawPolygon(QPolygonF{At(i, j + dj, z), At(i + di, j + dj, z), At(i + di, j + dj, top),
                                  At(i, j + dj, top)});
    painter.setBrush(colour.darker(104));
    painter.drawPolygon(QPolygonF{At(i + di, j, z), At(i + di, j + dj, z), At(i + di, j + dj, top),
                                  At(i + di, j, top)});
    painter.setBrush(colour.lighter(118));
    painter.drawPolygon(
        QPolygonF{At(i, j, top), At(i + di, j, top), At(i + di, j + dj, top), At(i, j + dj, top)});
}

void IsoView::GableRoof(QPainter& painter, double i, double j, double di, double dj, double z,
                        double rise, const QColor& colour) const {
    // The ridge runs at half depth along j: j = 2 and dj = 4 give ridgeJ = 4 at height z + rise.
    const double ridgeJ = j + dj / 2, ridgeZ = z + rise;
    painter.setPen(QPen(colour.darker(170), 0.8));
    painter.setBrush(colour.darker(110));
    painter.drawPolygon(QPolygonF{At(i, j, z), At(i + di, j, z), At(i + di, ridgeJ, ridgeZ),
                                  At(i, ridgeJ, ridgeZ)});
    painter.setBrush(colour);
    painter.drawPolygon(QPolygonF{At(i, j + dj, z), At(i + di, j + dj, z),
                                  At(i + di, ridgeJ, ridgeZ), At(i, ridgeJ, ridgeZ)});
    // Only the gable end facing +i is drawn, as a triangle up to the ridge.
    painter.setBrush(colour.darker(140));
    painter.drawPolygon(
        QPolygonF{At(i + di, j, z), At(i + di, j + dj, z), At(i + di, ridgeJ, ridgeZ)});
}

void IsoView::PyramidRoof(QPainter& painter, double i, double j, double di, double dj, double z,
                          double rise, const QColor& colour) const {
    const QPointF apex = At(i + di / 2, j + dj / 2, z + rise);
    painter.setPen(QPen(colour.darker(170), 0.8));
    painter.setBrush(colour.darker(112));
    // Only the faces towards +j and +i are painted, and both share the apex over the box's centre.
    painter.drawPolygon(QPolygonF{At(i, j + dj, z), At(i + di, j + dj, z), apex});
    painter.setBrush(colour.lighter(108));
    painter.drawPolygon(QPolygonF{At(i + di, j, z), At(i + di, j + dj, z), apex});
}

void DepthList::Draw() {
    // std::sort is not stable, so the insertion order stored by Add breaks depth ties and keeps
    // equal-depth steps in the order they were added.
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        return a.depth != b.depth ? a.depth < b.depth : a.order < b.order;
    });
    for (const Item& item : items_) item.draw();
}

}  // namespace artgen
