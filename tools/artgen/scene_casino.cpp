// The casino game: a slot machine, a poker hand, a roulette wheel and a jackpot.
#include <QPainterPath>
#include <cmath>

#include "paint_kit.h"
#include "scenes.h"

namespace artgen {

namespace {

enum class Suit { kHeart, kDiamond, kSpade, kClub };

// Builds a pip of size s centred on c, in unrotated coordinates.
QPainterPath SuitPath(Suit suit, QPointF c, double s) {
    QPainterPath path;
    // With flip 1 the heart is upright, its point 0.45s below c. With flip −1 it is mirrored
    // vertically, giving a rounded base with the point upward.
    auto heart = [&](double flip) {
        QPainterPath h;
        h.moveTo(c + QPointF(0, s * 0.45 * flip));
        h.cubicTo(c + QPointF(-s * 1.0, -s * 0.15 * flip), c + QPointF(-s * 0.45, -s * 0.85 * flip),
                  c + QPointF(0, -s * 0.3 * flip));
        h.cubicTo(c + QPointF(s * 0.45, -s * 0.85 * flip), c + QPointF(s * 1.0, -s * 0.15 * flip),
                  c + QPointF(0, s * 0.45 * flip));
        return h;
    };
    switch (suit) {
        case Suit::kHeart:
            return heart(1);
        case Suit::kDiamond:
            // The diamond is 1.2s tall and 0.9s wide.
            path.addPolygon(QPolygonF{c + QPointF(0, -s * 0.6), c + QPointF(s * 0.45, 0),
                                      c + QPointF(0, s * 0.6), c + QPointF(-s * 0.45, 0)});
            path.closeSubpath();
            return path;
        case Suit::kSpade:
            // The spade is the inverted heart raised by 0.1s, plus a triangular stem. simplified()
            // merges the overlapping subpaths into one outline; under QPainterPath's default
            // odd-even fill the overlap would otherwise stay unpainted.
            path = heart(-1).translated(0, -s * 0.1);
            path.addPolygon(QPolygonF{c + QPointF(0, s * 0.1), c + QPointF(s * 0.22, s * 0.6),
                                      c + QPointF(-s * 0.22, s * 0.6)});
            return path.simplified();
        case Suit::kClub:
            // The club is three circles of radius 0.27s in a triangle, plus a stem, merged by
            // simplified() for the same reason.
            path.addEllipse(c + QPointF(0, -s * 0.3), s * 0.27, s * 0.27);
            path.addEllipse(c + QPointF(-s * 0.3, s * 0.05), s * 0.27, s * 0.27);
            path.addEllipse(c + QPointF(s * 0.3, s * 0.05), s * 0.27, s * 0.27);
            path.addPolygon(QPolygonF{c + QPointF(0, -s * 0.05), c + QPointF(s * 0.2, s * 0.6),
                                      c + QPointF(-s * 0.2, s * 0.6)});
            return path.simplified();
    }
    // Reached only for a value outside the enum.
    return path;
}

// Everything is drawn around the origin after translate and rotate, so angle turns the card about
// its centre. The face is 0.7 × height wide. save/restore leaves the painter as it was.
void Card(QPainter& painter, QPointF centre, double height, double angle, const QString& rank,
          Suit suit) {
    painter.save();
    painter.translate(centre);
    painter.rotate(angle);
    const double w = height * 0.7;
    const QRectF face(-w / 2, -height / 2, w, height);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 90));
    // The shadow is drawn first, 3 px down and right, so the face covers most of it.
    painter.drawRoundedRect(face.translated(3, 3), 6, 6);
    painter.setPen(QPen(QColor(120, 120, 120), 1));
    painter.setBrush(QColor(252, 252, 248));
    painter.drawRoundedRect(face, 6, 6);
    const bool red = suit == Suit::kHeart || suit == Suit::kDiamond;
    const QColor ink = red ? QColor(210, 20, 30) : QColor(20, 20, 24);
    painter.setPen(ink);
    painter.setFont(MakeFont(kSerif, height * 0.2, QFont::Bold));
    // The rank sits in the top-left corner in bold serif at 0.2 of the height.
    painter.drawText(QRectF(face.left() + 4, face.top() + 2, w * 0.4, height * 0.22),
                     Qt::AlignLeft | Qt::AlignTop, rank);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    // A small pip sits under the rank. A large pip of 0.3 height is centred 0.08 height below the
    // middle; at height 120 that is a 36 size, 9.6 px low.
    painter.drawPath(
        SuitPath(suit, QPointF(face.left() + w * 0.17, face.top() + height * 0.32), height * 0.09));
    painter.drawPath(SuitPath(suit, QPointF(0, height * 0.08), height * 0.3));
    painter.restore();
}

