#pragma once
// How the user writes numbers: the separators of their locale, for the figures the windows
// show (a download's size and speed).
#include <string>

namespace qf {

struct NumberFormat {
    std::string groupSeparator = ",";
    std::string decimalPoint = ".";
    bool operator==(const NumberFormat&) const = default;
};

// The user's format as the platform tells it now (on Linux, Qt's default locale, which
// follows the environment unless the program sets another).
NumberFormat UserNumberFormat();

}  // namespace qf
