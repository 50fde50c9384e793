#pragma once
// The local time of day from the wall clock. Looking up the local time zone is costly (the C
// library checks the zone file on every call) and a catalog page asks for the time about ten
// times a second for its clock, so the zone is consulted once per second of UTC: within one
// second the local time of day is the local start of that second plus the milliseconds since.
// A change of zone or of summer time takes effect at the next second.
#include <QtGlobal>
#include <functional>
#include <mutex>

namespace qf {

class TimeOfDay {
public:
    // |localMsOfDay| gives the local milliseconds since midnight at a UTC instant in
    // milliseconds since the epoch; by default the system's local time zone.
    TimeOfDay();
    explicit TimeOfDay(std::function<qint64(qint64)> localMsOfDay);

    // Seconds since local midnight, with fractions, at |utcMs| (milliseconds since the epoch).
    double SecondsAt(qint64 utcMs);
    // ... now.
    double Seconds();

private:
    std::function<qint64(qint64)> localMsOfDay_;
    std::mutex mutex_;  // a transfer may ask from another thread than the page's clock
    qint64 second_ = 0;
    qint64 secondStartMs_ = 0;  // local ms since midnight at the start of second_
    bool known_ = false;
};

}  // namespace qf
