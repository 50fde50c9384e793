#include "catalog/clock_text.h"

#include <cmath>

namespace qf {

std::string ClockText(double secondsSinceMidnight) {
    constexpr long long kSecondsPerDay = 24 * 60 * 60;
    // Brought within a day before it becomes an integer: a clock reporting a time far out of
    // range would overflow the conversion.
    long long seconds = std::isfinite(secondsSinceMidnight)
                            ? static_cast<long long>(std::fmod(std::floor(secondsSinceMidnight),
                                                               static_cast<double>(kSecondsPerDay)))
                            : 0;
    // A clock that reports the very end of the day, or a leap second, still shows a time.
    seconds %= kSecondsPerDay;
    if (seconds < 0) seconds += kSecondsPerDay;
    // Written digit by digit: a page's clock asks about ten times a second, and formatting
    // through a format string parsed its pattern each time.
    const int parts[] = {static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
                         static_cast<int>(seconds % 60)};
    char text[8];
    for (int i = 0; i < 3; ++i) {
        text[3 * i] = static_cast<char>('0' + parts[i] / 10);
        text[3 * i + 1] = static_cast<char>('0' + parts[i] % 10);
        if (i < 2) text[3 * i + 2] = ':';
    }
    return std::string(text, sizeof text);
}

}  // namespace qf
