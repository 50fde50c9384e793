#include "download/transfer_readout.h"

#include <algorithm>

namespace qf {

int ProgressKilobytes(qint64 bytes, int maximum) {
    // Exact integer rounding: a double would do as well up to 2^53 bytes, but this leaves no
    // doubt about the halves.
    qint64 kilobytes = bytes / 1024;
    const qint64 rest = bytes % 1024;
    if (rest > 512 || (rest == 512 && (kilobytes % 2) != 0)) ++kilobytes;
    return kilobytes > maximum ? maximum : static_cast<int>(kilobytes);
}

int ProgressValue(qint64 received, qint64 length, int maximum) {
    if (length <= 0) return ProgressKilobytes(received, maximum);
    // Both factors are bounded by real byte counts, so the product stays far inside 64 bits.
    const qint64 share = std::min(received, length) * maximum / length;
    return static_cast<int>(std::clamp<qint64>(share, 0, maximum));
}

QString FormatKilobytes(double value, const QLocale& locale) {
    QLocale grouped = locale;
    // The C locale leaves the separators out unless asked; the pattern always has them.
    grouped.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return grouped.toString(value, 'f', 2);
}

QString FormatReadout(double sizeKb, double speedKbPerSecond, const QLocale& locale) {
    return FormatKilobytes(sizeKb, locale) + QStringLiteral(" KB @ ") +
           FormatKilobytes(speedKbPerSecond, locale) + QStringLiteral(" KB/s");
}

}  // namespace qf
