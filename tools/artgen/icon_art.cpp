#include "icon_art.h"

#include "brand_kit.h"
#include "paint_kit.h"
#include "platform/artwork.h"

namespace artgen {

QImage PaintProgramIcon() {
    // Drawn four times larger and reduced, so the fine fern leaves stay clean at 64 pixels.
    constexpr int kLarge = 256;
    QImage large = NewCanvas(kLarge, kLarge);
    {
        QPainter painter(&large);
        PrepareSmooth(painter);
        const QRectF tile(8, 8, kLarge - 16, kLarge - 16);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 70));
        painter.drawRoundedRect(tile.translated(0, 6), 52, 52);
        Panel(painter, tile, 52, brand::kNight.lighter(160), brand::kDeep, brand::kOrange, 10);
        Glow(painter, tile.center(), 110, QColor(80, 200, 160, 70));
        QuillFernMark(painter, tile.adjusted(30, 30, -30, -30), brand::kCream,
                      brand::kFern.lighter(125));
    }
    return large.scaled(64, 64, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

bool WriteProgramIcon(const QDir& root) {
    return SaveImage(PaintProgramIcon(), root, QLatin1String(qf::artwork::kProgramIcon));
}

}  // namespace artgen
