// Takes any bytes as the head of an answer and the bytes kept before it: the status from the
// first two bytes, then the Content-Length, Content-Range, ETag and Last-Modified texts and the
// kept bytes' end, total and validator, separated by newlines. Besides crashes and sanitizer
// reports, the target aborts when the judge lets through a body no file can be made of: a
// part continued from anywhere but where the kept bytes end or not running to the end of the
// whole, a whole body that starts past its first byte, or a length that does not read back
// as the number it was read as.
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/answer_head.h"
#include "platform/content_range.h"

namespace {

std::int64_t Number(std::string_view text) {
    std::int64_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    std::vector<std::string_view> fields;
    std::string_view rest(reinterpret_cast<const char*>(data) + 2, size - 2);
    while (fields.size() < 7) {
        const std::size_t end = rest.find('\n');
        fields.push_back(rest.substr(0, end));
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    fields.resize(7);
    qf::AnswerHead head;
    head.status = 100 + (data[0] | data[1] << 8) % 500;
    head.hasContentLength = !fields[0].empty() || (data[1] & 0x80) != 0;
    head.contentLength = std::string(fields[0]);
    head.contentRange = std::string(fields[1]);
    head.etag = std::string(fields[2]);
    head.lastModified = std::string(fields[3]);
    const qf::KeptBytes kept{Number(fields[4]), Number(fields[5]), std::string(fields[6])};

    const std::int64_t length = qf::ContentLengthOf(head);
    if (length < qf::kLengthMalformed) std::abort();
    if (length >= 0) {
        qf::AnswerHead again;
        again.hasContentLength = true;
        again.contentLength = std::to_string(length);
        if (qf::ContentLengthOf(again) != length) std::abort();
    }
    if (qf::Judge(head, kept) != qf::HeadVerdict::Body) return 0;
    if (head.status >= 400 || length == qf::kLengthMalformed) std::abort();
    const qf::BodyPlan plan = qf::PlanBody(head, kept);
    if (head.status == 206) {
        const std::optional<qf::ContentRange> range = qf::ParseContentRange(head.contentRange);
        if (kept.end <= 0 || !range || range->first != kept.end || !range->RunsToTheEnd()) std::abort();
        if (plan.resumedFrom != kept.end || plan.expected != range->Length() ||
            plan.contentLength != range->total) {
            std::abort();
        }
    } else if (plan.resumedFrom != 0 || plan.expected != length) {
        std::abort();
    }
    return 0;
}