// Chips are drawn bottom up, each raised by 0.22 × radius, and a count of 0 draws nothing. At
// radius 20 with 6 chips, the top chip is 22 px above base.
void ChipStack(QPainter& painter, QPointF base, double radius, int count, const QColor& colour) {
    for (int k = 0; k < count; ++k) {
        const QPointF c = base - QPointF(0, k * radius * 0.22);
        painter.setPen(Qt::NoPen);
        // A darker ellipse 3 px taller forms each chip's rim, and the face sits 1 px above it.
        painter.setBrush(colour.darker(140));
        painter.drawEllipse(
            QRectF(c.x() - radius, c.y() - radius * 0.35, radius * 2, radius * 0.7 + 3));
        painter.setBrush(colour);
        painter.drawEllipse(
            QRectF(c.x() - radius, c.y() - radius * 0.35 - 1, radius * 2, radius * 0.7));
        // Only the top chip gets the dashed white ring.
        if (k == count - 1) {
            painter.setPen(QPen(QColor(255, 255, 255), 2, Qt::DashLine));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(QRectF(c.x() - radius * 0.8, c.y() - radius * 0.28 - 1,
                                       radius * 1.6, radius * 0.56));
        }
    }
}

// Draws 26 blurred lights in the top 60% of the shot, with radius 8 to 26 and alpha 110. Each
// light takes five rng draws. Its colour is a random blend of tint and warm gold.
void Bokeh(QPainter& painter, Shot& shot, const QColor& tint) {
    for (int i = 0; i < 26; ++i) {
        const QColor c = Mix(tint, QColor(255, 220, 120), shot.rng.Next());
        Glow(painter,
             QPointF(shot.rng.Range(0, shot.area.width()),
                     shot.rng.Range(0, shot.area.height() * 0.6)),
             shot.rng.Range(8, 26), WithAlpha(c, 110));
    }
}

// A radial gradient runs from a lighter primary at the centre to a much darker primary at 0.7 of
// the width.
void Felt(QPainter& painter, const GameArt& game, const QRectF& area) {
    QRadialGradient felt(area.center(), area.width() * 0.7);
    felt.setColorAt(0, QColor(game.primary).lighter(130));
    felt.setColorAt(1, QColor(game.primary).darker(220));
    painter.fillRect(area, felt);
}

// symbol % 4 chooses one of four symbols: the 7, cherries, the BAR plate or a star.
void ReelSymbol(QPainter& painter, const QRectF& cell, int symbol) {
    switch (symbol % 4) {
        case 0:
            OutlinedText(painter, cell, Qt::AlignCenter | Qt::AlignVCenter, QStringLiteral("7"),
                         MakeFont(kSerif, cell.height() * 0.8, QFont::Black), QColor(230, 20, 30),
                         QColor(120, 0, 0), 1.5, 0);
            break;
        case 1:  // cherries
            painter.setPen(QPen(QColor(40, 130, 40), 2));
            painter.drawLine(cell.center() + QPointF(-8, 6), cell.center() + QPointF(4, -16));
            painter.drawLine(cell.center() + QPointF(8, 8), cell.center() + QPointF(4, -16));
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(200, 10, 40));
            painter.drawEllipse(cell.center() + QPointF(-9, 10), 9, 9);
            painter.drawEllipse(cell.center() + QPointF(9, 12), 9, 9);
            break;
        case 2: {  // BAR
            painter.setPen(QPen(QColor(20, 20, 20), 1.5));
            painter.setBrush(QColor(30, 30, 36));
            const QRectF bar(cell.center().x() - cell.width() * 0.36, cell.center().y() - 11,
                             cell.width() * 0.72, 22);
            painter.drawRoundedRect(bar, 4, 4);
            // The BAR label has a zero-width outline and no shadow.
            OutlinedText(painter, bar, Qt::AlignCenter | Qt::AlignVCenter, QStringLiteral("BAR"),
                         MakeFont(kSans, 15, QFont::Black), QColor(255, 255, 255), QColor(0, 0, 0),
                         0, 0);
            break;
        }
        default: {  // star
            QPainterPath star;
            // Ten points alternate between an outer radius of 0.38 and an inner radius of 0.16 of
            // the cell height. They are 36° apart, starting straight up.
            for (int i = 0; i < 10; ++i) {
                const double r = i % 2 ? cell.height() * 0.16 : cell.height() * 0.38;
                const double a = -M_PI / 2 + i * M_PI / 5;
                const QPointF p = cell.center() + QPointF(std::cos(a) * r, std::sin(a) * r);
                if (i == 0)
                    star.moveTo(p);
                else
                    star.lineTo(p);
            }
            star.closeSubpath();
            painter.setPen(QPen(QColor(180, 120, 0), 1.5));
            painter.setBrush(QColor(255, 210, 40));
            painter.drawPath(star);
            break;
        }
    }
}

