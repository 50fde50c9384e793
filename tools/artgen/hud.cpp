/*
 * Paints the heads-up display layer over a gameplay screenshot, with one layout per Hud value.
 * PaintHud picks the layout from the game and passes on the shot's size. The layouts are built
 * from shared pieces (outlined labels, framed bars, coins and hearts) and take their scores,
 * timers and meter levels from shot.rng. All drawing uses coordinates from (0, 0) to the shot
 * area's width and height.
 */
#include "hud.h"

#include <QPainterPath>
#include <cmath>

#include "paint_kit.h"

namespace artgen {

namespace {

const QColor kHudText(250, 250, 250);
const QColor kHudShadow(0, 0, 0, 200);

// Every HUD label is bold sans with the same dark translucent outline, so it stays readable over
// any scene colours.
void HudText(QPainter& painter, const QRectF& box, int flags, const QString& text, double size,
             const QColor& colour = kHudText) {
    OutlinedText(painter, box, flags, text, MakeFont(kSans, size, QFont::Bold), colour, kHudShadow,
                 1.6, 1.0);
}

// fill is the share of the inner width to colour, from 0 to 1; callers ask shot.rng.Range for
// values between 0.1 and 1.0. With fromRight the coloured part keeps to the right edge, so the
// empty part grows from the left. For example, a 104 px box at fill 0.5 colours 50 of its 100
// inner pixels.
void Bar(QPainter& painter, const QRectF& box, double fill, const QColor& colour,
         bool fromRight = false) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(QColor(0, 0, 0, 200), 1.5));
    painter.setBrush(QColor(20, 20, 24, 200));
    painter.drawRoundedRect(box, 3, 3);
    QRectF inner = box.adjusted(2, 2, -2, -2);
    const double width = inner.width() * fill;
    if (fromRight)
        inner.setLeft(inner.right() - width);
    else
        inner.setWidth(width);
    QLinearGradient shade(inner.topLeft(), inner.bottomLeft());
    shade.setColorAt(0, colour.lighter(140));
    shade.setColorAt(1, colour.darker(120));
    painter.setPen(Qt::NoPen);
    painter.setBrush(shade);
    painter.drawRoundedRect(inner, 2, 2);
    painter.restore();
}

void Coin(QPainter& painter, QPointF at, double r) {
    painter.setPen(QPen(QColor(150, 100, 10), 1));
    QRadialGradient gold(at - QPointF(r * 0.3, r * 0.3), r * 1.2);
    gold.setColorAt(0, QColor(255, 244, 160));
    gold.setColorAt(1, QColor(230, 160, 20));
    painter.setBrush(gold);
    painter.drawEllipse(at, r, r);
}

// Two mirrored cubic curves run from the bottom tip to the top notch and back. With size 8 the tip
// is 2.8 px below at and the notch 2 px above it.
void Heart(QPainter& painter, QPointF at, double size, const QColor& colour) {
    QPainterPath heart;
    heart.moveTo(at + QPointF(0, size * 0.35));
    heart.cubicTo(at + QPointF(-size * 0.9, -size * 0.2), at + QPointF(-size * 0.35, -size * 0.8),
                  at + QPointF(0, -size * 0.25));
    heart.cubicTo(at + QPointF(size * 0.35, -size * 0.8), at + QPointF(size * 0.9, -size * 0.2),
                  at + QPointF(0, size * 0.35));
    painter.setPen(QPen(QColor(0, 0, 0, 180), 1));
    painter.setBrush(colour);
    painter.drawPath(heart);
}

