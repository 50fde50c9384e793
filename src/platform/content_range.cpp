#include "platform/content_range.h"

#include <limits>

namespace qf {
namespace {

// One or more digits at |at|, advancing it; nullopt for none or a value past 64 bits.
std::optional<std::int64_t> Number(std::string_view text, std::size_t& at) {
    const std::size_t start = at;
    std::int64_t value = 0;
    constexpr std::int64_t kMaximum = std::numeric_limits<std::int64_t>::max();
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        const int digit = text[at] - '0';
        // This keeps value * 10 + digit within the int64 maximum. For example, with value at max /
        // 10, the digit 7 passes, but 8 would overflow and is rejected.
        if (value > (kMaximum - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
        ++at;
    }
    // A run of no digits, such as an empty field or a sign, is no number.
    if (at == start) return std::nullopt;
    return value;
}

bool Take(std::string_view text, std::size_t& at, char expected) {
    if (at >= text.size() || text[at] != expected) return false;
    ++at;
    return true;
}

// Spaces as HTTP allows them around a header's value (and as Qt's trimming took them).
std::string_view Trimmed(std::string_view text) {
    constexpr std::string_view kSpace = " \t\n\v\f\r";
    const std::size_t first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

bool StartsWithUnit(std::string_view value) {
    constexpr std::string_view kUnit = "bytes ";
    if (value.size() < kUnit.size()) return false;
    for (std::size_t i = 0; i < kUnit.size(); ++i) {
        char c = value[i];
        // Only ASCII letters are lowered, and the space must match exactly, so "Bytes 0-9/10"
        // passes but "bytes\t0-9/10" does not.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != kUnit[i]) return false;
    }
    return true;
}

}  // namespace

std::optional<ContentRange> ParseContentRange(std::string_view header) {
    const std::string_view value = Trimmed(header);
    if (!StartsWithUnit(value)) return std::nullopt;
    std::size_t at = std::string_view("bytes ").size();
    ContentRange range;
    const std::optional<std::int64_t> first = Number(value, at);
    if (!first || !Take(value, at, '-')) return std::nullopt;
    const std::optional<std::int64_t> last = Number(value, at);
    if (!last || !Take(value, at, '/')) return std::nullopt;
    range.first = *first;
    range.last = *last;
    if (Take(value, at, '*')) {
        range.total = -1;
    } else {
        const std::optional<std::int64_t> total = Number(value, at);
        if (!total) return std::nullopt;
        range.total = *total;
    }
    // Any text left after the total, or a reversed range, rejects the whole header.
    if (at != value.size() || range.first > range.last) return std::nullopt;
    // A known total bounds the last byte: "bytes 0-99/100" is kept, while "bytes 0-100/100" is
    // rejected.
    if (range.total >= 0 && range.last >= range.total) return std::nullopt;
    return range;
}

}  // namespace qf
