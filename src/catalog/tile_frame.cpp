/*
 * Paints a rounded frame: a border in the given colour over a fill that darkens from top to
 * bottom. Surround sizes the frame to a tile's twip rectangle grown by kMarginTwips on every side
 * and stacks it just below that tile, so the tile covers the middle and only the rim shows.
 */
#include "catalog/tile_frame.h"

#include <QLinearGradient>
#include <QPainter>

#include "platform/units.h"

namespace qf {

TileFrame::TileFrame(const QColor& colour, QWidget* parent) : QWidget(parent), colour_(colour) {
    // Clicks pass through the frame to the widgets beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TileFrame::Surround(QWidget* tile) {
    // For example, a tile at left 480 gets a frame at left 390 that is 180 twips wider.
    PlaceTwips(this, LeftTwips(tile) - kMarginTwips, TopTwips(tile) - kMarginTwips,
               WidthTwips(tile) + 2 * kMarginTwips, HeightTwips(tile) + 2 * kMarginTwips);
    stackUnder(tile);
}

void TileFrame::paintEvent(QPaintEvent*) {
    const double scale = DesignScale(this);
    const double border = 2.5 * scale;
    // Inset by half the pen width, so that the stroke, which is centred on the path, stays inside
    // the widget.
    const QRectF box = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    fill.setColorAt(0, colour_.darker(180));
    fill.setColorAt(1, colour_.darker(260));
    painter.setPen(QPen(colour_, border));
    painter.setBrush(fill);
    const double radius = 10 * scale;
    painter.drawRoundedRect(box, radius, radius);
}

}  // namespace qf
