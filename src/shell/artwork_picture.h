#pragma once
// Window artwork read from the program folder. A picture that is missing or unreadable is
// simply not shown: the window opens without it.
#include <QPixmap>
#include <QString>

class QLabel;
class QWidget;

namespace qf {

struct Services;

// The picture at |relative| (a path of the program folder, with backslashes); null if missing.
QPixmap LoadArtwork(const Services& services, const char* relative);

// Shows |picture| in |label|, filling the label (which is placed in twips, so the picture
// takes its design size on the window's scale); a null picture leaves the label empty.
void ShowPicture(QLabel* label, const QPixmap& picture);

// A full screen's window picture: at the top left of its design, at its own design size,
// under every control. The screen around the design shows the colour of the picture's top
// and left edges, so a design that does not fill the screen sits on its own background.
QLabel* AddWindowPicture(QWidget& top, const QPixmap& picture);

}  // namespace qf