// The lever and its knob extend past body.right by up to 23 px (14 + 9), so callers leave room on
// that side.
void SlotMachine(QPainter& painter, const GameArt& game, Shot& shot, const QRectF& body) {
    Panel(painter, body, 16, QColor(game.secondary).lighter(120),
          QColor(game.secondary).darker(170), QColor(255, 210, 80), 3);
    // Lamps around the top sign.
    const QRectF sign(body.left() + 16, body.top() + 10, body.width() - 32, body.height() * 0.2);
    // The sign is the top 20% of the body, inset 16 px each side.
    Panel(painter, sign, 8, QColor(60, 10, 30), QColor(20, 0, 10), QColor(255, 210, 80), 1.5);
    // FitFont shrinks the word until it fits the sign width less 20.
    OutlinedText(painter, sign, Qt::AlignCenter | Qt::AlignVCenter, QStringLiteral("JACKPOT"),
                 FitFont(MakeFont(kSerif, sign.height() * 0.75, QFont::Black),
                         QStringLiteral("JACKPOT"), sign.width() - 20),
                 QColor(255, 220, 70), QColor(140, 40, 0), 1.5, 0);
    // Small lamps run every 14 px along the top edge.
    for (double x = body.left() + 12; x < body.right() - 8; x += 14) {
        Glow(painter, QPointF(x, body.top() + 5), 5, QColor(255, 240, 160, 230));
    }
    // Three reels.
    const double reelTop = sign.bottom() + 12, reelHeight = body.height() * 0.5;
    // 16-px margins on each side and two 8-px gaps total 48. A 150-wide body gives reels 34 px
    // wide.
    const double reelWidth = (body.width() - 48) / 3;
    for (int r = 0; r < 3; ++r) {
        const QRectF reel(body.left() + 16 + r * (reelWidth + 8), reelTop, reelWidth, reelHeight);
        QLinearGradient drum(reel.topLeft(), reel.bottomLeft());
        drum.setColorAt(0, QColor(170, 170, 170));
        drum.setColorAt(0.5, QColor(255, 255, 255));
        drum.setColorAt(1, QColor(170, 170, 170));
        painter.setPen(QPen(QColor(90, 60, 0), 2));
        painter.setBrush(drum);
        painter.drawRoundedRect(reel, 5, 5);
        // Every reel shows the 7 unless shot.number is 2. In that case each reel takes one rng
        // draw for a random symbol.
        const bool win = shot.number != 2;
        ReelSymbol(painter, reel, win ? 0 : shot.rng.Int(0, 3));
    }
    // A red payline runs through the middle of the reels.
    painter.setPen(QPen(QColor(255, 60, 60, 200), 2));
    painter.drawLine(QPointF(body.left() + 10, reelTop + reelHeight / 2),
                     QPointF(body.right() - 10, reelTop + reelHeight / 2));
    // Lever.
    painter.setPen(QPen(QColor(200, 200, 210), 5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(body.right() + 6, body.center().y()),
                     QPointF(body.right() + 14, body.top() + 24));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(220, 20, 30));
    painter.drawEllipse(QPointF(body.right() + 14, body.top() + 22), 9, 9);
    // Spin button.
    const QRectF spin(body.center().x() - 40, reelTop + reelHeight + 10, 80, 24);
    // The 80×24 spin button is centred 10 px below the reels.
    Panel(painter, spin, 12, QColor(80, 220, 80), QColor(20, 120, 30), QColor(0, 60, 0), 1.5);
    OutlinedText(painter, spin, Qt::AlignCenter | Qt::AlignVCenter, QStringLiteral("SPIN"),
                 MakeFont(kSans, 14, QFont::Black), QColor(255, 255, 255), QColor(0, 60, 0), 1, 0);
}

