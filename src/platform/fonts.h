#pragma once
// Fonts as the windows were designed with them. A design font that is not installed is
// replaced through one substitution table; sizes are in points at the design's 96 dpi, so a
// label takes the same room on every screen.
#include <QFont>
#include <QString>

namespace qf {

QFont DesignFont(const QString& family, double points, bool bold = false);

// The installed family that stands in for a design family.
QString SubstituteFamily(const QString& family);

}  // namespace qf
