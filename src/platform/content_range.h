#pragma once
// The Content-Range header of a partial answer, read strictly: a server that answers a range
// badly must not get a part joined to bytes it does not belong to.
#include <cstdint>
#include <optional>
#include <string_view>

namespace qf {

struct ContentRange {
    std::int64_t first = 0;
    std::int64_t last = 0;
    std::int64_t total = -1;  // -1: "*", the whole length not told

    std::int64_t Length() const { return last - first + 1; }
    // The part runs to the last byte of a whole of known length.
    bool RunsToTheEnd() const { return total >= 0 && last == total - 1; }
};

// "bytes <first>-<last>/<total>" or "bytes <first>-<last>/*", digits only (no sign, no
// spaces inside a number), first <= last, and last < total when the total is given. Anything
// else, "bytes */<total>" (which belongs to a 416) and numbers past 64 bits included, is
// nullopt.
std::optional<ContentRange> ParseContentRange(std::string_view header);

}  // namespace qf
