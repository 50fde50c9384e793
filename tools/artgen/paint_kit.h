#pragma once
// Drawing helpers shared by every kind of picture the generator paints.
#include <QColor>
#include <QDir>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QString>

#include "rng.h"

namespace artgen {

// Font families the set-up installs; the generator never relies on anything else.
inline constexpr const char* kSans = "Liberation Sans";
inline constexpr const char* kSerif = "Liberation Serif";
inline constexpr const char* kGothic = "URW Gothic";
inline constexpr const char* kPalatino = "P052";
inline constexpr const char* kDejaVu = "DejaVu Sans";

QFont MakeFont(const char* family, double pixelSize, QFont::Weight weight = QFont::Normal,
               bool italic = false);

// A blank canvas, opaque or transparent.
QImage NewCanvas(int width, int height, QColor fill = Qt::transparent);
// Turns antialiasing and smooth image transforms on.
void PrepareSmooth(QPainter& painter);

QColor Mix(const QColor& a, const QColor& b, double t);
QColor WithAlpha(QColor color, int alpha);

void FillVertical(QPainter& painter, const QRectF& area, const QColor& top, const QColor& bottom);
void FillVertical3(QPainter& painter, const QRectF& area, const QColor& top, const QColor& middle,
                   const QColor& bottom);
// A soft round glow, strongest at the centre.
void Glow(QPainter& painter, QPointF centre, double radius, const QColor& colour);
// Darkens the borders so the eye goes to the middle of the picture.
void Vignette(QPainter& painter, const QRectF& area, double strength);
void Stars(QPainter& painter, Rng& rng, const QRectF& area, int count, int alpha = 220);

// Text with an outline and a soft drop shadow, readable over any background.
void OutlinedText(QPainter& painter, const QRectF& box, int flags, const QString& text,
                  const QFont& font, const QColor& fill, const QColor& outline, double outlineWidth,
                  double shadowOffset = 2.0);
// Like OutlinedText, but the text is filled with a vertical gradient.
void GradientText(QPainter& painter, const QRectF& box, int flags, const QString& text,
                  const QFont& font, const QColor& top, const QColor& bottom, const QColor& outline,
                  double outlineWidth, double shadowOffset = 2.0);
// Shrinks the font until the text fits the width.
QFont FitFont(QFont font, const QString& text, double maxWidth);

// A rounded panel with a subtle gradient, a light inner rim and a darker outer border.
void Panel(QPainter& painter, const QRectF& box, double radius, const QColor& top,
           const QColor& bottom, const QColor& border, double borderWidth = 1.5);

// Saves under the program folder; the path is written as the program names it, with
// backslashes. Folders are made as needed. Returns false and reports on failure.
bool SaveImage(const QImage& image, const QDir& root, const QString& backslashPath,
               int quality = -1);

}  // namespace artgen
