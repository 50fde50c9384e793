/*
 * Turns a design font (family, points, style) into a QFont for this machine. DesignFont asks
 * SubstituteFamily, which caches per exact name what ChooseFamily picks: the family itself when
 * font matching gives it, otherwise the first installed candidate from the table.
 */
#include "platform/ui_qt/fonts.h"

#include <QFontInfo>
#include <QHash>
#include <algorithm>
#include <array>
#include <cmath>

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

// Whether asking for |family| gets that family, and not a fallback the matcher chose.
bool Resolves(const QString& family) {
    const QFontInfo resolved{QFont(family)};
    // Compared case-insensitively after dropping any foundry tag, so "URW Gothic [urw]" counts as
    // "URW Gothic".
    return PlainFamily(resolved.family()).compare(family, Qt::CaseInsensitive) == 0;
}

}  // namespace

static QString ChooseFamily(const QString& family);

QString PlainFamily(const QString& family) {
    const qsizetype tag = family.indexOf(QLatin1String(" ["));
    // The tag is cut only when " [" occurs and the name ends in ']'; "Foo [x" is returned
    // unchanged.
    return tag < 0 || !family.endsWith(QLatin1Char(']')) ? family : family.left(tag);
}

QString SubstituteFamily(const QString& family) {
    // Installed fonts do not change during a run, and matching is not cheap.
    static QHash<QString, QString> known;
    if (const auto it = known.constFind(family); it != known.constEnd()) return *it;
    const QString chosen = ChooseFamily(family);
    known.insert(family, chosen);
    return chosen;
}

static QString ChooseFamily(const QString& family) {
    // A design family that is installed is used as is, even when it has a table row.
    if (Resolves(family)) return family;
    for (const Substitution& s : kSubstitutions) {
        if (family.compare(QLatin1String(s.design), Qt::CaseInsensitive) != 0) continue;
        for (const char* candidate : s.installed) {
            if (Resolves(QLatin1String(candidate))) return QLatin1String(candidate);
        }
        // When no candidate resolves, the last one is returned unchecked, leaving the choice to
        // the font matcher.
        return QLatin1String(s.installed.back());
    }
    return family;
}

int DesignPixelSize(double points) {
    // At 96 dpi a point is 4/3 pixel: the system font's 8.25 points give exactly 11 pixels.
    return static_cast<int>(std::lround(points * 96.0 / 72.0));
}

QFont DesignFont(const QString& family, double points, bool bold) {
    QFont font(SubstituteFamily(family));
    font.setPixelSize(DesignPixelSize(points));
    font.setBold(bold);
    return font;
}

QFont SystemFont() {
    return DesignFont(QStringLiteral("MS Sans Serif"), 8.25);
}

}  // namespace qf

namespace qf {

QFont DesignFont(const Font& font, double scale) {
    QFont shown = DesignFont(QString::fromStdString(font.family), font.points, font.bold);
    shown.setItalic(font.italic);
    shown.setUnderline(font.underline);
    if (scale != 1.0) {
        // Rounded and kept at least 1: 11 pixels at scale 1.5 give 17, and a tiny scale still
        // gives 1.
        shown.setPixelSize(std::max(1, static_cast<int>(std::lround(shown.pixelSize() * scale))));
    }
    return shown;
}

}  // namespace qf
