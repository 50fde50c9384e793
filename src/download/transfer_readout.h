#pragma once
// The figures a download window shows while a package arrives: the progress value and the
// size and speed read-out.
#include <cstdint>
#include <string>

#include "platform/number_format.h"

namespace qf {

// Kilobytes received, rounded to the nearest integer with halves going to the even
// neighbour, and held at |maximum|: 1536 bytes give 2, 2560 bytes give 2.
int ProgressKilobytes(std::int64_t bytes, int maximum);

// The bar's value for |received| bytes of a body of |length| bytes: the share received, of
// |maximum|, full only once everything has arrived. Where the length is unknown (negative) or
// zero, the kilobytes received as above.
int ProgressValue(std::int64_t received, std::int64_t length, int maximum);

// A number with thousands separators and exactly two decimals in the user's number format,
// as the pattern "#,##0.00" shows it: 1234.5 reads "1,234.50" in English, "1.234,50" in German.
std::string FormatKilobytes(double value, const NumberFormat& format = UserNumberFormat());

// "<size> KB @ <speed> KB/s", both in kilobytes.
std::string FormatReadout(double sizeKb, double speedKbPerSecond,
                          const NumberFormat& format = UserNumberFormat());

}  // namespace qf
