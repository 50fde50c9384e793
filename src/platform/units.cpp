/*
 * Keeps each widget's place in design twips beside its Qt pixel geometry. Twip positions and sizes
 * live as dynamic properties on the widget, and the window carries the scale and origin that
 * SetDesignFit records from FitDesign. Every setter stores twips and then rebuilds the pixel
 * geometry from all four stored values, so rounding never piles up over repeated moves. Getters
 * return the stored twips, converting the current pixels only when nothing was stored.
 */
#include "platform/units.h"

#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace qf {
namespace {

constexpr const char* kLeft = "qfTwipLeft";
constexpr const char* kTop = "qfTwipTop";
constexpr const char* kWidth = "qfTwipWidth";
constexpr const char* kHeight = "qfTwipHeight";
constexpr const char* kScale = "qfDesignScale";
constexpr const char* kOrigin = "qfDesignOrigin";

// How design twips map to the pixels of |widget|'s parent.
DesignFit MappingFor(const QWidget* widget) {
    // A widget without a parent, or in a window with no recorded fit, gets the default fit.
    const QWidget* parent = widget->parentWidget();
    if (parent == nullptr) return {};
    const QWidget* window = parent->window();
    const QVariant scale = window->property(kScale);
    if (!scale.isValid()) return {};
    // Only direct children of the window are offset by the origin, since a nested parent already
    // sits at the offset.
    return {scale.toDouble(), parent == window ? window->property(kOrigin).toPoint() : QPoint()};
}

int ToPixels(int twips, double scale) {
    return static_cast<int>(std::lround(twips * scale / kTwipsPerPixel));
}

int ToTwips(int pixels, double scale) {
    return static_cast<int>(std::lround(pixels * kTwipsPerPixel / scale));
}

// Stored twips win; the pixel conversion is used only when the property was never set.
int Stored(const QWidget* widget, const char* name, int twipsFromPixels) {
    const QVariant value = widget->property(name);
    return value.isValid() ? value.toInt() : twipsFromPixels;
}

// A window keeps its place when only its size changes; a control is laid out by its edges.
// Runs on every step of every moving control, so it reads each stored value once.
void ApplyStored(QWidget* widget, bool move = true) {
    const DesignFit map = MappingFor(widget);
    const int left = Stored(widget, kLeft, ToTwips(widget->x() - map.origin.x(), map.scale));
    const int top = Stored(widget, kTop, ToTwips(widget->y() - map.origin.y(), map.scale));
    const int width = Stored(widget, kWidth, ToTwips(widget->width(), map.scale));
    const int height = Stored(widget, kHeight, ToTwips(widget->height(), map.scale));
    // Edges are converted, not the width: at scale 1.5, a control one pixel-worth from the left
    // and one wide gives x 2 and right 3, so it ends where its neighbour begins, whereas rounding
    // the width alone would give 2.
    const int x = map.origin.x() + ToPixels(left, map.scale);
    const int y = map.origin.y() + ToPixels(top, map.scale);
    const int right = map.origin.x() + ToPixels(left + width, map.scale);
    const int bottom = map.origin.y() + ToPixels(top + height, map.scale);
    // A control takes position and size in one call; a window is only resized when move is false.
    if (!widget->isWindow()) {
        widget->setGeometry(x, y, right - x, bottom - y);
        return;
    }
    widget->resize(right - x, bottom - y);
    if (move) widget->move(x, y);
}

}  // namespace

int TwipsToPixels(int twips) {
    return ToPixels(twips, 1.0);
}

// The smaller ratio is the largest scale at which both sides fit, and the leftover space is split
// evenly. For a 1920x1080 screen and a design 800x600 pixels at scale 1, the ratios are 2.4 and
// 1.8, so the scale is 1.8, the design becomes 1440x1080, and the origin is (240, 0).
DesignFit FitDesign(QSize designTwips, QSize screenPixels) {
    // An empty size on either side returns the default fit before dividing by a zero dimension.
    if (designTwips.isEmpty() || screenPixels.isEmpty()) return {};
    const double scale =
        std::min(static_cast<double>(screenPixels.width()) * kTwipsPerPixel / designTwips.width(),
                 static_cast<double>(screenPixels.height()) * kTwipsPerPixel /
                     designTwips.height());
    const QPoint origin((screenPixels.width() - ToPixels(designTwips.width(), scale)) / 2,
                        (screenPixels.height() - ToPixels(designTwips.height(), scale)) / 2);
    return {scale, origin};
}

void SetDesignFit(QWidget* window, const DesignFit& fit) {
    window->setProperty(kScale, fit.scale);
    window->setProperty(kOrigin, fit.origin);
}

double DesignScale(const QWidget* widget) {
    const QVariant scale = widget->window()->property(kScale);
    return scale.isValid() ? scale.toDouble() : 1.0;
}

void PlaceTwips(QWidget* widget, int left, int top, int width, int height) {
    widget->setProperty(kLeft, left);
    widget->setProperty(kTop, top);
    widget->setProperty(kWidth, width);
    widget->setProperty(kHeight, height);
    ApplyStored(widget);
}

void SetLeftTwips(QWidget* widget, int left) {
    widget->setProperty(kLeft, left);
    ApplyStored(widget);
}

void SetTopTwips(QWidget* widget, int top) {
    widget->setProperty(kTop, top);
    ApplyStored(widget);
}

void ResizeTwips(QWidget* widget, int width, int height) {
    widget->setProperty(kWidth, width);
    widget->setProperty(kHeight, height);
    // Passing false keeps a resized window where it stands.
    ApplyStored(widget, false);
}

int LeftTwips(const QWidget* widget) {
    const DesignFit map = MappingFor(widget);
    return Stored(widget, kLeft, ToTwips(widget->x() - map.origin.x(), map.scale));
}
int TopTwips(const QWidget* widget) {
    const DesignFit map = MappingFor(widget);
    return Stored(widget, kTop, ToTwips(widget->y() - map.origin.y(), map.scale));
}
int WidthTwips(const QWidget* widget) {
    return Stored(widget, kWidth, ToTwips(widget->width(), MappingFor(widget).scale));
}
int HeightTwips(const QWidget* widget) {
    return Stored(widget, kHeight, ToTwips(widget->height(), MappingFor(widget).scale));
}

// The frame width is used when the window system reports one. With a fit, the origin's x offset is
// taken off before dividing by the scale.
int OuterWidthTwips(const QWidget* window) {
    const int frame = window->frameGeometry().width();
    const int pixels = frame > 0 ? frame : window->width();
    const QVariant scale = window->property(kScale);
    if (!scale.isValid()) return pixels * kTwipsPerPixel;
    return ToTwips(pixels - window->property(kOrigin).toPoint().x(), scale.toDouble());
}

}  // namespace qf
