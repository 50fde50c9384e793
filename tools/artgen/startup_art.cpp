#include "startup_art.h"

#include "brand_kit.h"
#include "paint_kit.h"
#include "platform/artwork.h"

namespace artgen {

namespace {

// Places the window lays over the picture, in picture pixels. The window shows the picture
// from (32, 32) on, so anything outside 32..756 x 32..375 is never seen.
const QRectF kStatusText(48, 56, 241, 49);
const QRectF kGifMarker(640, 288, 117, 89);
const QRectF kVisible(32, 32, 724, 343);

}  // namespace

QImage PaintStartup() {
    QImage image = NewCanvas(840, 400, brand::kDeep);
    QPainter painter(&image);
    PrepareSmooth(painter);
    const QRectF all(0, 0, 840, 400);
    FillVertical3(painter, all, brand::kNight.lighter(120), brand::kDeep, QColor(6, 16, 22));
    Glow(painter, QPointF(460, 190), 360, QColor(60, 140, 130, 90));
    Glow(painter, QPointF(470, 180), 160, QColor(255, 160, 60, 40));
    // Fern fronds reaching in from the corners.
    FernFrond(painter, QPointF(20, 420), 300, 62, 0.5, QColor(40, 110, 80, 110));
    FernFrond(painter, QPointF(-10, 300), 240, 30, -0.4, QColor(30, 90, 70, 90));
    FernFrond(painter, QPointF(860, 40), 260, 200, 0.5, QColor(40, 110, 80, 90));
    FernFrond(painter, QPointF(820, -20), 200, 235, -0.3, QColor(30, 90, 70, 80));
    // Soft light motes.
    Rng rng(SeedOf("startup"));
    for (int i = 0; i < 40; ++i) {
        Glow(painter, QPointF(rng.Range(32, 756), rng.Range(32, 375)), rng.Range(2, 6),
             QColor(255, 230, 170, static_cast<int>(rng.Range(60, 160))));
    }
    Vignette(painter, all, 0.3);

    // The label's name, large, with its mark.
    MarkBadge(painter, QRectF(70, 146, 116, 116));
    WordMark(painter, QRectF(200, 156, 540, 80), Qt::AlignLeft | Qt::AlignVCenter, 60,
             QColor(255, 236, 190), brand::kOrange, QColor(40, 20, 0));
    painter.setPen(QPen(WithAlpha(brand::kOrange, 200), 2));
    painter.drawLine(QPointF(204, 238), QPointF(716, 238));
    OutlinedText(painter, QRectF(204, 244, 480, 30), Qt::AlignLeft | Qt::AlignVCenter,
                 QStringLiteral("Android Games Catalog  \u2022  Free Downloads"),
                 MakeFont(kSans, 19, QFont::Bold), QColor(210, 236, 226), QColor(0, 0, 0, 160), 1.0,
                 1.5);

    // A calm light card behind the connection status line (dark text, no background of its own).
    const QRectF card = kStatusText.adjusted(-10, -10, 14, 10);
    Panel(painter, card, 10, QColor(253, 250, 242, 235), QColor(236, 230, 214, 235),
          QColor(255, 160, 60, 200), 1.5);

    // The animation's corner: a quiet card, whole inside the window (its border line too), so
    // the GIF sits on an even light ground whatever its transparent parts show.
    const QRectF corner(kGifMarker.left() - 14, kGifMarker.top() - 14,
                        kVisible.right() - 1.5 - (kGifMarker.left() - 14),
                        kVisible.bottom() - 1.5 - (kGifMarker.top() - 14));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 90));
    painter.drawRoundedRect(corner.translated(-4, -4).adjusted(0, 0, 4, 4), 18, 18);
    Panel(painter, corner, 16, QColor(250, 246, 236), QColor(232, 226, 210), QColor(255, 150, 40),
          2);
    OutlinedText(painter, QRectF(40, 330, 420, 24), Qt::AlignLeft | Qt::AlignVCenter,
                 QStringLiteral("Games for your Android device, fetched from your PC"),
                 MakeFont(kSans, 14, QFont::Normal, true), QColor(170, 200, 190),
                 QColor(0, 0, 0, 120), 0.8, 1);
    return image;
}

bool WriteStartup(const QDir& root) {
    return SaveImage(PaintStartup(), root, QLatin1String(qf::artwork::kStartupBackground));
}

}  // namespace artgen
