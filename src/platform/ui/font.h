#pragma once
// A font as the design names it: family, size in points, style. The backend resolves a family
// that is not installed through the substitution table and sizes it on the window's scale.
#include <string>

namespace qf {

struct Font {
    std::string family = "MS Sans Serif";
    double points = 8.25;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const Font&) const = default;
};

}  // namespace qf
