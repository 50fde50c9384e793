// Lays out the program folder: its artwork and the empty folders the program writes into.
#include <QDir>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: artgen <program folder>\n");
        return 2;
    }
    QDir root(QString::fromLocal8Bit(argv[1]));
    for (const char* folder : {"Gif", "Image", "File Download", "Update"}) {
        if (!root.mkpath(QString::fromLatin1(folder))) {
            std::fprintf(stderr, "artgen: cannot create %s\n", folder);
            return 1;
        }
    }
    return 0;
}