void RacingHud(QPainter& painter, Shot& shot, double w, double h) {
    const int position = shot.rng.Int(1, 6);
    HudText(painter, QRectF(10, 6, 120, 24), Qt::AlignLeft,
            QStringLiteral("POS %1/8").arg(position), 18);
    HudText(painter, QRectF(10, 28, 120, 18), Qt::AlignLeft,
            QStringLiteral("LAP %1/3").arg(shot.rng.Int(1, 3)), 12);
    // Seconds and hundredths start at 10, so both always print two digits without padding; the
    // minutes get a literal leading 0.
    HudText(painter, QRectF(w - 130, 6, 120, 24), Qt::AlignRight,
            QStringLiteral("0%1:%2.%3")
                .arg(shot.rng.Int(0, 3))
                .arg(shot.rng.Int(10, 59))
                .arg(shot.rng.Int(10, 99)),
            16);
    // Speedometer.
    const QPointF centre(w - 48, h - 40);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(10, 12, 18, 170));
    painter.drawEllipse(centre, 34, 34);
    painter.setPen(QPen(QColor(255, 255, 255, 120), 3, Qt::SolidLine, Qt::FlatCap));
    const QRectF dial(centre.x() - 28, centre.y() - 28, 56, 56);
    // Qt arcs are in sixteenths of a degree, counted anticlockwise from three o'clock. The grey
    // track runs 270 degrees from -45, which leaves the gap at the bottom.
    painter.drawArc(dial, -45 * 16, 270 * 16);
    const double speed = shot.rng.Range(0.45, 0.95);
    painter.setPen(QPen(QColor(255, 80, 40), 4, Qt::SolidLine, Qt::FlatCap));
    // The red arc starts at the track's left end, 225 degrees, and runs clockwise over speed times
    // 270 degrees; at speed 0.5 it ends straight up at 90 degrees.
    painter.drawArc(dial, 225 * 16, static_cast<int>(-270 * speed * 16));
    // The needle points at the end of the red arc. y is negated because screen y grows downward,
    // so speed 0.5 gives 90 degrees and a needle tip at (0, -24) from the centre.
    const double angle = (225 - 270 * speed) * M_PI / 180;
    painter.setPen(QPen(QColor(255, 240, 220), 2, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(centre, centre + QPointF(std::cos(angle) * 24, -std::sin(angle) * 24));
    // The readout scales speed by 280, so the range 0.45 to 0.95 prints 126 to 266.
    HudText(painter, QRectF(centre.x() - 30, centre.y() + 4, 60, 20), Qt::AlignHCenter,
            QString::number(static_cast<int>(speed * 280)), 13);
}

void FightingHud(QPainter& painter, Shot& shot, double w) {
    // The two health bars leave 34 px on each side of the centre for the timer disc of radius 17.
    // Player one's bar fills from its right end, so both coloured parts start at the timer.
    Bar(painter, QRectF(12, 10, w / 2 - 46, 14), shot.rng.Range(0.3, 1.0), QColor(240, 200, 30),
        true);
    Bar(painter, QRectF(w / 2 + 34, 10, w / 2 - 46, 14), shot.rng.Range(0.2, 0.9),
        QColor(240, 200, 30));
    painter.setPen(QPen(QColor(0, 0, 0, 200), 1.5));
    painter.setBrush(QColor(30, 30, 40, 220));
    painter.drawEllipse(QPointF(w / 2, 18), 17, 17);
    HudText(painter, QRectF(w / 2 - 20, 6, 40, 24), Qt::AlignHCenter | Qt::AlignVCenter,
            QString::number(shot.rng.Int(12, 99)), 16);
    HudText(painter, QRectF(12, 26, 100, 16), Qt::AlignLeft, QStringLiteral("P1"), 11);
    HudText(painter, QRectF(w - 112, 26, 100, 16), Qt::AlignRight, QStringLiteral("CPU"), 11);
    if (shot.number == 2) {
        OutlinedText(painter, QRectF(0, 86, w, 50), Qt::AlignHCenter | Qt::AlignVCenter,
                     QStringLiteral("ROUND %1").arg(shot.rng.Int(1, 3)),
                     MakeFont(kGothic, 34, QFont::Bold, true), QColor(255, 220, 60),
                     QColor(120, 20, 0), 2.5, 3);
    }
}

void BuildingHud(QPainter& painter, Shot& shot, double w) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(20, 16, 12, 150));
    // One dark panel, 300 px wide, holds three counters: a coin, a brown block and a purple oval,
    // each followed by its amount.
    painter.drawRoundedRect(QRectF(6, 6, 300, 24), 6, 6);
    Coin(painter, QPointF(20, 18), 7);
    HudText(painter, QRectF(30, 8, 80, 20), Qt::AlignLeft | Qt::AlignVCenter,
            QString::number(shot.rng.Int(1200, 98000)), 13, QColor(255, 230, 120));
    painter.setPen(QPen(QColor(60, 30, 10), 1));
    painter.setBrush(QColor(170, 110, 60));
    painter.drawRoundedRect(QRectF(110, 12, 14, 12), 3, 3);
    HudText(painter, QRectF(128, 8, 70, 20), Qt::AlignLeft | Qt::AlignVCenter,
            QString::number(shot.rng.Int(300, 9000)), 13);
    painter.setBrush(QColor(160, 80, 220));
    painter.drawEllipse(QPointF(210, 18), 6, 7);
    HudText(painter, QRectF(220, 8, 80, 20), Qt::AlignLeft | Qt::AlignVCenter,
            QString::number(shot.rng.Int(100, 5000)), 13, QColor(230, 190, 255));
    // Level badge at the top right.
    painter.setPen(QPen(QColor(0, 0, 0, 160), 1.5));
    painter.setBrush(QColor(60, 130, 220));
    painter.drawEllipse(QPointF(w - 24, 20), 14, 14);
    HudText(painter, QRectF(w - 40, 8, 32, 24), Qt::AlignHCenter | Qt::AlignVCenter,
            QString::number(shot.rng.Int(3, 40)), 13);
}

