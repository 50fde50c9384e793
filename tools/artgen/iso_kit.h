#pragma once
// Isometric drawing for the strategy games: boxes, roofs and ground tiles on a 2:1 grid, drawn
// back to front.
#include <QColor>
#include <QPainter>
#include <QPointF>
#include <functional>
#include <vector>

namespace artgen {

class IsoView {
public:
    IsoView(QPointF origin, double tileWidth) : origin_(origin), tile_(tileWidth) {}

    // Grid cell (i, j) at height z (in half tile widths) to picture coordinates.
    QPointF At(double i, double j, double z = 0) const {
        return origin_ + QPointF((i - j) * tile_ / 2, (i + j) * tile_ / 4 - z * tile_ / 2);
    }
    double Tile() const { return tile_; }

    void Ground(QPainter& painter, double i, double j, double di, double dj,
                const QColor& colour) const;
    void Box(QPainter& painter, double i, double j, double di, double dj, double z, double height,
             const QColor& colour) const;
    // A gable roof on a box whose top is at z, its ridge along the i axis.
    void GableRoof(QPainter& painter, double i, double j, double di, double dj, double z,
                   double rise, const QColor& colour) const;
    void PyramidRoof(QPainter& painter, double i, double j, double di, double dj, double z,
                     double rise, const QColor& colour) const;

private:
    QPointF origin_;
    double tile_;
};

// Collects drawing steps with their depth and runs them from back to front.
class DepthList {
public:
    void Add(double depth, std::function<void()> draw) {
        items_.push_back({depth, static_cast<int>(items_.size()), std::move(draw)});
    }
    void Draw();

private:
    struct Item {
        double depth;
        int order;
        std::function<void()> draw;
    };
    std::vector<Item> items_;
};

}  // namespace artgen
