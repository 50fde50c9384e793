// Takes any bytes as a Content-Range header. Besides crashes and sanitizer reports, the
// target aborts when the reader accepts a range that cannot be a part of a body: first past
// last, a last byte at or past the total, a negative number, or a range that does not read
// the same when written back in the header's own form.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <QByteArray>

#include "platform/content_range.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view header(reinterpret_cast<const char*>(data), size);
    const std::optional<qf::ContentRange> range = qf::ParseContentRange(header);
    if (!range) return 0;
    if (range->first < 0 || range->last < range->first || range->Length() <= 0) std::abort();
    if (range->total < -1 || (range->total >= 0 && range->last >= range->total)) std::abort();
    const QByteArray written = "bytes " + QByteArray::number(range->first) + '-' +
                               QByteArray::number(range->last) + '/' +
                               (range->total < 0 ? QByteArray("*")
                                                 : QByteArray::number(range->total));
    const std::optional<qf::ContentRange> again = qf::ParseContentRange(written.toStdString());
    if (!again || again->first != range->first || again->last != range->last ||
        again->total != range->total) {
        std::abort();
    }
    return 0;
}
