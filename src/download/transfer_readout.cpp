#include "download/transfer_readout.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace qf {

int ProgressKilobytes(std::int64_t bytes, int maximum) {
    // Exact integer rounding: a double would do as well up to 2^53 bytes, but this leaves no
    // doubt about the halves.
    std::int64_t kilobytes = bytes / 1024;
    const std::int64_t rest = bytes % 1024;
    if (rest > 512 || (rest == 512 && (kilobytes % 2) != 0)) ++kilobytes;
    return kilobytes > maximum ? maximum : static_cast<int>(kilobytes);
}

int ProgressValue(std::int64_t received, std::int64_t length, int maximum) {
    if (length <= 0) return ProgressKilobytes(received, maximum);
    // Both factors are bounded by real byte counts, so the product stays far inside 64 bits.
    const std::int64_t share = std::min(received, length) * maximum / length;
    return static_cast<int>(std::clamp<std::int64_t>(share, 0, maximum));
}

std::string FormatKilobytes(double value, const NumberFormat& format) {
    // Rounded from the exact binary value, as a fixed two-decimal conversion does everywhere.
    char digits[400];
    const auto [end, error] =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 2);
    if (error != std::errc()) return {};
    std::string_view text(digits, static_cast<std::size_t>(end - digits));
    std::string out;
    if (!text.empty() && text.front() == '-') {
        out += '-';
        text.remove_prefix(1);
    }
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    for (std::size_t i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0) out += format.groupSeparator;
        out += whole[i];
    }
    if (point != std::string_view::npos) {
        out += format.decimalPoint;
        out += text.substr(point + 1);
    }
    return out;
}

std::string FormatReadout(double sizeKb, double speedKbPerSecond, const NumberFormat& format) {
    return FormatKilobytes(sizeKb, format) + " KB @ " + FormatKilobytes(speedKbPerSecond, format) +
           " KB/s";
}

}  // namespace qf
