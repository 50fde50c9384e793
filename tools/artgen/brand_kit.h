#pragma once
// The label's own look: its colours, the quill-and-fern mark, the gamepad and the generic
// fan-page badge that the windows show.
#include <QColor>
#include <QPainter>
#include <QRectF>

namespace artgen {

namespace brand {
inline const QColor kOrange(255, 128, 0);  // the page buttons' back colour
inline const QColor kFern(52, 168, 96);
inline const QColor kDeep(10, 28, 38);
inline const QColor kNight(16, 44, 58);
inline const QColor kCream(252, 246, 232);
inline const QColor kInk(30, 34, 40);
}  // namespace brand

// A quill feather crossed with a fern frond, filling the square box.
void QuillFernMark(QPainter& painter, const QRectF& box, const QColor& quill, const QColor& fern);
// The mark on a round badge with a rim.
void MarkBadge(QPainter& painter, const QRectF& box);
// A gamepad filling the box: two grips, a cross pad, four buttons and two sticks.
void Gamepad(QPainter& painter, const QRectF& box, const QColor& body, const QColor& accent);
// A generic "fan page" badge: a rounded square with a speech bubble and a heart.
void FanBadge(QPainter& painter, const QRectF& box);
// A large fern frond for backgrounds, growing from base in the given direction (degrees,
// 0 = right, counter-clockwise) and bending to one side.
void FernFrond(QPainter& painter, QPointF base, double length, double angle, double bend,
               const QColor& colour);
// The label's name set as a word mark.
void WordMark(QPainter& painter, const QRectF& box, int flags, double pixelSize, const QColor& top,
              const QColor& bottom, const QColor& outline);

}  // namespace artgen
