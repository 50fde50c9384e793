#include "gif_art.h"

#include <QPainterPath>
#include <vector>

#include "brand_kit.h"
#include "gif_writer.h"
#include "paint_kit.h"
#include "platform/artwork.h"

namespace artgen {

namespace {

constexpr int kWidth = 100;
constexpr int kHeight = 80;
// Every jump frame covers this rectangle; the shadow below it is drawn once and kept.
const QRect kJumpArea(14, 0, 72, 66);
const QRect kSparkleArea(14, 4, 72, 34);
constexpr double kGround = 66;

QImage Blank(QSize size) {
    return NewCanvas(size.width(), size.height());
}

// The pad with its bottom centre at (50, bottom), squashed when it lands.
void DrawPad(QPainter& painter, double bottom, double squash) {
    const double width = 50 * (1 + squash * 0.5), height = 32.5 * (1 - squash);
    Gamepad(painter, QRectF(50 - width / 2, bottom - height, width, height), brand::kOrange,
            brand::kFern);
}

void Sparkle(QPainter& painter, QPointF at, double size, const QColor& colour) {
    QPainterPath star;
    star.moveTo(at + QPointF(0, -size));
    star.quadTo(at, at + QPointF(size, 0));
    star.quadTo(at, at + QPointF(0, size));
    star.quadTo(at, at + QPointF(-size, 0));
    star.quadTo(at, at + QPointF(0, -size));
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPath(star);
}

// Paints on a full-screen canvas and cuts out the frame's rectangle.
template <typename Paint>
GifFrame Frame(const QRect& area, Disposal disposal, int delay, Paint paint) {
    QImage screen = Blank(QSize(kWidth, kHeight));
    {
        QPainter painter(&screen);
        PrepareSmooth(painter);
        paint(painter);
    }
    return {screen.copy(area), area.topLeft(), disposal, delay};
}

}  // namespace

bool WriteStartupGif(const QDir& root) {
    std::vector<GifFrame> frames;
    // The whole screen: the ground shadow, kept under everything after it, and the pad landed.
    constexpr double kSquash = 0.16;
    frames.push_back(Frame(QRect(0, 0, kWidth, kHeight), Disposal::kKeep, 10, [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(150, 136, 116));
        p.drawEllipse(QPointF(50, 73), 26, 4.5);
        p.setBrush(QColor(120, 106, 90));
        p.drawEllipse(QPointF(50, 73), 16, 2.8);
        DrawPad(p, kGround, kSquash);
    }));
    // The same landed pad once more, so that clearing the jump area after it leaves no trace
    // of the first frame's pad; from here each jump frame is cleared before the next.
    const double rise[] = {kGround, kGround - 14, kGround - 24};
    for (int i = 0; i < 3; ++i) {
        const double squash = i == 0 ? kSquash : 0;
        frames.push_back(Frame(kJumpArea, Disposal::kRestoreBackground, 10,
                               [&](QPainter& p) { DrawPad(p, rise[i], squash); }));
    }
    // The top of the jump stays on screen while the sparkles come and go over it.
    const double top = kGround - 28;
    frames.push_back(
        Frame(kJumpArea, Disposal::kKeep, 10, [&](QPainter& p) { DrawPad(p, top, 0); }));
    frames.push_back(Frame(kSparkleArea, Disposal::kRestorePrevious, 10, [](QPainter& p) {
        Sparkle(p, QPointF(21, 14), 7, QColor(255, 200, 40));
        Sparkle(p, QPointF(80, 12), 5, QColor(255, 255, 255));
        Sparkle(p, QPointF(79, 30), 5, QColor(60, 190, 110));
    }));
    frames.push_back(Frame(kJumpArea, Disposal::kRestoreBackground, 10, [&](QPainter& p) {
        DrawPad(p, top, 0);
        Sparkle(p, QPointF(21, 30), 5, QColor(255, 255, 255));
        Sparkle(p, QPointF(80, 22), 7, QColor(255, 200, 40));
        Sparkle(p, QPointF(30, 4), 4, QColor(60, 190, 110));
    }));
    // Down again.
    const double fall[] = {kGround - 24, kGround - 14, kGround - 2};
    for (double bottom : fall) {
        frames.push_back(Frame(kJumpArea, Disposal::kRestoreBackground, 10,
                               [&](QPainter& p) { DrawPad(p, bottom, 0); }));
    }
    QString path = QLatin1String(qf::artwork::kStartupGif);
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return WriteGif(root.filePath(path), QSize(kWidth, kHeight), frames, 0);
}

}  // namespace artgen
