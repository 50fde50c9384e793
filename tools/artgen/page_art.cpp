#include "page_art.h"

#include "brand_kit.h"
#include "paint_kit.h"
#include "platform/artwork.h"
#include "tile_art.h"

namespace artgen {

namespace {

struct Theme {
    QColor top, middle, bottom;  // background gradient
    QColor glow;                 // soft light behind the tiles
    QColor band, bandEdge;       // news line and footer bands (light: their text is dark)
    QColor frame;                // accent, as the page draws its tile frames
    QColor fern;
    const char* seed;
};

Theme ThemeFor(PageLook look) {
    if (look == PageLook::kPage4) {
        return {QColor(40, 16, 60),       QColor(22, 10, 40),       QColor(8, 4, 16),
                QColor(200, 80, 200, 70), QColor(250, 240, 252),    QColor(200, 90, 220),
                QColor(255, 190, 70),     QColor(130, 60, 150, 70), "page 4"};
    }
    return {brand::kNight.lighter(110),
            brand::kDeep,
            QColor(4, 12, 18),
            QColor(50, 140, 120, 70),
            brand::kCream,
            brand::kOrange,
            brand::kOrange,
            QColor(40, 110, 80, 70),
            "page"};
}

// Where the pages place their parts, in pixels. The page draws the tiles' frames itself.
const QRectF kNewsBand(0, 0, 1920, 92);
const QRectF kButtonRail(424, 97, 514, 39);
const QRectF kFanIcon(1256, 40, 81, 73);
const QRectF kFooter(0, 734, 1920, 52);
const QRectF kSidePanel(1372, 126, 520, 565);

void SidePanel(QPainter& painter, const QRectF& box, const Theme& theme, PageLook look) {
    Panel(painter, box, 18, QColor(255, 255, 255, 22), QColor(255, 255, 255, 8),
          WithAlpha(theme.frame, 150), 1.5);
    MarkBadge(painter, QRectF(box.center().x() - 55, box.top() + 20, 110, 110));
    WordMark(painter, QRectF(box.left(), box.top() + 136, box.width(), 60),
             Qt::AlignHCenter | Qt::AlignVCenter, 46, QColor(255, 236, 190), theme.frame,
             QColor(40, 20, 0));
    OutlinedText(painter, QRectF(box.left(), box.top() + 194, box.width(), 30),
                 Qt::AlignHCenter | Qt::AlignVCenter,
                 look == PageLook::kPage4 ? QStringLiteral("Strategy & Speed")
                                          : QStringLiteral("Android Games"),
                 MakeFont(kGothic, 24, QFont::DemiBold), QColor(220, 240, 232),
                 QColor(0, 0, 0, 160), 1.0, 1.5);
    const char* steps[] = {"1.  Click a game to open its page", "2.  Press Download! and wait",
                           "3.  Find the game in File Download",
                           "4.  Copy it to your Android device"};
    double y = box.top() + 246;
    OutlinedText(painter, QRectF(box.left() + 40, y, box.width() - 80, 30),
                 Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("How to download"),
                 MakeFont(kSans, 22, QFont::Bold), theme.frame, QColor(0, 0, 0, 160), 1.0, 1.5);
    y += 40;
    for (const char* step : steps) {
        OutlinedText(painter, QRectF(box.left() + 40, y, box.width() - 80, 28),
                     Qt::AlignLeft | Qt::AlignVCenter, QString::fromLatin1(step),
                     MakeFont(kSans, 19, QFont::Normal), QColor(230, 236, 240),
                     QColor(0, 0, 0, 140), 0.8, 1);
        y += 34;
    }
    // A gamepad at the bottom of the panel.
    Gamepad(painter, QRectF(box.center().x() - 90, box.bottom() - 132, 180, 117),
            look == PageLook::kPage4 ? QColor(150, 80, 200) : QColor(110, 196, 70), theme.frame);
}

// Below the footer, every game's title card, dim and unframed: part of the backdrop, like a
// library's back wall, so nothing there looks like a tile that could be clicked.
void Shelf(QPainter& painter, std::span<const QImage> titleCards) {
    const QRectF shelf(20, 812, 1880, 200);
    constexpr int kPerRow = 14;
    constexpr double kWidth = 124, kGap = 10.5;
    const double height = kWidth * kTileHeight / kTileWidth;
    int slot = 0;
    painter.save();
    painter.setOpacity(0.16);
    for (const QImage& card : titleCards) {
        const QRectF at(shelf.left() + 16 + (slot % kPerRow) * (kWidth + kGap),
                        shelf.top() + 26 + (slot / kPerRow) * (height + 20), kWidth, height);
        painter.drawImage(at, card);
        ++slot;
    }
    painter.restore();
}

}  // namespace

QImage PaintPageWindow(PageLook look, std::span<const QImage> titleCards) {
    const Theme theme = ThemeFor(look);
    QImage image = NewCanvas(1920, 1080, theme.bottom);
    QPainter painter(&image);
    PrepareSmooth(painter);
    const QRectF all(0, 0, 1920, 1080);
    FillVertical3(painter, all, theme.top, theme.middle, theme.bottom);
    Glow(painter, QPointF(680, 410), 820, theme.glow);
    Rng rng(SeedOf(theme.seed));
    if (look == PageLook::kPage4) {
        // Page 4 shows a starry night with diagonal light beams.
        Stars(painter, rng, all, 500, 180);
        for (int i = 0; i < 5; ++i) {
            painter.save();
            painter.translate(rng.Range(200, 1700), -100);
            painter.rotate(rng.Range(15, 35));
            QLinearGradient beam(QPointF(-40, 0), QPointF(40, 0));
            beam.setColorAt(0, QColor(255, 150, 255, 0));
            beam.setColorAt(0.5, QColor(255, 150, 255, 30));
            beam.setColorAt(1, QColor(255, 150, 255, 0));
            painter.fillRect(QRectF(-40, 0, 80, 1400), beam);
            painter.restore();
        }
    } else {
        for (int i = 0; i < 140; ++i) {
            Glow(painter, QPointF(rng.Range(0, 1920), rng.Range(0, 1080)), rng.Range(2, 5),
                 QColor(255, 230, 170, static_cast<int>(rng.Range(30, 110))));
        }
    }
    for (int i = 0; i < 6; ++i) {
        FernFrond(painter, QPointF(rng.Range(-40, 1960), 1110), rng.Range(260, 420),
                  rng.Range(60, 120), rng.Range(-0.5, 0.5), theme.fern);
    }

    // News line across the top: light, so the line's red and blue text reads well.
    FillVertical(painter, kNewsBand, theme.band, Mix(theme.band, theme.bandEdge, 0.12));
    painter.fillRect(QRectF(0, kNewsBand.bottom() - 4, 1920, 4), theme.bandEdge);
    // Nothing else goes in the band: the news line runs across all of it (the side panel
    // carries the wordmark). The fan badge is the fan icon's own picture, under its hot spot.
    FanBadge(painter, kFanIcon.adjusted(2, 2, -2, -2));

    // Rail behind the page buttons.
    Panel(painter, kButtonRail, kButtonRail.height() / 2, QColor(0, 0, 0, 120),
          QColor(0, 0, 0, 150), WithAlpha(theme.bandEdge, 170), 1.5);

    SidePanel(painter, kSidePanel, theme, look);

    // Footer: Exit, Home and the clock are written here in dark text.
    FillVertical(painter, kFooter, theme.band, Mix(theme.band, theme.bandEdge, 0.15));
    painter.fillRect(QRectF(0, kFooter.top(), 1920, 3), theme.bandEdge);
    painter.fillRect(QRectF(0, kFooter.bottom() - 3, 1920, 3), theme.bandEdge);
    Shelf(painter, titleCards);
    return image;
}

QImage PaintPageButton() {
    QImage image = NewCanvas(137, 25, brand::kOrange);
    QPainter painter(&image);
    PrepareSmooth(painter);
    const QRectF all(0, 0, 137, 25);
    // The program writes the caption over the face, so the middle stays an even orange.
    QLinearGradient face(all.topLeft(), all.bottomLeft());
    face.setColorAt(0, brand::kOrange.lighter(135));
    face.setColorAt(0.45, brand::kOrange.lighter(108));
    face.setColorAt(0.55, brand::kOrange);
    face.setColorAt(1, brand::kOrange.darker(130));
    painter.fillRect(all, face);
    painter.fillRect(QRectF(2, 2, 133, 9), QColor(255, 255, 255, 50));
    painter.setPen(QPen(QColor(255, 220, 170), 1));
    painter.drawLine(QPointF(1, 1.5), QPointF(136, 1.5));
    painter.setPen(QPen(QColor(150, 60, 0), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(0.5, 0.5, 136, 24));
    // Chevrons at both ends.
    painter.setPen(QPen(QColor(255, 240, 220, 200), 1.6, Qt::SolidLine, Qt::RoundCap));
    for (double x : {8.0, 129.0}) {
        const double d = x < 50 ? -1 : 1;
        painter.drawLine(QPointF(x - d * 2, 8), QPointF(x + d * 2, 12.5));
        painter.drawLine(QPointF(x + d * 2, 12.5), QPointF(x - d * 2, 17));
    }
    return image;
}

bool WritePageArt(const QDir& root, std::span<const QImage> titleCards) {
    bool ok = SaveImage(PaintPageWindow(PageLook::kCommon, titleCards), root,
                        QLatin1String(qf::artwork::kPageWindow));
    ok = SaveImage(PaintPageWindow(PageLook::kPage4, titleCards), root,
                   QLatin1String(qf::artwork::kPage4Window)) &&
         ok;
    ok = SaveImage(PaintPageButton(), root, QLatin1String(qf::artwork::kPageButton)) && ok;
    return ok;
}

}  // namespace artgen
