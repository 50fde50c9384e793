/*
 * Paints the quill-and-fern program icon once at 256 pixels, scales it down, and saves it as the
 * program folder's 64-pixel icon and as one file per size in a desktop icon theme tree.
 */
#include "icon_art.h"

#include "brand_kit.h"
#include "paint_kit.h"
#include "platform/artwork.h"

namespace artgen {

QImage PaintProgramIcon(int size) {
    // Drawn at 256 pixels and reduced, so the fine fern leaves stay clean at small sizes.
    constexpr int kLarge = 256;
    QImage large = NewCanvas(kLarge, kLarge);
    {
        QPainter painter(&large);
        PrepareSmooth(painter);
        const QRectF tile(8, 8, kLarge - 16, kLarge - 16);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 70));
        // A drop shadow: the tile's own rounded shape, shifted 6 pixels down, in translucent black
        // under the panel.
        painter.drawRoundedRect(tile.translated(0, 6), 52, 52);
        Panel(painter, tile, 52, brand::kNight.lighter(160), brand::kDeep, brand::kOrange, 10);
        Glow(painter, tile.center(), 110, QColor(80, 200, 160, 70));
        QuillFernMark(painter, tile.adjusted(30, 30, -30, -30), brand::kCream,
                      brand::kFern.lighter(125));
    }
    // The 256 size skips scaling; size 16, for example, shrinks the picture sixteenfold.
    if (size == kLarge) return large;
    return large.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

bool WriteProgramIcon(const QDir& root) {
    return SaveImage(PaintProgramIcon(64), root, QLatin1String(qf::artwork::kProgramIcon));
}

bool WriteDesktopIcons(const QDir& hicolor) {
    bool ok = true;
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        const QString folder = QStringLiteral("%1x%1/apps").arg(size);
        // Saving before the && means every size is still attempted after a failed one, while ok
        // keeps the failure.
        ok = SaveImage(PaintProgramIcon(size), hicolor, folder + QStringLiteral("/quillfern-games.png")) && ok;
    }
    return ok;
}

}  // namespace artgen
