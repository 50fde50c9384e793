#include "platform/ui_qt/units.h"

#include <QHash>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <optional>

namespace qf {
namespace {

// The design values of the placed widgets and the fit of the full screens. Moving controls
// read and write them on every tick, so they are plain fields found by one hash look-up, not
// dynamic properties (a property look-up walks the meta-object and the property names). An
// entry lives as long as its widget; everything runs on the GUI thread.
struct Design {
    std::optional<int> left, top, width, height;
    std::optional<DesignFit> fit;
};

QHash<const QWidget*, Design>& Designs() {
    // Never destroyed: a widget that outlives main() still finds it when it goes.
    static auto* designs = new QHash<const QWidget*, Design>;
    return *designs;
}

const Design* Find(const QWidget* widget) {
    const auto& designs = Designs();
    const auto found = designs.constFind(widget);
    return found == designs.cend() ? nullptr : &*found;
}

Design& Entry(QWidget* widget) {
    auto& designs = Designs();
    auto found = designs.find(widget);
    if (found != designs.end()) return *found;
    QObject::connect(widget, &QObject::destroyed, [widget] { Designs().remove(widget); });
    return designs[widget];
}

// How design twips map to the pixels of |widget|'s parent.
DesignFit MappingFor(const QWidget* widget) {
    const QWidget* parent = widget->parentWidget();
    if (parent == nullptr) return {};
    const QWidget* window = parent->window();
    const Design* design = Find(window);
    if (design == nullptr || !design->fit) return {};
    if (parent != window) return {design->fit->scale, 0, 0};
    return *design->fit;
}

// The design values as stored, and for those never set, the widget's own pixels in twips
// (worked out only for those: a placed control has all four stored).
TwipRect Resolved(const QWidget* widget, const Design& design, const DesignFit& map) {
    auto stored = [&](const std::optional<int>& value, auto pixelsInTwips) {
        return value ? *value : pixelsInTwips();
    };
    return {stored(design.left, [&] { return ToTwips(widget->x() - map.originX, map.scale); }),
            stored(design.top, [&] { return ToTwips(widget->y() - map.originY, map.scale); }),
            stored(design.width, [&] { return ToTwips(widget->width(), map.scale); }),
            stored(design.height, [&] { return ToTwips(widget->height(), map.scale); })};
}

// A window keeps its place when only its size changes; a control is laid out by its edges.
// Runs on every step of every moving control, so it reads each stored value once.
void ApplyStored(QWidget* widget, const Design& design, bool move = true) {
    const DesignFit map = MappingFor(widget);
    const auto [left, top, width, height] = Resolved(widget, design, map);
    const int x = map.originX + ToPixels(left, map.scale);
    const int y = map.originY + ToPixels(top, map.scale);
    const int right = map.originX + ToPixels(left + width, map.scale);
    const int bottom = map.originY + ToPixels(top + height, map.scale);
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

void SetDesignFit(QWidget* window, const DesignFit& fit) {
    Entry(window).fit = fit;
}

double DesignScale(const QWidget* widget) {
    const Design* design = Find(widget->window());
    return design != nullptr && design->fit ? design->fit->scale : 1.0;
}

void PlaceTwips(QWidget* widget, int left, int top, int width, int height) {
    Design& design = Entry(widget);
    design.left = left;
    design.top = top;
    design.width = width;
    design.height = height;
    ApplyStored(widget, design);
}

void SetLeftTwips(QWidget* widget, int left) {
    Design& design = Entry(widget);
    design.left = left;
    ApplyStored(widget, design);
}

void SetTopTwips(QWidget* widget, int top) {
    Design& design = Entry(widget);
    design.top = top;
    ApplyStored(widget, design);
}

void ResizeTwips(QWidget* widget, int width, int height) {
    Design& design = Entry(widget);
    design.width = width;
    design.height = height;
    ApplyStored(widget, design, false);
}

namespace {
const Design kNone;
const Design& DesignOf(const QWidget* widget) {
    const Design* design = Find(widget);
    return design != nullptr ? *design : kNone;
}
}  // namespace

int TopPixelsFor(const QWidget* widget, int topTwips) {
    const DesignFit map = MappingFor(widget);
    return map.originY + ToPixels(topTwips, map.scale);
}


QSize PixelSizeFor(const QWidget* widget, int widthTwips, int heightTwips) {
    const int left = LeftTwips(widget);
    const int top = TopTwips(widget);
    const double scale = MappingFor(widget).scale;
    return {ToPixels(left + widthTwips, scale) - ToPixels(left, scale),
            ToPixels(top + heightTwips, scale) - ToPixels(top, scale)};
}

TwipRect PlaceTwipsOf(const QWidget* widget) {
    return Resolved(widget, DesignOf(widget), MappingFor(widget));
}
int LeftTwips(const QWidget* widget) { return PlaceTwipsOf(widget).left; }
int TopTwips(const QWidget* widget) { return PlaceTwipsOf(widget).top; }
int WidthTwips(const QWidget* widget) { return PlaceTwipsOf(widget).width; }
int HeightTwips(const QWidget* widget) { return PlaceTwipsOf(widget).height; }

int OuterWidthTwips(const QWidget* window) {
    const int frame = window->frameGeometry().width();
    const int pixels = frame > 0 ? frame : window->width();
    const Design* design = Find(window);
    if (design == nullptr || !design->fit) return pixels * kTwipsPerPixel;
    return ToTwips(pixels - design->fit->originX, design->fit->scale);
}

}  // namespace qf
