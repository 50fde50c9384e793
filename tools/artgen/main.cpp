// Lays out the program folder: its artwork and the empty folders the program writes into;
// with a second folder, also the desktop's icons of the program (an icon theme tree).
// Every picture is drawn here from shapes, gradients and text, the same bytes on every run.
#include <QDir>
#include <QGuiApplication>
#include <cstdio>
#include <vector>

#include "gif_art.h"
#include "icon_art.h"
#include "menu_art.h"
#include "page_art.h"
#include "startup_art.h"
#include "tile_art.h"

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: artgen <program folder> [<hicolor icon folder>]\n");
        return 2;
    }
    QDir root(QString::fromLocal8Bit(argv[1]));
    for (const char* folder : {"Gif", "Image", "File Download", "Update", "Artwork"}) {
        if (!root.mkpath(QString::fromLatin1(folder))) {
            std::fprintf(stderr, "artgen: cannot create %s\n", folder);
            return 1;
        }
    }
    bool ok = true;
    ok = artgen::WriteStartup(root) && ok;
    const std::vector<QImage> titleCards = artgen::PaintTitleCards();
    ok = artgen::WriteMenuArt(root, titleCards) && ok;
    ok = artgen::WritePageArt(root, titleCards) && ok;
    ok = artgen::WriteProgramIcon(root) && ok;
    ok = artgen::WriteTileShots(root, titleCards) && ok;
    ok = artgen::WriteStartupGif(root) && ok;
    if (argc > 2) ok = artgen::WriteDesktopIcons(QDir(QString::fromLocal8Bit(argv[2]))) && ok;
    return ok ? 0 : 1;
}
