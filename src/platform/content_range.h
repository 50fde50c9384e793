#pragma once
// The Content-Range header of a partial answer, read strictly: a server that answers a range
// badly must not get a part joined to bytes it does not belong to.
#include <QByteArrayView>
#include <QtGlobal>
#include <optional>

namespace qf {

struct ContentRange {
    qint64 first = 0;
    qint64 last = 0;
    qint64 total = -1;  // -1: "*", the whole length not told

    qint64 Length() const { return last - first + 1; }
    // The part runs to the last byte of a whole of known length.
    bool RunsToTheEnd() const { return total >= 0 && last == total - 1; }
};

// "bytes <first>-<last>/<total>" or "bytes <first>-<last>/*", digits only (no sign, no
// spaces inside a number), first <= last, and last < total when the total is given. Anything
// else, "bytes */<total>" (which belongs to a 416) and numbers past 64 bits included, is
// nullopt.
std::optional<ContentRange> ParseContentRange(QByteArrayView header);

}  // namespace qf