// scale(1, 0.5) squashes every circle into an ellipse so the wheel looks tilted. The radii below
// are in unsquashed units, so the on-screen height is half.
void Roulette(QPainter& painter, QPointF centre, double radius, Shot& shot) {
    painter.save();
    painter.translate(centre);
    painter.scale(1, 0.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 100));
    // After the squash, the shadow offset (6, 16) lands 6 px right and 8 px down.
    painter.drawEllipse(QPointF(6, 16), radius * 1.1, radius * 1.1);
    QRadialGradient wood(QPointF(0, 0), radius * 1.1);
    wood.setColorAt(0.8, QColor(120, 60, 20));
    wood.setColorAt(1, QColor(60, 30, 10));
    painter.setBrush(wood);
    painter.drawEllipse(QPointF(0, 0), radius * 1.08, radius * 1.08);
    // Pocket 0 is green, odd pockets are red and even ones black. Each spans 360/37 ≈ 9.73°.
    // drawPie takes sixteenths of a degree, so 155.7 truncates to 155, then +1 makes 156 to cover
    // the seams. shot.camera turns the wheel.
    const int pockets = 37;
    for (int k = 0; k < pockets; ++k) {
        const QColor c =
            k == 0 ? QColor(20, 140, 50) : (k % 2 ? QColor(200, 20, 30) : QColor(20, 20, 24));
        painter.setBrush(c);
        const double a0 = k * 360.0 / pockets + shot.camera * 90;
        painter.drawPie(QRectF(-radius, -radius, radius * 2, radius * 2), static_cast<int>(a0 * 16),
                        static_cast<int>(360.0 / pockets * 16) + 1);
    }
    // The cone's gradient centre is offset up and left to suggest a highlight.
    QRadialGradient cone(QPointF(-radius * 0.1, -radius * 0.1), radius * 0.7);
    cone.setColorAt(0, QColor(230, 190, 90));
    cone.setColorAt(1, QColor(120, 70, 20));
    painter.setBrush(cone);
    painter.drawEllipse(QPointF(0, 0), radius * 0.62, radius * 0.62);
    painter.setBrush(QColor(240, 220, 150));
    painter.drawEllipse(QPointF(0, 0), radius * 0.1, radius * 0.1);
    // A cross of light bars forms the turret in the middle.
    painter.setPen(QPen(QColor(240, 220, 150), 5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(-radius * 0.3, 0), QPointF(radius * 0.3, 0));
    painter.drawLine(QPointF(0, -radius * 0.3), QPointF(0, radius * 0.3));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(250, 250, 250));
    // The ball sits on the pocket ring at (0.7r, −0.5r).
    painter.drawEllipse(QPointF(radius * 0.7, -radius * 0.5), radius * 0.06, radius * 0.06);
    painter.restore();
}

}  // namespace

