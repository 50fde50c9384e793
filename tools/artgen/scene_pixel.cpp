// Retro games in pixel art: a turn-based battle, a village seen from above and a side-scrolling
// brawler. The scene is drawn at a quarter of the size and enlarged without smoothing, so every
// pixel shows as a crisp block.
#include <QPainterPath>
#include <array>
#include <cmath>
#include <string_view>

#include "paint_kit.h"
#include "scenes.h"

namespace artgen {

namespace {

// Each pixel of the small image becomes a kPixel by kPixel block on output; PaintPixelQuest
// divides the area by this and adds one, so a 1280-wide area gives 321 small columns, drawn 1284
// wide.
constexpr int kPixel = 4;

enum class PixelMode { kBattle, kVillage, kBrawler };

// Matches the folder name exactly; any other folder, including an empty one, falls through to the
// battle scene. PaintPixelQuest calls this twice, once to pick the painter and once to decide on
// the menu overlay.
PixelMode ModeOf(const GameArt& game) {
    const std::string_view folder(game.folder);
    if (folder == "Dungeon") return PixelMode::kVillage;
    if (folder == "Tavrel") return PixelMode::kBrawler;
    return PixelMode::kBattle;
}

// A sprite as rows of palette keys; '.' is transparent.
using Sprite = std::span<const std::string_view>;

// 8 columns by 12 rows at scale 1; the 'h' hair and 'b' body keys take their colours from the
// game, so the hero changes colour with each game's palette.
constexpr std::array<std::string_view, 12> kHero = {
    "..hhhh..", ".hhhhhh.", ".hssssh.", ".hsesse.", "..ssss..", ".bbbbbb.",
    "sbbbbbbs", "sbbyybbs", ".bbbbbb.", ".pp..pp.", ".pp..pp.", ".kk..kk.",
};
// The 'w' and 'k' pairs on the fourth row are the eyes, so the slime reads as facing the viewer
// whether or not Blit flips it.
constexpr std::array<std::string_view, 7> kSlime = {
    "...gg...", "..gggg..", ".gggggg.", "gwkggwkg", "gggggggg", "gggggggg", ".gggggg.",
};
constexpr std::array<std::string_view, 10> kTree = {
    "..llll..", ".llllll.", "llllllll", "lLllllLl", "llllllll",
    ".llLlll.", "..llll..", "...tt...", "...tt...", "..tttt..",
};
// 12 columns wide, 10 rows tall: roof 'r', walls 'w', window 'a' and door 'd'; Village relies on
// this height when it places houses beside the road.
constexpr std::array<std::string_view, 10> kHouse = {
    "....rrrr....", "...rrrrrr...", "..rrrrrrrr..", ".rrrrrrrrrr.", "rrrrrrrrrrrr",
    ".wwwwwwwwww.", ".wwaawwddww.", ".wwaawwddww.", ".wwwwwwddww.", ".wwwwwwddww.",
};
// The last two rows are all transparent, so the bat takes 9 rows but only its top 7 are drawn.
constexpr std::array<std::string_view, 9> kBat = {
    "k.......k", "kk.....kk", "kkk.v.kkk", "kkkkvkkkk", ".kkvvvkk.",
    "..kv.vk..", "...k.k...", ".........", ".........",
};
constexpr std::array<std::string_view, 4> kCoin = {".yy.", "yYyy", "yyyy", ".yy."};

// Maps one sprite key to a colour; only 'h' and 'b' depend on the game, and any key not listed
// gets a default-constructed QColor.
QColor KeyColour(char key, const GameArt& game) {
    switch (key) {
        case 'h':
            return QColor(game.secondary).darker(120);
        case 's':
            return QColor(240, 190, 150);
        case 'e':
            return QColor(20, 20, 40);
        case 'b':
            return QColor(game.primary);
        case 'y':
            return QColor(250, 210, 60);
        case 'Y':
            return QColor(255, 250, 200);
        case 'p':
            return QColor(60, 60, 110);
        case 'k':
            return QColor(30, 24, 30);
        case 'g':
            return QColor(80, 200, 90);
        case 'w':
            return QColor(250, 250, 250);
        case 'l':
            return QColor(60, 150, 60);
        case 'L':
            return QColor(110, 200, 90);
        case 't':
            return QColor(120, 80, 40);
        case 'r':
            return QColor(200, 70, 50);
        case 'a':
            return QColor(120, 190, 240);
        case 'd':
            return QColor(110, 70, 40);
        case 'v':
            return QColor(160, 60, 200);
        default:
            return QColor();
    }
}

// Draws a sprite one key at a time as a scale-by-scale square at (x + col*scale, y + row*scale).
// With flip, each row is read from its end, mirroring the sprite within its own width. For
// example, scale 3 at (10, 24) puts column 2 of row 1 at (16, 27).
void Blit(QPainter& painter, Sprite sprite, int x, int y, const GameArt& game, bool flip = false,
          int scale = 1) {
    for (std::size_t row = 0; row < sprite.size(); ++row) {
        const std::string_view line = sprite[row];
        for (std::size_t col = 0; col < line.size(); ++col) {
            const char key = flip ? line[line.size() - 1 - col] : line[col];
            // Transparent keys are skipped, so whatever was drawn underneath shows through.
            if (key == '.') continue;
            painter.fillRect(x + static_cast<int>(col) * scale, y + static_cast<int>(row) * scale,
                             scale, scale, KeyColour(key, game));
        }
    }
}

// A blue menu box with a white outline; the adjusted rectangle keeps the one-pixel pen inside box.
void Window(QPainter& painter, const QRect& box) {
    painter.fillRect(box, QColor(20, 30, 120));
    painter.setPen(QColor(250, 250, 250));
    painter.drawRect(box.adjusted(1, 1, -2, -2));
}

// All coordinates here are in small-image pixels, so the scene is built around a field edge at row
// 34.
void Battle(QPainter& painter, const GameArt& game, Shot& shot, int w, int h) {
    // Sky bands and a field, as old consoles drew them.
    const QColor bands[] = {QColor(40, 60, 140), QColor(60, 90, 170), QColor(90, 130, 200),
                            QColor(130, 170, 220)};
    // Four 6-row bands cover rows 0 to 23, and the hills that follow start around row 24.
    for (int i = 0; i < 4; ++i) painter.fillRect(0, i * 6, w, 6, Lit(bands[i], shot.time));
    for (int x = 0; x < w; x += 2) {
        // The hill top swings between rows 20 and 28 with x and camera; the height 38 - hill
        // always reaches row 38, past the field top at 34, so no sky shows between hills and
        // field. At x 0 with camera 0 the hill spans rows 24 to 38.
        const int hill = 24 + static_cast<int>(4 * std::sin(x * 0.15 + shot.camera * 6));
        painter.fillRect(x, hill, 2, 34 - hill + 4, Lit(QColor(70, 120, 80), shot.time));
    }
    painter.fillRect(0, 34, w, h - 34, Lit(QColor(90, 160, 70), shot.time));
    for (int i = 0; i < 40; ++i) {
        painter.fillRect(shot.rng.Int(0, w), shot.rng.Int(36, h), 2, 1,
                         Lit(QColor(60, 130, 50), shot.time));
    }
    // The party on the right, monsters on the left, as in the classic battle screens.
    for (int i = 0; i < 2; ++i) Blit(painter, kHero, w - 44 + i * 12, 8 + i * 16, game, true, 2);
    // Shot 2 shows two monsters and every other shot shows three.
    const int monsters = shot.number == 2 ? 2 : 3;
    for (int i = 0; i < monsters; ++i) {
        // Even monsters are slimes on the ground and odd ones are bats at row 4; with three
        // monsters the slimes sit at x 10 and 46 and the bat at 32.
        if (i % 2 == 0)
            Blit(painter, kSlime, 10 + i * 18, 24 + i * 4, game, false, 3);
        else
            Blit(painter, kBat, 24 + i * 8, 4, game, false, 3);
    }
    if (shot.number >= 3) {  // a spell flies
        for (int i = 0; i < 12; ++i) {
            // Twelve 3-pixel sparks trail leftward from w-50 in 4-pixel steps, alternating two
            // yellows and bobbing up to 2 rows with sin(i).
            painter.fillRect(w - 50 - i * 4, 26 + static_cast<int>(std::sin(i) * 2), 3, 3,
                             i % 2 ? QColor(255, 240, 120) : QColor(255, 160, 40));
        }
    }
    // PaintPixelQuest places the command text from this same rectangle (w-46, h-18), so the two
    // must move together.
    Window(painter, QRect(w - 46, h - 18, 44, 17));
}

void Village(QPainter& painter, const GameArt& game, Shot& shot, int w, int h) {
    for (int y = 0; y < h; y += 4) {
        for (int x = 0; x < w; x += 4) {
            // Dividing x+y by the tile size and taking parity alternates the two greens like a
            // checkerboard.
            const bool dark = ((x + y) / 4) % 2 == 0;
            painter.fillRect(x, y, 4, 4,
                             Lit(dark ? QColor(110, 180, 80) : QColor(120, 190, 86), shot.time));
        }
    }
    // Dirt roads crossing.
    const int roadY = 26 + static_cast<int>(shot.camera * 8), roadX = shot.mirrored ? 90 : 44;
    painter.fillRect(0, roadY, w, 6, Lit(QColor(200, 170, 110), shot.time));
    painter.fillRect(roadX, 0, 6, h, Lit(QColor(200, 170, 110), shot.time));
    // A pond.
    painter.setBrush(Lit(QColor(60, 130, 220), shot.time));
    painter.setPen(Lit(QColor(230, 230, 200), shot.time));
    // The pond goes on the side away from the vertical road; the brush and pen set for it don't
    // touch the sprites, because Blit only uses fillRect.
    painter.drawEllipse(QRect(shot.mirrored ? 10 : 108, 38, 22, 12));
    for (int i = 0; i < 7; ++i) {
        // Houses alternate above and below the horizontal road: at roadY-11 a 10-row house ends
        // one row above it, and at roadY+8 it starts two rows below its 6-row width.
        const int x = shot.rng.Int(0, w - 12), y = i % 2 ? roadY - 11 : roadY + 8;
        // Houses too close to the vertical road are dropped, so fewer than seven may appear,
        // though each still uses a random x.
        if (std::abs(x - roadX) < 14) continue;
        Blit(painter, kHouse, x, y, game);
    }
    for (int i = 0; i < 10; ++i) {
        const int x = shot.rng.Int(0, w - 8), y = shot.rng.Int(0, h - 10);
        // Trees landing near either road are skipped; the test uses the tree's top-left corner
        // only.
        if (std::abs(y - roadY) < 12 || std::abs(x - roadX) < 10) continue;
        Blit(painter, kTree, x, y, game);
    }
    for (int i = 0; i < 5; ++i) {
        // Five heroes walk down the vertical road 10 rows apart, every other one shifted 3 pixels
        // and flipped.
        Blit(painter, kHero, roadX - 1 + (i % 2) * 3, 4 + i * 10, game, i % 2 == 1);
    }
    // The cave that gives the village its adventurers.
    painter.fillRect(w - 26, 2, 22, 14, QColor(110, 100, 90));
    painter.fillRect(w - 20, 8, 10, 8, QColor(20, 16, 16));
}

void Brawler(QPainter& painter, const GameArt& game, Shot& shot, int w, int h) {
    const SkyColours sky = SkyFor(shot.time);
    for (int y = 0; y < h; ++y) {
        // One row per line, blending from the sky top at row 0 towards the horizon colour at the
        // bottom.
        painter.fillRect(0, y, w, 1, Mix(sky.top, sky.horizon, y / static_cast<double>(h)));
    }
    // Parallax mountains and town.
    for (int x = 0; x < w; ++x) {
        // Two sine waves give a ragged ridge roughly between rows 8 and 32; only the slower one
        // moves with the camera.
        const int m = 20 + static_cast<int>(8 * std::sin(x * 0.07 + shot.camera * 3) +
                                            4 * std::sin(x * 0.19));
        painter.fillRect(x, m, 1, h - m, Lit(QColor(90, 100, 150), shot.time));
    }
    // Buildings every 10 columns are 9 wide, leaving a 1-pixel gap. Their windows skip Lit, so
    // they stay bright at night.
    for (int x = 0; x < w; x += 10) {
        const int top = 30 + shot.rng.Int(0, 8);
        painter.fillRect(x, top, 9, h - top, Lit(QColor(game.secondary), shot.time));
        painter.fillRect(x + 2, top + 3, 2, 2, QColor(255, 220, 120));
        painter.fillRect(x + 6, top + 7, 2, 2, QColor(255, 220, 120));
    }
    // The street starts at row 46, with a lighter kerb of 7-pixel slabs every 8 columns.
    painter.fillRect(0, 46, w, h - 46, Lit(QColor(150, 110, 70), shot.time));
    for (int x = 0; x < w; x += 8)
        painter.fillRect(x, 46, 7, 2, Lit(QColor(190, 150, 100), shot.time));
    // The hero punching a row of enemies away.
    const int heroX = shot.mirrored ? w - 46 : 36;
    Blit(painter, kHero, heroX, 26, game, shot.mirrored, 2);
    const int dir = shot.mirrored ? -1 : 1;
    // A skin-coloured fist just past the hero's 16-pixel body on the side he faces: 16 to the
    // right, or 4 to the left when mirrored.
    painter.fillRect(heroX + (shot.mirrored ? -4 : 16), 38, 5, 4, KeyColour('s', game));
    for (int i = 0; i < 3; ++i) {
        // Slimes at 30, 48 and 66 pixels ahead in the facing direction; the first is lifted 8 rows
        // as if just struck.
        const int x = heroX + dir * (30 + i * 18);
        Blit(painter, kSlime, x, 36 - (i == 0 ? 8 : 0), game, false, 2);
    }
    for (int i = 0; i < 6; ++i) {
        Blit(painter, kCoin, heroX + dir * (20 + i * 6), 14 + (i % 2) * 3, game);
    }
    // "POW" burst.
    const int bx = heroX + dir * 24;
    painter.fillRect(bx - 3, 30, 7, 7, QColor(255, 240, 120));
    painter.fillRect(bx - 5, 32, 11, 3, QColor(255, 240, 120));
    painter.fillRect(bx - 1, 28, 3, 11, QColor(255, 240, 120));
}

}  // namespace

// Renders the chosen scene into a small image, then stretches it over the painter so each pixel
// becomes a block. The inner scope ends the QPainter on small before the image is drawn.
void PaintPixelQuest(QPainter& painter, const GameArt& game, Shot& shot) {
    const int w = static_cast<int>(shot.area.width()) / kPixel + 1;
    const int h = static_cast<int>(shot.area.height()) / kPixel + 1;
    QImage small(w, h, QImage::Format_RGB32);
    // Any pixel a scene leaves uncovered stays black.
    small.fill(Qt::black);
    {
        QPainter pixels(&small);
        pixels.setRenderHint(QPainter::Antialiasing, false);
        switch (ModeOf(game)) {
            case PixelMode::kBattle:
                Battle(pixels, game, shot, w, h);
                break;
            case PixelMode::kVillage:
                Village(pixels, game, shot, w, h);
                break;
            case PixelMode::kBrawler:
                Brawler(pixels, game, shot, w, h);
                break;
        }
    }
    painter.save();
    // With smooth transforms off, the scaling repeats pixels instead of blending them; save and
    // restore return the caller's hints afterwards.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // The target is w*kPixel by h*kPixel from the origin; the plus one in w and h makes it reach
    // at least the area's full size.
    painter.drawImage(QRectF(0, 0, w * kPixel, h * kPixel), small);
    painter.restore();
    // The menu text is drawn on the full-size painter after scaling, so its letters stay sharp
    // rather than becoming blocks.
    if (ModeOf(game) == PixelMode::kBattle) {
        // The command menu, in the crisp type of old consoles.
        const QRectF menu((w - 46) * kPixel + 8, (h - 18) * kPixel + 6, 160, 60);
        const QFont font = MakeFont(kDejaVu, 12, QFont::Bold);
        const char* commands[] = {"FIGHT", "MAGIC", "ITEM", "RUN"};
        // A 2 by 2 grid: i%2 picks the column, 80 apart, and i/2 picks the row, 24 apart, giving
        // FIGHT MAGIC over ITEM RUN.
        for (int i = 0; i < 4; ++i) {
            OutlinedText(painter,
                         QRectF(menu.left() + (i % 2) * 80 + 12, menu.top() + (i / 2) * 24, 70, 22),
                         Qt::AlignLeft | Qt::AlignVCenter, QString::fromLatin1(commands[i]), font,
                         QColor(255, 255, 255), QColor(0, 0, 0), 0, 0);
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255));
        // Odd shot numbers put the pointer on the FIGHT row and even ones on the ITEM row, always
        // in the left column; 11 centres the arrow in the 22-high text row.
        const double arrowY = menu.top() + 11 + ((shot.number - 1) % 2) * 24;
        painter.drawPolygon(QPolygonF{QPointF(menu.left() + 2, arrowY - 5),
                                      QPointF(menu.left() + 9, arrowY),
                                      QPointF(menu.left() + 2, arrowY + 5)});
    }
}

}  // namespace artgen
