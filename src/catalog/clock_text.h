#pragma once
#include <string>

namespace qf {

// The time of day as the page clock shows it: hh:mm:ss on the 24-hour clock ("09:05:03",
// "21:05:03"). Fractions of a second are dropped, so the clock never runs ahead.
std::string ClockText(double secondsSinceMidnight);

}  // namespace qf