// Shots 1 and 4 show the slot machine, shot 2 a poker hand, and any other number the roulette
// table.
void PaintCasino(QPainter& painter, const GameArt& game, Shot& shot) {
    PrepareSmooth(painter);
    const QRectF a = shot.area;
    const Suit suits[] = {Suit::kSpade, Suit::kHeart, Suit::kClub, Suit::kDiamond};
    const QColor chipColours[] = {QColor(200, 20, 30), QColor(30, 60, 200), QColor(20, 20, 24),
                                  QColor(240, 240, 240), QColor(20, 140, 60)};
    switch (shot.number) {
        case 1:
        case 4: {
            FillVertical(painter, a, QColor(50, 8, 30), QColor(14, 2, 10));
            Bokeh(painter, shot, QColor(255, 80, 140));
            // Shot 1 centres the 150-px machine. Shot 4 places it at 60 or 340, and the BIG WIN
            // text and coins go on the opposite side.
            const double x = shot.number == 1 ? a.width() / 2 - 75 : (shot.mirrored ? 340 : 60);
            SlotMachine(painter, game, shot, QRectF(x, 14, 150, 205));
            if (shot.number == 4) {
                OutlinedText(painter, QRectF(shot.mirrored ? 40 : 250, 50, 260, 60),
                             Qt::AlignCenter | Qt::AlignVCenter, QStringLiteral("BIG WIN!"),
                             MakeFont(kSerif, 48, QFont::Black, true), QColor(255, 220, 60),
                             QColor(150, 40, 0), 3, 3);
                // The 30 coins have random heights of 3 to 8 px, so they read as tilted discs.
                for (int i = 0; i < 30; ++i) {
                    const QPointF c(
                        shot.rng.Range(shot.mirrored ? 20 : 230, shot.mirrored ? 320 : 540),
                        shot.rng.Range(110, 220));
                    painter.setPen(QPen(QColor(150, 100, 10), 1));
                    painter.setBrush(QColor(250, 205, 50));
                    painter.drawEllipse(c, 8, shot.rng.Range(3, 8));
                }
            } else {
                ChipStack(painter, QPointF(100, 200), 20, 6, chipColours[0]);
                ChipStack(painter, QPointF(450, 205), 20, 8, chipColours[1]);
                ChipStack(painter, QPointF(490, 190), 18, 4, chipColours[2]);
            }
            break;
        }
        case 2: {
            Felt(painter, game, a);
            const QString ranks[] = {QStringLiteral("A"), QStringLiteral("K"), QStringLiteral("Q"),
                                     QStringLiteral("J"), QStringLiteral("10")};
            // Five cards stand 60 px apart, fanned from −16° to 16°. The outer cards sit 12 px
            // lower and the next ones 6 px lower. All five share a suit: hearts when mirrored,
            // spades otherwise.
            for (int i = 0; i < 5; ++i) {
                Card(painter, QPointF(a.width() / 2 - 120 + i * 60, 110 + std::abs(i - 2) * 6), 120,
                     (i - 2) * 8.0, ranks[i], suits[shot.mirrored ? 1 : 0]);
            }
            // Stacks 0 to 2 land at x 30–120. Stacks 3 and 4 are shifted 400 px to x 430–520,
            // leaving the cards clear.
            for (int i = 0; i < 5; ++i) {
                ChipStack(
                    painter,
                    QPointF(shot.rng.Range(30, 120) + (i > 2 ? 400 : 0), shot.rng.Range(150, 215)),
                    17, shot.rng.Int(2, 7), chipColours[shot.rng.Int(0, 4)]);
            }
            // The caption is right-aligned within the right half of the shot, 14 px from its edge.
            OutlinedText(painter, QRectF(a.width() / 2, 190, a.width() / 2 - 14, 36),
                         Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("ROYAL FLUSH"),
                         MakeFont(kSerif, 24, QFont::Black), QColor(255, 220, 70),
                         QColor(60, 20, 0), 2, 2);
            break;
        }
        default: {
            Felt(painter, game, a);
            // The wheel, the two cards and the chip stack all swap sides when the shot is
            // mirrored.
            Roulette(painter, QPointF(shot.mirrored ? 380 : 180, 125), 130, shot);
            Card(painter, QPointF(shot.mirrored ? 110 : 450, 110), 100, -10, QStringLiteral("A"),
                 suits[1]);
            Card(painter, QPointF(shot.mirrored ? 150 : 490, 118), 100, 8, QStringLiteral("K"),
                 suits[2]);
            ChipStack(painter, QPointF(shot.mirrored ? 60 : 500, 210), 18, 7, chipColours[3]);
            break;
        }
    }
}

}  // namespace artgen
