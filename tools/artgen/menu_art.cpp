/*
 * Paints the main menu's artwork and the full-screen window picture behind it, then saves both.
 * The artwork's tabs, stages, fan badge, close cross and help strip sit under hot spots given in
 * window pixels, and AtWindow moves each one right by the artwork's 104-pixel shift. Parts are
 * painted in order: the background, then the tabs and the label's name, the two controller stages,
 * the fan badge, the close cross, the shelf of new games and finally the help strip. Each later
 * part paints over the earlier ones.
 */
#include "menu_art.h"

#include <QPainterPath>
#include <string_view>

#include "brand_kit.h"
#include "game_table.h"
#include "paint_kit.h"
#include "platform/artwork.h"
#include "tile_art.h"

namespace artgen {

namespace {

// The menu shows its artwork at window x = -104, so an artwork pixel is a window pixel moved
// right by 104. The hot spots lie over these places (window pixels).
constexpr double kShiftX = 104;
QRectF AtWindow(double x, double y, double w, double h) {
    // Only x moves: the close cross at window x 1296 lands at artwork x 1400.
    return QRectF(x + kShiftX, y, w, h);
}
const QRectF kCredits = AtWindow(24, 0, 217, 33);
const QRectF kUpdate = AtWindow(272, 0, 217, 33);
const QRectF kAndroid = AtWindow(24, 176, 449, 353);
const QRectF kPc = AtWindow(968, 200, 297, 329);
const QRectF kFans = AtWindow(640, 192, 97, 97);
const QRectF kClose = AtWindow(1296, 8, 56, 57);
// This spans artwork x 1056 to 1553. Padded by 12 for its strip, it reaches 1565, which is inside
// the 1572-pixel width.
const QRectF kHelpLabel = AtWindow(952, 734, 497, 33);
// Wide enough that the help label and its strip lie inside the artwork's border line.
constexpr int kArtworkWidth = 1572;
constexpr int kArtworkHeight = 780;

void Background(QPainter& painter, const QRectF& all, Rng& rng) {
    FillVertical3(painter, all, brand::kNight.lighter(115), brand::kDeep, QColor(4, 12, 18));
    Glow(painter, QPointF(all.width() * 0.45, all.height() * 0.45), all.width() * 0.45,
         QColor(50, 130, 120, 80));
    // A faint perspective grid on the floor.
    painter.setPen(QPen(QColor(80, 200, 170, 28), 1));
    // The spokes fan out from the horizon at 62% of the height. Spoke i starts i*20 pixels from
    // the centre there and reaches i*140 at the bottom, so the spokes spread sevenfold towards the
    // viewer.
    const double horizon = all.height() * 0.62;
    for (int i = -30; i <= 30; ++i) {
        painter.drawLine(QPointF(all.width() / 2 + i * 20, horizon),
                         QPointF(all.width() / 2 + i * 140, all.height()));
    }
    // The step grows by a quarter before each move, so rows crowd near the horizon and spread out
    // towards the bottom. At 780 pixels high, rows fall at 483.6, 491.1, 500.5 and so on.
    for (double y = horizon, step = 6; y < all.height(); step *= 1.25, y += step) {
        painter.drawLine(QPointF(0, y), QPointF(all.width(), y));
    }
    FernFrond(painter, QPointF(all.width() + 20, all.height() * 0.3), 420, 195, 0.4,
              QColor(40, 110, 80, 70));
    FernFrond(painter, QPointF(-20, all.height() + 20), 380, 55, -0.4, QColor(40, 110, 80, 70));
    for (int i = 0; i < 60; ++i) {
        // Sparkles start at x = kShiftX because artwork pixels left of it lie outside the window.
        Glow(painter, QPointF(rng.Range(kShiftX, all.width()), rng.Range(0, all.height())),
             rng.Range(2, 5), QColor(255, 230, 170, static_cast<int>(rng.Range(40, 130))));
    }
}

// A tab hanging from the top edge with its caption.
void TopTab(QPainter& painter, const QRectF& box, const QString& caption) {
    QPainterPath tab;
    // The outline starts 10 pixels above the box, so with a box at y 0 the straight top edge lies
    // off the picture and the tab seems to hang from the border.
    tab.moveTo(box.left(), box.top() - 10);
    tab.lineTo(box.right(), box.top() - 10);
    tab.lineTo(box.right(), box.bottom() - 12);
    tab.quadTo(box.right(), box.bottom(), box.right() - 12, box.bottom());
    tab.lineTo(box.left() + 12, box.bottom());
    tab.quadTo(box.left(), box.bottom(), box.left(), box.bottom() - 12);
    tab.closeSubpath();
    QLinearGradient face(box.topLeft(), box.bottomLeft());
    face.setColorAt(0, brand::kOrange.lighter(125));
    face.setColorAt(1, brand::kOrange.darker(125));
    painter.setPen(QPen(QColor(120, 50, 0), 1.5));
    painter.setBrush(face);
    painter.drawPath(tab);
    OutlinedText(painter, box, Qt::AlignHCenter | Qt::AlignVCenter, caption,
                 MakeFont(kGothic, 22, QFont::DemiBold), QColor(255, 255, 255), QColor(110, 40, 0),
                 1.5, 1.5);
}

// A stage for a controller: a glowing plate with the caption below the pad.
void ControllerStage(QPainter& painter, const QRectF& box, const QColor& body, const QColor& accent,
                     const QString& caption, double captionSize) {
    Glow(painter, box.center(), box.width() * 0.62, WithAlpha(accent, 70));
    Panel(painter, box, 24, QColor(30, 60, 72, 210), QColor(12, 26, 34, 230),
          WithAlpha(accent, 200), 2.5);
    const double padHeight = box.height() * 0.58;
    // The pad keeps a 200:130 shape and takes the smaller of 58% of the stage height or the width
    // less 40. For the 449 by 353 Android stage that gives 315 by about 205. For the narrower 297
    // by 329 PC stage the width limit wins, giving 257 by about 167.
    const double padWidth = std::min(box.width() - 40, padHeight * 200 / 130);
    const QRectF pad(box.center().x() - padWidth / 2, box.top() + box.height() * 0.1, padWidth,
                     padWidth * 130 / 200);
    Gamepad(painter, pad, body, accent);
    // The caption band runs from 73% to 93% of the stage height, 10 pixels in from each side.
    const QRectF captionBox(box.left() + 10, box.bottom() - box.height() * 0.27, box.width() - 20,
                            box.height() * 0.2);
    const QFont font =
        FitFont(MakeFont(kGothic, captionSize, QFont::DemiBold), caption, captionBox.width() - 10);
    GradientText(painter, captionBox, Qt::AlignHCenter | Qt::AlignVCenter, caption, font,
                 QColor(255, 255, 255), accent, QColor(0, 0, 0, 220), 2.0, 2.5);
}

void CloseCross(QPainter& painter, const QRectF& box) {
    const QPointF c = box.center();
    // For the 56 by 57 close box this gives a 25-pixel radius. The gradient centre sits up and to
    // the left by 0.3 r, and the cross arms reach 0.42 r from the centre.
    const double r = std::min(box.width(), box.height()) / 2 - 3;
    painter.setPen(QPen(QColor(90, 0, 0), 2));
    QRadialGradient disc(c - QPointF(r * 0.3, r * 0.3), r * 1.3);
    disc.setColorAt(0, QColor(255, 110, 100));
    disc.setColorAt(1, QColor(180, 20, 20));
    painter.setBrush(disc);
    painter.drawEllipse(c, r, r);
    painter.setPen(QPen(QColor(255, 255, 255), r * 0.22, Qt::SolidLine, Qt::RoundCap));
    const double d = r * 0.42;
    painter.drawLine(c + QPointF(-d, -d), c + QPointF(d, d));
    painter.drawLine(c + QPointF(-d, d), c + QPointF(d, -d));
}

void HelpStrip(QPainter& painter, const QRectF& strip) {
    // A corner radius of half the height makes both ends full semicircles.
    Panel(painter, strip, strip.height() / 2, QColor(252, 248, 238), QColor(232, 226, 210),
          WithAlpha(brand::kOrange, 220), 2);
}

// A small shelf of the newest games, their title cards in miniature.
void NewGames(QPainter& painter, const QRectF& box, std::span<const QImage> titleCards) {
    Panel(painter, box, 14, QColor(20, 44, 56, 220), QColor(10, 24, 32, 230),
          WithAlpha(brand::kFern, 200), 1.5);
    OutlinedText(painter, QRectF(box.left(), box.top() + 6, box.width(), 24),
                 Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("New Update"),
                 MakeFont(kGothic, 19, QFont::DemiBold), QColor(255, 220, 160),
                 QColor(0, 0, 0, 180), 1.0, 1.5);
    const char* folders[] = {"W2K", "WinterRacing", "McStory", "Marvel"};
    // There are two columns. Each card is half the box width less the margins and gap, 155 pixels
    // here, with its height kept to the tile's aspect.
    const double w = (box.width() - 50) / 2, h = w * kTileHeight / kTileWidth;
    int slot = 0;
    const std::span<const GameArt> games = Games();
    // Cards follow the order of this folder list, not of Games(). A folder with no matching game
    // leaves no gap, and a folder matched twice takes two slots.
    for (const char* folder : folders) {
        // Both sizes bound i, so a card list shorter than Games() simply leaves the later games
        // out.
        for (std::size_t i = 0; i < games.size() && i < titleCards.size(); ++i) {
            if (std::string_view(games[i].folder) != folder) continue;
            // slot % 2 picks the column and slot / 2 the row; each step adds the card size plus a
            // 14-pixel column gap or an 8-pixel row gap.
            const QRectF at(box.left() + 18 + (slot % 2) * (w + 14),
                            box.top() + 36 + (slot / 2) * (h + 8), w, h);
            painter.drawImage(at, titleCards[i]);
            painter.setPen(QPen(QColor(255, 255, 255, 120), 1));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(at);
            ++slot;
        }
    }
}

}  // namespace

QImage PaintMenuArtwork(std::span<const QImage> titleCards) {
    QImage image = NewCanvas(kArtworkWidth, kArtworkHeight, brand::kDeep);
    QPainter painter(&image);
    PrepareSmooth(painter);
    const QRectF all(0, 0, kArtworkWidth, kArtworkHeight);
    // All the scattered parts below draw from this one generator in call order, so adding a draw
    // earlier moves every later sparkle.
    Rng rng(SeedOf("menu"));
    Background(painter, all, rng);

    TopTab(painter, kCredits, QStringLiteral("Credits"));
    TopTab(painter, kUpdate, QStringLiteral("Update"));
    // The label's name between the tabs and the close cross.
    MarkBadge(painter, QRectF(690, 36, 92, 92));
    WordMark(painter, QRectF(796, 40, 560, 86), Qt::AlignLeft | Qt::AlignVCenter, 64,
             QColor(255, 236, 190), brand::kOrange, QColor(40, 20, 0));
    OutlinedText(painter, QRectF(800, 120, 540, 30), Qt::AlignLeft | Qt::AlignVCenter,
                 QStringLiteral("Choose your platform"), MakeFont(kSans, 20, QFont::Bold, true),
                 QColor(200, 232, 220), QColor(0, 0, 0, 160), 1.0, 1.5);

    ControllerStage(painter, kAndroid, QColor(110, 196, 70), brand::kOrange,
                    QStringLiteral("Android Games"), 46);
    ControllerStage(painter, kPc, QColor(90, 100, 120), QColor(80, 170, 255),
                    QStringLiteral("PC Games"), 40);
    FanBadge(painter, kFans);
    OutlinedText(painter, QRectF(kFans.left() - 30, kFans.bottom() + 6, kFans.width() + 60, 24),
                 Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("Fan Page"),
                 MakeFont(kSans, 17, QFont::Bold), QColor(230, 240, 255), QColor(0, 0, 0, 180), 1.0,
                 1.5);
    CloseCross(painter, kClose);

    // The shelf is drawn after the stages, so it lies over the Android stage's glow, which reaches
    // past x 612.
    NewGames(painter, QRectF(612, 350, 360, 186), titleCards);

    // The program writes its help label here in dark text; keep a plain light strip under it.
    HelpStrip(painter, kHelpLabel.adjusted(-12, -6, 12, 6));
    return image;
}

QImage PaintMenuWindow() {
    QImage image = NewCanvas(1920, 1080, brand::kDeep);
    QPainter painter(&image);
    PrepareSmooth(painter);
    const QRectF all(0, 0, 1920, 1080);
    FillVertical3(painter, all, brand::kNight, brand::kDeep, QColor(2, 8, 12));
    Glow(painter, QPointF(700, 420), 900, QColor(40, 110, 100, 70));
    Rng rng(SeedOf("menu window"));
    for (int i = 0; i < 7; ++i) {
        // The fronds are rooted at y 1100, below the picture's bottom edge, and spread from x 1300
        // to just past the right edge.
        FernFrond(painter, QPointF(rng.Range(1300, 1960), 1100), rng.Range(280, 460),
                  rng.Range(95, 150), rng.Range(-0.5, 0.5), QColor(40, 110, 80, 60));
    }
    for (int i = 0; i < 120; ++i) {
        Glow(painter, QPointF(rng.Range(0, 1920), rng.Range(0, 1080)), rng.Range(2, 5),
             QColor(255, 230, 170, static_cast<int>(rng.Range(30, 110))));
    }
    // A footer band with the label's mark, below the menu artwork.
    painter.fillRect(QRectF(0, 1000, 1920, 80), QColor(0, 0, 0, 90));
    painter.setPen(QPen(WithAlpha(brand::kOrange, 160), 2));
    painter.drawLine(QPointF(0, 1000), QPointF(1920, 1000));
    MarkBadge(painter, QRectF(1760, 1010, 60, 60));
    WordMark(painter, QRectF(1400, 1010, 350, 60), Qt::AlignRight | Qt::AlignVCenter, 30,
             QColor(255, 236, 190), brand::kOrange, QColor(40, 20, 0));
    return image;
}

bool WriteMenuArt(const QDir& root, std::span<const QImage> titleCards) {
    // Both pictures are saved before the results are combined, so a failure writing the artwork
    // still lets the window picture be written.
    const bool artwork =
        SaveImage(PaintMenuArtwork(titleCards), root, QLatin1String(qf::artwork::kMenuArtwork));
    const bool window = SaveImage(PaintMenuWindow(), root, QLatin1String(qf::artwork::kMenuWindow));
    return artwork && window;
}

}  // namespace artgen
