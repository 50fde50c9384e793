#include "platform/content_range.h"

#include <limits>

namespace qf {
namespace {

// One or more digits at |at|, advancing it; nullopt for none or a value past 64 bits.
std::optional<qint64> Number(QByteArrayView text, qsizetype& at) {
    const qsizetype start = at;
    qint64 value = 0;
    constexpr qint64 kMaximum = std::numeric_limits<qint64>::max();
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        const int digit = text[at] - '0';
        if (value > (kMaximum - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
        ++at;
    }
    if (at == start) return std::nullopt;
    return value;
}

bool Take(QByteArrayView text, qsizetype& at, char expected) {
    if (at >= text.size() || text[at] != expected) return false;
    ++at;
    return true;
}

}  // namespace

std::optional<ContentRange> ParseContentRange(QByteArrayView header) {
    const QByteArrayView value = header.trimmed();
    constexpr QByteArrayView kUnit = "bytes ";
    if (value.size() < kUnit.size() ||
        value.first(kUnit.size()).compare(kUnit, Qt::CaseInsensitive) != 0) {
        return std::nullopt;
    }
    qsizetype at = kUnit.size();
    ContentRange range;
    const std::optional<qint64> first = Number(value, at);
    if (!first || !Take(value, at, '-')) return std::nullopt;
    const std::optional<qint64> last = Number(value, at);
    if (!last || !Take(value, at, '/')) return std::nullopt;
    range.first = *first;
    range.last = *last;
    if (Take(value, at, '*')) {
        range.total = -1;
    } else {
        const std::optional<qint64> total = Number(value, at);
        if (!total) return std::nullopt;
        range.total = *total;
    }
    if (at != value.size() || range.first > range.last) return std::nullopt;
    if (range.total >= 0 && range.last >= range.total) return std::nullopt;
    return range;
}

}  // namespace qf
