/*
 * Maps a design font family to an installed one and builds a QFont sized in pixels from design
 * points. DesignFont routes every family through SubstituteFamily, which checks the installed
 * families first and only then the substitution table.
 */
#include "platform/fonts.h"

#include <QFontDatabase>
#include <QStringList>
#include <array>
#include <cmath>
#include <utility>

namespace qf {
namespace {

// Design family → installed equivalents, the first one installed wins. The set-up installs
// the Liberation and URW fonts.
struct Substitution {
    const char* design;
    std::array<const char*, 3> installed;
};
constexpr std::array<Substitution, 4> kSubstitutions{{
    {"MS Sans Serif", {"Liberation Sans", "DejaVu Sans", "Sans Serif"}},
    {"Arial", {"Liberation Sans", "DejaVu Sans", "Sans Serif"}},
    {"BankGothic Md BT", {"URW Gothic", "DejaVu Sans Condensed", "Sans Serif"}},
    {"Palatino Linotype", {"P052", "TeX Gyre Pagella", "Serif"}},
}};

}  // namespace

QString SubstituteFamily(const QString& family) {
    const QStringList installed = QFontDatabase::families();
    // An installed family is kept as it is, even one that the table lists; names are compared
    // without regard to case.
    if (installed.contains(family, Qt::CaseInsensitive)) return family;
    for (const Substitution& s : kSubstitutions) {
        if (family.compare(QLatin1String(s.design), Qt::CaseInsensitive) != 0) continue;
        for (const char* candidate : s.installed) {
            if (installed.contains(QLatin1String(candidate), Qt::CaseInsensitive)) {
                return QLatin1String(candidate);
            }
        }
        // When none of the candidates is installed, the last entry is returned anyway.
        return QLatin1String(s.installed.back());
    }
    // A family that is neither installed nor in the table passes through unchanged.
    return family;
}

QFont DesignFont(const QString& family, double points, bool bold) {
    QFont font(SubstituteFamily(family));
    // At 96 dpi a point is 96/72 pixels, so 8 pt gives 10.67, rounded to 11 px; a pixel size does
    // not scale with the screen's dpi.
    font.setPixelSize(static_cast<int>(std::lround(points * 96.0 / 72.0)));
    font.setBold(bold);
    return font;
}

}  // namespace qf
