#pragma once
// Window artwork read from the program folder. A picture that is missing or unreadable is
// simply not shown: the window opens without it.
#include <QPixmap>
#include <QString>

class QLabel;

namespace qf {

struct Services;

// The picture at |relative| (a path of the program folder, with backslashes); null if missing.
QPixmap LoadArtwork(const Services& services, const char* relative);

// Shows |picture| in |label| at its own size; a null picture leaves the label empty.
void ShowPicture(QLabel* label, const QPixmap& picture);

}  // namespace qf
