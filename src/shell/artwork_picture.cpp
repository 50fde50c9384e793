/*
 * Loads window artwork from the program folder and puts it on screen. LoadArtwork gives a pixmap
 * that is null when the file cannot be read; ShowPicture stretches a non-null one over a label.
 * AddWindowPicture lays a full screen's picture at its design size beneath the controls and fills
 * the rest of the window with a colour taken from the picture's edges.
 */
#include "shell/artwork_picture.h"

#include <QImage>
#include <QLabel>
#include <QPalette>

#include "platform/paths.h"
#include "platform/services.h"
#include "platform/units.h"

namespace qf {

QPixmap LoadArtwork(const Services& services, const char* relative) {
    QPixmap picture;
    picture.load(ProgramPath(services.programFolder, QString::fromLatin1(relative)));
    return picture;
}

void ShowPicture(QLabel* label, const QPixmap& picture) {
    // A null picture leaves the label exactly as it was, scaling flag included.
    if (picture.isNull()) return;
    label->setScaledContents(true);
    label->setPixmap(picture);
}

QLabel* AddWindowPicture(QWidget& top, const QPixmap& picture) {
    auto* label = new QLabel(&top);
    // Clicks pass through the picture to the window beneath, so it never takes a click meant for
    // the screen.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Pixel size times twips per pixel gives the design size, so the picture scales with the
    // window like every control.
    PlaceTwips(label, 0, 0, picture.width() * kTwipsPerPixel, picture.height() * kTwipsPerPixel);
    ShowPicture(label, picture);
    // Opaque: whatever repaints over it (a moving news line, a ticking clock) does not first
    // fill the window's background beneath it.
    if (!picture.hasAlphaChannel()) label->setAttribute(Qt::WA_OpaquePaintEvent);
    if (!picture.isNull()) {
        const QImage image = picture.toImage();
        // The top row and left column, each smoothly shrunk to one pixel, give the mean colour of
        // that edge.
        const QImage edges[] = {image.copy(0, 0, image.width(), 1),
                                image.copy(0, 0, 1, image.height())};
        int red = 0, green = 0, blue = 0;
        for (const QImage& edge : edges) {
            const QColor mean = edge.scaled(1, 1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                    .pixelColor(0, 0);
            red += mean.red();
            green += mean.green();
            blue += mean.blue();
        }
        QPalette colours = top.palette();
        // The two edge means are averaged with integer division: a top of (200,100,0) and a left
        // of (101,100,100) give (150,100,50).
        colours.setColor(QPalette::Window, QColor(red / 2, green / 2, blue / 2));
        top.setPalette(colours);
        top.setAutoFillBackground(true);
    }
    return label;
}

}  // namespace qf
