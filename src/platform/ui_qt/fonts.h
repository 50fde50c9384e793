#pragma once
// Fonts as the windows were designed with them. A design font that is not installed is
// replaced through one substitution table; sizes are in points at the design's 96 dpi, so a
// label takes the same room on every screen.
#include <QFont>
#include <QString>

#include "platform/ui/font.h"

namespace qf {

QFont DesignFont(const QString& family, double points, bool bold = false);
// The pixel size DesignFont gives a font of |points|, without resolving its family.
int DesignPixelSize(double points);

// The font of every control whose design leaves it at the default, and of message boxes:
// the system font the windows were designed with, MS Sans Serif 8.25 point.
QFont SystemFont();

// A control's font on a window shown at |scale|: a full screen shown larger or smaller than
// its design writes its text at that size, sharp, not as stretched pixels.
QFont DesignFont(const Font& font, double scale = 1.0);

// The installed family that stands in for a design family, as font matching resolves it.
QString SubstituteFamily(const QString& family);

// A family name as font matching reports it, without the foundry tag that tells apart
// families of the same name ("URW Gothic [urw]" → "URW Gothic").
QString PlainFamily(const QString& family);

}  // namespace qf
