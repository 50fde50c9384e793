#include "shell/artwork_picture.h"

#include <QLabel>

#include "platform/paths.h"
#include "platform/services.h"

namespace qf {

QPixmap LoadArtwork(const Services& services, const char* relative) {
    QPixmap picture;
    picture.load(ProgramPath(services.programFolder, QString::fromLatin1(relative)));
    return picture;
}

void ShowPicture(QLabel* label, const QPixmap& picture) {
    if (picture.isNull()) return;
    label->setPixmap(picture);
}

}  // namespace qf
