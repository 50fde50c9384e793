#include "platform/units.h"

#include <QVariant>
#include <QWidget>
#include <cmath>

namespace qf {
namespace {

constexpr const char* kLeft = "qfTwipLeft";
constexpr const char* kTop = "qfTwipTop";
constexpr const char* kWidth = "qfTwipWidth";
constexpr const char* kHeight = "qfTwipHeight";

int Stored(const QWidget* widget, const char* name, int pixels) {
    const QVariant value = widget->property(name);
    return value.isValid() ? value.toInt() : pixels * kTwipsPerPixel;
}

void MoveToStored(QWidget* widget) {
    widget->move(TwipsToPixels(LeftTwips(widget)), TwipsToPixels(TopTwips(widget)));
}

}  // namespace

int TwipsToPixels(int twips) {
    return static_cast<int>(std::lround(static_cast<double>(twips) / kTwipsPerPixel));
}

void PlaceTwips(QWidget* widget, int left, int top, int width, int height) {
    widget->setProperty(kLeft, left);
    widget->setProperty(kTop, top);
    ResizeTwips(widget, width, height);
    MoveToStored(widget);
}

void SetLeftTwips(QWidget* widget, int left) {
    widget->setProperty(kLeft, left);
    MoveToStored(widget);
}

void SetTopTwips(QWidget* widget, int top) {
    widget->setProperty(kTop, top);
    MoveToStored(widget);
}

void ResizeTwips(QWidget* widget, int width, int height) {
    widget->setProperty(kWidth, width);
    widget->setProperty(kHeight, height);
    widget->resize(TwipsToPixels(width), TwipsToPixels(height));
}

int LeftTwips(const QWidget* widget) { return Stored(widget, kLeft, widget->x()); }
int TopTwips(const QWidget* widget) { return Stored(widget, kTop, widget->y()); }
int WidthTwips(const QWidget* widget) { return Stored(widget, kWidth, widget->width()); }
int HeightTwips(const QWidget* widget) { return Stored(widget, kHeight, widget->height()); }

int OuterWidthTwips(const QWidget* window) {
    const int frame = window->frameGeometry().width();
    return (frame > 0 ? frame : window->width()) * kTwipsPerPixel;
}

}  // namespace qf
