#include "catalog/clock_text.h"

#include <cmath>

namespace qf {

QString ClockText(double secondsSinceMidnight) {
    constexpr long long kSecondsPerDay = 24 * 60 * 60;
    long long seconds = std::isfinite(secondsSinceMidnight)
                            ? static_cast<long long>(std::floor(secondsSinceMidnight))
                            : 0;
    // A clock that reports the very end of the day, or a leap second, still shows a time.
    seconds %= kSecondsPerDay;
    if (seconds < 0) seconds += kSecondsPerDay;
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace qf