void CasinoHud(QPainter& painter, Shot& shot, double w) {
    painter.setPen(QPen(QColor(255, 210, 80), 1.5));
    painter.setBrush(QColor(40, 10, 30, 200));
    // The balance pill is centred on the width. The English locale groups digits with commas, so
    // 1234567 prints as 1,234,567.
    painter.drawRoundedRect(QRectF(w / 2 - 95, 5, 190, 24), 12, 12);
    Coin(painter, QPointF(w / 2 - 80, 17), 8);
    HudText(painter, QRectF(w / 2 - 68, 6, 160, 22), Qt::AlignLeft | Qt::AlignVCenter,
            QLocale(QLocale::English).toString(shot.rng.Int(20000, 9000000)), 15,
            QColor(255, 230, 120));
}

void AdventureHud(QPainter& painter, const GameArt& game, Shot& shot, double w, double h) {
    painter.setPen(QPen(QColor(255, 230, 160), 2));
    painter.setBrush(QColor(game.secondary));
    painter.drawEllipse(QPointF(24, 24), 16, 16);
    HudText(painter, QRectF(8, 12, 32, 24), Qt::AlignHCenter | Qt::AlignVCenter,
            QStringLiteral("%1").arg(shot.rng.Int(5, 60)), 13);
    Bar(painter, QRectF(44, 10, 120, 11), shot.rng.Range(0.4, 1.0), QColor(220, 50, 50));
    Bar(painter, QRectF(44, 23, 96, 9), shot.rng.Range(0.3, 1.0), QColor(60, 120, 240));
    // Skill buttons at the bottom right; the turn-based battles have their menu there instead.
    if (game.scene == Scene::kPixelQuest) return;
    for (int i = 0; i < 3; ++i) {
        // Three skill buttons run from right to left, 36 px apart. The first is larger, radius 19
        // instead of 14, and raised 6 px, so for i = 0 it sits at (w - 26, h - 32).
        const QPointF at(w - 26 - i * 36, h - 26 - (i == 0 ? 6 : 0));
        const double r = i == 0 ? 19 : 14;
        painter.setPen(QPen(QColor(255, 255, 255, 160), 1.5));
        painter.setBrush(WithAlpha(QColor(game.primary).darker(140), 190));
        painter.drawEllipse(at, r, r);
        painter.setPen(QPen(QColor(game.accent), 2));
        painter.drawLine(at + QPointF(-r * 0.4, r * 0.4), at + QPointF(r * 0.4, -r * 0.4));
    }
}

void ArcadeHud(QPainter& painter, const GameArt& game, Shot& shot, double w) {
    // The score is zero-padded to six digits, so 1234 shows as SCORE 001234.
    HudText(painter, QRectF(10, 6, 200, 22), Qt::AlignLeft,
            QStringLiteral("SCORE %1").arg(shot.rng.Int(1000, 99999), 6, 10, QLatin1Char('0')), 15);
    const int lives = shot.rng.Int(1, 3);
    // Three heart slots always show: the first 'lives' of them are red and the rest grey, at x 18,
    // 36 and 54.
    for (int i = 0; i < 3; ++i) {
        Heart(painter, QPointF(18 + i * 18, 38), 8,
              i < lives ? QColor(230, 40, 60) : QColor(60, 60, 60, 180));
    }
    if (game.scene == Scene::kNeonDash) {
        Bar(painter, QRectF(w / 2 - 100, 8, 200, 10), shot.rng.Range(0.1, 0.9),
            QColor(90, 255, 120));
    }
    // Pause button.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 120));
    painter.drawEllipse(QPointF(w - 22, 20), 13, 13);
    painter.setBrush(QColor(255, 255, 255, 220));
    painter.drawRect(QRectF(w - 27, 13, 3.5, 14));
    painter.drawRect(QRectF(w - 20.5, 13, 3.5, 14));
}

}  // namespace

// save and restore keep PrepareSmooth's render hints and every pen and brush set by the layouts
// inside this call.
void PaintHud(QPainter& painter, const GameArt& game, Shot& shot) {
    painter.save();
    PrepareSmooth(painter);
    const double w = shot.area.width(), h = shot.area.height();
    switch (game.hud) {
        case Hud::kRacing:
            RacingHud(painter, shot, w, h);
            break;
        case Hud::kFighting:
            FightingHud(painter, shot, w);
            break;
        case Hud::kBuilding:
            BuildingHud(painter, shot, w);
            break;
        case Hud::kCasino:
            CasinoHud(painter, shot, w);
            break;
        case Hud::kAdventure:
            AdventureHud(painter, game, shot, w, h);
            break;
        case Hud::kArcade:
            ArcadeHud(painter, game, shot, w);
            break;
    }
    painter.restore();
}

}  // namespace artgen
