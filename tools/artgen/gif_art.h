#pragma once
// The start-up animation, Gif\Giffile.gif: the label's gamepad bouncing over a transparent
// ground, with sparkles at the top of its jump.
#include <QDir>

namespace artgen {

bool WriteStartupGif(const QDir& root);

}  // namespace artgen
