/*
 * Shared painting helpers: font setup, canvases, colour mixing, gradient fills, soft glows, star
 * fields, outlined and gradient text, framed panels and saving to disk. Text goes through
 * TextPath, which turns a string into a painter path aligned in a box. StrokedShadowed then paints
 * that path as a shadow, then an outline, then the fill. Drawing helpers that set a pen or brush
 * wrap their work in save and restore, so the caller's painter settings come back unchanged.
 */
#include "paint_kit.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <cstdio>

namespace artgen {

QFont MakeFont(const char* family, double pixelSize, QFont::Weight weight, bool italic) {
    QFont font(QString::fromLatin1(family));
    // The size rounds to the nearest whole pixel: 19.5 becomes 20 and 19.4 becomes 19.
    font.setPixelSize(static_cast<int>(pixelSize + 0.5));
    font.setWeight(weight);
    font.setItalic(italic);
    // Full hinting would make glyph shapes depend on the screen; the pictures must not.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

QImage NewCanvas(int width, int height, QColor fill) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(fill);
    return image;
}

void PrepareSmooth(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

QColor Mix(const QColor& a, const QColor& b, double t) {
    // Each channel, alpha included, moves the fraction t from a towards b in floating point. A t
    // of 0 gives a, 1 gives b, and 0.12 gives a colour 12% of the way towards b.
    auto lerp = [t](double x, double y) { return x + (y - x) * t; };
    return QColor::fromRgbF(static_cast<float>(lerp(a.redF(), b.redF())),
                            static_cast<float>(lerp(a.greenF(), b.greenF())),
                            static_cast<float>(lerp(a.blueF(), b.blueF())),
                            static_cast<float>(lerp(a.alphaF(), b.alphaF())));
}

QColor WithAlpha(QColor color, int alpha) {
    color.setAlpha(alpha);
    return color;
}

void FillVertical(QPainter& painter, const QRectF& area, const QColor& top, const QColor& bottom) {
    QLinearGradient gradient(area.topLeft(), area.bottomLeft());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    painter.fillRect(area, gradient);
}

void FillVertical3(QPainter& painter, const QRectF& area, const QColor& top, const QColor& middle,
                   const QColor& bottom) {
    QLinearGradient gradient(area.topLeft(), area.bottomLeft());
    gradient.setColorAt(0, top);
    gradient.setColorAt(0.55, middle);
    gradient.setColorAt(1, bottom);
    painter.fillRect(area, gradient);
}

void Glow(QPainter& painter, QPointF centre, double radius, const QColor& colour) {
    QRadialGradient gradient(centre, radius);
    gradient.setColorAt(0, colour);
    // Alpha halves by 35% of the radius and fades to zero at the rim, so an alpha of 80 is 40
    // there and then 0. Integer halving turns an alpha of 1 into 0.
    gradient.setColorAt(0.35, WithAlpha(colour, colour.alpha() / 2));
    gradient.setColorAt(1, WithAlpha(colour, 0));
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawEllipse(centre, radius, radius);
    painter.restore();
}

void Vignette(QPainter& painter, const QRectF& area, double strength) {
    // The gradient radius is three quarters of the longer side and stays clear up to 60% of it. On
    // 1920 by 1080 the dark begins 864 pixels out, and the corners, about 1101 out, get roughly
    // 41% of the full strength.
    QRadialGradient gradient(area.center(), std::max(area.width(), area.height()) * 0.75);
    gradient.setColorAt(0, QColor(0, 0, 0, 0));
    gradient.setColorAt(0.6, QColor(0, 0, 0, 0));
    gradient.setColorAt(1, QColor(0, 0, 0, static_cast<int>(255 * strength)));
    painter.fillRect(area, gradient);
}

void Stars(QPainter& painter, Rng& rng, const QRectF& area, int count, int alpha) {
    painter.save();
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        const QPointF at(rng.Range(area.left(), area.right()),
                         rng.Range(area.top(), area.bottom()));
        // One star in ten is a 1.6-pixel dot and the rest take a radius from 0.5 to 1.1. Each
        // star's alpha is 40% to 100% of the given one.
        const double size = rng.Chance(0.1) ? 1.6 : rng.Range(0.5, 1.1);
        painter.setBrush(QColor(255, 255, 240, static_cast<int>(alpha * rng.Range(0.4, 1.0))));
        painter.drawEllipse(at, size, size);
    }
    painter.restore();
}

namespace {

QPainterPath TextPath(const QRectF& box, int flags, const QString& text, const QFont& font) {
    const QFontMetricsF metrics(font);
    const double width = metrics.horizontalAdvance(text);
    double x = box.left();
    // The horizontal checks run in order, so AlignRight wins over AlignHCenter; with neither flag
    // the text starts at the left edge.
    if (flags & Qt::AlignHCenter) x = box.center().x() - width / 2;
    if (flags & Qt::AlignRight) x = box.right() - width;
    double baseline = box.top() + metrics.ascent();
    if (flags & Qt::AlignVCenter) {
        // Centring puts the middle of the band between ascent and descent on the box's centre:
        // ascent 18 and descent 4 put the baseline 7 pixels below it. AlignBottom, checked next,
        // overrides this.
        baseline = box.center().y() + (metrics.ascent() - metrics.descent()) / 2;
    }
    if (flags & Qt::AlignBottom) baseline = box.bottom() - metrics.descent();
    QPainterPath path;
    // The path is neither wrapped nor clipped, so text wider than the box runs past its edges.
    path.addText(QPointF(x, baseline), font, text);
    return path;
}

void StrokedShadowed(QPainter& painter, const QPainterPath& path, const QBrush& fill,
                     const QColor& outline, double outlineWidth, double shadowOffset) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (shadowOffset > 0) {
        // The shadow is stroked one pixel wider than the outline and also filled, so it shows
        // around the whole outlined shape, offset down and to the right.
        painter.setPen(QPen(QColor(0, 0, 0, 90), outlineWidth * 2 + 1, Qt::SolidLine, Qt::RoundCap,
                            Qt::RoundJoin));
        painter.setBrush(QColor(0, 0, 0, 120));
        painter.drawPath(path.translated(shadowOffset, shadowOffset));
    }
    if (outlineWidth > 0) {
        // The pen is twice outlineWidth because the fill drawn next covers the inner half of the
        // stroke, leaving outlineWidth visible outside the glyph.
        painter.setPen(QPen(outline, outlineWidth * 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawPath(path);
    painter.restore();
}

}  // namespace

void OutlinedText(QPainter& painter, const QRectF& box, int flags, const QString& text,
                  const QFont& font, const QColor& fill, const QColor& outline, double outlineWidth,
                  double shadowOffset) {
    StrokedShadowed(painter, TextPath(box, flags, text, font), fill, outline, outlineWidth,
                    shadowOffset);
}

void GradientText(QPainter& painter, const QRectF& box, int flags, const QString& text,
                  const QFont& font, const QColor& top, const QColor& bottom, const QColor& outline,
                  double outlineWidth, double shadowOffset) {
    const QPainterPath path = TextPath(box, flags, text, font);
    // The gradient spans the text's own ink bounds rather than the box, so its colours reach the
    // top and bottom of the letters.
    const QRectF bounds = path.boundingRect();
    QLinearGradient gradient(bounds.topLeft(), bounds.bottomLeft());
    gradient.setColorAt(0, top);
    gradient.setColorAt(0.5, Mix(top, bottom, 0.3));
    gradient.setColorAt(1, bottom);
    StrokedShadowed(painter, path, gradient, outline, outlineWidth, shadowOffset);
}

QFont FitFont(QFont font, const QString& text, double maxWidth) {
    // The size steps down one pixel at a time and stops at 8 pixels even if the text is still too
    // wide.
    while (font.pixelSize() > 8 && QFontMetricsF(font).horizontalAdvance(text) > maxWidth) {
        font.setPixelSize(font.pixelSize() - 1);
    }
    return font;
}

void Panel(QPainter& painter, const QRectF& box, double radius, const QColor& top,
           const QColor& bottom, const QColor& border, double borderWidth) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    QLinearGradient gradient(box.topLeft(), box.bottomLeft());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    painter.setPen(QPen(border, borderWidth));
    painter.setBrush(gradient);
    painter.drawRoundedRect(box, radius, radius);
    painter.setPen(QPen(QColor(255, 255, 255, 70), 1));
    painter.setBrush(Qt::NoBrush);
    // The inner highlight line sits just inside the border, with its corner radius reduced by the
    // same inset so the curves stay parallel. A border of 2.5 and a radius of 24 give an inset of
    // 3 and a radius of 21.
    const double inset = borderWidth + 0.5;
    painter.drawRoundedRect(box.adjusted(inset, inset, -inset, -inset), radius - inset,
                            radius - inset);
    painter.restore();
}

bool SaveImage(const QImage& image, const QDir& root, const QString& backslashPath, int quality) {
    QString relative = backslashPath;
    // Paths arrive with backslashes, which become slashes before they are joined to root.
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString path = root.filePath(relative);
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        std::fprintf(stderr, "artgen: cannot create the folder of %s\n", qPrintable(path));
        return false;
    }
    // Only a .jpg ending, in any letter case, picks JPEG; every other name is written as PNG.
    const bool isJpeg = relative.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive);
    // JPEG has no alpha; flatten to opaque RGB so the encoder sees exactly what is drawn.
    const QImage out = isJpeg ? image.convertToFormat(QImage::Format_RGB32) : image;
    if (!out.save(path, isJpeg ? "JPG" : "PNG", quality)) {
        std::fprintf(stderr, "artgen: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

}  // namespace artgen
