/*
 * Keeps the local start of the current UTC second, so the zone lookup runs only when the second
 * changes; each call adds the milliseconds into that second.
 */
#include "platform/time_of_day.h"

#include <QDateTime>
#include <QTime>
#include <utility>

namespace qf {

TimeOfDay::TimeOfDay()
    : TimeOfDay([](qint64 utcMs) {
          return static_cast<qint64>(
              QDateTime::fromMSecsSinceEpoch(utcMs).time().msecsSinceStartOfDay());
      }) {}

TimeOfDay::TimeOfDay(std::function<qint64(qint64)> localMsOfDay)
    : localMsOfDay_(std::move(localMsOfDay)) {}

double TimeOfDay::SecondsAt(qint64 utcMs) {
    // Whole seconds rounded down, also before the epoch.
    qint64 second = utcMs / 1000;
    // Division truncates toward zero, so negative instants step back one: -1500 gives -1 and
    // remainder -500, so second becomes -2 and intoSecond 500.
    if (utcMs % 1000 < 0) --second;
    const qint64 intoSecond = utcMs - second * 1000;
    std::lock_guard lock(mutex_);
    // The first call always looks up the zone; later calls do so only in a new second.
    if (!known_ || second != second_) {
        secondStartMs_ = localMsOfDay_(second * 1000);
        second_ = second;
        known_ = true;
    }
    return static_cast<double>(secondStartMs_ + intoSecond) / 1000.0;
}

double TimeOfDay::Seconds() {
    // The UTC clock needs no time zone.
    return SecondsAt(QDateTime::currentMSecsSinceEpoch());
}

}  // namespace qf
