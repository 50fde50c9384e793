/*
 * Paints the screenshots of each catalog tile. PaintTileShot builds a Shot whose time of day,
 * mirroring, camera and random stream all derive from the game's folder and the shot number. It
 * has PaintScene fill the shot, darkens the edges, then adds a title card on shot 1 or the display
 * and a corner logo on the others. PaintTitleCards paints every shot 1 up front; WriteTileShots
 * reuses those by position in Games() and paints the remaining shots as it saves them.
 */
#include "tile_art.h"

#include <QFontMetricsF>

#include "hud.h"
#include "paint_kit.h"
#include "platform/artwork.h"
#include "scenes.h"

namespace artgen {

namespace {

// Picks the title font from the display kind; any kind not listed gets the gothic face.
const char* TitleFamily(const GameArt& game) {
    switch (game.hud) {
        case Hud::kAdventure:
            return kPalatino;
        case Hud::kCasino:
            return kSerif;
        case Hud::kRacing:
        case Hud::kFighting:
            return kSans;
        default:
            return kGothic;
    }
}

void TitleCard(QPainter& painter, const GameArt& game, const QRectF& area) {
    const QColor primary(game.primary), secondary(game.secondary), accent(game.accent);
    // A dark band low in the picture, fading upwards, carries the title.
    QLinearGradient band(QPointF(0, area.bottom() - 110), QPointF(0, area.bottom()));
    band.setColorAt(0, QColor(0, 0, 0, 0));
    band.setColorAt(0.55, QColor(0, 0, 0, 150));
    band.setColorAt(1, QColor(0, 0, 0, 210));
    painter.fillRect(QRectF(area.left(), area.bottom() - 110, area.width(), 110), band);

    const QString title = QString::fromUtf8(game.title).toUpper();
    const QString subtitle = QString::fromUtf8(game.subtitle);
    const bool twoLines = !subtitle.isEmpty();
    const bool italic = game.hud == Hud::kRacing || game.hud == Hud::kFighting;
    // FitFont shrinks the 46 pt heading to leave 30 px at each side.
    QFont font =
        FitFont(MakeFont(TitleFamily(game), 46, QFont::Black, italic), title, area.width() - 60);
    // With a subtitle the title box ends 42 px above the bottom, and the subtitle's 30 px box
    // starts 2 px lower. In a 233 px tile that puts the title at 191 and the subtitle at 193 to
    // 223; without a subtitle the title ends at 211.
    const double titleBottom = twoLines ? area.bottom() - 42 : area.bottom() - 22;
    const QRectF titleBox(area.left(), titleBottom - QFontMetricsF(font).height(), area.width(),
                          QFontMetricsF(font).height());
    GradientText(painter, titleBox, Qt::AlignHCenter | Qt::AlignBottom, title, font,
                 Mix(accent, QColor(255, 255, 255), 0.5), primary, secondary.darker(160), 3.0, 3.0);
    if (twoLines) {
        const QFont small = FitFont(MakeFont(TitleFamily(game), 22, QFont::Bold, italic), subtitle,
                                    area.width() - 80);
        OutlinedText(painter, QRectF(area.left(), titleBottom + 2, area.width(), 30),
                     Qt::AlignHCenter | Qt::AlignTop, subtitle, small, accent, QColor(0, 0, 0, 220),
                     2.0, 2.0);
    }
    // Genre badge at the top left and the platform tag at the top right.
    const QFont badgeFont = MakeFont(kSans, 11, QFont::Bold);
    const QString genre = QString::fromUtf8(game.genre);
    // The badge is the genre text's width plus 9 px at each side.
    const double badgeWidth = QFontMetricsF(badgeFont).horizontalAdvance(genre) + 18;
    Panel(painter, QRectF(area.left() + 10, area.top() + 10, badgeWidth, 20), 10,
          primary.lighter(120), primary.darker(130), QColor(0, 0, 0, 160));
    OutlinedText(painter, QRectF(area.left() + 10, area.top() + 10, badgeWidth, 20),
                 Qt::AlignHCenter | Qt::AlignVCenter, genre, badgeFont, QColor(255, 255, 255),
                 QColor(0, 0, 0, 140), 1.0, 0);
    Panel(painter, QRectF(area.right() - 78, area.top() + 10, 68, 20), 10, QColor(150, 200, 70),
          QColor(80, 140, 40), QColor(0, 0, 0, 160));
    OutlinedText(painter, QRectF(area.right() - 78, area.top() + 10, 68, 20),
                 Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("ANDROID"), badgeFont,
                 QColor(255, 255, 255), QColor(0, 0, 0, 140), 1.0, 0);
}

void CornerLogo(QPainter& painter, const GameArt& game, const QRectF& area) {
    QString title = QString::fromUtf8(game.title).toUpper();
    // Games that share a first word keep their full names apart.
    const QString full = title + QStringLiteral(": ") + QString::fromUtf8(game.subtitle).toUpper();
    // The subtitle is joined only when there is one and the joined name stays within 26
    // characters. For example, a 10-letter title and a 12-letter subtitle give 24 and are joined.
    if (*game.subtitle != '\0' && full.size() <= 26) title = full;
    const bool italic = game.hud == Hud::kRacing || game.hud == Hud::kFighting;
    // The font is fitted into 240 px. The shade behind it runs 40 px past the padded text and
    // fades to clear over its last quarter.
    const QFont font = FitFont(MakeFont(TitleFamily(game), 20, QFont::Black, italic), title, 240);
    const double width = QFontMetricsF(font).horizontalAdvance(title) + 24;
    QLinearGradient ribbon(QPointF(area.left(), 0), QPointF(area.left() + width + 40, 0));
    ribbon.setColorAt(0, QColor(0, 0, 0, 170));
    ribbon.setColorAt(0.75, QColor(0, 0, 0, 120));
    ribbon.setColorAt(1, QColor(0, 0, 0, 0));
    const QRectF box(area.left(), area.bottom() - 34, width + 40, 28);
    painter.fillRect(box, ribbon);
    GradientText(painter, box.adjusted(10, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, title, font,
                 Mix(QColor(game.accent), QColor(255, 255, 255), 0.5), QColor(game.primary),
                 QColor(0, 0, 0, 220), 1.8, 1.5);
}

}  // namespace

QImage PaintTileShot(const GameArt& game, int number) {
    QImage image = NewCanvas(kTileWidth, kTileHeight, QColor(0, 0, 0));
    const std::uint64_t seed = SeedOf(game.folder);
    Rng setup(SeedOf(game.folder, static_cast<std::uint64_t>(number)));
    // Time of day is (folder seed + number) mod 4, so a game's shots step through consecutive
    // values; even shots are mirrored. The camera and the stream come from setup, in that order.
    Shot shot{number,
              static_cast<TimeOfDay>((seed + static_cast<std::uint64_t>(number)) % 4),
              number % 2 == 0,
              setup.Next(),
              QRectF(0, 0, kTileWidth, kTileHeight),
              Rng(setup.NextBits())};
    QPainter painter(&image);
    PrepareSmooth(painter);
    // Keeps any pen, brush or transform the scene leaves behind from reaching the vignette and the
    // overlays.
    painter.save();
    PaintScene(painter, game, shot);
    painter.restore();
    // The vignette goes on before the overlays, so the title, HUD and logo are not darkened.
    Vignette(painter, shot.area, 0.35);
    if (number == 1) {
        TitleCard(painter, game, shot.area);
    } else {
        PaintHud(painter, game, shot);
        CornerLogo(painter, game, shot.area);
    }
    return image;
}

std::vector<QImage> PaintTitleCards() {
    std::vector<QImage> cards;
    for (const GameArt& game : Games()) cards.push_back(PaintTileShot(game, 1));
    return cards;
}

bool WriteTileShots(const QDir& root, std::span<const QImage> titleCards) {
    bool ok = true;
    std::size_t index = 0;
    for (const GameArt& game : Games()) {
        for (int number = 1; number <= qf::artwork::kShotsPerTile; ++number) {
            const QString path =
                QStringLiteral("%1\\%2\\gbr%3.jpg")
                    .arg(QLatin1String(qf::artwork::kImageFolder), QLatin1String(game.folder))
                    .arg(number);
            // Uses the ready card when the span has one at this game's position; a short or empty
            // span falls back to painting it.
            const QImage shot = number == 1 && index < titleCards.size()
                                    ? titleCards[index]
                                    : PaintTileShot(game, number);
            // SaveImage runs before ok is tested, so one failed write does not stop the later
            // ones.
            ok = SaveImage(shot, root, path, 85) && ok;
        }
        // Advances once per game, keeping index in step with the order PaintTitleCards used.
        ++index;
    }
    return ok;
}

}  // namespace artgen
